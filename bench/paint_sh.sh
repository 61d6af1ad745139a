#!/usr/bin/env bash
# What scripts/paint.sh costs on top of corvanta-host (run by hand, not by
# ctest): hyperfine, in one run, times
#   paint.sh     scripts/paint.sh --quiet on the photo
#   host         corvanta-host on the same photo with the same recorded
#                action (the preset plus the text signature paint.sh adds)
#   wrapper      paint.sh against a stand-in corvanta-host that only copies
#                the photo: the script's own work on a built tree
#   refusal      paint.sh with an out-of-range option (answers at once)
#
#   bench/paint_sh.sh [photo]        (default: the bundled example)
#
# Uses the build in BUILD_DIR (default build-release/), which must be built;
# needs hyperfine. Extra hyperfine options go in HYPERFINE_ARGS.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
photo=$(realpath "${1:-$here/resources/examples/chelsea.png}")
build=$(realpath "${BUILD_DIR:-$here/build-release}")
bin=$build/bin
for f in Corvanta corvanta-host CorvantaPlugin.so; do
  [ -e "$bin/$f" ] || { echo "paint_sh.sh: $bin/$f is not built" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "paint_sh.sh: hyperfine is missing (apt-get install hyperfine)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

"$bin/Corvanta" --preset-descriptor "Intense Oil+Canvas" | grep -v -E '^(kSap|kSUI|kSTB|kSIF) ' >"$work/action.txt"
printf 'kSap bool 1\nkSUI bool 0\nkSTB TEXT Corvanta\n' >>"$work/action.txt"

# A built tree whose corvanta-host only copies the photo.
mkdir -p "$work/stand-in/bin"
cp "$build/build.ninja" "$work/stand-in/" 2>/dev/null || true
printf 'build Corvanta: phony\nbuild corvanta-host: phony\nbuild CorvantaPlugin: phony\nbuild texture_library: phony\n' \
  >"$work/stand-in/build.ninja"
ln -s "$bin/Corvanta" "$work/stand-in/bin/Corvanta"
: >"$work/stand-in/bin/CorvantaPlugin.so"
printf '#!/bin/sh\nn=$#; eval out=\\${$n}; eval in=\\${$((n - 1))}; cp "$in" "$out"\n' >"$work/stand-in/bin/corvanta-host"
chmod +x "$work/stand-in/bin/corvanta-host"

# shellcheck disable=SC2086
hyperfine --warmup 1 ${HYPERFINE_ARGS:-} \
  -n paint.sh "BUILD_DIR='$build' '$here/scripts/paint.sh' --quiet '$photo' '$work/paint.png'" \
  -n host "CORVANTA_CHILD_EXECUTABLE='$bin/Corvanta' '$bin/corvanta-host' --quiet --plugin '$bin/CorvantaPlugin.so' --state '$work/state' --descriptor '$work/action.txt' '$photo' '$work/host.png'" \
  -n wrapper "BUILD_DIR='$work/stand-in' '$here/scripts/paint.sh' --quiet '$photo' '$work/wrapper.png'" \
  -n refusal "BUILD_DIR='$build' '$here/scripts/paint.sh' --stroke-length 0 '$photo' '$work/x.png' || true"
