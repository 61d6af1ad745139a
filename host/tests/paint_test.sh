#!/usr/bin/env bash
# scripts/paint.sh as a user meets it: argument checks before anything else,
# the output rules (links, read-only files, the photo itself), options passed
# on to corvanta-host, quiet and progress output, the first run and the fast
# path on a built tree. Most cases run against a stand-in build tree (a fake
# corvanta-host that records its arguments); the last paints a tiny photo
# through the real chain.
#
#   paint_test.sh SOURCE_DIR BIN_DIR
set -u
# The plain C locale with UTF-8, whatever the machine's: the messages the
# chain prints follow the locale.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
src=$1
realBin=$2
paint=$src/scripts/paint.sh
photoFixture=$src/host/tests/data/tiny-photo.png

# The caller's build settings are not the script's: JOBS would make it build
# through cmake (the case below sets it on purpose).
unset JOBS
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- the stand-in tree --------------------------------------------------
# Commands that must not run on the fast path record themselves in $calls.
calls=$tmp/calls
tools=$tmp/tools
mkdir -p "$tools"
for t in cmake apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$t" "$calls" >"$tools/$t"
done
# The first run configures through cmake: this one makes a stand-in tree.
cat >"$tools/cmake" <<EOF
#!/bin/bash
echo "cmake \$*" >>"$calls"
# A build of the stand-in tree has nothing to do.
[ "\$1" != --build ] || exit 0
b=""
while [ \$# -gt 0 ]; do [ "\$1" = -B ] && b=\$2; shift; done
[ -n "\$b" ] || exit 1
"$tmp/make-tree.sh" "\$b"
EOF
# Every package counts as installed.
printf '#!/bin/sh\necho "dpkg-query $*" >>"%s"\nprintf "install ok installed"\n' "$calls" >"$tools/dpkg-query"
chmod +x "$tools"/*

cat >"$tmp/make-tree.sh" <<EOF
#!/bin/bash
# A build tree whose targets ninja finds up to date, with stand-in programs.
set -e
b=\$1
mkdir -p "\$b/bin"
printf 'build Corvanta: phony\nbuild corvanta-host: phony\nbuild CorvantaPlugin: phony\nbuild texture_library: phony\n' >"\$b/build.ninja"
cat >"\$b/bin/Corvanta" <<'INNER'
#!/bin/bash
case "\$1" in
  --presets) echo "Intense Oil+Canvas"; echo "Classic" ;;
  --preset-descriptor)
    case "\$2" in
      "Intense Oil+Canvas"|Classic) printf 'kORg long 3\nkOLn long 25\nkFap bool 1\nkFzp bool 1\nkFfn TEXT 3-Surface/001.jpg\nkSap bool 0\n' ;;
      *) echo "Corvanta: unknown preset" >&2; exit 3 ;;
    esac ;;
  --check-texture) exit 0 ;;
  --check-signature-image)
    head -c 8 "\$2" 2>/dev/null | grep -q PNG || { echo "Corvanta: \${2##*/} is not a picture this program reads" >&2; exit 3; } ;;
  *) exit 9 ;;
esac
INNER
# Records its arguments and the recorded action, reports progress, copies
# the photo; FAKE_STATUS makes it fail with that status.
cat >"\$b/bin/corvanta-host" <<'INNER'
#!/bin/bash
printf '%s\n' "\$@" >"\$FAKE_LOG.args"
printf '%s' "\${CORVANTA_MAX_MEGAPIXELS-unset}" >"\$FAKE_LOG.mp"
prev=""; for a in "\$@"; do [ "\$prev" = --descriptor ] && printf '%s|%s\\n' "\${TMPDIR-unset}" "\$a" >"\$FAKE_LOG.tmpdir"; prev=\$a; done
prev=""; for a in "\$@"; do [ "\$prev" = --descriptor ] && cp "\$a" "\$FAKE_LOG.action"; prev=\$a; done
n=\$#; out=\${!n}; m=\$((n - 1)); in=\${!m}
printf '%s' "\$out" >"\$FAKE_LOG.out"
[ ! -e "\$out" ] || stat -c '%F %a' "\$out" >"\$FAKE_LOG.outkind"
action=""; prev=""; for a in "\$@"; do [ "\$prev" = --descriptor ] && action=\$a; prev=\$a; done
if [ "\${FAKE_STATUS:-}" = 8 ]; then echo "corvanta-host: The recorded action \$action cannot be read: line 1: bad" >&2; exit 8; fi
if [ -n "\${FAKE_STATUS:-}" ]; then echo "corvanta-host: fake failure \$FAKE_STATUS" >&2; exit "\$FAKE_STATUS"; fi
# FAKE_SILENT: ends with that status and no word; FAKE_SIGNAL: that signal
# ends it (it alone, not the script that started it).
[ -z "\${FAKE_SILENT:-}" ] || exit "\$FAKE_SILENT"
[ -z "\${FAKE_SIGNAL:-}" ] || { trap - "\$FAKE_SIGNAL"; kill -s "\$FAKE_SIGNAL" \$\$; sleep 5; exit 99; }
quiet=0; for a in "\$@"; do [ "\$a" = --quiet ] && quiet=1; done
[ \$quiet = 1 ] || echo "painting 50%"
# FAKE_WARN: the host's warnings, naming the file it writes as the host does.
[ -z "\${FAKE_WARN:-}" ] || echo "corvanta-host: \$out stores no transparency: the painting is flattened onto white" >&2
# FAKE_MKDIR: a folder takes this name while the painting is made.
[ -z "\${FAKE_MKDIR:-}" ] || mkdir -p "\$FAKE_MKDIR"
[ -z "\${FAKE_WARN:-}" ] || echo "corvanta-host: cannot keep the parameters in \$(dirname "\$action")/state/parameters.bin" >&2
# Written as the host writes it: a new file renamed over OUTPUT's name.
cp "\$in" "\$out.fake-\$\$" && mv -f "\$out.fake-\$\$" "\$out"
INNER
chmod +x "\$b/bin/Corvanta" "\$b/bin/corvanta-host"
: >"\$b/bin/CorvantaPlugin.so"
EOF
chmod +x "$tmp/make-tree.sh"
fake=$tmp/fake
"$tmp/make-tree.sh" "$fake"

work=$tmp/work
mkdir -p "$work"
cp "$photoFixture" "$work/photo.png"
export FAKE_LOG=$tmp/host
export XDG_RUNTIME_DIR=$tmp/run XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# run BUILD_DIR ARGS...: paint.sh in $work with the stand-in tools first on
# PATH; sets $status, $out, $err.
run() {
  local build=$1
  shift
  rm -f "$calls" "$FAKE_LOG.args" "$FAKE_LOG.action"
  status=0
  (cd "$work" && PATH="$tools:$PATH" BUILD_DIR=$build "$paint" "$@") >"$tmp/out" 2>"$tmp/err" || status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}
expect() { # NAME STATUS STDERR-PART
  [ "$status" = "$2" ] || bad "$1: status $status, expected $2 (stderr: $err)"
  [ -z "$3" ] || grep -qF -- "$3" "$tmp/err" || bad "$1: stderr lacks \"$3\": $err"
}
hostArgs() { cat "$FAKE_LOG.args" 2>/dev/null; }

# --- arguments: refused before any build, install or configure ------------
# Folders (one with a space, one with a leading dash) and a recorded action
# that the rows name with a trailing slash.
mkdir -p "$work/sub" "$work/s p" "$work/-d"
: >"$work/act.txt"
# Each row: expected status | part of the message | arguments (one per line).
nobuild=$tmp/nobuild
while IFS='|' read -r want message args; do
  [ -n "$want" ] || continue
  mapfile -t argv < <(printf '%b' "$args")
  run "$nobuild" "${argv[@]}"
  expect "arguments [$args]" "$want" "$message"
  [ ! -e "$nobuild" ] || { bad "arguments [$args]: the build folder was made"; rm -rf "$nobuild"; }
  [ ! -s "$calls" ] || bad "arguments [$args]: ran $(cat "$calls")"
  [ -z "$out" ] || bad "arguments [$args]: printed $out"
