#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh                 # RelWithDebInfo build in build/
#   BUILD_DIR=build-asan CMAKE_ARGS=-DCORVANTA_SANITIZE=ON scripts/test.sh
# With CI set (as .ci/run is called) the build leaves out debug information,
# compiles each test program in batches of files at -O1 and without
# precompiled headers (which cost more than they save with a cold compiler
# cache): the same library code, compiled and linked faster (docs/ci.md).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
CI_ARGS=""
if [ -n "${CI:-}" ]; then
  CI_ARGS="-DCORVANTA_DEBUG_INFO=OFF -DCORVANTA_UNITY=ON -DCORVANTA_TEST_OPTIMIZE=-O1 -DCORVANTA_PCH=OFF"
fi
started=$(date +%s)
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} $CI_ARGS ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"
echo "test.sh: configured and built in $(( $(date +%s) - started )) s"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
