#!/usr/bin/env bash
# scripts/paint.sh's options at their bounds: each ranged option exactly at
# each bound and one beyond either side, with a sign, a blank, decimals and
# trailing characters. A refused value is a usage error before any build; a
# taken one reaches corvanta-host in a form the real corvanta-host takes (the
# stand-in tree's host hands the options on to the real one, with a photo
# that does not exist: status 3 means every option was taken, 2 that one was
# refused), and the working size reaches the child as given.
#
#   paint_bounds_test.sh SOURCE_DIR BIN_DIR
set -u
unset LANGUAGE LC_ALL LC_MESSAGES JOBS CORVANTA_MAX_MEGAPIXELS
export LANG=C.UTF-8
src=$1
realBin=$2
paint=$src/scripts/paint.sh
[ -x "$realBin/corvanta-host" ] || { echo "FAIL: no corvanta-host in $realBin" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Stand-ins for what must not run: a build, an install.
tools=$tmp/tools
calls=$tmp/calls
mkdir -p "$tools"
for t in cmake apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$t" "$calls" >"$tools/$t"
done
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$tools/dpkg-query"
chmod +x "$tools"/*

# A build tree ninja finds up to date, with a stand-in filter program and a
# host that records its arguments and the working size, then asks the real
# corvanta-host about them.
tree=$tmp/tree
mkdir -p "$tree/bin"
printf 'build Corvanta: phony\nbuild corvanta-host: phony\nbuild CorvantaPlugin: phony\nbuild texture_library: phony\n' \
  >"$tree/build.ninja"
cat >"$tree/bin/Corvanta" <<'EOF'
#!/bin/bash
case "$1" in
  --presets) echo "Intense Oil+Canvas" ;;
  --preset-descriptor) printf 'kORg long 3\nkOLn long 25\n' ;;
  --check-texture|--check-signature-image) exit 0 ;;
  *) exit 9 ;;
esac
EOF
cat >"$tree/bin/corvanta-host" <<EOF
#!/bin/bash
printf '%s\n' "\$@" >"$tmp/host.args"
printf '%s' "\${CORVANTA_MAX_MEGAPIXELS-unset}" >"$tmp/host.mp"
n=\$#
options=("\${@:1:n-2}")
s=0
# (--jpeg-quality applies to a JPEG painting only)
out=$tmp/out.png
case " \${options[*]} " in *" --jpeg-quality "*) out=$tmp/out.jpg ;; esac
"$realBin/corvanta-host" --state "$tmp/state" "\${options[@]}" "$tmp/nosuch.png" "\$out" \
  >/dev/null 2>"$tmp/real.err" || s=\$?
printf '%s' "\$s" >"$tmp/real.status"
# The painting: the photo as it is.
cp "\${@:n-1:1}" "\${@:n:1}"
EOF
chmod +x "$tree/bin/Corvanta" "$tree/bin/corvanta-host"
: >"$tree/bin/CorvantaPlugin.so"

work=$tmp/work
mkdir -p "$work" "$tmp/run"
chmod 700 "$tmp/run"
cp "$src/host/tests/data/tiny-photo.png" "$work/photo.png"
export XDG_RUNTIME_DIR=$tmp/run XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config

# run BUILD ARGS...: paint.sh in $work; sets $status and $err.
run() {
  local build=$1
  shift
  rm -f "$calls" "$tmp/host.args" "$tmp/host.mp" "$tmp/real.status" "$tmp/real.err"
  status=0
  (cd "$work" && PATH="$tools:$PATH" BUILD_DIR=$build "$paint" --quiet "$@" photo.png "${painting:-o.png}") >"$tmp/out" 2>"$tmp/err" ||
    status=$?
  err=$(cat "$tmp/err")
}

# Each row: option | value | "ok" and what the host gets, or the refusal's
# message part.
nobuild=$tmp/nobuild
while IFS='|' read -r option value want; do
  [ -n "$option" ] || continue
  row="$option [$value]"
  # A JPEG painting for --jpeg-quality, which applies to no other.
  painting=o.png
  [ "$option" != --jpeg-quality ] || painting=o.jpg
  if [ "${want%% *}" = ok ]; then
    given=${want#ok }
    run "$tree" "$option" "$value"
    [ "$status" = 0 ] || { bad "$row: status $status, expected 0 (stderr: $err)"; continue; }
    got=$(tr '\n' '\v' <"$tmp/host.args" 2>/dev/null)
    case "$got" in
      *"$option"$'\v'"$given"$'\v'*) ;;
      *) bad "$row: the host got $(tr '\n' ' ' <"$tmp/host.args" 2>/dev/null), not $option $given" ;;
    esac
    [ "$(cat "$tmp/real.status" 2>/dev/null)" = 3 ] ||
      bad "$row: the real corvanta-host refused what paint.sh handed on: $(cat "$tmp/real.err" 2>/dev/null)"
  else
    run "$nobuild" "$option" "$value"
    [ "$status" = 2 ] || bad "$row: status $status, expected 2 (stderr: $err)"
    grep -qF -- "$want" "$tmp/err" || bad "$row: stderr lacks \"$want\": $err"
    [ ! -e "$nobuild" ] || { bad "$row: the build folder was made"; rm -rf "$nobuild"; }
    [ ! -s "$calls" ] || bad "$row: ran $(cat "$calls")"
  fi
done <<'EOF'
--stroke-length|0|--stroke-length must be within 1..100: 0
--stroke-length|1|ok 1
--stroke-length|100|ok 100
--stroke-length|101|--stroke-length must be within 1..100: 101
--stroke-length|0.999|--stroke-length needs a whole number (1..100): 0.999
--stroke-length|1.0|needs a whole number
--stroke-length|+1|ok 1
--stroke-length|-1|must be within 1..100
--stroke-length|0100|ok 100
--stroke-length||needs a whole number
--stroke-length|5x|needs a whole number
--stroke-length| 5|needs a whole number
--stroke-width|0|--stroke-width must be within 1..20
--stroke-width|1|ok 1
--stroke-width|20|ok 20
--stroke-width|21|--stroke-width must be within 1..20
--stroke-width|20.5|--stroke-width needs a whole number (1..20)
--canvas-strength|-1|--canvas-strength must be within 0..100
--canvas-strength|0|ok 0
--canvas-strength|-0|ok 0
--canvas-strength|100|ok 100
--canvas-strength|101|--canvas-strength must be within 0..100
--signature-size|3|--signature-size must be within 4..200
--signature-size|4|ok 4
--signature-size|+04|ok 4
--signature-size|200|ok 200
--signature-size|201|--signature-size must be within 4..200
--signature-color|#000000|ok #000000
--signature-color|#FFffFF|ok #FFffFF
--signature-color|#FFFFFG|--signature-color needs #RRGGBB
--signature-color|#FFFFF|--signature-color needs #RRGGBB
--signature-color|#FFFFFF0|--signature-color needs #RRGGBB
--signature-color|0/0/0|ok 0/0/0
--signature-color|255/255/255|ok 255/255/255
--signature-color|256/0/0|each part 0..255: 256/0/0
--signature-color|0/256/0|each part 0..255
--signature-color|0/0/256|each part 0..255
--signature-color|-1/0/0|each part 0..255
--signature-color|0/0/|each part 0..255
--signature-color|1/2/3/4|each part 0..255
--signature-color|RGB(255/0/255)|ok 255/0/255
--signature-color|Rgb(007/8/9)|ok 7/8/9
--signature-color|rgb(0/0/256)|each part 0..255
--signature-color|RGB(0/0/0)x|each part 0..255
--signature-color||--signature-color needs #RRGGBB
--png-level|-1|--png-level must be within 0..9
--png-level|0|ok 0
--png-level|9|ok 9
--png-level|10|--png-level must be within 0..9
--png-level|+9|ok 9
--png-level|0009|ok 9
--png-level|1.5|--png-level needs a whole number (0..9)
--jpeg-quality|-1|--jpeg-quality must be within 0..100
--jpeg-quality|0|ok 0
--jpeg-quality|100|ok 100
--jpeg-quality|101|--jpeg-quality must be within 0..100
--jpeg-quality|0100|ok 100
--jpeg-quality||--jpeg-quality needs a whole number
--watchdog|0|ok 0
--watchdog|604800|ok 604800
--watchdog|0604800|ok 604800
--watchdog|604801|--watchdog must be within 0..604800 seconds: 604801
--watchdog|-1|--watchdog needs a number of seconds: -1
--watchdog|+5|--watchdog needs a number of seconds
--watchdog|1.5|--watchdog needs a number of seconds
--watchdog||--watchdog needs a number of seconds
--watchdog|5s|--watchdog needs a number of seconds
EOF
painting=o.png

# The working size: a positive number, decimals allowed, as the child gets it.
while IFS='|' read -r value want; do
  [ -n "$value$want" ] || continue
  row="--max-megapixels [$value]"
  if [ "${want%% *}" = ok ]; then
    run "$tree" --max-megapixels "$value"
    [ "$status" = 0 ] || { bad "$row: status $status, expected 0 (stderr: $err)"; continue; }
    [ "$(cat "$tmp/host.mp" 2>/dev/null)" = "${want#ok }" ] ||
      bad "$row: the child would get $(cat "$tmp/host.mp" 2>/dev/null), not ${want#ok }"
  else
    run "$nobuild" --max-megapixels "$value"
    [ "$status" = 2 ] || bad "$row: status $status, expected 2 (stderr: $err)"
    grep -qF -- "--max-megapixels needs a positive number of megapixels: $value" "$tmp/err" ||
      bad "$row: stderr lacks the refusal: $err"
    [ ! -e "$nobuild" ] || { bad "$row: the build folder was made"; rm -rf "$nobuild"; }
  fi
done <<'EOF'
0|refused
0.0|refused
0.000001|ok 0.000001
0.0000001|refused
0.999|ok 0.999
1|ok 1
1.0|ok 1.0
1.|refused
.5|ok 0.5
.000001|ok 0.000001
.|refused
.0|refused
-.5|refused
+1|refused
-1|refused
1e3|refused
2 |refused
2x|refused
|refused
999999.999999|ok 999999.999999
1000000|refused
EOF

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "paint.sh bounds: all rows pass"