done <<'EOF'
2|unknown option --bogus|--bogus
2|usage|photo.png\na.png\nb.png
2|--preset needs a value|--preset
2|--stroke-length must be within 1..100|--stroke-length\n0\nphoto.png\no.png
2|--stroke-length must be within 1..100|--stroke-length\n101\nphoto.png\no.png
2|--stroke-length needs a whole number (1..100)|--stroke-length\n2.5\nphoto.png\no.png
2|--stroke-width must be within 1..20|--stroke-width\n21\nphoto.png\no.png
2|--canvas-strength must be within 0..100|--canvas-strength\n-1\nphoto.png\no.png
2|--signature-size must be within 4..200|--signature-size\n3\nphoto.png\no.png
2|--signature-color needs #RRGGBB|--signature-color\nred\nphoto.png\no.png
2|--signature-color needs #RRGGBB|--signature-color\n256/0/0\nphoto.png\no.png
2|--jpeg-quality needs a whole number|--jpeg-quality\nhigh\nphoto.png\no.jpg
2|--watchdog needs a number of seconds|--watchdog\n-4\nphoto.png\no.png
2|--png-level must be within 0..9|--png-level\n10\nphoto.png\no.png
2|--png-level needs a whole number|--png-level\nfast\nphoto.png\no.png
2|--png-level needs a value|--png-level
2|--max-megapixels needs a positive number|--max-megapixels\n0\nphoto.png\no.png
2|--max-megapixels needs a positive number|--max-megapixels\n0.000\nphoto.png\no.png
2|--max-megapixels needs a positive number|--max-megapixels\n-2\nphoto.png\no.png
2|--max-megapixels needs a positive number|--max-megapixels\n1e3\nphoto.png\no.png
2|--max-megapixels needs a positive number|--max-megapixels\nfull\nphoto.png\no.png
2|--max-megapixels needs a value|--max-megapixels
1|paint.sh: the photo missing.png does not exist|missing.png\no.png
1|paint.sh: the photo . is a folder|.\no.png
2|the painting must be a .png, .jpg, .jpeg, .tif or .tiff file: o.bmp|photo.png\no.bmp
2|the painting must be a .png, .jpg, .jpeg, .tif or .tiff file: noext|photo.png\nnoext
1|the folder nowhere does not exist|photo.png\nnowhere/o.png
1|the folder nowhere/deeper does not exist|photo.png\nnowhere/deeper/o.png
1|photo.png is not a folder|photo.png\nphoto.png/o.png
1|paint.sh: the recorded action none.txt does not exist|--descriptor\nnone.txt\nphoto.png\no.png
1|/work/none.png does not exist|--signature-image\nnone.png\nphoto.png\no.png
1|/work/sub/none.png does not exist|--signature-image\n./sub/../sub/none.png\nphoto.png\no.png
1|/work is a folder|--signature-image\n.\nphoto.png\no.png
1|the canvas texture /|--canvas\n.\nphoto.png\no.png
1|/work is a folder|--canvas\n./\nphoto.png\no.png
2|--descriptor needs a file's name, not an empty one|--descriptor\n\nphoto.png\no.png
2|--canvas needs a texture's name, an image file's or none, not an empty one|--canvas\n\nphoto.png\no.png
2|--signature-image needs a picture file's name, not an empty one|--signature-image\n\nphoto.png\no.png
2|--preset needs a preset's name, not an empty one|--preset\n\nphoto.png\no.png
2|--preset needs a preset's name, not an empty one|--window\n--preset\n\nphoto.png\no.png
2|--preset needs a preset's name, not an empty one (only blanks)|--preset\n  \nphoto.png\no.png
2|--descriptor needs a file's name, not an empty one (only blanks)|--descriptor\n\t\nphoto.png\no.png
2|--canvas needs a texture's name, an image file's or none, not an empty one (only blanks)|--canvas\n \nphoto.png\no.png
2|--signature-image needs a picture file's name, not an empty one (only blanks)|--signature-image\n \nphoto.png\no.png
2|paint.sh: the painting's name is empty (--help|photo.png\n\n
2|paint.sh: the painting's name is empty (only blanks)|photo.png\n   \n
2|paint.sh: the photo's name is empty (--help|\no.png
2|paint.sh: the photo's name is empty (--help|\n
2|paint.sh: the photo's name is empty (only blanks)| \no.png
2|paint.sh: the photo's name is empty (--help|--quiet\n\n\n
2|choose one of --preset and --descriptor|--preset\nClassic\n--descriptor\nact.txt\nphoto.png\no.png
2|choose one of --signature and --signature-image|--signature\nAnn\n--signature-image\nphoto.png\nphoto.png\no.png
2|--watchdog does not apply to --window|--window\n--watchdog\n5\nphoto.png\no.png
2|--png-level applies to a .png painting only, and o.jpg is none|--png-level\n3\nphoto.png\no.jpg
2|--png-level applies to a .png painting only, and o.tif is none|--png-level\n3\nphoto.png\no.tif
2|--jpeg-quality applies to a .jpg or .jpeg painting only, and o.png is none|--jpeg-quality\n3\nphoto.png\no.png
2|--jpeg-quality applies to a .jpg or .jpeg painting only, and o.TIFF is none|--jpeg-quality\n3\nphoto.png\no.TIFF
1|/work/sub/ is a folder|--canvas\nsub/\nphoto.png\no.png
1|/work/sub/ is a folder|--canvas\nsub//\nphoto.png\no.png
1|/work/sub/ is a folder|--signature-image\nsub/\nphoto.png\no.png
1|/work/sub/ is a folder|--signature-image\n./sub/../sub/\nphoto.png\no.png
1|/work/s p/ is a folder|--signature-image\ns p/\nphoto.png\no.png
1|/work/-d/ is a folder|--signature-image\n-d/\nphoto.png\no.png
1|picture / is a folder|--signature-image\n/\nphoto.png\no.png
1|/work/photo.png is not a folder (Not a directory)|--signature-image\nphoto.png/\nphoto.png\no.png
1|/work/photo.png is not a folder (Not a directory)|--canvas\nphoto.png/\nphoto.png\no.png
1|paint.sh: the photo sub/ is a folder|sub/\no.png
1|paint.sh: the photo photo.png/ cannot be opened: photo.png is not a folder (Not a directory)|photo.png/\no.png
1|paint.sh: the photo .. is a folder|..\no.png
1|paint.sh: the recorded action act.txt/ cannot be opened: act.txt is not a folder (Not a directory)|--descriptor\nact.txt/\nphoto.png\no.png
1|paint.sh: the recorded action sub/ is a folder|--descriptor\nsub/\nphoto.png\no.png
EOF

# A BUILD_DIR of blanks names no folder: refused before anything is made
# (an empty one is one not set, as an empty TMPDIR is).
status=0
(cd "$work" && BUILD_DIR="  " bash "$paint" photo.png o.png) >"$tmp/out" 2>"$tmp/err" || status=$?
err=$(cat "$tmp/err")
expect "a blank BUILD_DIR" 2 "paint.sh: BUILD_DIR names no folder: it is only blanks"
[ ! -e "$work/  " ] || { bad "a blank BUILD_DIR: a folder of blanks was made"; rm -rf "$work/  "; }
# TMPDIR, where the working folder goes, by the rule corvanta-host reads the
# variables that name a place by (platform/Places.h, whose list gives the
# default): empty or blank is unset, unsaid; a relative path (even of a
# folder there) or an absolute one of no folder (a file, nothing) is not
# taken: the default, said once, by paint.sh, as the host says it; the host
# gets the settled value. A folder is taken as it is.
tmpDefault=$(sed -n 's/.*X(TempDir, "TMPDIR", Temporary, "\([^"]*\)").*/\1/p' "$src/platform/Places.h")
[ -n "$tmpDefault" ] || bad "TMPDIR's default is not found in platform/Places.h"
mkdir -p "$work/rel" "$tmp/tmpdir"
: >"$tmp/tmpfile"
while IFS='|' read -r name given used said; do
  rm -f "$FAKE_LOG.tmpdir"
  TMPDIR=$given run "$fake" photo.png o.png
  expect "TMPDIR $name" 0 "$said"
  [ -n "$said" ] || ! grep -q TMPDIR "$tmp/err" || bad "TMPDIR $name: said: $err"
  [ "$(grep -c TMPDIR "$tmp/err")" -le 1 ] || bad "TMPDIR $name: said more than once: $err"
  IFS='|' read -r hostTemp hostAction <"$FAKE_LOG.tmpdir" || bad "TMPDIR $name: the host did not run"
  [ "$hostTemp" = "$used" ] || bad "TMPDIR $name: the host got TMPDIR=$hostTemp, not $used"
  case "$hostAction" in "${used/#unset/$tmpDefault}"/tmp.*/action.txt) ;;
    *) bad "TMPDIR $name: the working folder is not in ${used/#unset/$tmpDefault}: $hostAction" ;; esac
  [ -z "$(ls -A "$work/rel")" ] || { bad "TMPDIR $name: the relative folder was used"; rm -rf "${work:?}/rel/"*; }
done <<EOF
empty||unset|
blank| |unset|
blanks and a tab| 	 |unset|
relative|rel|$tmpDefault|paint.sh: TMPDIR="rel" is not an absolute path: $tmpDefault is used instead
dot|.|$tmpDefault|paint.sh: TMPDIR="." is not an absolute path: $tmpDefault is used instead
leading blank| $tmp/tmpdir|$tmpDefault|paint.sh: TMPDIR=" $tmp/tmpdir" is not an absolute path: $tmpDefault is used instead
a file|$tmp/tmpfile|$tmpDefault|paint.sh: TMPDIR="$tmp/tmpfile" names no folder: $tmpDefault is used instead
nothing there|$tmp/missing|$tmpDefault|paint.sh: TMPDIR="$tmp/missing" names no folder: $tmpDefault is used instead
a folder|$tmp/tmpdir|$tmp/tmpdir|
EOF
[ ! -e "$tmp/missing" ] || bad "TMPDIR nothing there: it was made"
[ -z "$(ls -A "$tmp/tmpdir")" ] || bad "TMPDIR a folder: the working folder was left"
rm -rf "$work/rel" "$tmp/tmpdir" "$tmp/tmpfile"

# A folder the painting cannot go into is refused with the system's reason,
# before the build. root may write into any folder of a writable file
# system: there the run is made as nobody.
locked=$(mktemp -d)
chmod 755 "$locked"
mkdir "$locked/ro"
chmod 555 "$locked/ro"
asUser=()
[ "$EUID" != 0 ] || asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
status=0
(cd "$locked" && BUILD_DIR=$nobuild ${asUser[@]+"${asUser[@]}"} bash "$paint" "$photoFixture" ro/o.png) \
  >"$tmp/out" 2>"$tmp/err" || status=$?
err=$(cat "$tmp/err")
expect "a read-only folder" 1 "paint.sh: cannot write into the folder ro: Permission denied"
[ -z "$(ls -A "$locked/ro")" ] || bad "a read-only folder: something was made in it"
chmod 755 "$locked/ro"
rm -rf "$locked"

run "$nobuild" --help
expect "--help" 0 ""
for part in --stroke-length --stroke-width --canvas-strength --signature-size --signature-color --jpeg-quality \
  --png-level --max-megapixels --full-size "about 2 megapixels" --accept-partial --to-srgb --watchdog --quiet --force \
  ".png, .jpg, .jpeg, .tif or .tiff" "CMYK TIFF"; do
  grep -qF -- "$part" "$tmp/out" || bad "--help does not mention $part"
done

