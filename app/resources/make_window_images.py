#!/usr/bin/env python3
"""Draws the editor window's skin icons (Python standard library only).

    python3 app/resources/make_window_images.py

writes, next to this script:
  <skin>/topbar/<name>-normal[-hovered|-disabled].png  top bar buttons, 34 x 34
  <skin>/tools/<name>-normal[-hovered|-disabled].png   tool column, 24 x 24
  <skin>/tools/<name>-checked.png                      the chosen tool
  png/Resources/click_me-normal[-hovered].png          product page link, 44 x 44
for the skins light, dark and old, and editor.qrc listing them; and, shared by
every skin (the window names them ":/style/topbar/menu_..."),
  light/topbar/menu_<load|save>_<stroke|preset>-normal[-hovered|-disabled].png
the entries of the Open and Save menus, 32 x 32: a glyph for outlines
(wavy stroke lines) or presets (sliders) above a tray with the arrow going
in (load) or out (save), on a light plate that reads on light and dark
menus alike.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # subsamples per pixel and axis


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


# ---- shapes in unit coordinates (0..1 across the icon) ----

def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def line(points, width):
    segs = list(zip(points, points[1:]))
    half = width / 2.0

    def inside(x, y):
        return any(seg_dist(x, y, a[0], a[1], b[0], b[1]) <= half for a, b in segs)
    return inside


def arc(cx, cy, r, a0, a1, width, steps=24):
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
            cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    return line(pts, width)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2.0


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def poly(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def ellipse_ring(cx, cy, rx, ry, width):
    def inside(x, y):
        # Distance to the ellipse, approximated by scaling.
        d = math.hypot((x - cx) / rx, (y - cy) / ry)
        return abs(d - 1.0) * min(rx, ry) <= width / 2.0
    return inside


def arrow_head(tx, ty, angle, size):
    a = math.radians(angle)
    bx, by = tx - size * math.cos(a), ty + size * math.sin(a)
    px, py = -math.sin(a) * size * 0.6, -math.cos(a) * size * 0.6
    return poly([(tx, ty), (bx + px, by + py), (bx - px, by - py)])


W = 0.085  # stroke width of the top bar glyphs

GLYPHS = {
    "topbar/open": [line([(0.15, 0.30), (0.15, 0.78), (0.85, 0.78), (0.85, 0.38), (0.48, 0.38), (0.40, 0.30),
                          (0.15, 0.30)], W),
                    line([(0.5, 0.70), (0.5, 0.50)], W), arrow_head(0.5, 0.44, 90, 0.16)],
    "topbar/save": [line([(0.15, 0.55), (0.15, 0.82), (0.85, 0.82), (0.85, 0.55)], W),
                    line([(0.5, 0.15), (0.5, 0.58)], W), arrow_head(0.5, 0.70, -90, 0.2)],
    "topbar/share": [disc(0.75, 0.25, 0.11), disc(0.25, 0.5, 0.11), disc(0.75, 0.75, 0.11),
                     line([(0.25, 0.5), (0.75, 0.25)], W * 0.8), line([(0.25, 0.5), (0.75, 0.75)], W * 0.8)],
    "topbar/strokes": [line([(0.15 + 0.7 * i / 12, row + 0.06 * math.sin(i * math.pi / 3)) for i in range(13)], W)
                       for row in (0.28, 0.5, 0.72)],
    "topbar/undo": [arc(0.52, 0.56, 0.26, 150, -90, W), arrow_head(0.22, 0.36, 120, 0.2)],
    "topbar/redo": [arc(0.48, 0.56, 0.26, 30, 270, W), arrow_head(0.78, 0.36, 60, 0.2)],
    "topbar/run": [poly([(0.3, 0.18), (0.3, 0.82), (0.82, 0.5)])],
    "topbar/ok": [line([(0.18, 0.52), (0.40, 0.74), (0.84, 0.26)], W * 1.4)],
    "topbar/settings": [ring(0.5, 0.5, 0.2, W * 1.3), disc(0.5, 0.5, 0.06)] +
                       [line([(0.5 + 0.26 * math.cos(k * math.pi / 4), 0.5 + 0.26 * math.sin(k * math.pi / 4)),
                              (0.5 + 0.38 * math.cos(k * math.pi / 4), 0.5 + 0.38 * math.sin(k * math.pi / 4))],
                             W * 1.5) for k in range(8)],
    "topbar/info": [ring(0.5, 0.5, 0.36, W), disc(0.5, 0.32, 0.06), line([(0.5, 0.46), (0.5, 0.72)], W * 1.2)],
    "topbar/help": [ring(0.5, 0.5, 0.36, W), arc(0.5, 0.40, 0.12, 160, -60, W),
                    line([(0.56, 0.50), (0.5, 0.56), (0.5, 0.60)], W), disc(0.5, 0.71, 0.05)],
    "tools/ns_preview": [line([(x0, y0), (x1, y1)], 0.08) for (x0, y0, x1, y1) in
                         [(0.15 + 0.18 * i, 0.2, 0.15 + 0.18 * i + 0.1, 0.2) for i in range(4)] +
                         [(0.15 + 0.18 * i, 0.8, 0.15 + 0.18 * i + 0.1, 0.8) for i in range(4)] +
                         [(0.15, 0.2 + 0.2 * i, 0.15, 0.2 + 0.2 * i + 0.1) for i in range(4)] +
                         [(0.85, 0.2 + 0.2 * i, 0.85, 0.2 + 0.2 * i + 0.1) for i in range(4)]],
    "tools/ns_linepen": [line([(0.78, 0.12), (0.36, 0.54)], 0.16), poly([(0.30, 0.48), (0.42, 0.60), (0.22, 0.68)]),
                         line([(0.12 + 0.76 * i / 10, 0.86 + 0.05 * math.sin(i * math.pi / 2.5)) for i in range(11)],
                              0.07)],
    "tools/erase": [poly([(0.45, 0.20), (0.85, 0.55), (0.60, 0.82), (0.20, 0.47)]),
                    line([(0.12, 0.88), (0.88, 0.88)], 0.07)],
    "tools/smudge": [line([(0.82, 0.14), (0.45, 0.58)], 0.2), disc(0.42, 0.62, 0.12),
                     line([(0.10, 0.70), (0.30, 0.70)], 0.06), line([(0.12, 0.82), (0.40, 0.82)], 0.06)],
    "tools/history_brush": [arc(0.5, 0.5, 0.34, 200, -60, 0.08), arrow_head(0.18, 0.58, -80, 0.18),
                            line([(0.70, 0.22), (0.45, 0.55)], 0.1), poly([(0.40, 0.50), (0.50, 0.60), (0.34, 0.68)])],
    "tools/oilbrush": [line([(0.86, 0.14), (0.52, 0.48)], 0.12), line([(0.52, 0.48), (0.44, 0.56)], 0.2),
                       poly([(0.36, 0.50), (0.50, 0.64), (0.24, 0.86), (0.14, 0.86), (0.16, 0.74)])],
    "tools/magic_brush": [line([(0.86, 0.30), (0.50, 0.66)], 0.12),
                          poly([(0.44, 0.60), (0.56, 0.72), (0.30, 0.90), (0.22, 0.82)]),
                          poly([(0.30, 0.08), (0.35, 0.25), (0.50, 0.30), (0.35, 0.35), (0.30, 0.52), (0.25, 0.35),
                                (0.10, 0.30), (0.25, 0.25)])],
    "tools/hand": [disc(0.5, 0.64, 0.22)] +
                  [line([(x, 0.55), (x, top)], 0.12) for x, top in ((0.32, 0.26), (0.45, 0.16), (0.58, 0.18),
                                                                    (0.70, 0.30))] +
                  [line([(0.30, 0.70), (0.16, 0.52)], 0.12)],
    "tools/zoom": [ring(0.42, 0.42, 0.26, 0.09), line([(0.61, 0.61), (0.86, 0.86)], 0.15),
                   line([(0.30, 0.42), (0.54, 0.42)], 0.07), line([(0.42, 0.30), (0.42, 0.54)], 0.07)],
    "click_me": [ring(0.5, 0.5, 0.4, 0.06), ellipse_ring(0.5, 0.5, 0.18, 0.4, 0.05),
                 line([(0.5, 0.1), (0.5, 0.9)], 0.05), line([(0.1, 0.5), (0.9, 0.5)], 0.05),
                 line([(0.18, 0.3), (0.82, 0.3)], 0.04), line([(0.18, 0.7), (0.82, 0.7)], 0.04)],
}


def menu_glyph(kind, direction):
    if kind == "stroke":
        top = [line([(0.18 + 0.64 * i / 12, row + 0.05 * math.sin(i * math.pi / 3)) for i in range(13)], 0.07)
               for row in (0.16, 0.32)]
    else:
        top = [line([(0.18, row), (0.82, row)], 0.05) for row in (0.13, 0.25, 0.37)]
        top += [disc(x, row, 0.055) for x, row in ((0.35, 0.13), (0.66, 0.25), (0.46, 0.37))]
    tray = [line([(0.16, 0.66), (0.16, 0.86), (0.84, 0.86), (0.84, 0.66)], 0.07)]
    if direction == "load":
        arrow = [line([(0.5, 0.52), (0.5, 0.70)], 0.08), arrow_head(0.5, 0.80, -90, 0.16)]
    else:
        arrow = [line([(0.5, 0.82), (0.5, 0.66)], 0.08), arrow_head(0.5, 0.56, 90, 0.14)]
    return top + tray + arrow


MENU_GLYPHS = {"topbar/menu_%s_%s" % (d, k): menu_glyph(k, d) for d in ("load", "save") for k in ("stroke", "preset")}
# glyph, hovered glyph, plate
MENU_COLOURS = ((40, 46, 58), (24, 88, 168), (226, 230, 237))


def coverage(shapes, size):
    cov = []
    n = SS * SS
    for y in range(size):
        for x in range(size):
            hit = 0
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / size
                    v = (y + (sy + 0.5) / SS) / size
                    if any(s(u, v) for s in shapes):
                        hit += 1
            cov.append(hit / n)
    return cov


SKINS = {
    # glyph, hovered glyph, checked plate
    "light": ((58, 64, 76), (24, 88, 168), (150, 180, 220)),
    "dark": ((214, 218, 226), (255, 255, 255), (70, 100, 140)),
    "old": ((20, 20, 20), (0, 0, 128), (170, 170, 190)),
}


def colourise(cov, colour, alpha=1.0):
    return [(colour[0], colour[1], colour[2], int(round(255 * c * alpha))) for c in cov]


def plate(cov, size, glyph, back):
    px = []
    r = size * 0.18
    for y in range(size):
        for x in range(size):
            # Rounded square plate under the glyph.
            dx = max(abs(x + 0.5 - size / 2) - (size / 2 - 1 - r), 0)
            dy = max(abs(y + 0.5 - size / 2) - (size / 2 - 1 - r), 0)
            a = max(0.0, min(1.0, r + 0.5 - math.hypot(dx, dy)))
            c = cov[y * size + x]
            out = tuple(int(round(glyph[i] * c + back[i] * (1 - c))) for i in range(3))
            px.append(out + (int(round(255 * max(a, c))),))
    return px


def main():
    entries = {}
    for name, shapes in sorted(GLYPHS.items()):
        size = 44 if name == "click_me" else 34 if name.startswith("topbar/") else 24
        cov = coverage(shapes, size)
        if name == "click_me":
            for suffix, colour in (("normal", (40, 90, 160)), ("normal-hovered", (20, 120, 220))):
                rel = "png/Resources/click_me-%s.png" % suffix
                write_png(os.path.join(HERE, rel), colourise(cov, colour), size, size)
                entries.setdefault("/png", []).append(("Resources/click_me-%s.png" % suffix, rel))
            continue
        for skin, (glyph, hover, back) in SKINS.items():
            images = {"normal": colourise(cov, glyph), "normal-hovered": colourise(cov, hover),
                      "normal-disabled": colourise(cov, glyph, 0.35)}
            if name.startswith("tools/"):
                images["checked"] = plate(cov, size, glyph, back)
            prefix = {"light": "/style", "dark": "/ExtraStyles/Styles/DarkStyle", "old": "/OldStyle"}[skin]
            for suffix, px in images.items():
                rel = "%s/%s-%s.png" % (skin, name, suffix)
                write_png(os.path.join(HERE, rel), px, size, size)
                entries.setdefault(prefix, []).append(("%s-%s.png" % (name, suffix), rel))
    for name, shapes in sorted(MENU_GLYPHS.items()):
        size = 32
        cov = coverage(shapes, size)
        glyph, hover, back = MENU_COLOURS
        normal = plate(cov, size, glyph, back)
        images = {"normal": normal, "normal-hovered": plate(cov, size, hover, back),
                  "normal-disabled": [(r, g, b, int(round(a * 0.4))) for r, g, b, a in normal]}
        for suffix, px in images.items():
            rel = "light/%s-%s.png" % (name, suffix)
            write_png(os.path.join(HERE, rel), px, size, size)
            entries.setdefault("/style", []).append(("%s-%s.png" % (name, suffix), rel))
    with open(os.path.join(HERE, "editor.qrc"), "w") as f:
        f.write("<!DOCTYPE RCC><RCC version=\"1.0\">\n")
        for prefix in sorted(entries):
            f.write("<qresource prefix=\"%s\">\n" % prefix)
            for alias, rel in entries[prefix]:
                f.write("    <file alias=\"%s\">%s</file>\n" % (alias, rel))
            f.write("</qresource>\n")
        f.write("</RCC>\n")


if __name__ == "__main__":
    main()
