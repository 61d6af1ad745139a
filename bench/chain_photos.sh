#!/usr/bin/env bash
# The full-size chain of one or more builds on every photo of the bench set,
# beside ImageMagick, in one run (by hand, not by ctest):
#
#   bench/chain_photos.sh BUILD_DIR [BUILD_DIR...]
#   SIZE=12 ROUNDS=5 PHOTOS="bench/data/retina.jpg" bench/chain_photos.sh build-release /tmp/main-build
#
# Each photo is scaled to SIZE megapixels (24 by default, or 12 or 2; as
# bench/chain.sh makes its photos, in colour even from a grey one) and
# painted at full working size (CORVANTA_MAX_MEGAPIXELS=1000000, as
# scripts/paint.sh --full-size; at 2 the default working size) with PRESET
# (default "Intense Oil+Canvas", a library canvas and a text signature).
# In every round each build's whole chain and `convert -paint 4` run in
# turn on each photo, so that all of them meet the same minutes of the
# machine. Reported per photo and run: the median wall time, the median CPU
# time (user + system of the process and the children it waited for: the
# host reaps the Corvanta child), both per megapixel, the ratio of the
# wall times to convert's, and the load average at the end of the photo's
# rounds. The paintings of all builds are compared pixel for pixel
# (`compare -metric AE`); a difference fails the run.
#
# A build directory holds bin/corvanta-host, bin/CorvantaPlugin.so,
# bin/Corvanta and bin/Resources (a copy of a Release build's bin folder
# will do). PHOTOS defaults to the bench set: the bundled example, and
# bench/data's photos (bench/data/SOURCES.md): the coffee cup, a fundus
# photograph (vessels on a black field), a deep-field sky (stars on black),
# gravel (a close-up texture) and grass (foliage). Needs /usr/bin/time and
# ImageMagick's /usr/bin/convert.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-3}
size=${SIZE:-24}
preset=${PRESET:-Intense Oil+Canvas}
photos=${PHOTOS:-"$here/resources/examples/chelsea.png $here/bench/data/coffee.png $here/bench/data/retina.jpg
  $here/bench/data/hubble_deep_field.jpg $here/bench/data/gravel.png $here/bench/data/grass.png"}
[ $# -ge 1 ] || { echo "usage: bench/chain_photos.sh BUILD_DIR..." >&2; exit 2; }
builds=()
for b in "$@"; do
  if [ ! -x "$b/bin/corvanta-host" ] || [ ! -x "$b/bin/Corvanta" ] || [ ! -f "$b/bin/CorvantaPlugin.so" ]; then
    echo "chain_photos.sh: $b/bin has no corvanta-host, Corvanta and CorvantaPlugin.so" >&2
    exit 2
  fi
  builds+=("$(realpath "$b")")
done
# shellcheck source=bench/chain_common.sh
. "$here/bench/chain_common.sh"
geometry=$(chain_geometry "$size")
[ -n "$geometry" ] || { echo "chain_photos.sh: SIZE is 2, 12 or 24" >&2; exit 2; }
megapixels=$(awk -v g="$geometry" 'BEGIN { split(g, s, "x"); printf "%.3f", s[1] * s[2] / 1e6 }')

chain_work
if [ "$size" = 2 ]; then unset CORVANTA_MAX_MEGAPIXELS; else export CORVANTA_MAX_MEGAPIXELS=1000000; fi
chain_action "${builds[0]}/bin" "$preset" "$work/action.txt"

now() { date +%s%N; }
# run NAME COMMAND...: appends the wall (ms) and the CPU (ms) of one run.
declare -A walls cpus
run() {
  local name=$1 start
  shift
  start=$(now)
  /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" >/dev/null 2>"$work/err" ||
    { echo "chain_photos.sh: $name failed: $(cat "$work/err")" >&2; exit 1; }
  walls[$name]="${walls[$name]:-} $((($(now) - start) / 1000000))"
  cpus[$name]="${cpus[$name]:-} $(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/cpu")"
}
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "$size MP ($geometry), $rounds rounds, preset \"$preset\", $(nproc) cores"
printf '%-22s %-40s %9s %8s %8s %8s %7s\n' photo run "wall (s)" "s/MP" "cpu (s)" "cpu s/MP" ratio
for photo in $photos; do
  name=$(basename "${photo%.*}")
  # (The deep-field photo's XMP draws a warning from ImageMagick.)
  /usr/bin/convert "$photo" -resize "$geometry!" -type TrueColor -quality 95 "$work/photo.jpg" 2>/dev/null
  walls=() cpus=()
  for _ in $(seq "$rounds"); do
    for i in "${!builds[@]}"; do
      b=${builds[$i]}
      run "$b" env CORVANTA_CHILD_EXECUTABLE="$b/bin/Corvanta" "$b/bin/corvanta-host" --plugin "$b/bin/CorvantaPlugin.so" \
        --state "$work/state" --descriptor "$work/action.txt" --quiet "$work/photo.jpg" "$work/painting-$i.png"
    done
    run convert /usr/bin/convert "$work/photo.jpg" -paint 4 "$work/im.png"
  done
  for i in "${!builds[@]}"; do
    # The files differ in their time stamps: compare the pixels.
    differ=$(/usr/bin/compare -metric AE "$work/painting-0.png" "$work/painting-$i.png" null: 2>&1 || true)
    [ "$differ" = 0 ] ||
      { echo "chain_photos.sh: the paintings of ${builds[0]} and ${builds[$i]} differ on $name ($differ pixels)" >&2; exit 1; }
  done
  reference=$(echo "${walls[convert]}" | median)
  for b in "${builds[@]}" convert; do
    w=$(echo "${walls[$b]}" | median)
    c=$(echo "${cpus[$b]}" | median)
    awk -v p="$name" -v r="$b" -v w="$w" -v c="$c" -v mp="$megapixels" -v ref="$reference" 'BEGIN {
      printf "%-22s %-40s %9.2f %8.3f %8.1f %8.2f %6.2fx\n", p, r, w / 1000, w / 1000 / mp, c / 1000, c / 1000 / mp, w / ref }'
  done
  echo "  load average $(cut -d' ' -f1-3 /proc/loadavg); paintings of the builds identical"
done
