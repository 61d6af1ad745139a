#!/usr/bin/env python3
"""Draws the program's own skin images and icons (standard library only).

Run from anywhere: python3 resources/make_images.py [--skins-only]
It rewrites resources/skins/{light,dark,old}/skin/*.png, the skins'
std/*.png icon sets (drawn by skin_art.py) and resources/icons/*.png; the
output is the same on every run.
"""
import math
import os
import struct
import zlib

import skin_art

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def vertical(top, bottom, height):
    return lambda x, y: mix(top, bottom, y / max(1, height - 1))


def horizontal(left, right, width):
    return lambda x, y: mix(left, right, x / max(1, width - 1))


def rounded_cap(fill, edge, width, height, side):
    """A cap image: the fill with a rounded outer end on `side`."""
    def px(x, y):
        if side in ("left", "right"):
            d = x if side == "left" else width - 1 - x
            t = abs((y + 0.5) / height * 2 - 1)
        else:
            d = y if side == "up" else height - 1 - y
            t = abs((x + 0.5) / width * 2 - 1)
        r = max(width, height) / 2.0
        inside = d + 0.5 >= r - math.sqrt(max(0.0, 1 - t * t)) * r
        colour = mix(fill, edge, t * t)
        return colour + (255,) if inside else (0, 0, 0, 0)
    return px


def old_track(fill, border):
    """A slider track 11 px high, the same in every column, so that the
    style can stretch it along the slider without bands: a 5-px groove
    (rows 3..7) with a border line above and below and a fill that darkens
    toward its top, transparent above and below."""
    def px(x, y):
        if y in (3, 7):
            return border + (255,)
        if 4 <= y <= 6:
            return fill[y - 4] + (255,)
        return (0, 0, 0, 0)
    return px


def old_track_cap(fill, border, side):
    """The rounded end of old_track, 2 px wide: its outer column keeps only
    the border of the groove's three middle rows, softened at the ends."""
    track = old_track(fill, border)

    def px(x, y):
        outer = x == 0 if side == "left" else x == 1
        if not outer:
            return track(x, y)
        if 4 <= y <= 6:
            return border + (255,)
        if y in (3, 7):
            return border + (90,)
        return (0, 0, 0, 0)
    return px


def old_knob(size, top, bottom, edge):
    """A round knob, 4x4 supersampled: a vertical gradient inside a 1-px
    edge."""
    samples = [(i + 0.5) / 4 for i in range(4)]
    r = size / 2.0

    def px(x, y):
        acc = [0.0, 0.0, 0.0]
        covered = 0
        for sy in samples:
            for sx in samples:
                d = math.hypot(x + sx - r, y + sy - r)
                if d > r:
                    continue
                c = edge if d > r - 1 else mix(top, bottom, (y + sy) / size)
                for i in range(3):
                    acc[i] += c[i]
                covered += 1
        if not covered:
            return (0, 0, 0, 0)
        return tuple(a / covered for a in acc) + (255 * covered / len(samples) ** 2,)
    return px


