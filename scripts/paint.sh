#!/usr/bin/env bash
# Paints a photograph through the whole chain: corvanta-host loads
# CorvantaPlugin.so, which starts Corvanta as its child; the recorded action
# (a built-in preset: oil strokes, canvas and signature) is replayed with no
# window.
#
#   scripts/paint.sh [options] [photo] [painting]
#
# photo     defaults to the bundled example (resources/examples/chelsea.png)
# painting  defaults to painting.png in the current folder; written as
#           .png, .jpg, .jpeg, .tif or .tiff (by its suffix, in any case).
#           A CMYK TIFF photo is painted in CMYK into a .tif or .tiff
#           painting, or with --to-srgb in RGB into any of them
#
# What is painted:
# --preset NAME            a built-in preset (default "Intense Oil+Canvas";
#                          `--preset list` lists them)
# --descriptor FILE        replay this recorded action instead of a preset
#                          (its text or binary form; not with --preset); the
#                          options below are painted over its records
# --canvas TEXTURE         canvas from an image file, from the texture
#                          library ("001.jpg" .. "014.jpg": a name that is
#                          no file), or "none"
# --signature TEXT         sign with this text ("" or blanks sign not); without it, the
#                          preset's signature, or "Corvanta" when it has none
#                          (over a recorded action: its own)
# --signature-image FILE   sign with this picture instead (not with --signature)
#
# Headline controls (over the preset's or the recorded action's values):
# --stroke-length N        longest stroke, 1..100 (scaled by the image size)
# --stroke-width N         stroke thickness, 1..20 (scaled by the image size)
# --canvas-strength N      relief of the canvas texture, 0..100 percent
# --signature-size N       font size of a text signature, 4..200 (the text is
#                          drawn twice this many pixels high); without it, a
#                          size chosen from the image's shorter side
# --signature-color C      colour of a text signature: #RRGGBB, R/G/B or
#                          RGB(R/G/B) (0..255 each); without it, light on a
#                          dark corner, dark on a light one
#
# Working size (the photo is painted at this size and the painting scaled
# back to the photo's):
# --max-megapixels N       paint at most N megapixels (of 2^20 pixels; a
#                          positive number, decimals allowed). Without it the
#                          setting "MaxMegaPixels" of ~/.config/NUVEL/Corvanta.conf
#                          holds, by default 2: a 12- or 24-megapixel photo is
#                          painted at about 2 megapixels and scaled back up,
#                          so its strokes are those of a 2-megapixel painting
# --full-size              paint at the photo's own size (slower, and more
#                          memory: see docs/speed.md). Of --max-megapixels and
#                          --full-size, as of a repeated option, the last counts
#
# Passed on to corvanta-host:
# --png-level N            zlib level of a .png painting, 0..9 (default 1:
#                          fast; 9 is smallest and slowest); refused for
#                          another painting
# --jpeg-quality N         quality of a .jpg painting, 0..100 (default 90);
#                          refused for another painting
# --accept-partial         paint a damaged photo as far as it can be read (a
#                          JPEG; a camera RAW, PNG or TIFF photo is read whole
#                          or not at all: a cut one is refused all the same)
# --to-srgb                write the painting in sRGB (a CMYK or Lab photo's
#                          as RGB; a grey photo's stays grey, in the default
#                          grey profile)
# --watchdog SECONDS       end a painting whose progress stops this long
#                          (0..604800; 0: never; not with --window)
#
# The editor window:
# --window                 open the editor window on the photo (on the X
#                          display in DISPLAY) instead of painting at once:
#                          Apply writes the painting, closing the window
#                          without Apply writes nothing (exit status 3).
#                          With --preset, --descriptor or the options above
#                          the window opens showing them, else with the
#                          values it remembers. The applied action is kept
#                          in ~/.config/corvanta-host: `corvanta-host --replay`
#                          paints with its options again without the window
#                          (not the stroke-direction lines drawn or the
#                          brush retouching: an action does not hold them).
#
# --quiet                  print nothing but errors and warnings (no progress)
#
# A photo or painting named empty or blank ("" from an unset variable) is
# refused (status 2), never taken for the default; so is an option a
# painting has no use for (the headline options the action does not use:
# --signature-size over a signature turned off, --canvas-strength with
# --canvas none).
# --force                  replace the painting even when it is a symbolic
#                          link, a read-only file or one of the files the
#                          painting reads: the photo, the recorded action,
#                          the signature picture or the canvas texture file
#                          (a hard link of one gets the painting, and the
#                          file keeps its bytes under its other name; the
#                          same file in the same folder by any path, a bind
#                          mount of the folder too, is the file itself; a
#                          symbolic link is replaced itself, also one to a
#                          folder), said once the painting is in place. A
#                          file bind-mounted at the painting's name is that
#                          file itself, and refused with --force too (no
#                          file can be renamed over a mount point). Without
#                          it such a painting is refused, naming which (also
#                          when it became one while the window was open;
#                          without --force Apply then keeps the window open
#                          and says why)
#
# On first use installs what is missing and builds a Release build in
# build-release/ (BUILD_DIR overrides), saying what it does; later calls only
# let ninja bring the build up to date (a build tree you may not write is
# used as it stands; an empty BUILD_DIR is one not set). A failed run prints why in one line and leaves no
# output file; a painting from the window that cannot be written where it
# should is saved elsewhere, and named. Exit status: 0 painted, 1 failed,
# 2 usage (an unknown preset, a record of a --descriptor file that the
# filter does not have, and a painting's suffix too), 3 the window was
# closed without Apply.
set -euo pipefail
# Bash builtins where a command would do: on a busy machine every process
# started costs, and a built tree should paint at once.
case "$0" in */*) here=${0%/*} ;; *) here=. ;; esac
here=$(cd "$here/.." && pwd)
dirOf() { case "$1" in */*) local d=${1%/*}; printf '%s' "${d:-/}" ;; *) printf . ;; esac; }
baseOf() { local b=${1%/}; printf '%s' "${b##*/}"; }
# absolute PATH: PATH from the root, its folder as the system resolves it
# (no "./" or "../" left), its own name kept. Trailing slashes ("in/",
# "in//") name the same entry as the name without them, and are kept as
# one: the system takes such a name for a folder only.
absolute() {
  local p=$1 d b slash=""
  case "$p" in /*) ;; *) p=$PWD/$p ;; esac
  while [ "${p%/}" != "$p" ] && [ "${p%/}" != "" ]; do p=${p%/}; slash=/; done
  [ -n "${p%/}" ] || { printf /; return; }
  b=${p##*/}
  case "$b" in .|..) realpath -m -- "$p" 2>/dev/null || printf '%s%s' "$p" "$slash"; return ;; esac
  d=$(realpath -m -- "${p%/*}/" 2>/dev/null) || { printf '%s%s' "$p" "$slash"; return; }
  printf '%s/%s%s' "${d%/}" "$b" "$slash"
}

