#!/usr/bin/env bash
# Diagonal-sensor and six-by-six figures on 24 megapixels: our demosaics and
# the 45-degree turn in one process (bench_fuji_tool time, median of five)
# beside dcraw on an X-Trans DNG of the same size, as whole processes
# (wall time and peak memory): dcraw -D (decode and write only) and
# dcraw -q 0 / -q 3 (linear and three-pass X-Trans interpolation); their
# difference to -D is dcraw's demosaic.
#
#   bench/fuji_bench.sh [BUILD_DIR]   (default build)
set -eu
build=${1:-build}
tool=$build/bin/bench_fuji_tool
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
echo "== ours, in process"
# A diagonal plane of 24 MP: 6928 x 3464 sites turn into about 4899 x 4899.
"$tool" time diagonal 6928 3464
"$tool" time exr 6928 3464
"$tool" time turn 6928 3464
"$tool" time xtrans 6000 4002
f=$work/xtrans.dng
"$tool" write-xtrans "$f" 6000 4002
echo "== dcraw on a 6000 x 4002 X-Trans DNG, whole process"
measure "dcraw -D -4 -T (no demosaic)" dcraw -D -4 -T -c "$f"
measure "dcraw -q 0 -4 -T -w" dcraw -q 0 -4 -T -w -c "$f"
measure "dcraw -q 3 -4 -T -w" dcraw -q 3 -4 -T -w -c "$f"
measure "ours: six by six, in process (incl. setup)" "$tool" time xtrans 6000 4002 1
