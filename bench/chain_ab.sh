#!/usr/bin/env bash
# Two or more builds of the chain against each other (by hand, not by
# ctest): the whole chain of each build, as bench/chain.sh times it, run
# one after the other in turn, ROUNDS times (default 30), so that every
# build meets the same minutes of the machine. With "inproc" among the
# builds, bench_paint_inprocess of the first build takes its turn too, and
# each chain's own cost is reported against it.
#
#   bench/chain_ab.sh BUILD_DIR BUILD_DIR... [inproc]
#   ROUNDS=60 SIZE=12 bench/chain_ab.sh build-release /tmp/old-build inproc
#
# A build directory holds bin/corvanta-host, bin/CorvantaPlugin.so,
# bin/Corvanta and bin/Resources (a copy of a Release build's bin folder
# will do). SIZE is 2 (default, the default working size) or 12 or 24 (full
# working resolution); PHOTO (default the bundled example) is scaled to it,
# PRESET (default "Intense Oil+Canvas") painted with a library canvas and a
# text signature, as in bench/chain.sh. Reported: the median and the first
# quartile of each one's wall times, in milliseconds.
#
# bench/chain.sh compares builds block after block; when the machine's
# speed drifts between blocks, its medians of two builds differ by more
# than the builds do. Interleaving the runs one at a time evens that out.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-30}
size=${SIZE:-2}
photo=$(realpath "${PHOTO:-$here/resources/examples/chelsea.png}")
preset=${PRESET:-Intense Oil+Canvas}
[ $# -ge 1 ] || { echo "usage: bench/chain_ab.sh BUILD_DIR... [inproc]" >&2; exit 2; }
builds=()
first=""
for b in "$@"; do
  if [ "$b" != inproc ]; then
    if [ ! -x "$b/bin/corvanta-host" ] || [ ! -x "$b/bin/Corvanta" ] || [ ! -f "$b/bin/CorvantaPlugin.so" ]; then
      echo "chain_ab.sh: $b/bin has no corvanta-host, Corvanta and CorvantaPlugin.so" >&2
      exit 2
    fi
    b=$(realpath "$b")
    [ -n "$first" ] || first=$b
  fi
  builds+=("$b")
done
[ -n "$first" ] || { echo "chain_ab.sh: name at least one build directory" >&2; exit 2; }
inproc=$first/bin/bench_paint_inprocess
# shellcheck source=bench/chain_common.sh
. "$here/bench/chain_common.sh"
geometry=$(chain_geometry "$size")
[ -n "$geometry" ] || { echo "chain_ab.sh: SIZE is 2, 12 or 24" >&2; exit 2; }

chain_work
if [ "$size" = 2 ]; then unset CORVANTA_MAX_MEGAPIXELS; else export CORVANTA_MAX_MEGAPIXELS=1000000; fi
/usr/bin/convert "$photo" -resize "$geometry!" -quality 95 "$work/photo.jpg"
chain_action "$first/bin" "$preset" "$work/action.txt"

now() { date +%s%N; }
declare -A walls
for _ in $(seq "$rounds"); do
  for b in "${builds[@]}"; do
    start=$(now)
    if [ "$b" = inproc ]; then
      "$inproc" "$work/photo.jpg" "$work/inproc.png" "$preset" Corvanta >/dev/null 2>&1 ||
        { echo "chain_ab.sh: $inproc failed" >&2; exit 1; }
    else
      CORVANTA_CHILD_EXECUTABLE=$b/bin/Corvanta "$b/bin/corvanta-host" --plugin "$b/bin/CorvantaPlugin.so" \
        --state "$work/state" --descriptor "$work/action.txt" --quiet "$work/photo.jpg" "$work/chain.png" \
        >/dev/null 2>"$work/host.err" || { echo "chain_ab.sh: the chain of $b failed: $(cat "$work/host.err")" >&2; exit 1; }
    fi
    walls[$b]="${walls[$b]:-} $((($(now) - start) / 1000000))"
  done
done

quantile() { # Q (1 = median, 2 = first quartile): of the numbers on stdin
  tr ' ' '\n' | grep . | sort -n | awk -v q="$1" '{ v[NR] = $1 } END { print v[q == 1 ? int((NR + 1) / 2) : int((NR + 3) / 4)] }'
}
reference=""
for b in "${builds[@]}"; do [ "$b" = inproc ] && reference=$(echo "${walls[$b]}" | quantile 1); done
echo "${size} MP, $rounds rounds, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %10s %10s %10s\n' run "median ms" "q1 ms" "own cost"
for b in "${builds[@]}"; do
  m=$(echo "${walls[$b]}" | quantile 1)
  q=$(echo "${walls[$b]}" | quantile 2)
  own=""
  [ -n "$reference" ] && [ "$b" != inproc ] && own=$(awk -v a="$m" -v r="$reference" 'BEGIN { printf "%+.1f%%", (a - r) * 100 / r }')
  printf '%-40s %10s %10s %10s\n' "$b" "$m" "$q" "$own"
done