usage() { echo "paint.sh: $* (--help lists the options)" >&2; exit 2; }
refuse() { echo "paint.sh: $*" >&2; exit 2; }
fail() { echo "paint.sh: $*" >&2; exit 1; }
say() { [ "$quiet" = 1 ] || echo "$*"; }

# A whole number within lo..hi, else a usage error naming the range; the
# number in plain decimals (no sign or leading zeros) in $number, as
# corvanta-host takes it.
inRange() {
  local name=$1 value=$2 lo=$3 hi=$4
  [[ "$value" =~ ^[+-]?[0-9]{1,9}$ ]] || usage "$name needs a whole number ($lo..$hi): $value"
  local n=$((10#${value#[+-]}))
  [ "${value:0:1}" != - ] || n=$((-n))
  [ "$n" -ge "$lo" ] && [ "$n" -le "$hi" ] || usage "$name must be within $lo..$hi: $value"
  number=$n
}

preset="Intense Oil+Canvas"
canvas=""
signature="Corvanta"
signatureGiven=0
signatureImage=""
descriptor=""
quiet=0
force=0
hostOptions=()   # handed to corvanta-host as they are
maxMegaPixels="" # the working size for the child, empty: its setting
window=0
actionGiven=0    # something to paint was named (shown in the window)
args=()
presetGiven=0
given=()         # options whose use depends on others, by name
need() { [ "$2" -ge 2 ] || usage "$1 needs a value"; }
# " (only blanks)" for a name of blanks alone, nothing for an empty one.
blankName() { [ -z "$1" ] || printf ' (only blanks)'; }
# An empty name names nothing: refused rather than taken as "not given".
# A blank one (spaces only) names nothing either.
named() { [[ "$2" =~ [^[:space:]] ]] || usage "$1 needs $3, not an empty one$(blankName "$2")"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) need "$1" $#; named "$1" "$2" "a preset's name"; preset=$2; presetGiven=1; actionGiven=1; shift 2 ;;
    --canvas) need "$1" $#; named "$1" "$2" "a texture's name, an image file's or none"; canvas=$2; actionGiven=1
      shift 2 ;;
    --signature) need "$1" $#; signature=$2; signatureGiven=1; actionGiven=1; shift 2 ;;
    --signature-image) need "$1" $#; named "$1" "$2" "a picture file's name"; signatureImage=$2; actionGiven=1
      shift 2 ;;
    --descriptor) need "$1" $#; named "$1" "$2" "a file's name"; descriptor=$2; actionGiven=1; shift 2 ;;
    --window) window=1; shift ;;
    --stroke-length) need "$1" $#; actionGiven=1; inRange "$1" "$2" 1 100; hostOptions+=("$1" "$number"); shift 2 ;;
    --stroke-width) need "$1" $#; actionGiven=1; inRange "$1" "$2" 1 20; hostOptions+=("$1" "$number"); shift 2 ;;
    --canvas-strength) need "$1" $#; actionGiven=1; inRange "$1" "$2" 0 100; hostOptions+=("$1" "$number"); shift 2 ;;
    --signature-size) need "$1" $#; actionGiven=1; inRange "$1" "$2" 4 200; hostOptions+=("$1" "$number"); shift 2 ;;
    --signature-color)
      need "$1" $#; actionGiven=1
      colorOk=0
      color=$2
      if [[ "$2" =~ ^#[0-9A-Fa-f]{6}$ ]]; then
        colorOk=1
      elif [[ "$2" =~ ^([Rr][Gg][Bb]\(([0-9]{1,3})/([0-9]{1,3})/([0-9]{1,3})\)|([0-9]{1,3})/([0-9]{1,3})/([0-9]{1,3}))$ ]]; then
        colorOk=1
        for part in "${BASH_REMATCH[@]:2}"; do [ -z "$part" ] || [ $((10#$part)) -le 255 ] || colorOk=0; done
        # Handed on as R/G/B, the form corvanta-host takes (RGB( in any case
        # is the user's).
        color="$((10#${BASH_REMATCH[2]}${BASH_REMATCH[5]}))/$((10#${BASH_REMATCH[3]}${BASH_REMATCH[6]}))"
        color+="/$((10#${BASH_REMATCH[4]}${BASH_REMATCH[7]}))"
      fi
      [ $colorOk = 1 ] || usage "--signature-color needs #RRGGBB, R/G/B or RGB(R/G/B) with each part 0..255: $2"
      hostOptions+=("$1" "$color"); shift 2 ;;
    --jpeg-quality) need "$1" $#; inRange "$1" "$2" 0 100; hostOptions+=("$1" "$number"); given+=("$1"); shift 2 ;;
    --png-level) need "$1" $#; inRange "$1" "$2" 0 9; hostOptions+=("$1" "$number"); given+=("$1"); shift 2 ;;
    --max-megapixels) need "$1" $#
      # Decimals with or without the whole part (".5" is 0.5).
      [[ "$2" =~ ^([0-9]{1,6}(\.[0-9]{1,6})?|\.[0-9]{1,6})$ ]] && [[ "$2" =~ [1-9] ]] ||
        usage "--max-megapixels needs a positive number of megapixels: $2"
      maxMegaPixels=$2
      [ "${2:0:1}" != . ] || maxMegaPixels=0$2
      given+=("$1"); shift 2 ;;
    --full-size) maxMegaPixels=1000000; given+=("$1"); shift ;;
    --watchdog) need "$1" $#
      [[ "$2" =~ ^[0-9]{1,7}$ ]] || usage "--watchdog needs a number of seconds: $2"
      # At most a week, as corvanta-host takes it.
      [ $((10#$2)) -le 604800 ] || usage "--watchdog must be within 0..604800 seconds: $2"
      hostOptions+=("$1" "$((10#$2))"); given+=("$1"); shift 2 ;;
    --accept-partial|--to-srgb) hostOptions+=("$1"); shift ;;
    --quiet) quiet=1; shift ;;
    --force) force=1; hostOptions+=(--force); shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; args+=("$@"); break ;;
    -?*) usage "unknown option $1" ;;
    *) args+=("$1"); shift ;;
  esac
