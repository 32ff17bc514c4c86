#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test in three builds:
#   default  g++, everything with warnings as errors; runs what the
#            sanitizer builds do not: the end-to-end suites, the benchmark
#            smoke runs, the include check, the galleries and the checks
#            of what ships (the libraries' notices, the install)
#   asan     clang, address and undefined-behaviour sanitizers; runs the unit
#            tests (in place of a plain run) and the fuzz targets
#   tsan     clang, thread sanitizer; runs the test programs that start threads
# A failed build or test run does not stop the others; the last lines name
# what failed. Each step says how long it took (docs/ARCHITECTURE.md keeps
# the whole run under 45 minutes on two cores).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

if [ -f tests/e2e/package-lock.json ]; then
  npm ci --prefix tests/e2e --no-audit --no-fund --loglevel=error
fi

failed=()

# step <name> <command...>: runs the command and says how long it took.
step() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "== $name: $((SECONDS - start)) s"
  return $status
}

# run <configure and build preset> <test preset>
run() {
  echo "== $1: build"
  if ! step "$1 build" bash -c 'cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$2"' _ "$1" "$jobs"; then
    failed+=("$1 build")
    return
  fi
  echo "== $2: tests"
  if ! step "$2 tests" ctest --preset "$2" -j "$jobs"; then
    failed+=("$2 tests")
  fi
}

run default e2e
run asan asan
run tsan tsan

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All builds and tests passed in $SECONDS s."
