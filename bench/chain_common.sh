# shellcheck shell=bash
# Sourced by bench/chain.sh and bench/chain_ab.sh: what both set up for a
# run of the chain, so that they time it alike.

# chain_work: a fresh work folder in $work (removed at exit), with the
# folders the chain reads and writes in it and an offscreen platform.
chain_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config HOME=$work
  mkdir -m 700 "$work/run"
  export XDG_RUNTIME_DIR=$work/run
}

# chain_action BIN PRESET OUT: the preset as a recorded action, with a
# library canvas and a text signature.
chain_action() {
  "$1/Corvanta" --preset-descriptor "$2" | grep -v -E '^(kFap|kFzp|kFfn|kSap|kSTB) ' >"$3"
  printf 'kFap bool 1\nkFzp bool 1\nkFfn TEXT 001.jpg\nkSap bool 1\nkSTB TEXT Corvanta\n' >>"$3"
}

# chain_geometry MP: the photo's size for 2, 12 or 24 megapixels; empty for
# any other.
chain_geometry() {
  case $1 in
    2) echo 1672x1254 ;;
    12) echo 4000x3000 ;;
    24) echo 6000x4000 ;;
  esac
}
