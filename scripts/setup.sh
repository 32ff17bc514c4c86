#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent:
# packages already present are skipped, and an existing Node is never replaced.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev
  libicu-dev nlohmann-json3-dev libplist-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-19 libclang-rt-19-dev
  unrtf libcmark-dev
  libx11-dev libxtst-dev libxi-dev libxfixes-dev libxres-dev libxkbcommon-x11-dev
  qt6-qpa-plugins
  xvfb xauth x11-utils x11-xserver-utils x11-xkb-utils xdotool xclip xterm openbox trayer
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  # Only when Node is absent altogether: a newer Node already on the machine stays.
  if ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
