#!/usr/bin/env bash
# Olympus ORF figures: a 20-megapixel (5184 x 3888) file, 12-bit samples in
# 32-bit words and the Olympus Huffman scheme. Decode alone against LibRaw's
# unprocessed_raw; the full development to 16-bit RGB against
# dcraw_emu -4 -T -q 3 -w and dcraw -4 -T -q 3 -w, each as a whole process:
# wall time and peak memory (/usr/bin/time).
#
#   bench/orf_bench.sh [BUILD_DIR]   (default build)
set -eu
build=${1:-build}
tool=$build/bin/bench_orf_tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure() { # LABEL COMMAND...
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "$label: failed"; return; }
  read -r seconds kb <"$work/time"
  printf '%-44s %7.2f s %8d MB\n' "$label" "$seconds" "$((kb / 1024))"
}
for kind in words huffman; do
  f=$work/bench-$kind.orf
  "$tool" write "$f" 5184 3888 $([ $kind = huffman ] && echo huffman)
  echo "== 5184 x 3888, 12-bit, $kind ($(($(stat -c %s "$f") / 1048576)) MB)"
  measure "decode: ours (bench_orf_tool decode)" "$tool" decode "$f"
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_orf_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
  measure "develop: dcraw -4 -T -q 3 -w" dcraw -4 -T -q 3 -w "$f"
done
