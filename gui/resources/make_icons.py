#!/usr/bin/env python3
"""Draws the widget set's own images (Python standard library only).

    python3 gui/resources/make_icons.py

writes, next to this script:
  png/expand_to_{left,right,top,bottom}.png   roll-up bar arrows, 16 x 16
  <skin>/Docking/expander-{normal,checked}.png roll-up box expander, 12 x 12
  <skin>/Docking/menu_c.png                    roll-up box menu button
for the skins light, dark and old. gui.qrc lists them.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, pixels, w, h):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *pixels[y * w + x]) for x in range(w))
                   for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def triangle(size, direction, colour):
    """A filled arrow head pointing in `direction`, centred in a square."""
    px = [(0, 0, 0, 0)] * (size * size)
    half = size // 2
    depth = size // 4 + 1
    for i in range(depth):
        for j in range(-(depth - 1 - i), depth - i):
            # i runs from the base to the tip, j across.
            along = half - depth // 2 + i
            across = half + j - (0 if size % 2 else 0)
            if direction == "right":
                x, y = along, across
            elif direction == "left":
                x, y = size - 1 - along, across
            elif direction == "bottom":
                x, y = across, along
            else:
                x, y = across, size - 1 - along
            if 0 <= x < size and 0 <= y < size:
                px[y * size + x] = colour
    return px


def bars(size, colour):
    px = [(0, 0, 0, 0)] * (size * size)
    for row in (3, 6, 9):
        for x in range(2, size - 2):
            px[row * size + x] = colour
    return px


def main():
    # A middle grey that shows on the light and the dark skins alike.
    arrow = (128, 128, 128, 255)
    for side in ("left", "right", "top", "bottom"):
        write_png(os.path.join(HERE, "png", "expand_to_%s.png" % side), triangle(16, side, arrow), 16, 16)
    skins = {"light": (60, 60, 60, 255), "old": (0, 0, 0, 255), "dark": (220, 220, 220, 255)}
    for skin, colour in skins.items():
        base = os.path.join(HERE, skin, "Docking")
        write_png(os.path.join(base, "expander-normal.png"), triangle(12, "right", colour), 12, 12)
        write_png(os.path.join(base, "expander-checked.png"), triangle(12, "bottom", colour), 12, 12)
        write_png(os.path.join(base, "menu_c.png"), bars(12, colour), 12, 12)


if __name__ == "__main__":
    main()