done
[ ${#args[@]} -le 2 ] || usage "usage: paint.sh [options] [photo] [painting]"
# A name left out takes its default; a name given empty or blank (an unset
# variable in the user's script) names nothing and is refused, never taken
# for the default (which would paint the example, or replace ./painting.png).
if [ ${#args[@]} -ge 1 ]; then
  [[ "${args[0]}" =~ [^[:space:]] ]] || usage "the photo's name is empty$(blankName "${args[0]}")"
  photo=${args[0]}
else
  photo=$here/resources/examples/chelsea.png
fi
if [ ${#args[@]} -ge 2 ]; then
  [[ "${args[1]}" =~ [^[:space:]] ]] || usage "the painting's name is empty$(blankName "${args[1]}")"
  painting=${args[1]}
else
  painting=painting.png
fi

# An option the painting has no use for is refused, never taken and ignored.
isGiven() { local o; for o in ${given[@]+"${given[@]}"}; do [ "$o" != "$1" ] || return 0; done; return 1; }
[ $presetGiven = 0 ] || [ -z "$descriptor" ] || usage "choose one of --preset and --descriptor"
[ -z "$signatureImage" ] || [ $signatureGiven = 0 ] || usage "choose one of --signature and --signature-image"
! isGiven --watchdog || [ $window = 0 ] ||
  usage "--watchdog does not apply to --window: the editor window is not watched"
case "$painting" in
  *.[Pp][Nn][Gg]) ;;
  *) ! isGiven --png-level || usage "--png-level applies to a .png painting only, and $painting is none" ;;
esac
case "$painting" in
  *.[Jj][Pp][Gg]|*.[Jj][Pp][Ee][Gg]) ;;
  *) ! isGiven --jpeg-quality || usage "--jpeg-quality applies to a .jpg or .jpeg painting only, and $painting is none" ;;
esac

# Everything that can be checked without the build, before it.
# unreadable WHAT FILE: why FILE cannot be read, as the window says it.
unreadable() {
  # A name with a trailing slash whose entry is there but no folder: the
  # system's "Not a directory", not "does not exist".
  local bare=$2
  while [ "${bare%/}" != "$bare" ] && [ -n "${bare%/}" ]; do bare=${bare%/}; done
  if [ "$bare" != "$2" ] && { [ -e "$bare" ] || [ -L "$bare" ]; } && [ ! -d "$bare" ]; then
    fail "the $1 $2 cannot be opened: $bare is not a folder (Not a directory)"
  elif [ ! -e "$2" ] && [ ! -L "$2" ]; then
    fail "the $1 $2 does not exist"
  elif [ ! -e "$2" ]; then
    fail "the $1 $2 cannot be opened: it is a symbolic link to nothing ($(readlink -- "$2"))"
  elif [ -d "$2" ]; then
    fail "the $1 $2 is a folder"
  elif [ ! -f "$2" ]; then
    fail "the $1 $2 is not a regular file"
  else
    fail "the $1 $2 cannot be opened: Permission denied"
  fi
}
[ -f "$photo" ] && [ -r "$photo" ] || unreadable photo "$photo"
case "$painting" in
  *.[Pp][Nn][Gg]|*.[Jj][Pp][Gg]|*.[Jj][Pp][Ee][Gg]|*.[Tt][Ii][Ff]|*.[Tt][Ii][Ff][Ff]) ;;
  *) refuse "the painting must be a .png, .jpg, .jpeg, .tif or .tiff file: $painting" ;;
esac
outdir=$(dirOf "$painting")
if [ ! -e "$outdir" ]; then
  fail "the folder $outdir does not exist"
elif [ ! -d "$outdir" ]; then
  fail "$outdir is not a folder"
fi
# The system's reason (a read-only file system, no permission) from an
# attempt to make a file there, as the painting will be made.
if ! [ -w "$outdir" ] || ! [ -x "$outdir" ]; then
  if why=$(mktemp -- "$outdir/.corvanta-check-XXXXXX" 2>&1); then
    rm -f -- "$why"
  else
    fail "cannot write into the folder $outdir: ${why##*: }"
  fi
fi
# A symbolic link at the painting's name is replaced itself, never what it
# points to (a folder too), as corvanta-host does: said as a link below.
[ -L "$painting" ] || [ ! -d "$painting" ] || fail "the painting $painting is a folder"
[ -z "$descriptor" ] || { [ -f "$descriptor" ] && [ -r "$descriptor" ]; } ||
  unreadable "recorded action" "$descriptor"
