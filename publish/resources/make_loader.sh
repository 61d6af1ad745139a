#!/usr/bin/env bash
# Draws resources/loader.gif (the sign-in page's loading indicator): eight
# frames of a grey dot circling, 32 by 32, transparent background.
set -euo pipefail
cd "$(dirname "$0")"
frames=()
for i in 0 1 2 3 4 5 6 7; do
  a=$(awk -v i="$i" 'BEGIN { printf "%.2f", i * 3.14159265 / 4 }')
  x=$(awk -v a="$a" 'BEGIN { printf "%d", 16 + 10 * cos(a) }')
  y=$(awk -v a="$a" 'BEGIN { printf "%d", 16 + 10 * sin(a) }')
  f=$(mktemp --suffix=.png)
  /usr/bin/convert -size 32x32 xc:none -fill '#909090' -draw "circle $x,$y $((x + 3)),$y" "$f"
  frames+=("$f")
done
/usr/bin/convert -delay 10 -loop 0 -dispose background "${frames[@]}" loader.gif
rm -f "${frames[@]}"
