#!/usr/bin/env bash
# Olympus ORF figures: a 20-megapixel (5184 x 3888) file, 12-bit samples in
# 32-bit words and the Olympus Huffman scheme. Decode alone against LibRaw's
# unprocessed_raw; the full development to 16-bit RGB against
# dcraw_emu -4 -T -q 3 -w and dcraw -4 -T -q 3 -w, each as a whole process:
# wall time and peak memory (/usr/bin/time).
#
# With BASE_DIR, a second build (the one before a change) develops in the
# same rounds, and its TIFF is compared with ours (tags and samples, by
# tiffcmp).
#
#   bench/orf_bench.sh [BUILD_DIR [BASE_DIR]]   (default build)
set -eu
build=${1:-build}
base=${2:-}
tool=$build/bin/bench_orf_tool
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
for kind in words huffman; do
  f=$work/bench-$kind.orf
  "$tool" write "$f" 5184 3888 $([ $kind = huffman ] && echo huffman)
  echo "== 5184 x 3888, 12-bit, $kind ($(($(stat -c %s "$f") / 1048576)) MB)"
  measure "decode: ours (bench_orf_tool decode)" "$tool" decode "$f"
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_orf_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  if [ -n "$base" ]; then
    measure "develop: base (bench_orf_tool develop, TIFF)" "$base/bin/bench_orf_tool" develop "$f" "$work/base.tif"
    same "$work/ours.tif" "$work/base.tif" && echo "  the same TIFF as the base's" || echo "  TIFF DIFFERS from the base's"
  fi
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
  measure "develop: dcraw -4 -T -q 3 -w" dcraw -4 -T -q 3 -w "$f"
done
