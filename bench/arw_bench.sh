#!/usr/bin/env bash
# Sony ARW figures: a 24-megapixel 12-bit ARW (DSLR-A700 layout, 12-bit
# pairs) with a 1616 x 1080 preview and a 160 x 120 thumbnail. Decode alone
# against LibRaw's unprocessed_raw; the full development to 16-bit RGB
# against dcraw_emu -4 -T -q 3 -w, each as a whole process: wall time and
# peak memory (/usr/bin/time); the 160-pixel thumbnail in process (median).
#
#   bench/arw_bench.sh [BUILD_DIR]   (default build)
set -eu
build=${1:-build}
tool=$build/bin/bench_arw_tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure() { # LABEL COMMAND...
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "$label: failed"; return; }
  read -r seconds kb <"$work/time"
  printf '%-44s %7.2f s %8d MB\n' "$label" "$seconds" "$((kb / 1024))"
}
f=$work/bench.arw
"$tool" write "$f" 6000 4000
echo "== 6000 x 4000, 12-bit pairs ($(($(stat -c %s "$f") / 1048576)) MB)"
for round in 1 2; do
  measure "decode: ours (bench_arw_tool decode)" "$tool" decode "$f"
  measure "decode: LibRaw unprocessed_raw" unprocessed_raw "$f"
  measure "develop: ours (bench_arw_tool develop, TIFF)" "$tool" develop "$f" "$work/ours.tif"
  measure "develop: dcraw_emu -4 -T -q 3 -w" dcraw_emu -4 -T -q 3 -w "$f"
done
"$tool" thumbnail "$f" 160 20
