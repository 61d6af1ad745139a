# shellcheck shell=bash
# Sourced by the camera and demosaic bench scripts: a work folder in $work
# (removed at exit), the timing of a whole process and the comparison of two
# developed TIFFs, so that every script measures alike.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() { # LABEL COMMAND...: wall time and peak memory (/usr/bin/time)
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "$label: failed"; return; }
  read -r seconds kb <"$work/time"
  printf "%-${MEASURE_LABEL_WIDTH:-44}s %7.2f s %8d MB\n" "$label" "$seconds" "$((kb / 1024))"
}

same() { # A.tif B.tif: the same tags and samples (tiffcmp), the time of writing aside
  [ -z "$(tiffcmp "$1" "$2" | grep -v -e '^DateTime:' -e '^Directory ')" ]
}