# --- the fast path on a built tree --------------------------------------
run "$fake" photo.png o.png
expect "fast path" 0 ""
[ ! -s "$calls" ] || bad "fast path: ran $(cat "$calls")"
cmp -s "$work/photo.png" "$work/o.png" || bad "fast path: the painting was not written"
grep -q "painting 50%" "$tmp/out" || bad "fast path: the host's progress did not reach the terminal: $out"
grep -q "^Painted photo.png" "$tmp/out" || bad "fast path: no closing line: $out"
ls -a "$work" | grep -q partial && bad "fast path: a partial file was left"
# Every name the file system takes is painted (the partial file beside it
# has a short name of its own); one byte more is refused before the build.
nameMax=$(getconf NAME_MAX "$work")
[ "$nameMax" = 255 ] || bad "the work folder takes names of $nameMax bytes, not the usual 255"
for length in 254 255 256; do
  long=$(printf 'n%.0s' $(seq 1 $((length - 4)))).png
  run "$fake" photo.png "$long"
  if [ $length -le 255 ]; then
    expect "a name of $length bytes" 0 ""
    cmp -s "$work/photo.png" "$work/$long" || bad "a name of $length bytes: the painting was not written"
    rm -f "$work/$long"
  else
    expect "a name of 256 bytes" 1 "paint.sh: cannot write the painting $long: its name is 256 bytes long, and the file system of the folder . takes names of at most 255 (File name too long)"
    [ ! -s "$calls" ] || bad "a name of 256 bytes: ran $(cat "$calls")"
  fi
  ls -a "$work" | grep -q partial && bad "a name of $length bytes: a partial file was left"
done
[ "$(stat -c %a "$work/o.png")" = "$(printf '%o' $((0666 & ~$(umask))))" ] ||
  bad "fast path: the painting's mode $(stat -c %a "$work/o.png") does not follow the umask"

# The painting is written under a fresh name that mktemp made in the output
# folder (exclusively: nothing found at a name is ever opened), a regular
# file when the host starts, with the mode the umask gives.
[[ "$(cat "$FAKE_LOG.out")" =~ ^\./\.corvanta-partial-[A-Za-z0-9]{6}\.png$ ]] ||
  bad "partial name: the host wrote $(cat "$FAKE_LOG.out")"
[ "$(cat "$FAKE_LOG.outkind")" = "regular empty file $(printf '%o' $((0666 & ~$(umask))))" ] ||
  bad "partial file: the host found $(cat "$FAKE_LOG.outkind")"
