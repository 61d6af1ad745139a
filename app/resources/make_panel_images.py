#!/usr/bin/env python3
"""Draws the images of the canvas panel, the image well and the texture
browser (Python standard library only).

    python3 app/resources/make_panel_images.py

writes, next to this script:
  images/nuvel-logo.png                  the image well's built-in image, 96 x 96
  png/mini_{load,undo}-normal.png        the browser's tool buttons, 20 x 20
  <skin>/png/mini_{load,undo}-normal.png the same as skin icons
  <skin>/skin/zip_folder_{normal,open}[_bw].png  folder branch images, 16 x 16
for the skins light, dark and old. panels.qrc lists them.
"""
import math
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


def logo(size=96):
    """A woven canvas square with a dark brush stroke across it."""
    px = []
    for y in range(size):
        for x in range(size):
            # Plain weave: threads of 4 pixels, over and under in turn.
            warp = ((x // 4) + (y // 4)) % 2
            t = (x % 4 if warp else y % 4) / 3.0
            g = int(208 + 24 * math.sin(t * math.pi))
            # A curved stroke from the lower left to the upper right.
            cx = x - size / 2
            cy = y - size / 2
            curve = cy + 0.6 * cx - 0.006 * cx * cx * 1.5
            if abs(curve) < 7 and 10 < x < size - 10:
                edge = abs(curve) / 7.0
                k = 0.85 - 0.35 * edge
                r = int(g * (1 - k) + 60 * k)
                gg = int(g * (1 - k) + 70 * k)
                b = int(g * (1 - k) + 120 * k)
                px.append((r, gg, b, 255))
            else:
                px.append((g, g - 4, g - 16, 255))
    # A one-pixel darker border.
    for i in range(size):
        for (x, y) in ((i, 0), (i, size - 1), (0, i), (size - 1, i)):
            px[y * size + x] = (150, 146, 136, 255)
    return px


def load_icon(size, colour):
    """An open folder with an arrow pointing into it."""
    px = [(0, 0, 0, 0)] * (size * size)

    def put(x, y):
        if 0 <= x < size and 0 <= y < size:
            px[y * size + x] = colour
    for x in range(2, 18):
        put(x, 17)
    for y in range(9, 18):
        put(2, y)
        put(17, y)
    for x in range(2, 8):
        put(x, 9)
    for x in range(8, 18):
        put(x, 10)
    # Arrow down into the folder.
    for y in range(1, 9):
        put(10, y)
        put(11, y)
    for i in range(4):
        for x in range(7 + i, 15 - i):
            put(x, 8 + i)
    return px


def undo_icon(size, colour):
    """A curved arrow turning back to the left."""
    px = [(0, 0, 0, 0)] * (size * size)
    cx, cy, r = 10.5, 11.0, 6.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) < 1.1 and (y <= cy or x >= cx):
                px[y * size + x] = colour
    # Arrow head at the left end of the arc, pointing down.
    for i in range(4):
        for x in range(int(cx - r) - 3 + i, int(cx - r) + 4 - i):
            if 0 <= x < size:
                px[(int(cy) + i) * size + x] = colour
    return px


def folder(size, open_, body, tab):
    px = [(0, 0, 0, 0)] * (size * size)
    for y in range(3, 14):
        for x in range(1, 15):
            if y < 5 and x > 7:
                continue
            inside = 1 < x < 14 and 4 < y < 13
            c = tab if not inside or (open_ and y < 8) else body
            px[y * size + x] = c
    if open_:
        # The lid drawn slanted over the lower half.
        for y in range(8, 14):
            for x in range(3 + (13 - y) // 2, 15):
                px[y * size + x] = body
    return px


def main():
    write_png(os.path.join(HERE, "images", "nuvel-logo.png"), logo(), 96, 96)
    skins = {
        "light": ((70, 70, 80, 255), (214, 186, 110, 255), (160, 130, 60, 255)),
        "old": ((40, 40, 40, 255), (230, 200, 120, 255), (170, 140, 70, 255)),
        "dark": ((210, 210, 215, 255), (190, 165, 100, 255), (140, 115, 60, 255)),
    }
    write_png(os.path.join(HERE, "png", "mini_load-normal.png"), load_icon(20, skins["light"][0]), 20, 20)
    write_png(os.path.join(HERE, "png", "mini_undo-normal.png"), undo_icon(20, skins["light"][0]), 20, 20)
    for name, (ink, body, tab) in skins.items():
        write_png(os.path.join(HERE, name, "png", "mini_load-normal.png"), load_icon(20, ink), 20, 20)
        write_png(os.path.join(HERE, name, "png", "mini_undo-normal.png"), undo_icon(20, ink), 20, 20)
        grey_body = (150, 150, 150, 255)
        grey_tab = (105, 105, 105, 255)
        for open_, suffix in ((False, "normal"), (True, "open")):
            write_png(os.path.join(HERE, name, "skin", "zip_folder_%s.png" % suffix),
                      folder(16, open_, body, tab), 16, 16)
            write_png(os.path.join(HERE, name, "skin", "zip_folder_%s_bw.png" % suffix),
                      folder(16, open_, grey_body, grey_tab), 16, 16)


if __name__ == "__main__":
    main()
