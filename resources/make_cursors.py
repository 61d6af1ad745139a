#!/usr/bin/env python3
"""Draws the eyedropper's cursor images (standard library only).

Run from anywhere: python3 resources/make_cursors.py
It rewrites resources/cursors/EyeDrop_32x32.png (the pointer, hot spot at
(2, 15)) and resources/cursors/EyeDrop_frame.png (the 125 x 125 frame drawn
over the colour ring); the output is the same on every run.
"""
import math
import os

from make_images import write_png

HERE = os.path.dirname(os.path.abspath(__file__))


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def coverage(d, half):
    """Anti-aliased coverage of a pixel whose centre lies d from a stroke centre."""
    return max(0.0, min(1.0, half + 0.5 - d))


def over(dst, src):
    """src over dst, both (r, g, b, a) with a in 0..1."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def eyedrop(x, y):
    cx, cy = x + 0.5, y + 0.5
    px = (0, 0, 0, 0.0)
    # The glass tube from the tip (2, 15) up to the right, outlined in black.
    tube = seg_dist(cx, cy, 3.0, 15.0, 19.0, 7.0)
    px = over(px, (0, 0, 0, coverage(tube, 2.2)))
    px = over(px, (255, 255, 255, coverage(tube, 1.1)))
    # The collar and the rubber bulb.
    collar = seg_dist(cx, cy, 17.0, 4.0, 22.0, 11.0)
    px = over(px, (0, 0, 0, coverage(collar, 1.6)))
    bulb = math.hypot(cx - 24.5, cy - 5.5)
    px = over(px, (0, 0, 0, coverage(bulb, 5.2)))
    px = over(px, (90, 90, 96, coverage(bulb, 3.8)))
    r, g, b, a = px
    return (r, g, b, a * 255)


# Ring borders of the colour ring: squared distances 1157, 2304/2305 and 3599.
R_IN, R_MID, R_OUT = math.sqrt(1157), math.sqrt(2304.5), math.sqrt(3599)


def frame(x, y):
    # Pixel (x, y) has the offset (x - 62, 62 - y) from the centre, as the ring.
    dx, dy = x - 62.0, 62.0 - y
    d = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    ink = 0.0
    in_ring = R_IN - 0.5 <= d <= R_OUT + 0.5
    # The lower-left quarter stays empty but for the ends of the rings.
    if dx < 0 and dy < 0:
        if in_ring:
            ink = max(coverage(abs(dx), 0.45) if dy < 0 else 0.0, coverage(abs(dy), 0.45))
        return (40, 40, 40, 200 * ink) if ink > 0 else (0, 0, 0, 0)
    for r in (R_IN - 0.5, R_MID, R_OUT + 0.5):
        ink = max(ink, coverage(abs(d - r), 0.45))
    # Sector borders of the lower-right quarter: every 15 degrees.
    if in_ring and -math.pi / 2 - 0.05 <= a <= 0.05:
        for k in range(7):
            t = -k * math.pi / 12
            ex, ey = math.cos(t), math.sin(t)
            along = dx * ex + dy * ey
            across = abs(-dx * ey + dy * ex)
            if along > 0:
                ink = max(ink, coverage(across, 0.45))
    # The border between the upper halves of the inner ring.
    if R_IN - 0.5 <= d <= R_MID and dy > 0:
        ink = max(ink, coverage(abs(dx), 0.45))
    if ink <= 0:
        return (0, 0, 0, 0)
    return (40, 40, 40, 200 * ink)


def main():
    write_png(os.path.join(HERE, "cursors", "EyeDrop_32x32.png"), 32, 32, eyedrop)
    write_png(os.path.join(HERE, "cursors", "EyeDrop_frame.png"), 125, 125, frame)


if __name__ == "__main__":
    main()