def old_skin(root):
    s = os.path.join(root, "skin")
    grey = ((236, 236, 236), (170, 170, 170))
    blue = ((150, 190, 230), (60, 100, 160))
    # The old slider: two tracks the style stretches along the slider (the
    # filled part before the knob, the rest after it), their rounded ends
    # and the knob, all 11 px high.
    grey_fill, grey_border = ((196, 196, 196), (216, 216, 216), (234, 234, 234)), (128, 128, 128)
    blue_fill, blue_border = ((86, 128, 188), (112, 156, 214), (146, 186, 232)), (46, 84, 140)
    write_png(os.path.join(s, "slider_grey_brush.png"), 8, 11, old_track(grey_fill, grey_border))
    write_png(os.path.join(s, "slider_blue_brush.png"), 8, 11, old_track(blue_fill, blue_border))
    write_png(os.path.join(s, "slider_left_brush.png"), 2, 11, old_track_cap(blue_fill, blue_border, "left"))
    write_png(os.path.join(s, "slider_right_brush.png"), 2, 11, old_track_cap(grey_fill, grey_border, "right"))
    write_png(os.path.join(s, "slider_brush.png"), 11, 11, old_knob(11, (252, 252, 252), (196, 196, 196), (104, 104, 104)))
    write_png(os.path.join(s, "progress_bar_left.png"), 4, 16, rounded_cap(*grey, 4, 16, "left"))
    write_png(os.path.join(s, "progress_bar_right.png"), 4, 16, rounded_cap(*grey, 4, 16, "right"))
    write_png(os.path.join(s, "progress_bar_no_bar.png"), 1, 16,
              lambda x, y: vertical(grey[0] + (255,), grey[1] + (255,), 16)(x, y))
    write_png(os.path.join(s, "progress_bar_bar.png"), 1, 16,
              lambda x, y: vertical(blue[0] + (255,), blue[1] + (255,), 16)(x, y))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def icon(size, background, strokes, corner):
    """A rounded square with thick strokes, 4x4 supersampled."""
    samples = [(i + 0.5) / 4 for i in range(4)]

    def px(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in samples:
            for sx in samples:
                u, v = (x + sx) / size, (y + sy) / size
                # Rounded-square mask.
                cx, cy = min(max(u, corner), 1 - corner), min(max(v, corner), 1 - corner)
                if math.hypot(u - cx, v - cy) > corner or not (0.02 <= u <= 0.98 and 0.02 <= v <= 0.98):
                    continue
                colour = background(u, v)
                for (ax, ay, bx, by, width, c) in strokes:
                    d = segment_distance(u, v, ax, ay, bx, by)
                    if d < width:
                        # Bristle streaks across the stroke.
                        streak = 0.85 + 0.15 * math.sin((u * 0.7 + v) * 90)
                        colour = tuple(ch * streak for ch in c)
                for i in range(3):
                    acc[i] += colour[i]
                acc[3] += 255
        n = len(samples) ** 2
        if acc[3] == 0:
            return (0, 0, 0, 0)
        cover = acc[3] / 255
        return (acc[0] / cover, acc[1] / cover, acc[2] / cover, acc[3] / n)
    return px


def canvas(u, v):
    weave = 6 * math.sin(u * 140) * math.sin(v * 140)
    return (236 + weave, 226 + weave, 204 + weave)


def night(u, v):
    return mix((38, 52, 86), (18, 24, 44), v)


CORVANTA_STROKES = [
    (0.20, 0.72, 0.55, 0.30, 0.085, (196, 66, 38)),
    (0.30, 0.82, 0.80, 0.40, 0.075, (232, 168, 44)),
    (0.22, 0.45, 0.50, 0.20, 0.06, (48, 96, 156)),
    (0.55, 0.82, 0.82, 0.62, 0.055, (70, 128, 70)),
]
NUVEL_STROKES = [
    (0.30, 0.75, 0.30, 0.25, 0.07, (240, 232, 214)),
    (0.30, 0.25, 0.70, 0.75, 0.07, (240, 232, 214)),
    (0.70, 0.75, 0.70, 0.25, 0.07, (240, 232, 214)),
]


def main(with_icons=True):
    skins = os.path.join(HERE, "skins")
    # The dark skin's measured images have sizes of their own (cap 6, bar
    # 20): the style measures the light skin's whatever skin is in force.
    skin_art.draw_skin(os.path.join(skins, "light"), "light", cap=5, bar=18)
    skin_art.draw_skin(os.path.join(skins, "dark"), "dark", cap=6, bar=20)
    old_skin(os.path.join(skins, "old"))
    if not with_icons:
        return
    icons = os.path.join(HERE, "icons")
    for n in (16, 24, 32, 48, 64, 96, 128, 256):
        write_png(os.path.join(icons, "Corvanta_%dx%d.png" % (n, n)), n, n, icon(n, canvas, CORVANTA_STROKES, 0.18))
        write_png(os.path.join(icons, "nuvel_icon_%dx%d.png" % (n, n)), n, n, icon(n, night, NUVEL_STROKES, 0.5))


if __name__ == "__main__":
    import sys
    main(with_icons="--skins-only" not in sys.argv)
