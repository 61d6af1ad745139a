#!/bin/sh
# Runs the OpenGL test program under one Xvfb of its own with Mesa's
# software renderer, after logging what the driver is. Without xvfb-run
# the program runs on whatever DISPLAY is set (and reports when there is
# no OpenGL).
#   run-under-xvfb.sh PROGRAM [ARGS...]
# The sanitizer build unwinds allocation stacks fully by default (through
# libgcc's unwinder, cmake/LsanSuppressions.cpp.in); in these window and
# OpenGL programs an allocation made inside that unwinder unwinds again and
# waits on the unwinder's own lock for good. They unwind by frame pointers
# (the sanitizer's default); options the caller sets still win.
ASAN_OPTIONS="fast_unwind_on_malloc=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export ASAN_OPTIONS
# The outside libraries of the xcb platform keep a few blocks for the
# process's life (lsan-xcb.supp says which). The list of suppressions used
# is not printed: programs these tests start read each other's output.
LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
inner='command -v glxinfo >/dev/null 2>&1 && glxinfo -B | sed -n "1,12p"; exec "$@"'
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -c "$inner" sh "$@"
fi
exec sh -c "$inner" sh "$@"
