#!/usr/bin/env bash
# Paints a photograph through the whole chain: corvanta-host loads
# CorvantaPlugin.so, which starts Corvanta as its child; the recorded action
# (a built-in preset: oil strokes, canvas and signature) is replayed with no
# window.
#
#   scripts/paint.sh [options] [photo] [painting]
#
# photo     defaults to the bundled example (resources/examples/chelsea.png)
# painting  defaults to painting.png in the current folder
# --preset NAME            a built-in preset (default "Intense Oil+Canvas";
#                          `--preset list` lists them)
# --canvas TEXTURE         canvas from the texture library ("001.jpg" ..
#                          "014.jpg"), from an image file, or "none"
# --signature TEXT         sign with this text ("" signs not); without it, the
#                          preset's signature, or "Corvanta" when it has none
# --signature-image FILE   sign with this picture instead
# --descriptor FILE        replay this recorded action instead of a preset
#
# Installs what is missing and builds a Release build in build-release/ on
# first use (BUILD_DIR overrides). A failed run prints why in one line and
# leaves no output file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

preset="Intense Oil+Canvas"
canvas=""
signature="Corvanta"
signatureGiven=0
signatureImage=""
descriptor=""
args=()
need() { [ "$2" -ge 2 ] || { echo "paint.sh: $1 needs a value" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) need "$1" $#; preset=$2; shift 2 ;;
    --canvas) need "$1" $#; canvas=$2; shift 2 ;;
    --signature) need "$1" $#; signature=$2; signatureGiven=1; shift 2 ;;
    --signature-image) need "$1" $#; signatureImage=$2; shift 2 ;;
    --descriptor) need "$1" $#; descriptor=$2; shift 2 ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; args+=("$@"); break ;;
    -*) echo "paint.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
[ ${#args[@]} -le 2 ] || { echo "paint.sh: usage: paint.sh [options] [photo] [painting]" >&2; exit 2; }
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
[ -z "$descriptor" ] || [ -r "$descriptor" ] || fail "cannot read the recorded action $descriptor"
[ -z "$signatureImage" ] || [ -r "$signatureImage" ] || fail "cannot read the signature picture $signatureImage"

"$here/scripts/install-deps.sh" >/dev/null || fail "installing the dependencies failed"

build=${BUILD_DIR:-$here/build-release}
bin=$build/bin
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$here/.paint-build.log" 2>&1 ||
   ! cmake --build "$build" -j "${JOBS:-$(nproc)}" --target Corvanta corvanta-host CorvantaPlugin texture_library \
       >>"$here/.paint-build.log" 2>&1; then
  fail "the build failed (see $here/.paint-build.log)"
fi
rm -f "$here/.paint-build.log"

if [ "$preset" = list ]; then "$bin/Corvanta" --presets; exit 0; fi

work=$(mktemp -d)
ext=${painting##*.}
partial="$outdir/.$(basename -- "$painting" ".$ext").partial.$$.$ext"
trap 'rm -rf "$work"; rm -f "$partial"' EXIT

# The recorded action in corvanta-host's text form ("CODE TYPE VALUE"
# lines): the preset's records, then the canvas and signature asked for
# here in place of the preset's.
action=$work/action.txt
if [ -n "$descriptor" ]; then
  cp -- "$descriptor" "$action"
  what="\"$descriptor\""
else
  "$bin/Corvanta" --preset-descriptor "$preset" >"$work/preset.txt" 2>/dev/null ||
    fail "unknown preset \"$preset\" (--preset list shows them)"
  what="\"$preset\""
  presetSigns=0
  grep -q '^kSap bool 1$' "$work/preset.txt" && presetSigns=1
  [ -n "$signatureImage" ] || [ $signatureGiven = 1 ] || [ $presetSigns = 0 ] || signature=""
  drop=()
  [ -z "$canvas" ] || drop+=(kFap kFzp kFfn)
  [ -z "$signatureImage$signature" ] && [ $signatureGiven = 0 ] || drop+=(kSap kSUI kSTB kSIF)
  grep -v -E "^($(IFS='|'; echo "${drop[*]}")) " "$work/preset.txt" >"$action" || true
  text() { printf '%s' "$1" | sed -e 's/\\/\\\\/g' | sed -e ':a;N;$!ba;s/\n/\\n/g'; }
  case "$canvas" in
    "") ;;
    none) echo "kFap bool 0" >>"$action" ;;
    *) if [ -f "$canvas" ]; then
         printf 'kFap bool 1\nkFzp bool 0\nkFfn TEXT %s\n' "$(text "$(cd "$(dirname -- "$canvas")" && pwd)/$(basename -- "$canvas")")" >>"$action"
       else
         printf 'kFap bool 1\nkFzp bool 1\nkFfn TEXT %s\n' "$(text "$canvas")" >>"$action"
       fi ;;
  esac
  if [ -n "$signatureImage" ]; then
    printf 'kSap bool 1\nkSUI bool 1\nkSIF TEXT %s\n' \
      "$(text "$(cd "$(dirname -- "$signatureImage")" && pwd)/$(basename -- "$signatureImage")")" >>"$action"
  elif [ -n "$(printf '%s' "$signature" | tr -d '[:space:]')" ]; then
    printf 'kSap bool 1\nkSUI bool 0\nkSTB TEXT %s\n' "$(text "$signature")" >>"$action"
  elif [ $signatureGiven = 1 ]; then
    echo "kSap bool 0" >>"$action"
  fi
fi

# A canvas whose texture cannot be had would be left out silently: refuse.
value() { sed -n "s/^$1 [^ ]* //p" "$action" | tail -n 1; }
if [ "$(value kFap)" = 1 ]; then
  library=$(value kFzp); texture=$(value kFfn)
  "$bin/Corvanta" --check-texture "${library:-1}" "${texture:-001.jpg}" >/dev/null 2>&1 ||
    fail "the canvas texture \"${texture:-001.jpg}\" is missing or unreadable"
fi

status=0
CORVANTA_CHILD_EXECUTABLE="$bin/Corvanta" QT_QPA_PLATFORM=offscreen \
  "$bin/corvanta-host" --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --descriptor "$action" \
  "$photo" "$partial" >"$work/host.log" 2>&1 || status=$?
last() { grep '^corvanta-host: ' "$work/host.log" | tail -n 1 | sed 's/^corvanta-host: //'; }
case $status in
  0) [ -s "$partial" ] || fail "the painting was not written"
     mv -f -- "$partial" "$painting"
     echo "Painted $photo with $what into $(cd "$outdir" && pwd)/$(basename -- "$painting")" ;;
  3) fail "cannot read the photo $photo: $(last)" ;;
  4) fail "the plug-in could not be loaded: $(last)" ;;
  5) fail "the painting failed (the Corvanta child stopped or refused the image): $(last)" ;;
  6) fail "the painting was cancelled" ;;
  7) fail "cannot write the painting $painting: $(last)" ;;
  8) fail "$(last)" ;;
  *) fail "corvanta-host ended with status $status: $(last)" ;;
esac
