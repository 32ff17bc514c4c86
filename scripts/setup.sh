#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
# Idempotent: packages already present are skipped, and an existing Node is
# never replaced.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-private-dev libgl-dev libxcb1-dev
  libicu-dev nlohmann-json3-dev libplist-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-19 libclang-rt-19-dev llvm-19
  unrtf libcmark-dev
  qt6-svg-dev xdg-utils desktop-file-utils
  bootstrap-icons
  python3
  evolution-data-server libecal2.0-dev libedataserver1.2-dev libical-dev
  dbus dbus-daemon procps
  qt6-multimedia-dev libsoxr-dev libcurl4-openssl-dev
  pulseaudio pulseaudio-utils flite sox
  libx11-dev libxtst-dev libxi-dev libxfixes-dev libxres-dev libxkbcommon-x11-dev
  qt6-qpa-plugins
  # The menu draws emoji as text ("selection → ⭐"); desktops carry a colour
  # emoji font (GNOME installs this one), a bare machine none.
  fonts-noto-color-emoji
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

# The speech runtime: the two shared libraries of the pinned npm package
# sherpa-onnx-linux-x64, checked against the package's published integrity
# (sha512) before anything is unpacked. Only this exact version: the
# structures of its C interface change between releases.
speech_runtime_version=1.13.4
speech_runtime_sha512=5998793429063c51c7a5849defc88de0e9e6c507924c6cadf6e66c907fa29bf3451d0ede950ec1d2c2f308c791a6f2718882af77d0ba5b1209e2161ac4295fb1
speech_runtime_dir="$(cd "$(dirname "$0")/.." && pwd)/.cache/sherpa-onnx-linux-x64-${speech_runtime_version}"
if [ ! -f "$speech_runtime_dir/libsherpa-onnx-c-api.so" ] || [ ! -f "$speech_runtime_dir/libonnxruntime.so" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && npm pack "sherpa-onnx-linux-x64@${speech_runtime_version}" --silent >/dev/null)
  tarball="$work/sherpa-onnx-linux-x64-${speech_runtime_version}.tgz"
  if ! echo "${speech_runtime_sha512}  ${tarball}" | sha512sum --check --status; then
    echo "setup: the sherpa-onnx-linux-x64 ${speech_runtime_version} package does not match its pinned hash" >&2
    exit 1
  fi
  mkdir -p "$work/unpacked" "$speech_runtime_dir"
  tar -xzf "$tarball" -C "$work/unpacked" --strip-components=1 \
    package/libsherpa-onnx-c-api.so package/libonnxruntime.so
  install -m 0755 "$work/unpacked/libsherpa-onnx-c-api.so" "$work/unpacked/libonnxruntime.so" "$speech_runtime_dir/"
  rm -rf "$work"
  trap - EXIT
fi
