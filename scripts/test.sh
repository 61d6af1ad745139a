#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh                 # RelWithDebInfo build in build/
#   CI=true scripts/test.sh         # the CI build (.ci/run) in build-ci/
#   BUILD_DIR=build-asan CMAKE_ARGS=-DCORVANTA_SANITIZE=ON scripts/test.sh
# With CI set (as .ci/run is called) the build leaves out debug information,
# compiles each test program in batches of files at -O1 and without
# precompiled headers (which cost more than they save with a cold compiler
# cache): the same library code, compiled and linked faster (docs/ci.md);
# then each batched file is compiled once more on its own, so that a file
# that compiles only beside its batch-mates fails CI as it fails here.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
# Each build keeps a folder of its own and states every option that tells
# the two apart, so that a folder first configured for one is never built as
# the other (a folder keeps the options it was first configured with).
if [ -n "${CI:-}" ]; then
  mode=ci
  BUILD_DIR=${BUILD_DIR:-build-ci}
  MODE_ARGS="-DCORVANTA_DEBUG_INFO=OFF -DCORVANTA_UNITY=ON -DCORVANTA_TEST_OPTIMIZE=-O1 -DCORVANTA_PCH=OFF"
else
  mode=developer
  BUILD_DIR=${BUILD_DIR:-build}
  MODE_ARGS="-DCORVANTA_DEBUG_INFO=ON -DCORVANTA_UNITY=OFF -DCORVANTA_TEST_OPTIMIZE= -DCORVANTA_PCH=ON"
fi
cache=$BUILD_DIR/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx "CORVANTA_BUILD_MODE:STRING=$mode" "$cache"; then
  echo "test.sh: $BUILD_DIR was configured for another build; configuring it for the $mode build"
fi
started=$(date +%s)
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DCORVANTA_BUILD_MODE=$mode $MODE_ARGS ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"
echo "test.sh: configured and built in $(( $(date +%s) - started )) s"
if [ "$mode" = ci ]; then
  # The batches hide an include a file lacks, which then stops the
  # developer build: every batched file is compiled once more on its own.
  python3 scripts/check-includes.py "$BUILD_DIR" -j "$JOBS"
fi
export QT_QPA_PLATFORM=offscreen
# A test leaves the temporary folder as it found it (docs/ci.md). Every
# GoogleTest program checks its own folder when it ends, listing included
# (cmake/TestTempGuard.cpp); the run as a whole gets a fresh folder too,
# which must be empty at the end: that also holds the scripts and other
# programs the suite runs, and a test program killed before it could check.
runTemp=$(mktemp -d "${TMPDIR:-/tmp}/corvanta-ctest-XXXXXX")
status=0
TMPDIR=$runTemp ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@" || status=$?
if [ -n "$(ls -A "$runTemp")" ]; then
  echo "test.sh: the tests left this in the temporary folder:"
  ls -A "$runTemp" | sed 's/^/  /'
  [ "$status" != 0 ] || status=1
fi
rm -rf "$runTemp"
exit "$status"
