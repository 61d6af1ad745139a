#!/usr/bin/env python3
"""Draws the skin icons of the signature panel (Python standard library only).

    python3 app/resources/make_sign_images.py

writes, next to this script, for the skins light, dark and old:
  <skin>/png/arrow_N-normal.png, arrow_N-checked.png   the nine location
      buttons, 16 x 16 (N as on a keypad: 1 top left ... 5 centre ... 9
      bottom right; arrows point that way, 5 is a dot)
  <skin>/texttab/{bold,italic,underline}-normal.png, -checked.png   the
      font style buttons, 16 x 16
sign.qrc lists them.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
SUB = 4  # supersampling per axis

SKINS = {
    # skin folder: (ink of a normal icon, ink of a checked icon)
    "light": ((70, 70, 80), (24, 17, 90)),
    "old": ((70, 70, 80), (24, 17, 90)),
    "dark": ((200, 200, 205), (255, 170, 60)),
}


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


def render(inside, ink):
    """Coverage of inside(x, y) (x, y in -1..1, y down) as ink over transparency."""
    px = []
    for y in range(SIZE):
        for x in range(SIZE):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    u = ((x + (sx + 0.5) / SUB) / SIZE) * 2 - 1
                    v = ((y + (sy + 0.5) / SUB) / SIZE) * 2 - 1
                    hits += inside(u, v)
            a = round(255 * hits / (SUB * SUB))
            px.append((ink[0], ink[1], ink[2], a))
    return px


def arrow(dx, dy):
    """An arrow from the centre's back towards (dx, dy); a dot for (0, 0)."""
    if dx == 0 and dy == 0:
        return lambda x, y: x * x + y * y < 0.28 * 0.28
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n

    def inside(x, y):
        u = x * dx + y * dy  # along the arrow
        v = -x * dy + y * dx  # across it
        if -0.75 <= u <= 0.15 and abs(v) < 0.13:
            return True
        return 0.05 <= u <= 0.8 and abs(v) < (0.8 - u) * 0.8

    return inside


# 5 x 7 letters, rows top down.
LETTERS = {
    "bold": ["1111.", "11.11", "11.11", "1111.", "11.11", "11.11", "1111."],
    "italic": ["..111", "...1.", "...1.", "..1..", ".1...", ".1...", "111.."],
    "underline": ["1...1", "1...1", "1...1", "1...1", "1...1", ".111.", "....."],
}


def letter(rows, underline=False):
    def inside(x, y):
        # The letter fills -0.6..0.6 across and -0.8..0.6 down.
        cx = (x + 0.6) / 1.2 * 5
        cy = (y + 0.8) / 1.4 * 7
        if underline and 0.72 <= y <= 0.86 and -0.65 <= x <= 0.65:
            return True
        if not (0 <= cx < 5 and 0 <= cy < 7):
            return False
        return rows[int(cy)][int(cx)] == "1"

    return inside


def main():
    for skin, (normal, checked) in SKINS.items():
        directions = {1: (-1, -1), 2: (0, -1), 3: (1, -1), 4: (-1, 0), 5: (0, 0),
                      6: (1, 0), 7: (-1, 1), 8: (0, 1), 9: (1, 1)}
        for n, (dx, dy) in directions.items():
            shape = arrow(dx, dy)
            for state, ink in (("normal", normal), ("checked", checked)):
                write_png(os.path.join(HERE, skin, "png", "arrow_%d-%s.png" % (n, state)),
                          render(shape, ink), SIZE, SIZE)
        for name, rows in LETTERS.items():
            shape = letter(rows, underline=name == "underline")
            for state, ink in (("normal", normal), ("checked", checked)):
                write_png(os.path.join(HERE, skin, "texttab", "%s-%s.png" % (name, state)),
                          render(shape, ink), SIZE, SIZE)

    prefixes = {"light": "/style", "old": "/OldStyle", "dark": "/ExtraStyles/Styles/DarkStyle"}
    lines = ['<!DOCTYPE RCC><RCC version="1.0">']
    for skin, prefix in (("light", "/style"), ("old", "/OldStyle"), ("dark", "/ExtraStyles/Styles/DarkStyle")):
        lines.append('<qresource prefix="%s">' % prefixes[skin])
        for sub in ("png", "texttab"):
            for f in sorted(os.listdir(os.path.join(HERE, skin, sub))):
                if f.startswith(("arrow_", "bold", "italic", "underline")):
                    lines.append('    <file alias="%s/%s">%s/%s/%s</file>' % (sub, f, skin, sub, f))
        lines.append("</qresource>")
    lines.append("</RCC>")
    with open(os.path.join(HERE, "sign.qrc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
