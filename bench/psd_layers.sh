#!/bin/sh
# Loading 164-layer PSDs (8-bit RGB and CMYK, every blend mode) with our
# reader and with psd-tools, in the same run (bench_psd_layers, a plain
# timing program: each round runs both sides one after the other).
#
#   bench/psd_layers.sh [build dir (build)] [rounds (3)]
#
# Pinned to two cores when taskset is there, so that the figures of a
# busy machine stay comparable; psd-tools is /usr/bin/python3's
# (python3-psd-tools, scripts/install-deps.sh).
set -eu
build=${1:-build}
rounds=${2:-3}
ninja -C "$build" bench_psd_layers >/dev/null
if ! /usr/bin/python3 -c 'import psd_tools' 2>/dev/null; then
    echo "psd-tools is missing: run scripts/install-deps.sh" >&2
    exit 1
fi
if command -v taskset >/dev/null 2>&1; then
    exec taskset -c 2,3 "$build/bin/bench_psd_layers" "$rounds"
fi
exec "$build/bin/bench_psd_layers" "$rounds"
