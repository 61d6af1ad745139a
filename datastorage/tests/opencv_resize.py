#!/usr/bin/python3
# OpenCV's resize as the reference of the 8-bit buffer resampler's tests.
# Arguments, repeated for each job: IN OUT SRC_W SRC_H CHANNELS DST_W DST_H
# MODE, MODE being "area" (INTER_AREA) or "cubic" (INTER_CUBIC). IN and OUT
# are raw interleaved 8-bit buffers without header. One thread, so that the
# result does not depend on the machine.
import sys

import cv2
import numpy as np

cv2.setNumThreads(1)
args = sys.argv[1:]
if len(args) == 0 or len(args) % 8:
    sys.exit("usage: opencv_resize.py (IN OUT SW SH C DW DH area|cubic)...")
for i in range(0, len(args), 8):
    src, dst, sw, sh, c, dw, dh, mode = args[i:i + 8]
    sw, sh, c, dw, dh = int(sw), int(sh), int(c), int(dw), int(dh)
    img = np.fromfile(src, dtype=np.uint8).reshape(sh, sw, c)
    interp = {"area": cv2.INTER_AREA, "cubic": cv2.INTER_CUBIC}[mode]
    out = cv2.resize(img, (dw, dh), interpolation=interp)
    np.ascontiguousarray(out.reshape(dh, dw, c)).tofile(dst)