# A signature picture and a canvas texture file are named from the root, as
# when they are refused further on. A canvas name that is there on disk is
# that file (or the folder it is); one that is not, a texture of the library.
[ -z "$signatureImage" ] || { [ -f "$(absolute "$signatureImage")" ] && [ -r "$(absolute "$signatureImage")" ]; } ||
  unreadable "signature picture" "$(absolute "$signatureImage")"
canvasFile=0
# (a name with a trailing slash whose entry is there names that entry)
canvasBare=$canvas
while [ "${canvasBare%/}" != "$canvasBare" ] && [ -n "${canvasBare%/}" ]; do canvasBare=${canvasBare%/}; done
[ -z "$canvas" ] || [ "$canvas" = none ] ||
  { [ ! -e "$canvas" ] && [ ! -L "$canvas" ] && [ ! -e "$(absolute "$canvas")" ] && [ ! -e "$canvasBare" ] &&
    [ ! -L "$canvasBare" ]; } || canvasFile=1
[ $canvasFile = 0 ] || { [ -f "$(absolute "$canvas")" ] && [ -r "$(absolute "$canvas")" ]; } ||
  unreadable "canvas texture" "$(absolute "$canvas")"
# A name longer than the folder's file system takes cannot be written at
# all: said before anything is built or painted (NAME_MAX counts bytes).
nameBytes=$(LC_ALL=C; name=$(baseOf "$painting"); printf '%s' "${#name}")
nameMax=$(getconf NAME_MAX "$outdir" 2>/dev/null || echo 255)
[[ "$nameMax" =~ ^[0-9]+$ ]] || nameMax=255
[ "$nameBytes" -le "$nameMax" ] ||
  fail "cannot write the painting $painting: its name is $nameBytes bytes long, and the file system of the folder $outdir takes names of at most $nameMax (File name too long)"
# (a DISPLAY of blanks alone names none, as the child takes it)
[ $window = 0 ] || [[ "${DISPLAY:-}" =~ [^[:space:]] ]] ||
  fail "--window needs an X display, and DISPLAY is not set (run it in a desktop session, over ssh -X, or under xvfb-run)"