# TIFF paintings are offered, in any case of the suffix.
for painting in o.tif o.TIFF; do
  run "$fake" photo.png "$painting"
  expect "TIFF painting $painting" 0 ""
  cmp -s "$work/photo.png" "$work/$painting" || bad "TIFF painting $painting: not written"
  [[ "$(cat "$FAKE_LOG.out")" =~ \.${painting##*.}$ ]] || bad "TIFF painting: the host wrote $(cat "$FAKE_LOG.out")"
done

# The host's warnings reach the user, naming the painting (not the partial
# file); those about the state the script keeps for itself do not.
FAKE_WARN=1 run "$fake" photo.png warned.jpg
expect "warnings" 0 "paint.sh: warned.jpg stores no transparency: the painting is flattened onto white"
grep -q "partial\|parameters" "$tmp/err" && bad "warnings: $err"
grep -q "^Painted photo.png" "$tmp/out" || bad "warnings: no closing line: $out"
FAKE_WARN=1 run "$fake" --quiet photo.png warned.jpg
expect "warnings with --quiet" 0 "warned.jpg stores no transparency"

# A recorded action the host cannot read is named as the user gave it.
printf 'kORg long x\n' >"$work/act.txt"
FAKE_STATUS=8 run "$fake" --descriptor act.txt photo.png o.png
expect "descriptor error" 1 "paint.sh: The recorded action act.txt cannot be read: line 1: bad"

# Over a recorded action --canvas, --signature and --signature-image are
# painted as over a preset: the action's records, then theirs (the last
# record of a code wins). Each row: the options (one per line) | the records
# that follow the user's (@ for the work folder).
printf 'kOLn long 31\nkFap bool 0\nkSap bool 0' >"$work/act2.txt"
cp "$photoFixture" "$work/texture.png"
while IFS='|' read -r args records; do
  [ -n "$args" ] || continue
  mapfile -t argv < <(printf '%b' "$args")
  run "$fake" --descriptor act2.txt "${argv[@]}" photo.png o.png
  expect "over a text action [$args]" 0 ""
  want=$'kOLn long 31\nkFap bool 0\nkSap bool 0\n'$(printf '%b' "${records//@/$work}")
  [ "$(cat "$FAKE_LOG.action")" = "$want" ] ||
    bad "over a text action [$args]: the host got $(cat "$FAKE_LOG.action"), not $want"
  hostArgs | grep -qx -- act2.txt && bad "over a text action [$args]: the user's file itself was handed on"
done <<'EOF'
--canvas\n003.jpg|kFap bool 1\nkFzp bool 1\nkFfn TEXT 003.jpg
--canvas\nnone|kFap bool 0
--canvas\n./sub/../texture.png|kFap bool 1\nkFzp bool 0\nkFfn TEXT @/texture.png
--signature\nAnn Lee|kSap bool 1\nkSUI bool 0\nkSTB TEXT Ann Lee
--signature\n\n|kSap bool 0
--signature\n   |kSap bool 0
--signature-image\nphoto.png|kSap bool 1\nkSUI bool 1\nkSIF TEXT @/photo.png
--canvas\nnone\n--signature\nAnn|kFap bool 0\nkSap bool 1\nkSUI bool 0\nkSTB TEXT Ann
EOF
# Without them, or with the headline options alone, the user's file is
# handed on as it is (the host adds the headline records itself).
for args in "" "--stroke-length 40"; do
  run "$fake" --descriptor act2.txt $args photo.png o.png
  expect "a text action as it is [$args]" 0 ""
  hostArgs | grep -qx -- act2.txt || bad "a text action as it is [$args]: the host got $(hostArgs | tr '\n' ' ')"
done
# A binary action (the host's own "CVDS" form, here made by Python) gets the
# records in that form: the user's, then the canvas and the signature.
python3 - "$work/act.bin" <<'PY'
import struct, sys
rec = lambda code, typ, value: struct.pack('=4s4sI', code[::-1], typ[::-1], len(value)) + value
open(sys.argv[1], 'wb').write(b'CVDS' + rec(b'kOLn', b'long', struct.pack('=i', 31)) + rec(b'kSap', b'bool', b'\0'))
PY
run "$fake" --descriptor act.bin --canvas none --signature $'Zo\u00eb \\ A\nB' photo.png o.png
expect "over a binary action" 0 ""
python3 - "$FAKE_LOG.action" <<'PY' || bad "over a binary action: the host got $(od -c "$FAKE_LOG.action" | head -5)"
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert d[:4] == b'CVDS', d[:4]
got, p = [], 4
while p < len(d):
    code, typ, n = struct.unpack('=4s4sI', d[p:p + 12])
    got.append((code[::-1], typ[::-1], d[p + 12:p + 12 + n]))
    p += 12 + n
want = [(b'kOLn', b'long', struct.pack('=i', 31)), (b'kSap', b'bool', b'\0'), (b'kFap', b'bool', b'\0'),
        (b'kSap', b'bool', b'\1'), (b'kSUI', b'bool', b'\0'), (b'kSTB', b'TEXT', 'Zo\u00eb \\ A\nB'.encode())]
assert got == want, got
PY
# The window opens over the same records.
DISPLAY=:77 run "$fake" --window --descriptor act2.txt --canvas none photo.png o.png
expect "--window over a text action" 0 ""
[ "$(cat "$FAKE_LOG.action")" = $'kOLn long 31\nkFap bool 0\nkSap bool 0\nkFap bool 0' ] ||
  bad "--window over a text action: the host got $(cat "$FAKE_LOG.action")"
hostArgs | grep -qx -- --dialog || bad "--window over a text action: no --dialog for the host"
# What the host says of the copy names the user's file.
FAKE_STATUS=8 run "$fake" --descriptor act.txt --canvas none photo.png o.png
expect "descriptor error over a copy" 1 "paint.sh: The recorded action act.txt cannot be read: line 1: bad"
grep -q "$tmp" "$tmp/err" && bad "descriptor error over a copy: the copy is named: $err"

# A host that a signal ended (it alone) is said by the signal's name; a
# status without a word, without an empty reason.
while IFS='|' read -r signal code; do
  [ -n "$signal" ] || continue
  rm -f "$work/failed.png"
  FAKE_SIGNAL=$signal run "$fake" photo.png failed.png
  expect "host ended by SIG$signal" 1 ""
  [ "$err" = "paint.sh: corvanta-host was ended by the signal SIG$signal (status $code)" ] ||
    bad "host ended by SIG$signal: $err"
  [ ! -e "$work/failed.png" ] || bad "host ended by SIG$signal: an output was written"
  ls -a "$work" | grep -q partial && bad "host ended by SIG$signal: a partial file was left"
done <<'EOF'
TERM|143
HUP|129
KILL|137
EOF
for s in 42 128 193; do
  FAKE_SILENT=$s run "$fake" photo.png failed.png
  expect "host status $s without a word" 1 ""
  [ "$err" = "paint.sh: corvanta-host ended with status $s" ] || bad "host status $s without a word: $err"
done

# JOBS builds through cmake with that many jobs (here the stand-in cmake,
# which records the call and builds nothing).
JOBS=3 run "$fake" photo.png o.png
expect "JOBS" 0 ""
grep -q -- "^cmake --build $fake -j 3 --target Corvanta corvanta-host CorvantaPlugin texture_library" "$calls" ||
  bad "JOBS: the build was not asked of cmake with 3 jobs: $(cat "$calls" 2>/dev/null)"

run "$fake" --quiet photo.png o.png
expect "--quiet" 0 ""
[ -z "$out" ] || bad "--quiet printed: $out"
hostArgs | grep -qx -- --quiet || bad "--quiet is not passed to corvanta-host"

# Options passed on as they are, the headline ones included.
run "$fake" --jpeg-quality 90 --accept-partial --to-srgb --watchdog 30 --stroke-length 40 --stroke-width 7 \
  --canvas-strength 60 --signature-size 12 --signature-color '#102030' photo.png o.jpg
expect "pass-through" 0 ""
want=$'--jpeg-quality\n90\n--accept-partial\n--to-srgb\n--watchdog\n30\n--stroke-length\n40\n--stroke-width\n7\n--canvas-strength\n60\n--signature-size\n12\n--signature-color\n#102030'
hostArgs | tr '\n' '\v' | grep -qF -- "$(printf '%s' "$want" | tr '\n' '\v')" ||
  bad "pass-through: the host got $(hostArgs | tr '\n' ' ')"
# --png-level for a PNG painting (each format's own option for its own).
run "$fake" --png-level 4 photo.png o.png
expect "pass-through of --png-level" 0 ""
hostArgs | tr '\n' '\v' | grep -qF -- $'--png-level\v4\v' || bad "--png-level: the host got $(hostArgs | tr '\n' ' ')"

# --window: the host's dialog call on the user's display; without a display
# it is refused before the build.
DISPLAY= run "$nobuild" --window photo.png o.png
expect "--window without a display" 1 "--window needs an X display, and DISPLAY is not set"
[ ! -e "$nobuild" ] || { bad "--window without a display: the build folder was made"; rm -rf "$nobuild"; }
for blank in " " $'\t '; do
  DISPLAY=$blank run "$nobuild" --window photo.png o.png
  expect "--window with a blank DISPLAY" 1 "--window needs an X display, and DISPLAY is not set"
  [ ! -e "$nobuild" ] || { bad "--window with a blank DISPLAY: the build folder was made"; rm -rf "$nobuild"; }
done
rm -f "$work/o.png" "$FAKE_LOG.outkind"
DISPLAY=:77 run "$fake" --window photo.png o.png
expect "--window" 0 ""
# The window may stay open for hours: the host writes the painting itself
# (it checks, before the window closes, that it can), and no file is made
# beside it that a folder turned read-only meanwhile would keep.
[ "$(cat "$FAKE_LOG.out")" = o.png ] || bad "--window: the host wrote $(cat "$FAKE_LOG.out"), not the painting"
[ ! -e "$FAKE_LOG.outkind" ] || bad "--window: a file was made at the painting's name before the host ran"
ls -a "$work" | grep -q partial && bad "--window: a partial file was made"
hostArgs | grep -qx -- --dialog || bad "--window: no --dialog for the host: $(hostArgs | tr '\n' ' ')"
hostArgs | grep -qx -- --descriptor && bad "--window: an action although none was named: $(hostArgs | tr '\n' ' ')"
hostArgs | grep -qx -- --state && bad "--window: the applied action is not kept in the host's own state"
cmp -s "$work/photo.png" "$work/o.png" || bad "--window: the painting was not written"
DISPLAY=:77 run "$fake" --window --preset Classic --stroke-length 30 photo.png o.png
expect "--window with a preset" 0 ""
hostArgs | grep -qx -- --descriptor || bad "--window --preset: the preset is not shown: $(hostArgs | tr '\n' ' ')"
rm -f "$work/w.png"
FAKE_STATUS=6 DISPLAY=:77 run "$fake" --window photo.png w.png
expect "--window closed without Apply" 3 "the window was closed without Apply: nothing written"
[ ! -e "$work/w.png" ] || bad "--window closed without Apply: a painting was written"
ls -a "$work" | grep -q partial && bad "--window closed without Apply: a partial file was left"

# The working size reaches the child through the environment; without the
# options the child's own setting holds (nothing is set).
unset CORVANTA_MAX_MEGAPIXELS
while IFS='|' read -r want args; do
  [ -n "$want" ] || continue
  mapfile -t argv < <(printf '%b' "$args")
  run "$fake" "${argv[@]}" photo.png o.png
  expect "working size [$args]" 0 ""
  [ "$(cat "$FAKE_LOG.mp" 2>/dev/null)" = "$want" ] ||
    bad "working size [$args]: the child would get $(cat "$FAKE_LOG.mp" 2>/dev/null), not $want"
done <<'EOF'
unset|
12|--max-megapixels\n12
0.5|--max-megapixels\n0.5
1000000|--full-size
6|--full-size\n--max-megapixels\n6
EOF

# The recorded action: the preset's records, then the signature asked for.
run "$fake" --signature "A. Painter" --canvas none photo.png o.png
expect "action" 0 ""
grep -qx 'kOLn long 25' "$FAKE_LOG.action" || bad "action: the preset's records are missing"
grep -qx 'kFap bool 0' "$FAKE_LOG.action" || bad "action: --canvas none was not recorded"
grep -qx 'kSTB TEXT A. Painter' "$FAKE_LOG.action" || bad "action: the signature text was not recorded"
grep -q '^kSTC \|^kSpS ' "$FAKE_LOG.action" && bad "action: a signature colour or size was fixed although none was asked for"

# Paths become absolute; a backslash and a line break in a text are escaped.
cp "$photoFixture" "$work/texture.png"
run "$fake" --canvas texture.png --signature-image ./photo.png photo.png o.png
expect "action paths" 0 ""
grep -qxF "kFfn TEXT $work/texture.png" "$FAKE_LOG.action" || bad "action paths: the canvas file is not absolute: $(cat "$FAKE_LOG.action")"
grep -qxF 'kFzp bool 0' "$FAKE_LOG.action" || bad "action paths: the canvas file is taken from the library"
grep -qxF "kSIF TEXT $work/photo.png" "$FAKE_LOG.action" || bad "action paths: the signature picture is not absolute"
# A signature picture that is not an image is refused before painting.
printf 'not a picture\n' >"$work/note.png"
run "$fake" --signature-image note.png photo.png o3.png
expect "signature picture" 1 "paint.sh: cannot sign with the signature picture \"$work/note.png\": note.png is not a picture this program reads"
[ ! -e "$work/o3.png" ] || bad "signature picture: an output was written"
[ ! -e "$FAKE_LOG.args" ] || bad "signature picture: the host was started"
run "$fake" --signature $'Ann\\Lee\nParis' photo.png o.png
expect "action text" 0 ""
grep -qxF 'kSTB TEXT Ann\\Lee\nParis' "$FAKE_LOG.action" || bad "action text: $(grep kSTB "$FAKE_LOG.action")"

run "$fake" --preset "No Such Preset" photo.png o2.png
expect "unknown preset" 2 'unknown preset "No Such Preset"'
[ ! -e "$work/o2.png" ] || bad "unknown preset: an output was written"

# A folder that takes the painting's name while it is made is not moved
# into: the painting stays where it was written, and is named.
rm -rf "$work/taken.png"
FAKE_MKDIR=taken.png run "$fake" photo.png taken.png
expect "a folder took the name" 1 "cannot put the painting in place as taken.png"
grep -q "it is kept in \./\.corvanta-partial-[A-Za-z0-9]\{6\}\.png" "$tmp/err" || bad "a folder took the name: the kept file is not named: $err"
[ -z "$(ls -A "$work/taken.png")" ] || bad "a folder took the name: the painting was moved into it"
kept=$(ls -a "$work" | grep '^\.corvanta-partial-' || true)
[ -n "$kept" ] && cmp -s "$work/photo.png" "$work/$kept" || bad "a folder took the name: the painting was not kept"
rm -rf "$work/taken.png" "$work/.corvanta-partial-"*

# A build log that cannot be written fails no build: it goes elsewhere.
rm -f "$fake/paint-build.log"
mkdir "$fake/paint-build.log"
# The log then goes to the temporary folder: this test's own.
mkdir -p "$tmp/logs"
TMPDIR=$tmp/logs run "$fake" photo.png o.png
expect "unwritable build log" 0 ""
ls "$tmp/logs"/paint-build.*.log >/dev/null 2>&1 || bad "unwritable build log: no log in the temporary folder"
grep -q "build failed" "$tmp/err" && bad "unwritable build log: $err"
rmdir "$fake/paint-build.log"

# A failing host: one line saying why, no output and no partial file left.
for s in 2 3 5 7; do
  rm -f "$work/failed.png"
  FAKE_STATUS=$s run "$fake" photo.png failed.png
  # 2, a usage error of the host's, is one of the script's too.
  expect "host status $s" "$([ $s = 2 ] && echo 2 || echo 1)" "fake failure $s"
  [ ! -e "$work/failed.png" ] || bad "host status $s: an output was written"
  ls -a "$work" | grep -q partial && bad "host status $s: a partial file was left"
done

# --- the output rules ----------------------------------------------------
reset() { rm -rf "$work/out" && mkdir -p "$work/out" && echo keep >"$work/out/target.png"; }

reset
ln -s target.png "$work/out/link.png"
run "$fake" photo.png out/link.png
expect "symbolic link" 1 "is a symbolic link to target.png"
[ -L "$work/out/link.png" ] && [ "$(cat "$work/out/target.png")" = keep ] || bad "symbolic link: changed without --force"
run "$fake" --force photo.png out/link.png
expect "symbolic link --force" 0 "replacing the symbolic link out/link.png"
[ ! -L "$work/out/link.png" ] && cmp -s "$work/photo.png" "$work/out/link.png" ||
  bad "symbolic link --force: the link was not replaced by the painting"
[ "$(cat "$work/out/target.png")" = keep ] || bad "symbolic link --force: the link's target was written"

# A link to a folder is a link like any other (corvanta-host's rule): the
# link is replaced with --force, never the folder it points to, and refused
# as a link without it (not "is a folder"). Its spellings: by name, through
# another path, from the root.
for painting in out/dirlink.png out/../out/dirlink.png "$work/out/dirlink.png"; do
  reset
  mkdir "$work/out/folder"
  echo inside >"$work/out/folder/inside"
  ln -s folder "$work/out/dirlink.png"
  run "$fake" photo.png "$painting"
  expect "a link to a folder ($painting)" 1 "the painting $painting is a symbolic link to folder (--force replaces the link with the painting)"
  grep -q "is a folder" "$tmp/err" && bad "a link to a folder ($painting): said as a folder: $err"
  [ -L "$work/out/dirlink.png" ] || bad "a link to a folder ($painting): the link changed without --force"
  run "$fake" --force photo.png "$painting"
  expect "a link to a folder --force ($painting)" 0 "paint.sh: replacing the symbolic link $painting with the painting (--force)"
  [ ! -L "$work/out/dirlink.png" ] && cmp -s "$work/photo.png" "$work/out/dirlink.png" ||
    bad "a link to a folder --force ($painting): the link was not replaced by the painting"
  [ "$(ls -A "$work/out/folder")" = inside ] || bad "a link to a folder --force ($painting): the folder changed: $(ls -A "$work/out/folder")"
  ls -a "$work/out" | grep -q '^\.corvanta-partial-' && bad "a link to a folder --force ($painting): a partial file was left"
done
# A folder itself is refused, with --force too.
reset
mkdir "$work/out/plain.png"
run "$fake" --force photo.png out/plain.png
expect "a folder at the painting's name --force" 1 "the painting out/plain.png is a folder"

reset
ln -s nowhere.png "$work/out/dangling.png"
run "$fake" photo.png out/dangling.png
expect "dangling link" 1 "is a symbolic link to nowhere.png"
[ ! -e "$work/out/nowhere.png" ] || bad "dangling link: its target was created"

reset
chmod 444 "$work/out/target.png"
run "$fake" photo.png out/target.png
expect "read-only" 1 "out/target.png is read-only"
[ "$(cat "$work/out/target.png")" = keep ] || bad "read-only: changed without --force"
run "$fake" --force photo.png out/target.png
expect "read-only --force" 0 "replacing the read-only file out/target.png"
cmp -s "$work/photo.png" "$work/out/target.png" || bad "read-only --force: not replaced"
# The host is told too: in the window it writes the painting itself, and
# refuses a file that turned read-only (or a link) meanwhile unless --force.
hostArgs | grep -qx -- --force || bad "--force: not handed to corvanta-host"
run "$fake" photo.png o.png
hostArgs | grep -qx -- --force && bad "without --force: corvanta-host was given --force"

reset
mkdir "$work/out/folder.png"
run "$fake" --force photo.png out/folder.png
expect "folder" 1 "is a folder"

# The photo itself, by its name, another path, a link and a hard link.
reset
cp "$photoFixture" "$work/out/self.png"
ln "$work/out/self.png" "$work/out/hard.png"
ln -s self.png "$work/out/soft.png"
for painting in out/self.png out/../out/self.png "$work/out/self.png" out/hard.png out/soft.png; do
  run "$fake" out/self.png "$painting"
  expect "the photo itself ($painting)" 1 "is the photo itself"
  cmp -s "$photoFixture" "$work/out/self.png" || bad "the photo itself ($painting): the photo changed"
done
run "$fake" --force out/self.png out/self.png
expect "the photo itself --force" 0 "replacing the photo out/self.png"
# Through a link --force replaces the link, never the photo, and says only that.
run "$fake" --force out/self.png out/soft.png
expect "the photo itself through a link --force" 0 "replacing the symbolic link out/soft.png"
grep -q "replacing the photo" "$tmp/err" && bad "the photo itself through a link --force: says it replaces the photo: $err"

# The same entry or a hard link, decided by the file system (device and
# inode of the folder, the same last name), never by the text of the paths:
# a folder reached through a link is the same folder, a hard link another
# name. A bind mount of the folder (mount --bind a b) is one realpath cannot
# tell: a realpath that does not resolve the folder b stands in for it
# (the test needs no mount), and the painting through b is still the photo
# itself, replaced, not "a hard link ... keeps its bytes".
reset
mkdir -p "$work/out/a"
ln -s a "$work/out/b"
bindTools=$tmp/bind-tools
mkdir -p "$bindTools"
{
  echo '#!/bin/bash'
  echo '# realpath as a bind mount shows it: a name inside out/b stays there.'
  echo 'for a in "$@"; do last=$a; done'
  echo 'case "$last" in /*) full=$last ;; *) full=$PWD/$last ;; esac'
  echo "case \"\$full\" in \"$work/out/b/\"*) printf '%s\\n' \"\$full\" ;; *) exec /usr/bin/realpath \"\$@\" ;; esac"
} >"$bindTools/realpath"
chmod +x "$bindTools/realpath"
[ "$(cd "$work" && PATH="$bindTools:$PATH" realpath -- out/b/x.png)" = "$work/out/b/x.png" ] ||
  bad "the stand-in realpath resolves the bound folder"
# runIn TOOLS ARGS...: paint.sh with TOOLS (if any) first on PATH.
runIn() {
  local more=$1
  shift
  rm -f "$calls" "$FAKE_LOG.args"
  status=0
  (cd "$work" && PATH="${more:+$more:}$tools:$PATH" BUILD_DIR=$fake "$paint" "$@") >"$tmp/out" 2>"$tmp/err" ||
    status=$?
  err=$(cat "$tmp/err")
}
for more in "" "$bindTools"; do
  for painting in out/b/photo.png out/a/./photo.png out/a/photo.png; do
    name="the photo through $painting${more:+ (realpath of a bind mount)}"
    cp "$photoFixture" "$work/out/a/photo.png"
    ln -f "$work/out/a/photo.png" "$work/out/a/hard.png"
    runIn "$more" --force out/a/photo.png "$painting"
    expect "$name" 0 "paint.sh: replacing the photo out/a/photo.png with its painting (--force)"
    grep -q "keeps its bytes" "$tmp/err" && bad "$name: says the photo keeps its bytes: $err"
    # The photo's own name got the painting (a new file): its hard link
    # keeps the old one.
    [ "$(stat -c %i "$work/out/a/photo.png")" != "$(stat -c %i "$work/out/a/hard.png")" ] ||
      bad "$name: the photo was not replaced"
  done
  # A hard link is another name: only it gets the painting.
  cp "$photoFixture" "$work/out/a/photo.png"
  ln -f "$work/out/a/photo.png" "$work/out/a/hard.png"
  runIn "$more" --force out/b/photo.png out/a/hard.png
  expect "a hard link of the photo${more:+ (realpath of a bind mount)}" 0 \
    "paint.sh: writing the painting to out/a/hard.png, a hard link of the photo out/b/photo.png (--force): only the name out/a/hard.png gets the painting, out/b/photo.png keeps its bytes"
  grep -q "replacing the photo" "$tmp/err" && bad "a hard link of the photo: says it replaces the photo: $err"
  [ "$(stat -c %i "$work/out/a/photo.png")" != "$(stat -c %i "$work/out/a/hard.png")" ] ||
    bad "a hard link of the photo: the link did not get the painting"
done
rm -rf "$work/out/a" "$work/out/b" "$bindTools"

# A bind mount of one file at the painting's name (mount --bind a/photo.png
# c/p.png) is the input itself, not a hard link, and no file can be renamed
# over a mount point: refused before anything is painted, with --force too,
# the input whole and nothing left in the painting's folder. Each input
# kind the options name, in a mount namespace of its own.
bindNamespace=()
if unshare -m --propagation private true 2>/dev/null; then
  bindNamespace=(unshare -m --propagation private)
elif unshare -rm --propagation private true 2>/dev/null; then
  bindNamespace=(unshare -rm --propagation private)
fi
if [ ${#bindNamespace[@]} -gt 0 ]; then
  for row in "photo|out/a/photo.png|" "signature picture|photo.png|--signature-image out/a/photo.png"; do
    IFS='|' read -r what photoArg more <<<"$row"
    for force in "" --force; do
      name="a bind mount of the $what at the painting's name${force:+ $force}"
      reset
      mkdir -p "$work/out/a" "$work/out/c"
      cp "$photoFixture" "$work/out/a/photo.png"
      : >"$work/out/c/p.png"
      rm -f "$FAKE_LOG.args"
      status=0
      # shellcheck disable=SC2086
      (cd "$work" && PATH="$tools:$PATH" BUILD_DIR=$fake "${bindNamespace[@]}" \
        bash -c 'mount --bind out/a/photo.png out/c/p.png && exec "$@"' _ "$paint" $force $more "$photoArg" out/c/p.png) \
        >"$tmp/out" 2>"$tmp/err" || status=$?
      err=$(cat "$tmp/err")
      expect "$name" 1 "is the $what itself"
      expect "$name" 1 "mounted at that name (a bind mount: no file can be renamed over it, so --force cannot replace it either)"
      grep -qE "hard link|keeps its bytes|replacing" "$tmp/err" && bad "$name: said as a hard link or replaced: $err"
      [ ! -e "$FAKE_LOG.args" ] || bad "$name: the host was started"
      cmp -s "$photoFixture" "$work/out/a/photo.png" || bad "$name: the $what changed"
      [ "$(ls -A "$work/out/c")" = p.png ] || bad "$name: the painting's folder holds $(ls -A "$work/out/c")"
    done
  done
  rm -rf "$work/out/a" "$work/out/c"
else
  echo "note: no mount namespace here: the bind mount of one file did not run"
fi

# What --force replaces is said once it has happened: a run that fails
# replaces nothing and says nothing of it.
reset
cp "$photoFixture" "$work/out/self.png"
ln -s target.png "$work/out/link.png"
chmod a-w "$work/out/target.png"
for painting in out/self.png out/link.png out/target.png; do
  FAKE_STATUS=5 run "$fake" --force out/self.png "$painting"
  expect "--force over $painting, the run failing" 1 "fake failure 5"
  grep -qE "replacing|keeps its bytes" "$tmp/err" && bad "--force over $painting, the run failing: says it replaced: $err"
done
[ -L "$work/out/link.png" ] || bad "--force over a link, the run failing: the link was replaced"
run "$fake" --force out/self.png out/target.png
expect "--force over a read-only file" 0 "paint.sh: replacing the read-only file out/target.png (--force)"
chmod u+w "$work/out/target.png"

# Every file the painting reads, by the list in paint.sh (its runInputs and
# actionInputs entries): the painting may be none of them. Each kind has a
# row here; a kind added to the script without one fails below.
# Each row: kind | arguments before the photo and painting, F the file.
inputRows='photo|
recorded action|--descriptor\nF
signature picture|--signature-image\nF
canvas texture|--canvas\nF
signature picture|--descriptor\nsig-action.txt
canvas texture|--descriptor\ncanvas-action.txt'
while IFS= read -r kind; do
  printf '%s\n' "$inputRows" | grep -q "^$kind|" || bad "the inputs of paint.sh: no row for \"$kind\""
done < <(grep -o '[a-zA-Z]*Inputs+=("[a-z ]*=' "$paint" | sed 's/.*("//; s/=$//' | sort -u)
printf 'kSap bool 1\nkSUI bool 1\nkSIF TEXT out/input.png\n' >"$work/sig-action.txt"
printf 'kFap bool 1\nkFzp bool 0\nkFfn TEXT out/input.png\n' >"$work/canvas-action.txt"
while IFS='|' read -r kind args; do
  for window in 0 1; do
    for force in 0 1; do
      reset
      # The file, a PNG (a recorded action's text read as one: named .png).
      if [ "$kind" = "recorded action" ]; then printf 'kOLn long 20\n' >"$work/out/input.png"
      else cp "$photoFixture" "$work/out/input.png"; fi
      cp "$work/out/input.png" "$tmp/input-before"
      ln -f "$work/out/input.png" "$work/out/hard.png"
      mapfile -t argv < <(printf '%b' "${args//F/out/input.png}")
      [ -n "$args" ] || argv=()
      photo=photo.png
      [ "$kind" != photo ] || photo=out/input.png
      opts=()
      [ $window = 0 ] || opts+=(--window)
      [ $force = 0 ] || opts+=(--force)
      for painting in out/input.png ./out/../out/input.png out/hard.png; do
        name="$kind [$args] as $painting${opts[*]:+ (${opts[*]})}"
        cp "$tmp/input-before" "$work/out/input.png"
        ln -f "$work/out/input.png" "$work/out/hard.png"
        DISPLAY=:77 run "$fake" ${opts[@]+"${opts[@]}"} "${argv[@]}" "$photo" "$painting"
        if [ $force = 0 ]; then
          expect "$name" 1 "the painting $painting is the $kind itself"
          cmp -s "$tmp/input-before" "$work/out/input.png" || bad "$name: the $kind changed"
        else
          expect "$name" 0 ""
          said=$(grep -c -e "replacing the $kind" -e "a hard link of the $kind" "$tmp/err")
          # In the window the host writes the painting and says it, not the
          # script as well.
          [ "$said" = $((1 - window)) ] || bad "$name: said $said times: $err"
          if [ $window = 0 ] && [ "$painting" = out/hard.png ]; then
            grep -qF "only the name out/hard.png gets the painting" "$tmp/err" || bad "$name: $err"
            cmp -s "$tmp/input-before" "$work/out/input.png" || bad "$name: the $kind's other name changed"
          fi
        fi
      done
    done
  done
done <<<"$inputRows"

# --- the first run: says what it does ------------------------------------
first=$tmp/first
run "$first" photo.png o3.png
expect "first run" 0 ""
for part in "first run" "configuring a Release build in $first" "building Corvanta"; do
  grep -qF -- "$part" "$tmp/out" || bad "first run: does not say \"$part\": $out"
done
grep -q "^cmake -S $src -B $first -G Ninja -DCMAKE_BUILD_TYPE=Release" "$calls" || bad "first run: not configured: $(cat "$calls")"
[ -s "$work/o3.png" ] || bad "first run: nothing painted"
# Then the fast path: no package check, no configure.
run "$first" photo.png o3.png
[ ! -s "$calls" ] || bad "second run: ran $(cat "$calls")"

# --- the real chain on a tiny photo -------------------------------------
real=$tmp/real
mkdir -p "$real/bin"
printf 'build Corvanta: phony\nbuild corvanta-host: phony\nbuild CorvantaPlugin: phony\nbuild texture_library: phony\n' >"$real/build.ninja"
for f in Corvanta corvanta-host CorvantaPlugin.so; do
  [ -e "$realBin/$f" ] || bad "the real chain: $realBin/$f is not built"
  ln -s "$realBin/$f" "$real/bin/$f"
done
if [ "$failures" = 0 ]; then
  "$real/bin/corvanta-host" --help >"$tmp/out" 2>&1 || bad "corvanta-host --help failed"
  grep -qF -- "--stroke-length N" "$tmp/out" || bad "corvanta-host --help lacks the headline options"
  "$real/bin/Corvanta" --help >"$tmp/out" 2>&1 || bad "Corvanta --help failed"
  grep -qF -- "corvanta-host" "$tmp/out" || bad "Corvanta --help does not say how it is used here"
  # The program's options this script asks it, each listed.
  for option in "--preset-descriptor NAME" "--check-texture LIBRARY NAME" "--check-signature-image FILE" "--presets"; do
    grep -qF -- "  $option" "$tmp/out" || bad "Corvanta --help does not list $option"
  done
  # What the host does with OUTPUT that is one of the run's files.
  "$real/bin/corvanta-host" --help >"$tmp/out" 2>&1
  grep -qF -- "OUTPUT that is one of the files the run reads" "$tmp/out" ||
    bad "corvanta-host --help does not say what it does with OUTPUT that is one of its inputs"
  status=0
  "$real/bin/corvanta-host" --stroke-width 21 --preset Classic "$photoFixture" "$tmp/x.png" 2>"$tmp/err" || status=$?
  expect "real host range" 2 "--stroke-width must be within 1..20"

  run "$real" --stroke-length 30 --signature-size 9 --signature-color 'RGB(250/240/200)' \
    "$photoFixture" painted.png
  expect "the real chain" 0 ""
  # The child's progress reaches the terminal through the plug-in and the host.
  grep -qx "painting 100%" "$tmp/out" || bad "the real chain: no progress up to 100%: $out"
  python3 - "$work/painted.png" <<'PY' || bad "the real chain: the painting is not a 64 x 48 PNG"
import struct, sys
d = open(sys.argv[1], 'rb').read(24)
assert d[:8] == b'\x89PNG\r\n\x1a\n'
assert struct.unpack('>II', d[16:24]) == (64, 48)
PY

  # What the host warns of reaches the user through the script, naming the
  # painting; a damaged photo's message names the rows that are missing.
  data=$src/host/tests/data
  run "$real" --quiet "$data/alpha.png" flat.jpg
  expect "the real chain: flattened" 0 "paint.sh: flat.jpg stores no transparency: the painting is flattened onto white"
  grep -q partial "$tmp/err" && bad "the real chain: a warning names the partial file: $err"
  # A signature too large for the photo is drawn reduced to fit, and the
  # user is told (the filter's note, passed on).
  run "$real" --quiet --signature Ann --signature-size 32 "$photoFixture" signed.png
  expect "the real chain: signature reduced" 0 "paint.sh: The signature at size 32 does not fit on the picture: it is drawn at size"
  run "$real" --quiet --accept-partial "$data/truncated.jpg" damaged.png
  expect "the real chain: damaged photo" 0 "painting what it holds (--accept-partial)"
  grep -Eq "rows [0-9]+ to 64 of 64 are missing" "$tmp/err" || bad "the real chain: the missing rows are not named: $err"
  # A photo --accept-partial cannot read on in is refused with the host's
  # reason, and its note that the option did not apply comes first (a PNG
  # read whole, a BMP cut before its last row, a run-length BMP cut: made by
  # ImageMagick and cut here).
  /usr/bin/convert -limit thread 1 -size 16x8 gradient: "$work/whole.png"
  /usr/bin/convert -limit thread 1 -size 16x8 gradient:red-blue "BMP3:$work/whole.bmp"
  /usr/bin/convert -limit thread 1 -size 16x8 xc:red -fill blue -draw "rectangle 0,0 7,3" -type palette \
    -compress RLE "BMP3:$work/rle.bmp"
  head -c 150 "$work/whole.png" >"$work/cut.png"
  head -c 246 "$work/whole.bmp" >"$work/cut.bmp"
  head -c $(($(stat -c %s "$work/rle.bmp") - 40)) "$work/rle.bmp" >"$work/cut-rle.bmp"
  for cut in cut.png cut.bmp cut-rle.bmp; do
    kind=PNG
    [ "$cut" = cut.png ] || kind=BMP
    rm -f "$work/never.png"
    run "$real" --quiet --accept-partial "$work/$cut" never.png
    expect "the real chain: --accept-partial on $cut" 1 "paint.sh: $work/$cut is damaged: the file ends before the image is complete"
    grep -qF -- "paint.sh: --accept-partial does not apply to the $kind file $work/$cut" "$tmp/err" ||
      bad "the real chain: --accept-partial on $cut: the note is lost: $err"
    [ "$(head -n 1 "$tmp/err")" != "paint.sh: $work/$cut is damaged: the file ends before the image is complete" ] ||
      bad "the real chain: --accept-partial on $cut: the note does not come before the reason: $err"
    [ ! -e "$work/never.png" ] || bad "the real chain: --accept-partial on $cut: a painting was written"
  done
  # Corrupt data libjpeg reads on past: painted as read, and said.
  run "$real" --quiet "$data/corrupt-data.jpg" corrupt.png
  expect "the real chain: corrupt data" 0 \
    'paint.sh: the image '"$data"'/corrupt-data.jpg is damaged: The image data is corrupt (libjpeg: "Corrupt JPEG data: 47 extraneous bytes before marker 0xd9"; warnings: 1); painting it as read'
  [ -s "$work/corrupt.png" ] || bad "the real chain: corrupt data: no painting"
  # A recorded action the host cannot read is named as the user gave it.
  printf 'kOLn long many\n' >"$work/bad-action.txt"
  run "$real" --descriptor bad-action.txt "$photoFixture" o.png
  expect "the real chain: bad action" 1 "The recorded action bad-action.txt cannot be read: line 1"
  # A record the filter does not have (a misspelt code) is refused by name.
  printf 'kOLn long 25\nkOLw long 99\n' >"$work/unknown-record.txt"
  run "$real" --descriptor unknown-record.txt "$photoFixture" o.png
  expect "the real chain: unknown record" 2 "paint.sh: The recorded action unknown-record.txt holds an unknown record kOLw (line 2)"
  # One of no records (blank lines) is refused the same way.
  printf '\n  \n\n' >"$work/blank-action.txt"
  run "$real" --descriptor blank-action.txt "$photoFixture" o.png
  expect "the real chain: no records" 2 "paint.sh: The recorded action blank-action.txt holds no records"
  # A photo, a canvas texture or a signature picture that cannot be used is
  # refused in the window's plain form, naming the file.
  head -c 200 "$photoFixture" >"$work/half.png"
  printf 'notes\n' >"$work/notes.txt"
  cp "$data/truncated.jpg" "$work/cut.jpg"
  rm -f "$work/o.png"
  run "$real" half.png o.png
  expect "the real chain: half a PNG" 1 "paint.sh: half.png is damaged: the file ends before the image is complete"
  run "$real" notes.txt o.png
  expect "the real chain: a text file" 1 "paint.sh: notes.txt is not a picture this program reads"
  run "$real" --canvas "$work/cut.jpg" "$photoFixture" o.png
  expect "the real chain: damaged texture" 1 "paint.sh: cannot paint with the canvas texture \"$work/cut.jpg\": cut.jpg is damaged: the file ends before the image is complete"
  run "$real" --signature-image notes.txt "$photoFixture" o.png
  expect "the real chain: a text file as the signature" 1 "paint.sh: cannot sign with the signature picture \"$work/notes.txt\": notes.txt is not a picture this program reads"
  # Named from the root, without the "../" they were given with.
  mkdir -p "$work/sub"
  run "$real" --canvas "sub/../cut.jpg" "$photoFixture" o.png
  expect "the real chain: texture through ../" 1 "paint.sh: cannot paint with the canvas texture \"$work/cut.jpg\": cut.jpg is damaged"
  run "$real" --signature-image ./sub/../notes.txt "$photoFixture" o.png
  expect "the real chain: signature through ../" 1 "paint.sh: cannot sign with the signature picture \"$work/notes.txt\": notes.txt is not"
  printf 'kFap bool 1\nkFzp bool 0\nkFfn TEXT sub/../cut.jpg\n' >"$work/texture-action.txt"
  run "$real" --descriptor texture-action.txt "$photoFixture" o.png
  expect "the real chain: a recorded texture through ../" 1 "paint.sh: cannot paint with the canvas texture \"$work/cut.jpg\": cut.jpg is damaged"
  [ ! -e "$work/o.png" ] || bad "the real chain: a refused run wrote a painting"
  # Over a recorded action (a text file, or the binary form made by Python)
  # the canvas and signature options are painted: the painting is the one of
  # the action with their records written after its own by hand, pixel for
  # pixel (ImageMagick's count of differing pixels), and not the action's.
  same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
  printf 'kOLn long 30\nkFap bool 0\nkSap bool 0\n' >"$work/plain-action.txt"
  python3 - "$work/plain-action.bin" <<'PY'
import struct, sys
rec = lambda code, typ, value: struct.pack('=4s4sI', code[::-1], typ[::-1], len(value)) + value
open(sys.argv[1], 'wb').write(b'CVDS' + rec(b'kOLn', b'long', struct.pack('=i', 30)) + rec(b'kFap', b'bool', b'\0')
                              + rec(b'kSap', b'bool', b'\0'))
PY
  convert -size 14x8 xc:'#c02020' "$work/mark.png"
  run "$real" --quiet --descriptor plain-action.txt "$photoFixture" over-none.png
  expect "the real chain: the action alone" 0 ""
  while IFS='|' read -r name args records; do
    [ -n "$name" ] || continue
    mapfile -t argv < <(printf '%b' "$args")
    printf 'kOLn long 30\nkFap bool 0\nkSap bool 0\n%b\n' "${records//@/$work}" >"$work/by-hand.txt"
    run "$real" --quiet --descriptor by-hand.txt "$photoFixture" "by-hand-$name.png"
    expect "the real chain: by hand [$name]" 0 ""
    for form in txt bin; do
      run "$real" --quiet --descriptor "plain-action.$form" "${argv[@]}" "$photoFixture" "over-$name-$form.png"
      expect "the real chain: over a .$form action [$name]" 0 ""
      same "$work/over-$name-$form.png" "$work/by-hand-$name.png" ||
        bad "the real chain: over a .$form action [$name]: not the painting of the records written by hand"
      same "$work/over-$name-$form.png" "$work/over-none.png" &&
        bad "the real chain: over a .$form action [$name]: the option was dropped"
    done
  done <<'EOF'
canvas|--canvas\n003.jpg|kFap bool 1\nkFzp bool 1\nkFfn TEXT 003.jpg
signature|--signature\nAnn\n--signature-color\n#f0f0f0|kSap bool 1\nkSUI bool 0\nkSTB TEXT Ann\nkSTC TEXT RGB(240/240/240)
picture|--signature-image\nmark.png|kSap bool 1\nkSUI bool 1\nkSIF TEXT @/mark.png
EOF
  # A text action saved with a UTF-8 byte-order mark (and CR LF line ends)
  # is read as without them.
  printf '\xef\xbb\xbfkOLn long 30\r\nkFap bool 0\r\nkSap bool 0\r\n' >"$work/marked-action.txt"
  run "$real" --quiet --descriptor marked-action.txt "$photoFixture" marked.png
  expect "the real chain: a byte-order mark" 0 ""
  same "$work/marked.png" "$work/over-none.png" || bad "the real chain: a byte-order mark: not the action's painting"
  printf '\xef\xbb\xbfkFap bool 1\nkFzp bool 1\nkFfn TEXT 099.jpg\n' >"$work/marked-texture.txt"
  run "$real" --descriptor marked-texture.txt "$photoFixture" o.png
  expect "the real chain: a byte-order mark, a missing texture" 1 ""
  [ "$err" = 'paint.sh: cannot paint with the canvas texture "099.jpg": the texture library holds no such texture' ] ||
    bad "the real chain: a byte-order mark, a missing texture: $err"
  # A canvas named by --canvas that is neither a file nor in the library
  # says both, the file from the root; a recorded library member, the
  # library's reason once.
  run "$real" --canvas sub/../missing.jpg "$photoFixture" o.png
  expect "the real chain: a missing canvas file" 1 ""
  [ "$err" = "paint.sh: cannot paint with the canvas texture \"sub/../missing.jpg\": there is no file $work/missing.jpg, and the texture library holds no such texture" ] ||
    bad "the real chain: a missing canvas file: $err"
  run "$real" --canvas 099.jpg "$photoFixture" o.png
  expect "the real chain: a missing library texture" 1 "paint.sh: cannot paint with the canvas texture \"099.jpg\": there is no file $work/099.jpg, and the texture library holds no such texture"
  printf 'kFap bool 1\nkFzp bool 1\nkFfn TEXT 3-Surface/099.jpg\n' >"$work/member-action.txt"
  run "$real" --descriptor member-action.txt "$photoFixture" o.png
  expect "the real chain: a recorded library member" 1 ""
  [ "$err" = 'paint.sh: cannot paint with the canvas texture "3-Surface/099.jpg": the texture library holds no such texture' ] ||
    bad "the real chain: a recorded library member: $err"
  [ ! -e "$work/o.png" ] || bad "the real chain: a refused canvas wrote a painting"
  # corvanta-host takes an empty name for nothing: a usage error, nothing
  # painted, no window asked for.
  for option in --preset --descriptor --state --plugin; do
    status=0
    "$real/bin/corvanta-host" "$option" "" "$photoFixture" "$work/o.png" >"$tmp/out" 2>"$tmp/err" || status=$?
    err=$(cat "$tmp/err")
    expect "the real host: $option \"\"" 2 ""
    case $option in --preset) what="a preset's name" ;; --state) what="a folder's name" ;; *) what="a file's name" ;; esac
    [ "$err" = "corvanta-host: $option needs $what, not an empty one" ] || bad "the real host: $option \"\": $err"
    [ ! -e "$work/o.png" ] || bad "the real host: $option \"\": a painting was written"
  done
  # A display that no X server serves: said as such.
  display=:$((700 + RANDOM % 200))
  while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=:$((${display#:} + 1)); done
  platform=${QT_QPA_PLATFORM-}
  unset QT_QPA_PLATFORM
  DISPLAY=$display run "$real" --window "$photoFixture" o.png
  [ -z "$platform" ] || export QT_QPA_PLATFORM=$platform
  expect "the real chain: no X server" 1 "the painting failed: The editor window cannot open the X display $display"
  # A blank or stale platform setting: the window is refused by the
  # variable's name, never by Qt's abort.
  for setting in "QT_QPA_PLATFORM= " "QT_QPA_PLATFORM=xcb" "QT_QPA_PLATFORM=nosuch" "WAYLAND_DISPLAY= "; do
    name=${setting%%=*}
    unset QT_QPA_PLATFORM
    export "$name=${setting#*=}"
    DISPLAY=$display run "$real" --window "$photoFixture" o.png
    unset "$name"
    [ -z "$platform" ] || export QT_QPA_PLATFORM=$platform
    case $setting in
      *nosuch) want="QT_QPA_PLATFORM names nosuch, a platform this program does not have" ;;
      *) want="the painting failed: The editor window cannot open the X display $display" ;;
    esac
    expect "the real chain: $setting" 1 "$want"
    ! grep -q "platform plugin" "$tmp/err" || bad "the real chain: $setting: Qt's abort: $err"
    [ ! -e "$work/o.png" ] || bad "the real chain: $setting: a painting was written"
  done
  # The photo itself with --force in the window: the host writes the
  # painting and says so once it has (not the script as well); here the
  # window cannot open, nothing is replaced, and nothing of it is said.
  cp "$photoFixture" "$work/self-window.png"
  unset QT_QPA_PLATFORM
  DISPLAY=$display run "$real" --window --force self-window.png self-window.png
  [ -z "$platform" ] || export QT_QPA_PLATFORM=$platform
  expect "the real chain: --window --force onto the photo, no X server" 1 "The editor window cannot open the X display"
  grep -q "replacing the photo" "$tmp/err" &&
    bad "the real chain: --window --force onto the photo: says it replaced the photo, which the failed run did not: $err"
  cmp -s "$photoFixture" "$work/self-window.png" || bad "the real chain: --window --force onto the photo: it changed"
  # A CMYK TIFF photo: painted as CMYK TIFF, or with --to-srgb as RGB into
  # any format; without it another format is refused with the way out.
  convert "$photoFixture" -colorspace CMYK "$work/cmyk.tif"
  run "$real" --quiet cmyk.tif cmyk-painting.tif
  expect "the real chain: CMYK" 0 ""
  [ "$(identify -format '%[colorspace] %wx%h' "$work/cmyk-painting.tif[0]" 2>&1)" = "CMYK 64x48" ] ||
    bad "the real chain: the CMYK painting is $(identify -format '%[colorspace] %wx%h' "$work/cmyk-painting.tif[0]" 2>&1)"
  run "$real" --quiet --to-srgb cmyk.tif cmyk-painting.png
  expect "the real chain: CMYK --to-srgb" 0 ""
  [ "$(identify -format '%[colorspace] %wx%h' "$work/cmyk-painting.png" 2>&1)" = "sRGB 64x48" ] ||
    bad "the real chain: the --to-srgb painting is $(identify -format '%[colorspace] %wx%h' "$work/cmyk-painting.png" 2>&1)"
  # The --to-srgb painting is the CMYK one converted through its own profile,
  # as Little CMS (through ImageMagick) converts it.
  convert "$work/cmyk-painting.tif[0]" -profile /usr/share/color/icc/sRGB.icc "$work/cmyk-reference.png"
  mae=$(compare -metric MAE "$work/cmyk-reference.png" "$work/cmyk-painting.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$mae" 'BEGIN { exit !(e != "" && e + 0 < 0.01) }' ||
    bad "the real chain: the --to-srgb painting is not the CMYK one in sRGB (mean error $mae)"
  run "$real" --quiet cmyk.tif cmyk-painting.jpg
  expect "the real chain: CMYK into JPEG" 1 "--to-srgb"
  [ ! -e "$work/cmyk-painting.jpg" ] || bad "the real chain: CMYK into JPEG wrote a painting"
  # Refused before anything is painted: the filter never starts, so no
  # progress is printed.
  run "$real" cmyk.tif cmyk-refused.png
  expect "the real chain: CMYK into PNG" 1 "--to-srgb"
  [ ! -e "$work/cmyk-refused.png" ] || bad "the real chain: CMYK into PNG wrote a painting"
  ! grep -q "painting [0-9]" "$tmp/out" || bad "the real chain: CMYK into PNG was painted before it was refused: $out"

  # Full or planted folders, each in a mount namespace of its own (a small
  # filled tmpfs; a tmpfs mounted over the runtime fallback with mode 0777).
  if unshare -m --propagation private true 2>/dev/null; then
    # isolated SETUP ARGS...: paint.sh in $work after SETUP in a namespace.
    isolated() {
      local setup=$1
      shift
      status=0
      (cd "$work" && PATH="$tools:$PATH" BUILD_DIR=$real unshare -m --propagation private \
        bash -c "$setup"' && exec "$@"' _ "$paint" "$@") >"$tmp/out" 2>"$tmp/err" || status=$?
      out=$(cat "$tmp/out")
      err=$(cat "$tmp/err")
    }
    full=$tmp/full
    mkdir -p "$full"
    fill="mount -t tmpfs -o size=256k none '$full' && { head -c 1M /dev/zero >'$full/fill' 2>/dev/null || true; }"
    TMPDIR=$full isolated "$fill" "$photoFixture" o.png
    expect "full TMPDIR" 1 "the temporary folder $full is full: no room for the recorded action (No space left on device)"
    grep -q "write error" "$tmp/err" && bad "full TMPDIR: bash's own message: $err"
    # The photo's tiles beyond the tile memory cap go to the host's swap
    # file in TMPDIR: 3000 x 3000 x 16 bits is more than 32 MiB.
    convert -size 3000x3000 -depth 16 gradient:'#102030-#f0e0d0' -define png:compression-level=1 "$work/big.png"
    printf 'kOLn long 20\n' >"$work/action.txt"
    CORVANTA_TILE_MEMORY_MB=32 TMPDIR=$full isolated "$fill" --descriptor action.txt big.png o.png
    expect "full TMPDIR, tiles capped" 1 "no room for the swap file in the temporary folder $full (No space left on device)"
    grep -q "Unknown exception" "$tmp/err" && bad "full TMPDIR, tiles capped: $err"
    # A CMYK painting that finds its disk full: the painting already there
    # stays as it was, and nothing else is left (corvanta-host itself).
    small=$tmp/small
    mkdir -p "$small"
    status=0
    env CORVANTA_CHILD_EXECUTABLE="$realBin/Corvanta" QT_QPA_PLATFORM=offscreen unshare -m --propagation private \
      bash -c 'mount -t tmpfs -o size=128k none "$1" && echo "the old painting" >"$1/old.tif" &&
               { "$2" --quiet --preset Classic "$3" "$1/old.tif"; s=$?; cat "$1/old.tif"; ls -a "$1"; exit $s; }' \
      _ "$small" "$realBin/corvanta-host" "$work/cmyk.tif" >"$tmp/out" 2>"$tmp/err" || status=$?
    err=$(cat "$tmp/err")
    expect "CMYK painting on a full disk" 7 "corvanta-host: Cannot write the image $small/old.tif"
    [ "$(tr '\n' ' ' <"$tmp/out")" = "the old painting . .. old.tif " ] ||
      bad "CMYK painting on a full disk: the folder holds $(tr '\n' ' ' <"$tmp/out")"
    # XDG_RUNTIME_DIR unset: the fallback runtime folder, planted open to all.
    fallback=/tmp/nuvel-$EUID
    [ -d "$fallback" ] || mkdir -m 700 "$fallback"
    runtime=$XDG_RUNTIME_DIR
    unset XDG_RUNTIME_DIR
    isolated "mount -t tmpfs -o mode=0777 none '$fallback'" --quiet "$photoFixture" o.png
    export XDG_RUNTIME_DIR=$runtime
    expect "planted runtime folder" 1 "$fallback is refused for safety, others may use it (mode 0777)"
  else
    echo "note: no mount namespace here: the full and planted folder cases did not run"
  fi
  # A camera RAW photo: the host opens it (the camera RAW switch is on in
  # the editor), --convert develops it without the plug-in, and paint.sh
  # develops and paints it.
  dng=$work/tiny-photo.dng
  /usr/bin/python3 "$src/host/tests/make_tiny_dng.py" "$dng" || bad "the DNG generator failed"
  dcraw -i "$dng" >/dev/null 2>&1 || bad "dcraw does not take the generated DNG"
  status=0
  "$real/bin/corvanta-host" --convert "$dng" "$work/developed.png" 2>"$tmp/err" || status=$?
  expect "convert a DNG" 0 ""
  "$real/bin/corvanta-host" --help >"$tmp/out" 2>&1
  grep -qF -- "--convert IN OUT" "$tmp/out" || bad "corvanta-host --help does not name --convert"
  status=0
  "$real/bin/corvanta-host" --convert "$dng" "$work/developed.xyz" 2>"$tmp/err" || status=$?
  expect "convert to an unknown suffix" 2 "no format for .xyz"
  run "$real" "$dng" painted-raw.png
  expect "paint a DNG" 0 ""
  python3 - "$work/developed.png" "$work/painted-raw.png" <<'PY' || bad "the DNG: developed or painted picture is not a 64 x 48 PNG"
import struct, sys
for path in sys.argv[1:]:
    d = open(path, 'rb').read(24)
    assert d[:8] == b'\x89PNG\r\n\x1a\n', path
    assert struct.unpack('>II', d[16:24]) == (64, 48), path
PY
  # A DNG of a legal but extreme BaselineExposure: developed, converted and
  # painted, with the reader's warning on stderr.
  extreme=$work/extreme-photo.dng
  /usr/bin/python3 "$src/host/tests/make_tiny_dng.py" "$extreme" 6 || bad "the DNG generator failed"
  said="warning for the image $extreme: The baseline exposure of 6 EV is extreme"
  status=0
  "$real/bin/corvanta-host" --convert "$extreme" "$work/extreme.png" 2>"$tmp/err" || status=$?
  expect "convert a DNG of an extreme exposure" 0 "$said"
  run "$real" "$extreme" painted-extreme.png
  expect "paint a DNG of an extreme exposure" 0 "$said"
  [ -s "$work/painted-extreme.png" ] || bad "the DNG of an extreme exposure was not painted"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "paint.sh: all cases passed"
