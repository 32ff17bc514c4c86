#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test in three builds:
#   default  g++, everything with warnings as errors; runs the end-to-end
#            suites and the benchmark smoke runs
#   asan     clang, address and undefined-behaviour sanitizers; runs the unit
#            tests (in place of a plain run) and the fuzz targets
#   tsan     clang, thread sanitizer; runs the test programs that start threads
# A failed build or test run does not stop the others; the last lines name
# what failed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

if [ -f tests/e2e/package-lock.json ]; then
  npm ci --prefix tests/e2e --no-audit --no-fund --loglevel=error
fi

failed=()

# run <configure and build preset> <test preset>
run() {
  echo "== $1: build"
  if ! { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"; }; then
    failed+=("$1 build")
    return
  fi
  echo "== $2: tests"
  if ! ctest --preset "$2" -j "$jobs"; then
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
echo "All builds and tests passed."
