#!/usr/bin/env bash
# Fujifilm RAF figures: a generated 24-megapixel 14-bit RAF of the Bayer and
# of the six-by-six layout, developed to 16-bit RGB as a whole process by
# corvanta-host --convert (TIFF) and by dcraw_emu -4 -T -q 3 -w: wall time
# and peak memory (/usr/bin/time). With BASE_DIR, a second build (the one
# before a change) develops in the same rounds, and its TIFF is compared
# with ours (tags and samples, by tiffcmp).
#
#   bench/raf_bench.sh [BUILD_DIR [BASE_DIR]]   (default build)
set -eu
build=${1:-build}
base=${2:-}
tool=$build/bin/bench_raf_tool
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
for kind in bayer sixbysix; do
  f=$work/bench-$kind.raf
  "$tool" write "$f" 6000 4000 $([ $kind = sixbysix ] && echo sixbysix)
  echo "== 6000 x 4000, 14-bit RAF, $kind ($(($(stat -c %s "$f") / 1048576)) MB)"
  for round in 1 2 3; do
    measure "develop: ours (corvanta-host --convert) #$round" "$build/bin/corvanta-host" --convert "$f" "$work/host.tif"
    if [ -n "$base" ]; then
      measure "develop: base (corvanta-host --convert) #$round" "$base/bin/corvanta-host" --convert "$f" "$work/base.tif"
      same "$work/host.tif" "$work/base.tif" && echo "  the same TIFF as the base's" || echo "  TIFF DIFFERS from the base's"
    fi
    measure "develop: dcraw_emu -4 -T -q 3 -w #$round" dcraw_emu -4 -T -q 3 -w "$f"
  done
done