# The painting replaces a file only when that is plainly safe, or --force.
# (root may write anything: there the mode's write bits decide)
readOnly() { [ ! -w "$1" ] || { [ "$EUID" = 0 ] && [ -z "$(find "$1" -maxdepth 0 -perm /222 2>/dev/null)" ]; }; }
# Every file the painting reads, as "WHAT=FILE" (corvanta-host declares the
# same kinds, host/RunInputs.h): the painting may be none of them. The
# pictures a recorded action names join them once the action is made
# (below). One rule for each: the same file (device and inode, links
# followed at both names, as -ef has it) is refused without --force, naming
# which input it is; with --force what happens is said once it has
# happened. The painting is renamed over its name: a hard link of an input
# leaves the input's other name as it was. In the window the host writes
# the painting itself and says it (once: not here as well).
checkedInputs=()
# What --force replaces, said once it has happened (after the painting is in
# place), never before a run that may fail.
forceNotes=()
# sameEntry FILE PAINTING: whether the painting's name is FILE's own entry
# (renaming over it replaces FILE), not another name of the same file (a
# hard link, which keeps FILE's bytes): FILE's entry, its links followed,
# has the painting's last name in the painting's folder, the folders the
# same by the file system (device and inode, as -ef has it: a folder reached
# by another path, a link or a bind mount of it, is the same folder), as
# corvanta-host decides it.
sameEntry() {
  local real
  real=$(realpath -- "$1" 2>/dev/null) || return 1
  [ "$(baseOf "$real")" = "$(baseOf "$2")" ] && [ "$(dirOf "$real")" -ef "$(dirOf "$2")" ]
}
notInputs() {
  local entry what file earlier named
  for entry in "$@"; do
    what=${entry%%=*}; file=${entry#*=}
    [ -n "$file" ] && [ -e "$painting" ] && [ "$file" -ef "$painting" ] || continue
    # A file named twice (--signature-image, then the action's record of it)
    # is said once.
    for earlier in ${checkedInputs[@]+"${checkedInputs[@]}"}; do [ ! "$earlier" -ef "$file" ] || continue 2; done
    checkedInputs+=("$file")
    named=""
    [ "$file" = "$painting" ] || named=", $file"
    if [ -L "$painting" ]; then
      # A symbolic link is replaced itself, never what it points to: --force
      # leaves the input as it is (the link's message below says what happens).
      [ $force = 1 ] ||
        fail "the painting $painting is the $what itself$named, through a symbolic link (--force replaces the link, not the $what)"
    elif mountpoint -q -- "$painting" 2>/dev/null; then
      # The same file mounted at the painting's name (mount --bind photo.png
      # p.png) is the input itself, not a hard link: and no file can be
      # renamed over a mount point, so --force cannot replace it either
      # (corvanta-host paints and then fails with "Device or resource busy").
      fail "the painting $painting is the $what itself$named, mounted at that name (a bind mount: no file can be renamed over it, so --force cannot replace it either)"
    elif sameEntry "$file" "$painting"; then
      [ $force = 1 ] || fail "the painting $painting is the $what itself$named (--force replaces the $what)"
      if [ $window = 0 ]; then
        if [ "$what" = photo ]; then
          forceNotes+=("replacing the photo $file with its painting (--force)")
        else
          forceNotes+=("replacing the $what $file with the painting (--force)")
        fi
      fi
    else
      [ $force = 1 ] ||
        fail "the painting $painting is the $what itself$named, by a hard link (--force writes the painting under the name $painting only, and the $what keeps its bytes)"
      [ $window = 1 ] ||
        forceNotes+=("writing the painting to $painting, a hard link of the $what $file (--force): only the name $painting gets the painting, $file keeps its bytes")
    fi
  done
}
runInputs=("photo=$photo")
[ -z "$descriptor" ] || runInputs+=("recorded action=$descriptor")
[ -z "$signatureImage" ] || runInputs+=("signature picture=$(absolute "$signatureImage")")
[ $canvasFile = 0 ] || runInputs+=("canvas texture=$(absolute "$canvas")")
notInputs "${runInputs[@]}"
if [ -L "$painting" ]; then
  [ $force = 1 ] ||
    fail "the painting $painting is a symbolic link to $(readlink -- "$painting") (--force replaces the link with the painting)"
  [ $window = 1 ] || forceNotes+=("replacing the symbolic link $painting with the painting (--force)")
elif [ -e "$painting" ] && readOnly "$painting"; then
  [ $force = 1 ] || fail "the painting $painting is read-only (--force replaces it)"
  [ $window = 1 ] || forceNotes+=("replacing the read-only file $painting (--force)")
fi

# The build: when it is there, ninja alone decides (quickly) whether
# anything changed; the first time the packages are installed and the build
# configured, saying so.
# An empty BUILD_DIR is one not set (as an empty TMPDIR is); one of blanks
# alone names no folder of the user's.
[ -z "${BUILD_DIR:-}" ] || [[ "$BUILD_DIR" =~ [^[:space:]] ]] ||
  usage "BUILD_DIR names no folder: it is only blanks (leave it unset or empty for $here/build-release)"
# TMPDIR, where the working folder and a build log go, is read by the rule
# corvanta-host reads the variables that name a place by (docs/places.md):
# empty or blanks alone is unset (/tmp, unsaid); a value that is not an
# absolute path, or that names no folder, is not taken: /tmp, said as the
# host says it. The settled value is what mktemp and the host then see.
if [[ ! "${TMPDIR:-}" =~ [^[:space:]] ]]; then
  unset TMPDIR
elif [ "${TMPDIR:0:1}" != / ]; then
  echo "paint.sh: TMPDIR=\"$TMPDIR\" is not an absolute path: /tmp is used instead" >&2
  export TMPDIR=/tmp
elif [ ! -d "$TMPDIR" ]; then
  echo "paint.sh: TMPDIR=\"$TMPDIR\" names no folder: /tmp is used instead" >&2
  export TMPDIR=/tmp
fi
build=${BUILD_DIR:-$here/build-release}
# The plug-in finds its program through absolute paths: a relative build
# folder is taken from the current folder.
case "$build" in /*) ;; *) build=$PWD/$build ;; esac
bin=$build/bin
targets=(Corvanta corvanta-host CorvantaPlugin texture_library)
buildLog=$build/paint-build.log
# A build tree the user may only read (a shared one) takes no log: the log
# then goes to the temporary folder, and only a build that has work to do
# needs the tree to be writable.
logWhere() {
  if [ -d "$build" ] && ! { : >>"$buildLog"; } 2>/dev/null; then
    buildLog=$(mktemp "${TMPDIR:-/tmp}/paint-build.XXXXXX.log" 2>/dev/null) || buildLog=/dev/null
  fi
}

# Runs ninja (or cmake --build with JOBS) for the targets. Its status lines
# become one updating "building N%" line on a terminal and a line every five
# percent otherwise; an up-to-date build prints nothing; from a failure on
# everything ninja says is shown. The whole output is kept in $buildLog.
runBuild() { # HEADLINE
  local tool=(ninja -C "$build" "${targets[@]}")
  if [ -n "${JOBS:-}" ] || ! command -v ninja >/dev/null; then
    tool=(cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}")
  fi
  if [ "$quiet" = 1 ]; then
    "${tool[@]}" >"$buildLog" 2>&1
    return
  fi
  local tty=0
  [ -t 1 ] && tty=1
  "${tool[@]}" 2>&1 | tee "$buildLog" | awk -v tty=$tty -v headline="$1" '
    function status(text) {
      if (!said && headline != "") { print headline; said = 1 }
      if (tty) { printf "\r%s", text; open = 1 } else print text
      fflush()
    }
    /^\[[0-9]+\/[0-9]+\] Re-checking globbed directories/ { next }
    /^ninja: (Entering directory|no work to do)/ { next }
    !failed && match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), p, "/")
      pct = p[2] > 0 ? int(100 * p[1] / p[2]) : 100
      if (tty || pct >= next_pct) {
        status(sprintf("building %3d%% (%d/%d)", pct, p[1], p[2]))
        next_pct = pct - pct % 5 + 5
      }
      next
    }
    /^FAILED:/ { failed = 1 }
    failed { if (open) { printf "\n"; open = 0 } print }
    END { if (open) printf "\n" }'
  # The build's own status: a log that could not be kept fails nothing.
  return "${PIPESTATUS[0]}"
}

if [ -f "$build/build.ninja" ] && [ -x "$bin/Corvanta" ] && [ -x "$bin/corvanta-host" ] &&
   [ -f "$bin/CorvantaPlugin.so" ]; then
  # Built before: ninja alone decides, quickly, whether anything changed.
  # A build tree the user may not write (a shared one) cannot be brought up
  # to date by them (ninja keeps its own log there): it paints as it stands.
  if [ ! -w "$build" ] || { [ -e "$build/.ninja_log" ] && [ ! -w "$build/.ninja_log" ]; }; then
    say "paint.sh: the build in $build is not writable by you: painting with it as it stands"
  else
    logWhere
    runBuild "paint.sh: bringing the build in $build up to date" || fail "the build failed (see $buildLog)"
  fi
else
  say "paint.sh: first run: checking the Debian packages the build needs"
  why=$(mkdir -p -- "$build" 2>&1) || fail "cannot make the build folder $build: ${why##*: } (BUILD_DIR chooses another)"
  logWhere
  if [ "$quiet" = 1 ]; then
    "$here/scripts/install-deps.sh" >"$buildLog" 2>&1 || fail "installing the dependencies failed (see $buildLog)"
  else
    "$here/scripts/install-deps.sh" || fail "installing the dependencies failed"
  fi
  say "paint.sh: configuring a Release build in $build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$buildLog" 2>&1 ||
    fail "configuring the build failed (see $buildLog)"
  say "paint.sh: building Corvanta, corvanta-host and the plug-in (this takes a while the first time)"
  runBuild "" || fail "the build failed (see $buildLog)"
fi

if [ "$preset" = list ]; then "$bin/Corvanta" --presets; exit 0; fi

# The script's own files (the recorded action, the host's state) go into a
# folder of the temporary folder; one that cannot be written says why.
tmpRoot=${TMPDIR:-/tmp}
work=""
partial=""
# An unfinished painting that can no longer be removed (its folder turned
# read-only) is named rather than left behind unsaid.
leftBehind() {
  rm -f -- "$partial" 2>/dev/null || true
  [ ! -e "$partial" ] || echo "paint.sh: cannot remove the unfinished file $partial (its folder is no longer writable)" >&2
}
trap '[ -z "$work" ] || rm -rf "$work"; [ -z "$partial" ] || leftBehind' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
# cannotWrite WHERE WHAT ERROR: the failed write's reason, a full disk by name.
cannotWrite() {
  case "$3" in
    *"No space left on device"*|*"Disk quota exceeded"*|*"File too large"*)
      fail "the $1 is full: no room for $2 (${3##*: }); free some space there${4:+ or $4}" ;;
    *) fail "cannot write $2 into the $1${3:+: ${3##*: }}" ;;
  esac
}
why=$(mktemp -d 2>&1) && work=$why ||
  cannotWrite "temporary folder $tmpRoot" "a working folder" "$why" "set TMPDIR to a folder with room"
ext=${painting##*.}
# writeWork FILE TEXT: TEXT into FILE of the working folder.
writeWork() {
  local why
  why=$( { printf '%s' "$2" >"$1"; } 2>&1 ) ||
    cannotWrite "temporary folder $tmpRoot" "the recorded action" "$why" "set TMPDIR to a folder with room"
}

# The recorded action in corvanta-host's text form ("CODE TYPE VALUE"
# lines): the user's file, or the preset's records, then the canvas and
# signature asked for here over them (the last record of a code wins).
text() { local v=${1//\\/\\\\}; printf '%s' "${v//$'\n'/\\n}"; }
# canvasRecords, signatureRecords: the records --canvas, and --signature or
# --signature-image, ask for; nothing for what was not asked.
canvasRecords() {
  case "$canvas" in
    "") ;;
    none) printf 'kFap bool 0\n' ;;
    *) if [ $canvasFile = 1 ]; then
         printf 'kFap bool 1\nkFzp bool 0\nkFfn TEXT %s\n' "$(text "$(absolute "$canvas")")"
       else
         printf 'kFap bool 1\nkFzp bool 1\nkFfn TEXT %s\n' "$(text "$canvas")"
       fi ;;
  esac
}
signatureRecords() {
  if [ -n "$signatureImage" ]; then
    printf 'kSap bool 1\nkSUI bool 1\nkSIF TEXT %s\n' "$(text "$(absolute "$signatureImage")")"
  elif [[ "$signature" =~ [^[:space:]] ]]; then
    printf 'kSap bool 1\nkSUI bool 0\nkSTB TEXT %s\n' "$(text "$signature")"
  elif [ $signatureGiven = 1 ]; then
    printf 'kSap bool 0\n'
  fi
}
# binaryRecords: text-form records (CODE bool|TEXT VALUE lines, as made
# above) in the host's binary form: each record its code, its type and its
# length as 32-bit numbers in this machine's byte order, then its value (a
# bool one byte, a text its UTF-8 bytes).
littleEndian=0
[ "$(printf '\001\000\000\000' | od -An -tu4 | tr -d ' ')" != 1 ] || littleEndian=1
binaryRecords() {
  local line code type value n i c
  word() { # four characters as the number they spell
    local w=$1 k
    if [ $littleEndian = 1 ]; then for k in 3 2 1 0; do printf '%s' "${w:$k:1}"; done; else printf '%s' "$w"; fi
  }
  number() { # a 32-bit number
    local b=() k
    for k in 0 8 16 24; do b+=("$(printf '\\%03o' $(( ($1 >> k) & 255 )))"); done
    if [ $littleEndian = 1 ]; then printf "${b[0]}${b[1]}${b[2]}${b[3]}"; else printf "${b[3]}${b[2]}${b[1]}${b[0]}"; fi
  }
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    code=${line%% *}; line=${line#* }; type=${line%% *}; value=${line#* }
    word "$code"
    if [ "$type" = bool ]; then
      word bool; number 1; printf "\\$(printf '%03o' "$value")"
    else
      # The text form's escapes undone: \n a line break, \\ a backslash.
      c=""
      for ((i = 0; i < ${#value}; ++i)); do
        if [ "${value:i:1}" = '\' ]; then
          i=$((i + 1))
          if [ "${value:i:1}" = n ]; then c+=$'\n'; else c+='\'; fi
        else
          c+=${value:i:1}
        fi
      done
      n=$(LC_ALL=C; printf '%s' "${#c}")
      word TEXT; number "$n"; printf '%s' "$c"
    fi
  done
}
over=""
overFile=""
if [ -n "$descriptor" ]; then
  what="\"$descriptor\""
  # Over an action, only a signature asked for is made.
  [ $signatureGiven = 1 ] || signature=""
  over=$(canvasRecords; signatureRecords)
  if [ -z "$over" ]; then
    # Read where it is, so that what the host says of it names the user's file.
    action=$descriptor
  else
    # The user's records, then those asked for here, in the file's own form;
    # what the host says of the copy names the user's file (a text file's
    # lines keep their numbers).
    overFile=$work/over.txt
    writeWork "$overFile" "$over"$'\n'
    if [ "$(head -c 4 -- "$descriptor" | tr -d '\0')" = CVDS ]; then
      action=$work/action.bin
      why=$( { cat -- "$descriptor" && binaryRecords <"$overFile"; } 2>&1 >"$action") ||
        cannotWrite "temporary folder $tmpRoot" "the recorded action" "$why" "set TMPDIR to a folder with room"
    else
      action=$work/action.txt
      why=$( { cat -- "$descriptor" && { [ -z "$(tail -c 1 -- "$descriptor")" ] || printf '\n'; } &&
               printf '%s\n' "$over"; } 2>&1 >"$action") ||
        cannotWrite "temporary folder $tmpRoot" "the recorded action" "$why" "set TMPDIR to a folder with room"
    fi
  fi
else
  action=$work/action.txt
  presetText=$("$bin/Corvanta" --preset-descriptor "$preset" 2>/dev/null) ||
    refuse "unknown preset \"$preset\" (--preset list shows them)"
  what="\"$preset\""
  presetSigns=0
  presetLines=()
  mapfile -t presetLines < <(printf '%s\n' "$presetText")
  for line in ${presetLines[@]+"${presetLines[@]}"}; do [ "$line" != "kSap bool 1" ] || presetSigns=1; done
  [ -n "$signatureImage" ] || [ $signatureGiven = 1 ] || [ $presetSigns = 0 ] || signature=""
  drop=()
  [ -z "$canvas" ] || drop+=(kFap kFzp kFfn)
  [ -z "$signatureImage$signature" ] && [ $signatureGiven = 0 ] || drop+=(kSap kSUI kSTB kSIF)
  actionText=""
  for line in ${presetLines[@]+"${presetLines[@]}"}; do
    [ -n "$line" ] || continue
    keep=1
    for code in ${drop[@]+"${drop[@]}"}; do [ "${line%% *}" != "$code" ] || keep=0; done
    [ $keep = 0 ] || actionText+="$line"$'\n'
  done
  actionText+=$(canvasRecords; signatureRecords)
  writeWork "$action" "$actionText"$'\n'

fi

# A canvas whose texture cannot be had would be left out silently: refuse.
# (A preset's own texture comes from the library the build just made.)
# value CODE: the value of the last record of CODE in the action (of a
# binary one, in the records asked for here; a text file may begin with a
# UTF-8 byte-order mark).
checked=$action
if [ "$(head -c 4 -- "$action" | tr -d '\0')" = CVDS ]; then checked=$overFile; fi
value() {
  local line v=""
  [ -n "$checked" ] || return 0
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line#$'\xef\xbb\xbf'}
    [ "${line%% *}" != "$1" ] || { v=${line#* }; v=${v#* }; v=${v%$'\r'}; }
  done <"$checked"
  printf '%s' "$v"
}
# reason TEXT: the program's last "Corvanta: " line of TEXT, without it.
reason() {
  local line r=""
  while IFS= read -r line; do
    case "$line" in "Corvanta: "*) r=${line#Corvanta: } ;; esac
  done < <(printf '%s\n' "$1")
  printf '%s' "${r:-it cannot be read}"
}
# The pictures the action names are files the painting reads too.
actionInputs=()
[ "$(value kSap)" != 1 ] || [ "$(value kSUI)" != 1 ] || [ -z "$(value kSIF)" ] ||
  actionInputs+=("signature picture=$(value kSIF | sed -e 's/\\\\/\\/g')")
[ "$(value kFap)" != 1 ] || [ "$(value kFzp)" != 0 ] || [ -z "$(value kFfn)" ] ||
  actionInputs+=("canvas texture=$(value kFfn | sed -e 's/\\\\/\\/g')")
[ ${#actionInputs[@]} = 0 ] || notInputs "${actionInputs[@]}"
if [ -n "$descriptor$canvas" ] && [ "$(value kFap)" = 1 ]; then
  library=$(value kFzp); texture=$(value kFfn)
  # The program's reason, in the window's plain form ("cut.jpg is damaged:
  # the file ends before the image is complete").
  why=$("$bin/Corvanta" --check-texture "${library:-1}" "${texture:-001.jpg}" 2>&1 >/dev/null) || {
    # A file of the user's is named from the root; a library member by its
    # name. A name --canvas gave that is no file is not one of the
    # library's either: both are said.
    [ "${library:-1}" = 1 ] || texture=$(absolute "$texture")
    [ $canvasFile = 1 ] || [ -z "$canvas" ] || [ "$texture" != "$canvas" ] ||
      fail "cannot paint with the canvas texture \"$canvas\": there is no file $(absolute "$canvas"), and $(reason "$why")"
    fail "cannot paint with the canvas texture \"${texture:-001.jpg}\": $(reason "$why")"
  }
fi
# So would a signature picture that is not an image.
if [ "$(value kSap)" = 1 ] && [ "$(value kSUI)" = 1 ]; then
  picture=$(value kSIF | sed -e 's/\\\\/\\/g')
  why=$("$bin/Corvanta" --check-signature-image "$picture" 2>&1 >/dev/null) ||
    fail "cannot sign with the signature picture \"$(absolute "$picture")\": $(reason "$why")"
fi

# The painting is written beside its place under a name of its own and
# moved there only when complete. mktemp makes it exclusively (O_EXCL), so
# nothing found at its name (a planted link, FIFO or device) is ever opened;
# it then gets the mode the umask gives a new file.
# The window may stay open for hours: there the host writes the painting
# itself once Apply is pressed (into a new file beside it, renamed over it
# when complete), after the window has made sure that it can; a file made
# now could not be removed again should the folder turn read-only meanwhile.
name=$(baseOf "$painting")
if [ $window = 1 ]; then
  target=$painting
else
  # A short name of one length, so that every name the file system takes
  # for the painting can be written.
  why=$(mktemp --suffix=".$ext" -- "$outdir/.corvanta-partial-XXXXXX" 2>&1) && partial=$why ||
    cannotWrite "folder $outdir" "the painting" "$why"
  chmod "$(printf '%o' $((0666 & ~0$(umask))))" -- "$partial"
  target=$partial
fi
case "$target" in -*) target=./$target ;; esac
case "$photo" in -*) photo=./$photo ;; esac

# The host's progress goes to the terminal (its standard output); its
# messages are kept (not in a file: a full temporary folder would lose them)
# and read below, with the partial file's name replaced by the painting's.
[ "$quiet" = 1 ] && hostOptions+=(--quiet)
status=0
hostLog=""
runHost() {
  local s=0
  { hostLog=$("$@" 2>&1 1>&3 3>&-) || s=$?; } 3>&1
  [ -z "$partial" ] || hostLog=${hostLog//"$partial"/"$painting"}
  [ -z "$descriptor" ] || [ "$action" = "$descriptor" ] || hostLog=${hostLog//"$action"/"$descriptor"}
  return $s
}
[ -z "$maxMegaPixels" ] || export CORVANTA_MAX_MEGAPIXELS=$maxMegaPixels
if [ $window = 1 ]; then
  # The window: the host's "show the dialog" call, over the action when one
  # was named; the applied action is kept in the host's own state folder.
  windowAction=()
  [ $actionGiven = 0 ] || windowAction=(--descriptor "$action")
  say "paint.sh: opening the editor window on $photo (Apply writes $painting)"
  runHost env CORVANTA_CHILD_EXECUTABLE="$bin/Corvanta" \
    "$bin/corvanta-host" --plugin "$bin/CorvantaPlugin.so" --dialog ${windowAction[@]+"${windowAction[@]}"} \
    ${hostOptions[@]+"${hostOptions[@]}"} "$photo" "$target" || status=$?
  if [ $status = 6 ]; then
    echo "paint.sh: the window was closed without Apply: nothing written" >&2
    exit 3
  fi
else
  runHost env CORVANTA_CHILD_EXECUTABLE="$bin/Corvanta" QT_QPA_PLATFORM=offscreen \
    "$bin/corvanta-host" --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --descriptor "$action" \
    ${hostOptions[@]+"${hostOptions[@]}"} "$photo" "$target" || status=$?
fi
# The host's own lines ("corvanta-host: ..."), without the prefix; those
# about the state it keeps in the working folder are the script's business.
# The filter's notes to the user ("Corvanta: ...", a signature reduced to
# fit the picture) come with them.
hostLines=()
while IFS= read -r line; do
  case "$line" in
    "corvanta-host: "*"$work/"*) ;;
    "corvanta-host: "*) hostLines+=("${line#corvanta-host: }") ;;
    "Corvanta: "*) hostLines+=("${line#Corvanta: }") ;;
  esac
done < <(printf '%s\n' "$hostLog")
last() { [ ${#hostLines[@]} = 0 ] || printf '%s' "${hostLines[${#hostLines[@]}-1]}"; }
# A run that fails ends with its reason; what the host said before it (that
# --accept-partial does not apply to the photo) is the user's to know too.
if [ "$status" != 0 ] && [ ${#hostLines[@]} -gt 1 ]; then
  for line in "${hostLines[@]:0:${#hostLines[@]}-1}"; do echo "paint.sh: $line" >&2; done
fi
case $status in
  0) [ -s "$target" ] || fail "the painting was not written"
     if [ -n "$partial" ]; then
       # -T: a folder that took the painting's name meanwhile is not
       # moved into. A painting that cannot be moved stays where it was
       # written, and is named.
       why=$(mv -fT -- "$partial" "$painting" 2>&1) || {
         kept=$partial
         partial=""
         fail "cannot put the painting in place as $painting (${why##*: }); it is kept in $kept"
       }
       partial=""
     fi
     # What --force replaced, now that it has (in the window the host
     # writes the painting and says it).
     for line in ${forceNotes[@]+"${forceNotes[@]}"}; do echo "paint.sh: $line" >&2; done
     # What the host warned of (a painting flattened onto white, a damaged
     # photo painted as far as it goes) is the user's to know.
     for line in ${hostLines[@]+"${hostLines[@]}"}; do echo "paint.sh: $line" >&2; done
     if [ $window = 1 ]; then
       say "Painted $photo in the editor window into $(absolute "$painting")"
     else
       say "Painted $photo with $what into $(absolute "$painting")"
     fi ;;
  # A usage error for the host (a record of --descriptor's file that the
  # filter does not have) is one here too.
  2) refuse "$(last)" ;;
  # The host names the photo in its line, in the window's plain form.
  3) fail "$(last)" ;;
  4) fail "the plug-in could not be loaded: $(last)" ;;
  5) # The filter's own message, else what the plug-in said of its failure
     # (the channel or the program it could not have), else the result code.
     reason=""
     while IFS= read -r line; do
       case "$line" in
         "initBroker: "*) reason=${line#initBroker: } ;;
         "std::exception "*": "*) [ -n "$reason" ] || reason=${line#std::exception * } ;;
       esac
     done < <(printf '%s\n' "$hostLog")
     case "$(last)" in
       "The filter failed: "*) fail "the painting failed: $(last | sed 's/^The filter failed: //')" ;;
       *) [ -z "$reason" ] || fail "the painting failed: $reason ($(last))"
          fail "the painting failed (the Corvanta child stopped or refused the image): $(last)" ;;
     esac ;;
  6) fail "the painting was cancelled" ;;
  7) why=$(last)
     fail "cannot write the painting $painting: ${why#"Cannot write the image $painting: "}" ;;
  8) fail "$(last)" ;;
  # A signal that ended the host alone (not this script as well: it would
  # have ended with it) is said by its name.
  *) why=$(last)
     if [ "$status" -gt 128 ] && [ "$status" -le 192 ] && signal=$(kill -l $((status - 128)) 2>/dev/null); then
       fail "corvanta-host was ended by the signal SIG$signal (status $status)${why:+: $why}"
     fi
     fail "corvanta-host ended with status $status${why:+: $why}" ;;
esac
