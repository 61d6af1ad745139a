#!/usr/bin/env bash
# The whole chain against the same stages in one process (run by hand, not
# by ctest): wall time and peak memory of
#   corvanta-host -> CorvantaPlugin.so -> Corvanta (the child)
# and of bench_paint_inprocess, for a 2-megapixel and a 12-megapixel photo
# made from a sample photo. Both paint at the processing size (setting
# "MaxMegaPixels", default 2) with the preset, a library canvas and a text
# signature, and scale back.
#
#   bench/chain.sh [photo] [preset]      (defaults: the bundled example,
#                                          "Intense Oil+Canvas")
#
# Builds a Release build in build-release/ (BUILD_DIR overrides). Needs
# /usr/bin/time and ImageMagick's /usr/bin/convert.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
photo=${1:-$here/resources/examples/chelsea.png}
preset=${2:-Intense Oil+Canvas}
build=${BUILD_DIR:-$here/build-release}
bin=$build/bin

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" \
  --target Corvanta corvanta-host CorvantaPlugin texture_library bench_paint_inprocess >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config HOME=$work

# The child's own figures: a wrapper the plug-in starts in its place.
cat >"$work/child.sh" <<EOF
#!/bin/sh
exec /usr/bin/time -f '%e %M' -o "$work/child.time" "$bin/Corvanta" "\$@"
EOF
chmod +x "$work/child.sh"

"$bin/Corvanta" --preset-descriptor "$preset" | grep -v -E '^(kFap|kFzp|kFfn|kSap|kSTB) ' >"$work/action.txt"
printf 'kFap bool 1\nkFzp bool 1\nkFfn TEXT 001.jpg\nkSap bool 1\nkSTB TEXT Corvanta\n' >>"$work/action.txt"

printf '%-6s %-10s %10s %14s %14s\n' size run "wall (s)" "peak RSS (MB)" "child (MB)"
for mp in 2 12; do
  case $mp in
    2) geometry=1672x1254! ;;
    12) geometry=4000x3000! ;;
  esac
  /usr/bin/convert "$photo" -resize "$geometry" -quality 95 "$work/photo-$mp.jpg"

  rm -f "$work/child.time"
  CORVANTA_CHILD_EXECUTABLE=$work/child.sh /usr/bin/time -f '%e %M' -o "$work/host.time" \
    "$bin/corvanta-host" --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --descriptor "$work/action.txt" \
    "$work/photo-$mp.jpg" "$work/chain-$mp.png" >/dev/null 2>&1
  read -r hostWall hostPeak <"$work/host.time"
  read -r _ childPeak <"$work/child.time"
  printf '%-6s %-10s %10s %14d %14d\n' "${mp}MP" chain "$hostWall" $((hostPeak / 1024)) $((childPeak / 1024))

  /usr/bin/time -f '%e %M' -o "$work/inproc.time" \
    "$bin/bench_paint_inprocess" "$work/photo-$mp.jpg" "$work/inproc-$mp.png" "$preset" Corvanta >/dev/null
  read -r wall peak <"$work/inproc.time"
  printf '%-6s %-10s %10s %14d %14s\n' "${mp}MP" in-process "$wall" $((peak / 1024)) -
done
