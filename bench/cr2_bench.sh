#!/usr/bin/env bash
# Canon CR2 figures: a generated 24-megapixel 14-bit CR2 (lossless JPEG in
# three slices, with a JPEG preview and thumbnail). Decode alone against
# LibRaw's unprocessed_raw; the full development to 16-bit RGB against
# dcraw_emu -4 -T -q 3 -w, each as a whole process: wall time and peak
# memory (/usr/bin/time); the 160-pixel thumbnail (median of 50 loads).
#
# With BASE_DIR, a second build (the one before a change) develops in the
# same rounds, and its TIFF is compared with ours (tags and samples, by
# tiffcmp).
#
#   bench/cr2_bench.sh [BUILD_DIR [BASE_DIR]]   (default build)
set -eu
build=${1:-build}
base=${2:-}
tool=$build/bin/bench_cr2_tool
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
f=$work/bench.cr2
"$tool" write "$f" 6000 4000
echo "== 6000 x 4000, 14-bit CR2 ($(($(stat -c %s "$f") / 1048576)) MB)"
for round in 1 2; do
  measure "decode: ours (bench_cr2_tool decode)" "$tool" decode "$f"
  measure "decode: ours (into the plane)" "$tool" decode "$f" plane
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_cr2_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  if [ -n "$base" ]; then
    measure "develop: base (bench_cr2_tool develop, TIFF)" "$base/bin/bench_cr2_tool" develop "$f" "$work/base.tif"
    same "$work/ours.tif" "$work/base.tif" && echo "  the same TIFF as the base's" || echo "  TIFF DIFFERS from the base's"
  fi
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
done
"$tool" thumbnail "$f" 160 50
