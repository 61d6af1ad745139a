#!/usr/bin/env bash
# The whole chain against the tools a user would pick instead, in one run
# (by hand, not by ctest):
#
#   chain    corvanta-host -> CorvantaPlugin.so -> Corvanta -> painting.png
#            with the preset, a library canvas and a text signature
#   inproc   bench_paint_inprocess: the same stages in one process (the
#            chain's own cost is chain - inproc)
#   opencv   python3 -c cv2.xphoto.oilPainting(photo, 4, 1), whole process
#            (read, filter, write PNG)
#   im       ImageMagick's /usr/bin/convert photo -paint 4 painting.png
#
# at 2 MP with the default working size (chain vs opencv), and at 12 and
# 24 MP at full working resolution (CORVANTA_MAX_MEGAPIXELS=1000000, as
# scripts/paint.sh --full-size; chain vs im). The commands of one size run
# alternately, REPEAT times each (default 3), pinned to the same cores
# (CORES, a taskset list; default all); the median wall time is reported
# with the ratio to the outside tool. The timed runs of the chain are
# the user's command and nothing else, timed to the host's end. Peak
# memory, from one more run of each size: the host's own peak (VmHWM,
# sampled) and the child's (/usr/bin/time wrapped around it), and their
# sum against the photo's RGBA size. Start-up: the chain on a 64 x 48
# photo, the child's part of it (its /usr/bin/time, in runs of their
# own), and `Corvanta --version` (loading and linking alone).
#
#   bench/chain.sh [photo] [preset]      (defaults: the bundled example,
#                                          "Intense Oil+Canvas")
#   SIZES="2 12" REPEAT=1 bench/chain.sh  (a shorter run)
#
# Builds a Release build in build-release/ (BUILD_DIR overrides). Needs
# /usr/bin/time, ImageMagick's /usr/bin/convert and python3-opencv.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
photo=$(realpath "${1:-$here/resources/examples/chelsea.png}")
preset=${2:-Intense Oil+Canvas}
build=${BUILD_DIR:-$here/build-release}
bin=$build/bin
repeat=${REPEAT:-3}
sizes=${SIZES:-2 12 24}
cores=${CORES:-0-$(($(nproc) - 1))}
python=/usr/bin/python3
pin() { taskset -c "$cores" "$@"; }

