#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application. On a desktop
# its tray icon appears; without a display it runs on Qt's offscreen platform
# (and says so), so the assistant bridge and the relay still serve.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
# Only the programs and what they need beside them: the tests are built by
# scripts/test.sh.
cmake --build --preset programs -j "$(nproc)"

exec build/default/bin/wrenfold "$@"
