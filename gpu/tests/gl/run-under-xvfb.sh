#!/bin/sh
# Runs the OpenGL test program under one Xvfb of its own with Mesa's
# software renderer, after logging what the driver is. Without xvfb-run
# the program runs on whatever DISPLAY is set (and reports when there is
# no OpenGL).
#   run-under-xvfb.sh PROGRAM [ARGS...]
inner='command -v glxinfo >/dev/null 2>&1 && glxinfo -B | sed -n "1,12p"; exec "$@"'
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -c "$inner" sh "$@"
fi
exec sh -c "$inner" sh "$@"
