#!/usr/bin/env bash
# A private X11 desktop for tests: Xvfb (never reset when its last client
# leaves, no TCP), optionally openbox and a tray host, a private
# XDG_RUNTIME_DIR and HOME, no D-Bus session (Qt then uses the XEmbed
# tray, deterministically) and Qt on xcb. Every process it starts is
# stopped by its own pid when the script ends, however it ends.
#
# As a command:
#   session.sh [--wm] [--tray] [--] command [arguments...]
# runs the command inside the desktop and exits with its status.
#
# As a library (source it) a driver script can manage the desktop itself:
#   desktop_start_display     sets DISPLAY, XDG_RUNTIME_DIR, HOME
#   desktop_start_wm          openbox; desktop_stop_wm ends it
#   desktop_start_tray        trayer
#   desktop_wait_for FILE REGEX [SECONDS]   waits for a line in a log
#   desktop_stop              stops everything (also run on exit)
# The pids are in DESKTOP_XVFB_PID, DESKTOP_WM_PID, DESKTOP_TRAY_PID.

DESKTOP_PIDS=()
DESKTOP_WM_PID=
DESKTOP_TRAY_PID=
DESKTOP_XVFB_PID=
DESKTOP_DIR=

desktop_stop() {
  local pid
  for pid in "${DESKTOP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${DESKTOP_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  DESKTOP_PIDS=()
  if [ -n "$DESKTOP_DIR" ]; then rm -rf "$DESKTOP_DIR"; DESKTOP_DIR=; fi
}

# Polls `condition` (a command) every 20 ms for at most `seconds`.
desktop_wait_until() {
  local seconds=$1; shift
  local tries=$((seconds * 50))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then return 1; fi
    sleep 0.02
  done
}

desktop_wait_for() {
  local file=$1 pattern=$2 seconds=${3:-20}
  desktop_wait_until "$seconds" grep -Eq -- "$pattern" "$file"
}

desktop_start_display() {
  DESKTOP_DIR=$(mktemp -d /tmp/wf-desktop-XXXXXX)
  mkdir -m 0700 "$DESKTOP_DIR/run" "$DESKTOP_DIR/home"
  export XDG_RUNTIME_DIR="$DESKTOP_DIR/run"
  export HOME="$DESKTOP_DIR/home"
  export QT_QPA_PLATFORM=xcb
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE
  # Xvfb picks a free display number itself and says which.
  local fifo="$DESKTOP_DIR/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$fifo" >"$DESKTOP_DIR/xvfb.log" 2>&1 &
  DESKTOP_XVFB_PID=$!
  DESKTOP_PIDS+=("$DESKTOP_XVFB_PID")
  local number
  if ! read -r -t 20 number <"$fifo"; then
    echo "session.sh: Xvfb did not start" >&2
    cat "$DESKTOP_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  desktop_wait_until 20 xdpyinfo || { echo "session.sh: display $DISPLAY not answering" >&2; return 1; }
}

desktop_wm_is_live() {
  local check
  check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') || return 1
  xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}

desktop_start_wm() {
  openbox --sm-disable >"$DESKTOP_DIR/openbox.log" 2>&1 &
  DESKTOP_WM_PID=$!
  DESKTOP_PIDS+=("$DESKTOP_WM_PID")
  desktop_wait_until 20 desktop_wm_is_live || { echo "session.sh: openbox did not start" >&2; return 1; }
}

desktop_stop_wm() {
  if [ -n "$DESKTOP_WM_PID" ]; then
    kill "$DESKTOP_WM_PID" 2>/dev/null || true
    wait "$DESKTOP_WM_PID" 2>/dev/null || true
    DESKTOP_WM_PID=
  fi
}

desktop_start_tray() {
  trayer --edge top --align right --widthtype request --height 28 --SetDockType true --transparent false \
    --tint 0x333333 >"$DESKTOP_DIR/trayer.log" 2>&1 &
  DESKTOP_TRAY_PID=$!
  DESKTOP_PIDS+=("$DESKTOP_TRAY_PID")
  desktop_wait_until 20 sh -c 'xprop -root 2>/dev/null | grep -q . && xwininfo -root -tree 2>/dev/null | grep -qi trayer'
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  with_wm=0
  with_tray=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --wm) with_wm=1; shift ;;
      --tray) with_tray=1; shift ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  trap desktop_stop EXIT
  trap 'exit 130' INT TERM
  desktop_start_display
  if [ "$with_wm" = 1 ]; then desktop_start_wm; fi
  if [ "$with_tray" = 1 ]; then desktop_start_tray; fi
  # Children learn where openbox is, so a test can stop and restart it.
  export DESKTOP_SESSION_DIR="$DESKTOP_DIR"
  status=0
  "$@" || status=$?
  exit "$status"
fi
