#!/usr/bin/env bash
# Sony ARW figures: a 24-megapixel 12-bit ARW (DSLR-A700 layout, 12-bit
# pairs) with a 1616 x 1080 preview and a 160 x 120 thumbnail. Decode alone
# against LibRaw's unprocessed_raw; the full development to 16-bit RGB
# against dcraw_emu -4 -T -q 3 -w, each as a whole process: wall time and
# peak memory (/usr/bin/time); the 160-pixel thumbnail in process (median).
#
# With BASE_DIR, a second build (the one before a change) develops in the
# same rounds, and its TIFF is compared with ours (tags and samples, by
# tiffcmp).
#
#   bench/arw_bench.sh [BUILD_DIR [BASE_DIR]]   (default build)
set -eu
build=${1:-build}
base=${2:-}
tool=$build/bin/bench_arw_tool
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
f=$work/bench.arw
"$tool" write "$f" 6000 4000
echo "== 6000 x 4000, 12-bit pairs ($(($(stat -c %s "$f") / 1048576)) MB)"
for round in 1 2; do
  measure "decode: ours (bench_arw_tool decode)" "$tool" decode "$f"
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_arw_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  if [ -n "$base" ]; then
    measure "develop: base (bench_arw_tool develop, TIFF)" "$base/bin/bench_arw_tool" develop "$f" "$work/base.tif"
    same "$work/ours.tif" "$work/base.tif" && echo "  the same TIFF as the base's" || echo "  TIFF DIFFERS from the base's"
  fi
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
done
"$tool" thumbnail "$f" 160 20
