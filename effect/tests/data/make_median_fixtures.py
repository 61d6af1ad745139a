#!/usr/bin/python3
"""Makes the median fixtures: a random 8-bit RGB image and its median with
OpenCV's medianBlur (edge replication) for window sides 3, 5, 7, 9.

Run from this folder with Debian's python3-opencv:
    /usr/bin/python3 make_median_fixtures.py
"""
import cv2
import numpy as np

rng = np.random.default_rng(20261217)
img = rng.integers(0, 256, size=(23, 37, 3), dtype=np.uint8)
# Flat and striped areas so that ties in the window are common.
img[2:9, 3:20] = (10, 200, 30)
img[12:20, ::3] = 255
cv2.imwrite("median_input.png", img)
for k in (3, 5, 7, 9):
    cv2.imwrite("median_k%d.png" % k, cv2.medianBlur(img, k))
