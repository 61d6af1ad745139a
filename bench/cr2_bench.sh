#!/usr/bin/env bash
# Canon CR2 figures: a generated 24-megapixel 14-bit CR2 (lossless JPEG in
# three slices, with a JPEG preview and thumbnail). Decode alone against
# LibRaw's unprocessed_raw; the full development to 16-bit RGB against
# dcraw_emu -4 -T -q 3 -w, each as a whole process: wall time and peak
# memory (/usr/bin/time); the 160-pixel thumbnail (median of 50 loads).
#
#   bench/cr2_bench.sh [BUILD_DIR]   (default build)
set -eu
build=${1:-build}
tool=$build/bin/bench_cr2_tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure() { # LABEL COMMAND...
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "$label: failed"; return; }
  read -r seconds kb <"$work/time"
  printf '%-44s %7.2f s %8d MB\n' "$label" "$seconds" "$((kb / 1024))"
}
f=$work/bench.cr2
"$tool" write "$f" 6000 4000
echo "== 6000 x 4000, 14-bit CR2 ($(($(stat -c %s "$f") / 1048576)) MB)"
for round in 1 2; do
  measure "decode: ours (bench_cr2_tool decode)" "$tool" decode "$f"
  measure "decode: ours (into the plane)" "$tool" decode "$f" plane
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_cr2_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
done
"$tool" thumbnail "$f" 160 50