if [ -z "${NO_BUILD:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}" \
    --target Corvanta corvanta-host CorvantaPlugin texture_library bench_paint_inprocess >/dev/null
fi
"$python" -c 'import cv2; cv2.xphoto' 2>/dev/null ||
  { echo "chain.sh: python3-opencv is missing (apt-get install python3-opencv)" >&2; exit 1; }

# shellcheck source=bench/chain_common.sh
. "$here/bench/chain_common.sh"
chain_work

# The child's own figures: a wrapper the plug-in starts in its place.
cat >"$work/child.sh" <<EOF
#!/bin/sh
exec /usr/bin/time -f '%e %M' -o "$work/child.time" "$bin/Corvanta" "\$@"
EOF
chmod +x "$work/child.sh"

chain_action "$bin" "$preset" "$work/action.txt"

now() { date +%s%N; }
seconds() { awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e9 }'; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# chain PHOTO OUT: the whole chain as a user runs it, timed to the host's
# end; sets wall (ns).
chain() {
  local start
  start=$(now)
  CORVANTA_CHILD_EXECUTABLE=$bin/Corvanta taskset -c "$cores" "$bin/corvanta-host" \
    --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --descriptor "$work/action.txt" --quiet "$1" "$2" \
    >/dev/null 2>"$work/host.err" || { echo "chain.sh: the chain failed: $(cat "$work/host.err")" >&2; exit 1; }
  wall=$(($(now) - start))
}

# peaks PHOTO OUT: one more run of the chain, measured rather than timed:
# the child under /usr/bin/time (its peak and wall time), the host's peak
# sampled; sets hostPeak and childPeak (KiB) and childWall (s). The
# wrapper's start and the sampling would add to the timed runs' walls.
peaks() {
  rm -f "$work/child.time"
  local pid peak=0 hwm
  # The subshell becomes taskset, which becomes the host: $! is the host.
  (CORVANTA_CHILD_EXECUTABLE=$work/child.sh exec taskset -c "$cores" "$bin/corvanta-host" \
    --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --descriptor "$work/action.txt" --quiet "$1" "$2" \
    >/dev/null 2>"$work/host.err") &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
    sleep 0.02
  done
  wait "$pid" || { echo "chain.sh: the chain failed: $(cat "$work/host.err")" >&2; exit 1; }
  hostPeak=$peak
  # The host may return before the child's /usr/bin/time has written its
  # figures: wait for them (up to 5 s).
  for _ in $(seq 250); do
    [ -s "$work/child.time" ] && break
    sleep 0.02
  done
  read -r childWall childPeak <"$work/child.time" || true
}

timed() { # COMMAND...: sets wall (ns)
  local start
  start=$(now)
  pin "$@" >/dev/null 2>&1 || { echo "chain.sh: failed: $*" >&2; exit 1; }
  wall=$(($(now) - start))
}

echo "cores: $cores ($(taskset -c "$cores" nproc) used of $(nproc)); $repeat runs each, median wall"
printf '%-6s %-26s %9s %8s %11s %11s %9s\n' size run "wall (s)" ratio "host (MB)" "child (MB)" "x RGBA"
for mp in $sizes; do
  geometry=$(chain_geometry "$mp")
  [ -n "$geometry" ] || { echo "chain.sh: sizes are 2, 12 and 24" >&2; exit 2; }
  /usr/bin/convert "$photo" -resize "$geometry!" -quality 95 "$work/photo-$mp.jpg"
  rgba=$(( ${geometry%x*} * ${geometry#*x} * 4 / 1024 ))  # KiB
  if [ "$mp" = 2 ]; then
    unset CORVANTA_MAX_MEGAPIXELS
    label="default working size"
  else
    export CORVANTA_MAX_MEGAPIXELS=1000000
    label="full size"
  fi
  chains="" inprocs="" others=""
  peaks "$work/photo-$mp.jpg" "$work/chain-$mp.png"
  hp=$hostPeak cp=$childPeak
  for _ in $(seq "$repeat"); do
    chain "$work/photo-$mp.jpg" "$work/chain-$mp.png"
    chains="$chains $wall"
    timed "$bin/bench_paint_inprocess" "$work/photo-$mp.jpg" "$work/inproc-$mp.png" "$preset" Corvanta
    inprocs="$inprocs $wall"
    if [ "$mp" = 2 ]; then
      timed "$python" -c 'import cv2, sys; cv2.imwrite(sys.argv[2], cv2.xphoto.oilPainting(cv2.imread(sys.argv[1]), 4, 1))' \
        "$work/photo-$mp.jpg" "$work/opencv-$mp.png"
    else
      timed /usr/bin/convert "$work/photo-$mp.jpg" -paint 4 "$work/im-$mp.png"
    fi
    others="$others $wall"
  done
  c=$(echo "$chains" | median); i=$(echo "$inprocs" | median); o=$(echo "$others" | median)
  other=$([ "$mp" = 2 ] && echo "opencv oilPainting(4,1)" || echo "convert -paint 4")
  printf '%-6s %-26s %9s %8s %11d %11d %9s\n' "${mp}MP" "chain ($label)" "$(seconds "$c")" \
    "$(awk -v a="$c" -v b="$o" 'BEGIN { printf "%.2fx", a / b }')" $((hp / 1024)) $((cp / 1024)) \
    "$(awk -v a="$((hp + cp))" -v b="$rgba" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-6s %-26s %9s %8s\n' "${mp}MP" "in-process" "$(seconds "$i")" \
    "$(awk -v a="$c" -v b="$i" 'BEGIN { printf "own %+.0f%%", (a - b) * 100 / b }')"
  printf '%-6s %-26s %9s %8s\n' "${mp}MP" "$other" "$(seconds "$o")" 1.00x
done
unset CORVANTA_MAX_MEGAPIXELS

# Start-up: a 64 x 48 photo through the chain, and the child's program alone.
/usr/bin/convert "$photo" -resize '64x48!' "$work/tiny.png"
tinies="" childs="" versions=""
for _ in $(seq $((repeat * 3))); do
  chain "$work/tiny.png" "$work/tiny-out.png"
  tinies="$tinies $wall"
  peaks "$work/tiny.png" "$work/tiny-out.png"
  childs="$childs $(awk -v s="$childWall" 'BEGIN { printf "%d", s * 1e9 }')"
  timed "$bin/Corvanta" --version
  versions="$versions $wall"
done
printf 'start-up: chain on 64x48 %ss (child %ss), Corvanta --version %ss\n' \
  "$(seconds "$(echo "$tinies" | median)")" "$(seconds "$(echo "$childs" | median)")" \
  "$(seconds "$(echo "$versions" | median)")"
