#!/usr/bin/env python3
"""Draws the view tools' cursors (PNG, black with a white outline).

Run from anywhere: python3 imagewindow/cursors/make_cursors.py
Standard library only; the images are committed.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def outlined(mask, width, height, fill=None):
    """Black where mask is set, white around it and where fill is set,
    transparent elsewhere."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if mask(x, y):
                row.append((0, 0, 0, 255))
            elif fill and fill(x, y):
                row.append((255, 255, 255, 255))
            elif any(mask(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                     if 0 <= x + dx < width and 0 <= y + dy < height):
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def from_art(art):
    lines = [l for l in art.strip("\n").split("\n")]
    h, w = len(lines), max(len(l) for l in lines)
    colours = {"#": (0, 0, 0, 255), "o": (255, 255, 255, 255)}
    rows = [[colours.get(l[x] if x < len(l) else ".", (0, 0, 0, 0)) for x in range(w)] for l in lines]
    return w, h, rows


HAND_OPEN = """
.......##.......
...##.#oo###....
..#oo##oo#oo#...
..#oo##oo#oo#.#.
...#oo#oo#oo##o#
...#oo#oo#oo#oo#
.##.#ooooooo#oo#
#oo##ooooooooooo#
#ooo#oooooooooo#.
.#ooooooooooooo#.
..#oooooooooooo#.
..#ooooooooooo#..
...#oooooooooo#..
....#ooooooooo#..
.....#ooooooo#...
.....#ooooooo#...
"""

HAND_CLOSE = """
................
................
................
................
....##.##.##....
...#oo#oo#oo##..
...#ooooooooo#..
....#oooooooo#..
...##ooooooooo#.
..#ooooooooooo#.
..#ooooooooooo#.
...#oooooooooo#.
....#ooooooooo#.
.....#oooooooo#.
......#oooooo#..
......#oooooo#..
"""


def magnifier(sign):
    cx, cy, r = 6.0, 6.0, 4.6

    def mask(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) < 0.8:
            return True
        if x >= 9 and y >= 9 and abs((x - y)) <= 1 and x <= 14:
            return True
        if sign in ("+", "-") and y == 6 and 4 <= x <= 8:
            return True
        if sign == "+" and x == 6 and 4 <= y <= 8:
            return True
        return False

    return outlined(mask, 16, 16, lambda x, y: math.hypot(x - cx, y - cy) < r)


def move_select():
    def mask(x, y):
        # an arrow at the top left ...
        if 1 <= y <= 9 and 1 <= x <= 1 + (y - 1) * 0.55 and x <= 5:
            return True
        # ... with a four-way cross at the bottom right
        if y == 11 and 7 <= x <= 15 or x == 11 and 7 <= y <= 15:
            return True
        if abs(x - 11) + abs(y - 7) == 1 and y >= 7 or abs(x - 11) + abs(y - 15) == 1 and y <= 15:
            return True
        if abs(x - 7) + abs(y - 11) == 1 and x >= 7 or abs(x - 15) + abs(y - 11) == 1 and x <= 15:
            return True
        return False

    return outlined(mask, 16, 16)


def rotate():
    # A quarter arc with arrow heads at both ends, drawn for the 0-degree
    # direction; the tool turns it by the pointer's sector.
    size, c, r = 24, 11.5, 8.0

    def mask(x, y):
        d = math.hypot(x - c, y - c)
        a = math.degrees(math.atan2(y - c, x - c))
        if abs(d - r) < 0.9 and -50 <= a <= 50:
            return True
        for ang, turn in ((-50, 1), (50, -1)):
            ex = c + r * math.cos(math.radians(ang))
            ey = c + r * math.sin(math.radians(ang))
            # a small triangle pointing along the arc
            tx, ty = -math.sin(math.radians(ang)) * turn, math.cos(math.radians(ang)) * turn
            px, py = x - ex, y - ey
            along = -(px * tx + py * ty)
            across = abs(px * ty - py * tx)
            if 0 <= along <= 4 and across <= along * 0.8 + 0.4:
                return True
        return False

    return outlined(mask, size, size)


def crop():
    def mask(x, y):
        if x == 4 and 0 <= y <= 11 or y == 11 and 4 <= x <= 15:
            return True
        if y == 4 and 0 <= x <= 11 or x == 11 and 4 <= y <= 15:
            return True
        return False

    return outlined(mask, 16, 16)


def main():
    images = {
        "HandOpen.png": from_art(HAND_OPEN),
        "HandClose.png": from_art(HAND_CLOSE),
        "ZoomNone.png": (16, 16, magnifier("")),
        "ZoomIn.png": (16, 16, magnifier("+")),
        "ZoomOut.png": (16, 16, magnifier("-")),
        "move_select_16x16.png": (16, 16, move_select()),
        "rotate_cursor.png": (24, 24, rotate()),
        "crop_cursor.png": (16, 16, crop()),
    }
    for name, (w, h, rows) in images.items():
        write_png(os.path.join(HERE, name), w, h, rows)


if __name__ == "__main__":
    main()
