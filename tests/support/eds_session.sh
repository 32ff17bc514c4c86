#!/bin/sh
# Runs a command the way a desktop session with its calendar service
# (Evolution Data Server) would: on a private session bus, in a throw-away
# home with its own XDG folders and in-memory settings, so nothing of the
# user's own calendars is read or touched. The service starts on demand on
# that bus. Afterwards every process of the session (the bus and the
# services it started, found by their home) must have ended: what is still
# there after a generous bound is listed, ended and reported as a failure.
#
#   eds_session.sh [--without-calendar-service] command [argument...]
#
# --without-calendar-service: a bus that knows no services, as on a desktop
# where the calendar service is not installed.
set -u

with_service=yes
if [ "${1:-}" = "--without-calendar-service" ]; then
  with_service=no
  shift
fi

root=$(mktemp -d /tmp/wf-eds-XXXXXX) || exit 1
export HOME="$root/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$root/run" GSETTINGS_BACKEND=memory WF_EDS_SESSION=1
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Under the address sanitizer: GLib is built without frame pointers, so a
# leak report's fast stack stops in g_malloc and names no caller; the slow
# unwinder reaches the caller, which the leak suppressions need to tell the
# calendar library's own leaks from ours.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi

set --  -- "$@"
if [ $with_service = no ]; then
  cat >"$root/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$root</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  set -- "--config-file=$root/bus.conf" "$@"
fi

dbus-run-session "$@"
status=$?

# The processes of this session: the bus and the services, which carry its
# home in their environment.
session_processes() {
  for pid in $(pgrep 'dbus-daemon|evolution' 2>/dev/null); do
    if grep -qzx "HOME=$HOME" "/proc/$pid/environ" 2>/dev/null; then
      state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
      # An ended process waiting to be reaped by init is gone.
      [ "$state" = "Z" ] || echo "$pid"
    fi
  done
}

tries=0
left=$(session_processes)
while [ -n "$left" ] && [ $tries -lt 200 ]; do
  sleep 0.05
  tries=$((tries + 1))
  left=$(session_processes)
done
if [ -n "$left" ]; then
  echo "eds_session.sh: processes of the session outlived it:" >&2
  for pid in $left; do
    ps -o pid=,args= -p "$pid" >&2
    kill "$pid" 2>/dev/null
  done
  status=1
fi

rm -rf "$root"
exit $status
