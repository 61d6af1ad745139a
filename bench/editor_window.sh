#!/usr/bin/env bash
# Figures of the editor window through the real chain (run by hand, not by
# ctest): corvanta-host asks for the filter with its dialog and the plug-in
# starts corvanta-session-child, the Corvanta program with a scripted user
# (app/tests/session/SessionChild.cpp, script "bench"), which reports
#   start-to-first-preview-ms    child start to the first preview shown
#                                (application, window, host load, preview)
#   shown-to-first-preview-ms    window visible to the first preview shown
#   rss-kib, peak-kib            the child's memory with the window open
#                                (after the first preview; peak after a Run)
#   slider-to-preview-ms-*       a stroke slider let go to its preview shown
#                                (five drags: median and slowest)
#   brush-move-to-paint-us-*     an oil brush mouse move to the view's next
#                                paint (thirty moves: median and slowest)
# for a 2- and a 12-megapixel photo made from the bundled example.
#
#   bench/editor_window.sh [runs]       (default 3 runs of each photo)
#
# Uses the build in BUILD_DIR (default build/); needs the targets Corvanta,
# corvanta-host, CorvantaPlugin and corvanta-session-child, ImageMagick, and
# an X display (DISPLAY, else one Xvfb through xvfb-run, Mesa software GL).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${BUILD_DIR:-$here/build}")
bin=$build/bin
runs=${1:-3}
for f in Corvanta corvanta-host CorvantaPlugin.so corvanta-session-child; do
  [ -e "$bin/$f" ] || { echo "editor_window.sh: $bin/$f is not built" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ] && [ -z "${EDITOR_WINDOW_BENCH_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "editor_window.sh: no DISPLAY and no xvfb-run" >&2; exit 1; }
  EDITOR_WINDOW_BENCH_INNER=1 LIBGL_ALWAYS_SOFTWARE=1 QT_XCB_GL_INTEGRATION=xcb_glx \
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config HOME=$work QT_QPA_PLATFORM=xcb
photo=$here/resources/examples/chelsea.png
convert "$photo" -resize 1632x1224\! "$work/2mp.png"
convert "$photo" -resize 4000x3000\! "$work/12mp.png"
for mp in 2mp 12mp; do
  for i in $(seq 1 "$runs"); do
    rm -f "$work/report.txt"
    CORVANTA_CHILD_EXECUTABLE=$bin/corvanta-session-child CORVANTA_SESSION=bench \
      CORVANTA_SESSION_REPORT=$work/report.txt \
      "$bin/corvanta-host" --plugin "$bin/CorvantaPlugin.so" --state "$work/state" --quiet --dialog \
      "$work/$mp.png" "$work/out.png" 2>/dev/null || true
    echo "== $mp run $i"
    grep -E 'ms|kib|us|painted' "$work/report.txt" || echo "(no report)"
  done
done
