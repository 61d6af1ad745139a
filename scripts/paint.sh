#!/usr/bin/env bash
# Paints a photograph through the whole chain: corvanta-host loads
# CorvantaPlugin.so, which starts Corvanta as its child; the recorded action
# (a built-in preset's values) is replayed with no window.
#
#   scripts/paint.sh [--preset NAME] [photo] [painting]
#
# photo     defaults to the bundled example (resources/examples/chelsea.png)
# painting  defaults to painting.png in the current folder
# --preset  a built-in preset (default "Classic"; `--preset list` lists them)
#
# Installs what is missing and builds a Release build in build-release/ on
# first use (BUILD_DIR overrides). A failed run prints why in one line and
# leaves no output file. The canvas and signature stages are not part of the
# program yet: the painting has the oil stage only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

preset=Classic
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) [ $# -ge 2 ] || { echo "paint.sh: --preset needs a name" >&2; exit 2; }
              preset=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) args+=("$1"); shift ;;
  esac
done
[ ${#args[@]} -le 2 ] || { echo "paint.sh: usage: paint.sh [--preset NAME] [photo] [painting]" >&2; exit 2; }
photo=${args[0]:-$here/resources/examples/chelsea.png}
painting=${args[1]:-painting.png}

fail() { echo "paint.sh: $*" >&2; exit 1; }

[ -r "$photo" ] && [ -f "$photo" ] || fail "cannot read the photo $photo"
case "${painting##*.}" in
  png|PNG|jpg|JPG|jpeg|JPEG|tif|TIF|tiff|TIFF) ;;
  *) fail "the painting must be a .png, .jpg or .tif file: $painting" ;;
esac
outdir=$(dirname -- "$painting")
[ -d "$outdir" ] && [ -w "$outdir" ] || fail "cannot write into the folder $outdir"

"$here/scripts/install-deps.sh" >/dev/null || fail "installing the dependencies failed"

build=${BUILD_DIR:-$here/build-release}
bin=$build/bin
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$here/.paint-build.log" 2>&1 ||
   ! cmake --build "$build" -j "${JOBS:-$(nproc)}" --target Corvanta corvanta-host CorvantaPlugin \
       >>"$here/.paint-build.log" 2>&1; then
  fail "the build failed (see $here/.paint-build.log)"
fi
rm -f "$here/.paint-build.log"

if [ "$preset" = list ]; then "$bin/Corvanta" --presets; exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The recorded action as corvanta-host keeps it: "CVDS", then for every
# value its code, the type 'long', the length 4 and the value (little endian).
values=$("$bin/Corvanta" --preset-values "$preset" 2>/dev/null) || fail "unknown preset \"$preset\" (--preset list shows them)"
u32() { local v=$(( $1 & 0xFFFFFFFF )); printf "$(printf '\\%03o\\%03o\\%03o\\%03o' \
  $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) $(((v >> 24) & 255)))"; }
mkdir -p "$work/state"
{
  printf 'CVDS'
  while read -r code value; do u32 "$code"; u32 0x6C6F6E67; u32 4; u32 "$value"; done <<<"$values"
} >"$work/state/descriptor.bin"

ext=${painting##*.}
partial="$outdir/.$(basename -- "$painting" ".$ext").partial.$$.$ext"
trap 'rm -rf "$work"; rm -f "$partial"' EXIT
status=0
CORVANTA_CHILD_EXECUTABLE="$bin/Corvanta" QT_QPA_PLATFORM=offscreen \
  "$bin/corvanta-host" --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --replay \
  "$photo" "$partial" 2>"$work/host.log" || status=$?
case $status in
  0) mv -f -- "$partial" "$painting"
     echo "Painted $photo with \"$preset\" into $(cd "$outdir" && pwd)/$(basename -- "$painting")" ;;
  3) fail "cannot read the photo $photo" ;;
  4) fail "the plug-in could not be loaded: $(tail -n 1 "$work/host.log")" ;;
  5) fail "the painting failed (the Corvanta child stopped or refused the image): $(tail -n 1 "$work/host.log")" ;;
  6) fail "the painting was cancelled" ;;
  7) fail "cannot write the painting $painting" ;;
  *) fail "corvanta-host ended with status $status: $(tail -n 1 "$work/host.log")" ;;
esac
