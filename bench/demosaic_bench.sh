#!/usr/bin/env bash
# Bayer and four-colour demosaic figures on 24 megapixels: our steps in one
# process (bench_demosaic_tool time, median of five) and the peak memory of
# a process that builds the plane and runs the step once, beside dcraw on a
# DNG of the same mosaic as whole processes (wall time and peak memory):
# dcraw -D (decode and write only), -q 0 (linear interpolation) and -q 3
# (AHD for three colours; dcraw takes VNG for four); their difference to -D
# is dcraw's demosaic.
#
# With BASE_DIR, a second build (the one before a change) runs the same
# steps in the same run, three rounds in turn.
#
#   bench/demosaic_bench.sh [BUILD_DIR [BASE_DIR]]   (default build)
set -eu
build=${1:-build}
base=${2:-}
tool=$build/bin/bench_demosaic_tool
MEASURE_LABEL_WIDTH=52
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
for kind in bayer gcmy; do
  echo "== $kind, 6000 x 4000"
  for round in 1 2 3; do
    "$tool" time $kind 6000 4000
    [ -z "$base" ] || { printf 'base: '; "$base/bin/bench_demosaic_tool" time $kind 6000 4000; }
  done
  measure "ours: the plane and one $kind step (process)" "$tool" time $kind 6000 4000 1
  [ -z "$base" ] || measure "base: the plane and one $kind step (process)" "$base/bin/bench_demosaic_tool" time $kind 6000 4000 1
  f=$work/$kind.dng
  "$tool" write $kind "$f" 6000 4000
  measure "dcraw -D -4 -T (no demosaic)" dcraw -D -4 -T -c "$f"
  measure "dcraw -q 0 -4 -T -w" dcraw -q 0 -4 -T -w -c "$f"
  measure "dcraw -q 3 -4 -T -w" dcraw -q 3 -4 -T -w -c "$f"
done
