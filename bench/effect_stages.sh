#!/usr/bin/env bash
# The effect's stages and the in-process chain beside OpenCV (run by hand,
# not by ctest):
#   1. bench_effect: the oil renderer on a photo at 0.5, 2, 12 and 24
#      megapixels (enlarged from bench/data/coffee.png), wall time, CPU time
#      and cores of each stage;
#   2. hyperfine, alternating in one run and pinned to the same cores:
#      bench_paint_inprocess (oil, canvas, signature, load and save in one
#      process) against OpenCV's xphoto.oilPainting through python3, both on
#      the same 2-megapixel photo.
#
#   bench/effect_stages.sh            (CORES=0-7 by default: all cores)
#
# Builds a Release build in build-release/ (BUILD_DIR overrides). Needs
# hyperfine, taskset and python3-opencv (Debian packages).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-release}
bin=$build/bin
cores=${CORES:-0-$(($(nproc) - 1))}
preset=${PRESET:-Intense Oil+Canvas}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target bench_effect bench_paint_inprocess texture_library >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config HOME=$work

echo "== stages (cores $cores)"
taskset -c "$cores" "$bin/bench_effect" --benchmark_filter=FullRender

echo "== in-process chain against OpenCV at 2 MP (cores $cores)"
/usr/bin/python3 - "$here/bench/data/coffee.png" "$work/photo.png" <<'EOF'
import math, sys
import cv2
i = cv2.imread(sys.argv[1])
f = math.sqrt(2 * 1048576 / (i.shape[0] * i.shape[1]))
cv2.imwrite(sys.argv[2], cv2.resize(i, (int(i.shape[1] * f), int(i.shape[0] * f)), interpolation=cv2.INTER_CUBIC))
EOF
hyperfine --warmup 1 --runs "${RUNS:-5}" -N \
  -n corvanta "taskset -c $cores $bin/bench_paint_inprocess $work/photo.png $work/ours.png '$preset'" \
  -n opencv "taskset -c $cores /usr/bin/python3 -c \"import cv2; i = cv2.imread('$work/photo.png'); cv2.imwrite('$work/cv.png', cv2.xphoto.oilPainting(i, 4, 1))\""
