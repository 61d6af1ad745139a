#!/usr/bin/env bash
# Camera RAW figures: a 24-megapixel 14-bit DNG, uncompressed and lossless
# JPEG. Decode alone against LibRaw's unprocessed_raw; the full development
# to 16-bit RGB against dcraw_emu -4 -T -q 3 -w and dcraw -4 -T -q 3 -w, each
# as a whole process: wall time and peak memory (/usr/bin/time); the
# 160-pixel thumbnail by the reduced development.
#
# With BASE_DIR, a second build (the one before a change) develops the RW2
# and SRW files in the same run, three rounds in turn, and its TIFF is
# compared with ours (tags and samples, by tiffcmp).
#
#   bench/raw_bench.sh [BUILD_DIR [BASE_DIR]]   (default build)
set -eu
build=${1:-build}
base=${2:-}
tool=$build/bin/bench_dng_tool
# shellcheck source=bench/measure_common.sh
. "$(dirname "$0")/measure_common.sh"
# Uncompressed in three layouts (one strip, 16 strips of 256 rows, tiles
# of 256 x 256), then lossless JPEG tiles.
for kind in uncompressed strips:256 tiles:256 ljpeg; do
  f=$work/bench-${kind%%:*}.dng
  "$tool" write "$f" 6000 4000 $([ $kind != uncompressed ] && echo $kind)
  echo "== 6000 x 4000, 14-bit, $kind ($(($(stat -c %s "$f") / 1048576)) MB)"
  measure "decode: ours (samples, bench_dng_tool decode)" "$tool" decode "$f"
  measure "decode: ours (into a plane)" "$tool" decode "$f" plane
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_dng_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  measure "develop: ours (corvanta-host --convert, TIFF)" "$build/bin/corvanta-host" --convert "$f" "$work/host.tif"
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
  measure "develop: dcraw -4 -T -q 3 -w" dcraw -4 -T -q 3 -w "$f"
  "$tool" thumbnail "$f" 160 # the reduced development (no preview of 160)
done
# Panasonic RW2 (block codec) and Samsung SRW (packed 12-bit rows, and the
# block codec with its row table), 24 megapixels each.
rtool=$build/bin/bench_rw2srw_tool
for kind in rw2 srw srw-rows; do
  f=$work/bench-$kind.${kind%%-*}
  "$rtool" write "$f" 6006 4000 $([ $kind = srw-rows ] && echo rows)
  echo "== 6006 x 4000, 12-bit, $kind ($(($(stat -c %s "$f") / 1048576)) MB)"
  measure "decode: ours (bench_rw2srw_tool decode)" "$rtool" decode "$f"
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  if [ -z "$base" ]; then
    measure "develop: ours (bench_rw2srw_tool develop, TIFF)" "$rtool" develop "$f" "$work/ours.tif"
    measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
    continue
  fi
  for round in 1 2 3; do
    measure "develop: ours (bench_rw2srw_tool develop) #$round" "$rtool" develop "$f" "$work/ours.tif"
    measure "develop: base (bench_rw2srw_tool develop) #$round" "$base/bin/bench_rw2srw_tool" develop "$f" "$work/base.tif"
    same "$work/ours.tif" "$work/base.tif" && echo "  the same TIFF as the base's" || echo "  TIFF DIFFERS from the base's"
    measure "develop: dcraw_emu -4 -T -q 3 -w #$round" dcraw_emu -4 -T -q 3 -w "$f"
  done
done
# The CRW reader on the real PowerShot files: the codec alone, the reader
# into a plane, the whole development and the 160-pixel thumbnail.
for name in Canon_PowerShot_S40_CRW_0113 Canon_PowerShot_G2_CRW_0305; do
  crw=$work/$name.crw # unprocessed_raw writes beside its input
  for dir in raw/tests/data formats/tests/data/crw; do
    src="$(dirname "$0")/../document/fileformat/$dir/$name.CRW"
    [ -f "$src" ] && cp "$src" "$crw"
  done
  echo "== $name, 2376 x 1728, compressed 10-bit"
  measure "decode: ours, the codec (bench_crw_tool)" "$build/bin/bench_crw_tool" "$crw"
  measure "decode: ours, the reader (bench_crw_tool decode)" "$build/bin/bench_crw_tool" decode "$crw"
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw -T "$crw"
  measure "decode: dcraw -D -4 -t 0 -c" dcraw -D -4 -t 0 -c "$crw"
  measure "develop: ours (bench_crw_tool develop, TIFF)" "$build/bin/bench_crw_tool" develop "$crw" "$work/crw.tif"
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$crw"
  measure "develop: dcraw -4 -T -q 3 -w" dcraw -4 -T -q 3 -w "$crw"
  "$build/bin/bench_crw_tool" thumbnail "$crw" 160 20
done
