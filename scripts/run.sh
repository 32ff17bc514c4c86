#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

app=build/default/app/core/wrenfold
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built the libraries, the relay wrenfold-mcp, the notebook widget wrenfold-widget and the tests, but there is no wrenfold application to start yet: its windows and start-up are not built."
