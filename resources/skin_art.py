"""The skin images of the light and dark skins (standard library only).

Imported by make_images.py, which calls draw_skin() for each skin. Every
control is drawn whole in a small raster and then cut into the pieces the
style joins again (caps, middle strips, arrow halves), so the pieces meet
without seams. Shapes are antialiased by 3x3 supersampling.
"""
import os
import struct
import zlib

SS = 3
SUB = [(i + 0.5) / SS for i in range(SS)]


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


class Img:
    """An RGBA raster of floats, composited source-over."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def blend(self, x, y, c, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = c
        a = a * cover / 255.0
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            self.px[y][x] = (0, 0, 0, 0)
            return
        self.px[y][x] = ((r * a + dr * da * (1 - a)) / oa, (g * a + dg * da * (1 - a)) / oa,
                         (b * a + db * da * (1 - a)) / oa, oa * 255)

    def shape(self, inside, colour, box=None):
        """Fills the points where inside(u, v) holds; colour(x, y) or a tuple."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                n = sum(1 for sy in SUB for sx in SUB if inside(x + sx, y + sy))
                if n:
                    c = colour(x, y) if callable(colour) else colour
                    self.blend(x, y, c, n / float(SS * SS))

    def crop(self, x, y, w, h):
        out = Img(w, h)
        for j in range(h):
            out.px[j] = list(self.px[y + j][x:x + w])
        return out

    def transposed(self):
        out = Img(self.h, self.w)
        out.px = [[self.px[x][y] for x in range(self.h)] for y in range(self.w)]
        return out

    def mirrored(self):
        out = Img(self.w, self.h)
        out.px = [list(reversed(row)) for row in self.px]
        return out

    def flipped(self):
        out = Img(self.w, self.h)
        out.px = list(reversed([list(r) for r in self.px]))
        return out

    def save(self, path):
        rows = bytearray()
        for row in self.px:
            rows.append(0)
            for (r, g, b, a) in row:
                rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))
        write_chunks(path, struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0), rows)


def write_chunks(path, ihdr, rows, extra=()):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    for kind, data in extra:
        png += chunk(kind, data)
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def save_indexed(path, w, h, index):
    """An 8-bit indexed image whose colour table the style recolours:
    entry 0 is transparent, the others placeholders."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.append(index(x, y))
    palette = bytes((0, 0, 0, 40, 40, 40, 128, 128, 128, 255, 255, 255, 20, 20, 20))
    write_chunks(path, struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0), rows,
                 ((b"PLTE", palette), (b"tRNS", bytes((0, 255, 255, 255, 255)))))


# ---- shapes (points in pixel units) ----

def rrect(x0, y0, x1, y1, r):
    def inside(u, v):
        if not (x0 <= u <= x1 and y0 <= v <= y1):
            return False
        cx = min(max(u, x0 + r), x1 - r)
        cy = min(max(v, y0 + r), y1 - r)
        return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    return inside


def ring(outer, inner):
    return lambda u, v: outer(u, v) and not inner(u, v)


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def polygon(points):
    def inside(u, v):
        n, c = len(points), False
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > v) != (yb > v) and u < (xb - xa) * (v - ya) / (yb - ya) + xa:
                c = not c
        return c
    return inside


def thick_line(xa, ya, xb, yb, width):
    def inside(u, v):
        dx, dy = xb - xa, yb - ya
        t = max(0.0, min(1.0, ((u - xa) * dx + (v - ya) * dy) / float(dx * dx + dy * dy)))
        return (u - xa - t * dx) ** 2 + (v - ya - t * dy) ** 2 <= (width / 2.0) ** 2
    return inside


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, min(1.0, max(0.0, (y + 0.5 - y0) / float(max(1, y1 - y0)))))


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


# ---- themes ----

LIGHT = dict(
    face_top=(252, 252, 253), face_bottom=(214, 216, 222), edge=(131, 131, 141),
    hover_top=(255, 255, 255), hover_bottom=(226, 232, 242), hover_edge=(103, 141, 178),
    down_top=(190, 196, 206), down_bottom=(222, 226, 232), down_edge=(86, 100, 124),
    dis_top=(238, 238, 240), dis_bottom=(226, 226, 230), dis_edge=(178, 178, 186),
    field=(255, 255, 255), field_edge=(150, 152, 160), focus_edge=(103, 141, 178),
    mark=(40, 44, 52), mark_dis=(170, 170, 176), accent=(103, 141, 178), accent_dark=(64, 98, 140),
    track=(206, 208, 214), track_edge=(170, 172, 180),
    plate_top=(246, 246, 246), plate_bottom=(214, 214, 218), bar_plate=(226, 226, 228),
    tool_hover=(255, 255, 255, 150), tool_checked=(103, 141, 178, 110),
    title=(85, 85, 85))

DARK = dict(
    face_top=(92, 99, 110), face_bottom=(58, 62, 70), edge=(22, 24, 26),
    hover_top=(110, 118, 131), hover_bottom=(70, 76, 86), hover_edge=(103, 141, 178),
    down_top=(44, 47, 53), down_bottom=(66, 71, 80), down_edge=(12, 13, 15),
    dis_top=(66, 71, 80), dis_bottom=(58, 62, 70), dis_edge=(40, 43, 48),
    field=(104, 111, 123), field_edge=(22, 24, 26), focus_edge=(103, 141, 178),
    mark=(235, 235, 235), mark_dis=(110, 116, 126), accent=(103, 141, 178), accent_dark=(150, 180, 210),
    track=(40, 43, 48), track_edge=(22, 24, 26),
    plate_top=(74, 80, 90), plate_bottom=(47, 51, 56), bar_plate=(58, 62, 70),
    tool_hover=(255, 255, 255, 60), tool_checked=(103, 141, 178, 120),
    title=(156, 156, 156))

STATES4 = (("", "normal"), ("-hover", "hover"), ("-clicked", "down"), ("-disabled", "dis"))


def face(t, state):
    key = {"normal": "face", "hover": "hover", "down": "down", "dis": "dis"}[state]
    return t[key + "_top"], t[key + "_bottom"], t[key + "_edge" if state != "normal" else "edge"]


def button_body(t, state, w, h, r=4):
    top, bottom, edge = face(t, state)
    img = Img(w, h)
    img.shape(rrect(0, 0, w, h, r), rgba(edge))
    img.shape(rrect(1, 1, w - 1, h - 1, r - 1), lambda x, y: rgba(vgrad(top, bottom, 1, h - 1)(x, y)))
    return img


def three_piece(out, name, img, cap, suffix=""):
    """Cuts a horizontal control into name-left, name-tint, name-right."""
    img.crop(0, 0, cap, img.h).save(out(name + "-left" + suffix))
    img.crop(img.w // 2, 0, 1, img.h).save(out(name + "-tint" + suffix))
    img.crop(img.w - cap, 0, cap, img.h).save(out(name + "-right" + suffix))


# ---- families ----

def check_and_radio(t, out):
    for suffix, state in (("-normal", "normal"), ("-hover", "hover"), ("-clicked", "down"), ("-disabled", "dis")):
        top, bottom, edge = face(t, state)
        mark = t["mark_dis"] if state == "dis" else t["mark"]
        for kind in ("", "-checked", "-partial"):
            img = Img(13, 13)
            img.shape(rrect(0.5, 0.5, 12.5, 12.5, 2.5), rgba(edge))
            img.shape(rrect(1.5, 1.5, 11.5, 11.5, 1.5), lambda x, y: rgba(vgrad(bottom, top, 1, 12)(x, y)))
            if kind == "-checked":
                img.shape(lambda u, v: thick_line(3.2, 6.5, 5.5, 9.2, 2.0)(u, v) or thick_line(5.5, 9.2, 9.8, 3.6, 2.0)(u, v),
                          rgba(mark))
            elif kind == "-partial":
                img.shape(rrect(3.5, 5.5, 9.5, 7.5, 0.5), rgba(mark))
            img.save(out("checkbox" + suffix + kind))
        for kind in ("", "-checked"):
            img = Img(13, 13)
            img.shape(circle(6.5, 6.5, 6.2), rgba(edge))
            img.shape(circle(6.5, 6.5, 5.2), lambda x, y: rgba(vgrad(bottom, top, 1, 12)(x, y)))
            if kind:
                img.shape(circle(6.5, 6.5, 2.6), rgba(t["accent"] if state != "dis" else t["mark_dis"]))
            img.save(out("radiobutton" + suffix + kind))


def arrow_glyph(img, cx, cy, size, direction, colour):
    s = size / 2.0
    pts = {"left": [(cx - s * 0.6, cy), (cx + s * 0.5, cy - s), (cx + s * 0.5, cy + s)],
           "right": [(cx + s * 0.6, cy), (cx - s * 0.5, cy - s), (cx - s * 0.5, cy + s)],
           "up": [(cx, cy - s * 0.6), (cx - s, cy + s * 0.5), (cx + s, cy + s * 0.5)],
           "down": [(cx, cy + s * 0.6), (cx - s, cy - s * 0.5), (cx + s, cy - s * 0.5)]}[direction]
    img.shape(polygon(pts), rgba(colour))


def track(t, length, extent):
    """The scroll-bar groove: a rounded channel."""
    img = Img(length, extent)
    img.shape(rrect(0, 1, length, extent - 1, (extent - 2) / 2.0), rgba(t["track_edge"]))
    img.shape(rrect(1, 2, length - 1, extent - 2, (extent - 4) / 2.0), rgba(t["track"]))
    return img


def scroll_bars(t, out, prefix, extent, cap):
    """Horizontal images are drawn, vertical ones are their transposes."""
    button = extent
    for suffix, state in STATES4:
        top, bottom, edge = face(t, state)
        mark = t["mark_dis"] if state == "dis" else t["mark"]
        # Left arrow image: the button, then the groove's rounded start.
        img = Img(button + cap, extent)
        groove = track(t, 2 * (button + cap), extent)
        for y in range(extent):
            for x in range(cap):
                img.px[y][button + x] = groove.px[y][x]
        img.shape(rrect(0.5, 0.5, button - 0.5, extent - 0.5, 3), rgba(edge))
        img.shape(rrect(1.5, 1.5, button - 1.5, extent - 1.5, 2), lambda x, y: rgba(vgrad(top, bottom, 1, extent - 1)(x, y)))
        arrow_glyph(img, button / 2.0, extent / 2.0, extent * 0.42, "left", mark)
        left = img
        right = Img(button + cap, extent)
        for y in range(extent):
            for x in range(cap):
                right.px[y][x] = groove.px[y][groove.w - cap + x]
        right.shape(rrect(cap + 0.5, 0.5, cap + button - 0.5, extent - 0.5, 3), rgba(edge))
        right.shape(rrect(cap + 1.5, 1.5, cap + button - 1.5, extent - 1.5, 2),
                    lambda x, y: rgba(vgrad(top, bottom, 1, extent - 1)(x, y)))
        arrow_glyph(right, cap + button / 2.0, extent / 2.0, extent * 0.42, "right", mark)
        left.save(out(prefix + "scrollbars-h-left" + suffix))
        right.save(out(prefix + "scrollbars-h-right" + suffix))
        # Transposing turns the left glyph into an up glyph.
        left.transposed().save(out(prefix + "scrollbars-v-up" + suffix))
        right.transposed().save(out(prefix + "scrollbars-v-down" + suffix))
    groove = track(t, 3 * extent, extent)
    groove.crop(groove.w // 2, 0, 1, extent).save(out(prefix + "scrollbars-h-tint"))
    groove.crop(groove.w // 2, 0, 1, extent).transposed().save(out(prefix + "scrollbars-v-tint"))
    # The slider: rounded bar, cut into caps and fill, with a grip.
    for suffix, state in (("", "normal"), ("-clicked", "down")):
        top, bottom, edge = face(t, "hover" if state == "down" else "normal")
        bar = Img(4 * cap, extent)
        bar.shape(rrect(0, 1, 4 * cap, extent - 1, min(cap, (extent - 2) / 2.0)), rgba(edge))
        bar.shape(rrect(1, 2, 4 * cap - 1, extent - 2, min(cap, (extent - 2) / 2.0) - 1),
                  lambda x, y: rgba(vgrad(top, bottom, 2, extent - 2)(x, y)))
        bar.crop(0, 0, cap, extent).save(out(prefix + "scrollbars-h-slidingbar-left" + suffix))
        bar.crop(4 * cap - cap, 0, cap, extent).save(out(prefix + "scrollbars-h-slidingbar-right" + suffix))
        bar.crop(2 * cap, 0, 1, extent).save(out(prefix + "scrollbars-h-slidingbar-tint" + suffix))
        bar.crop(0, 0, cap, extent).transposed().save(out(prefix + "scrollbars-v-slidingbar-up" + suffix))
        bar.crop(4 * cap - cap, 0, cap, extent).transposed().save(out(prefix + "scrollbars-v-slidingbar-down" + suffix))
        bar.crop(2 * cap, 0, 1, extent).transposed().save(out(prefix + "scrollbars-v-slidingbar-tint" + suffix))
    for suffix, state in STATES4:
        grip = Img(9, extent)
        colour = {"normal": t["edge"], "hover": t["accent"], "down": t["accent_dark"], "dis": t["dis_edge"]}[state]
        for i in range(3):
            grip.shape(rrect(1.5 + 2.5 * i, extent * 0.3, 2.5 + 2.5 * i, extent * 0.7, 0.3), rgba(colour, 200))
        grip.save(out(prefix + "scrollbars-h-slidingbar-center" + suffix))
        grip.transposed().save(out(prefix + "scrollbars-v-slidingbar-center" + suffix))


def buttons(t, out):
    for suffix, state in STATES4:
        three_piece(lambda n: out(n), "palette-button", button_body(t, state, 40, 22), 6, suffix)
        top, bottom, edge = face(t, state)
        mark = t["mark_dis"] if state == "dis" else t["mark"]
        for name, vertical in (("minus", False), ("plus", True)):
            img = button_body(t, state, 22, 22, 4)
            img.shape(rrect(6, 10, 16, 12, 0.5), rgba(mark))
            if vertical:
                img.shape(rrect(10, 6, 12, 16, 0.5), rgba(mark))
            img.save(out("palette-button-" + name + suffix))


def combo_and_input(t, out):
    h = 22
    for suffix, state in (("", "normal"), ("-disabled", "dis")):
        body = button_body(t, state, 60, h)
        body.crop(0, 0, 6, h).save(out("palette-dropbox-left" + suffix))
        body.crop(30, 0, 1, h).save(out("palette-dropbox-htint" + suffix))
    for suffix, state in STATES4:
        body = button_body(t, state, 60, h)
        mark = t["mark_dis"] if state == "dis" else t["mark"]
        right = body.crop(40, 0, 20, h)
        right.shape(lambda u, v: 1 <= u <= 2 and 4 <= v <= h - 4, rgba(face(t, state)[2], 120))
        arrow_glyph(right, 11, h / 2.0, 8, "down", mark)
        right.save(out("palette-dropbox-right" + suffix))
        # The arrow of an editable combo box closes an input field.
        arrow = Img(20, h)
        arrow.shape(rrect(-6, 0, 20, h, 4), rgba(t["field_edge"]))
        arrow.shape(rrect(-6, 1, 19, h - 1, 3), lambda x, y: rgba(vgrad(*face(t, state)[:2], 1, h - 1)(x, y)))
        arrow_glyph(arrow, 10, h / 2.0, 8, "down", mark)
        arrow.save(out("palette-dropbox-arrow" + suffix))
    for suffix, edge in (("", t["field_edge"]), ("-focused", t["focus_edge"])):
        field = Img(40, h)
        field.shape(rrect(0, 0, 40, h, 3), rgba(edge))
        field.shape(rrect(1, 1, 39, h - 1, 2), rgba(t["field"]))
        field.crop(0, 0, 4, h).save(out("palette-input-left" + suffix))
        field.crop(20, 0, 1, h).save(out("palette-input-htint" + suffix))
        field.crop(36, 0, 4, h).save(out("palette-input-right" + suffix))
    corner = Img(16, h)
    corner.shape(rrect(-4, 0, 16, h, 3), rgba(t["field_edge"]))
    corner.save(out("palette-input-right-corner"))
    for suffix, state in STATES4:
        top, bottom, edge = face(t, state)
        mark = t["mark_dis"] if state == "dis" else t["mark"]
        for name, direction, r in (("plus", "up", (0, 1, 16, 11)), ("minus", "down", (0, 0, 16, 10))):
            img = Img(16, 11)
            img.shape(rrect(0, -4 if name == "minus" else 0, 16, 11 if name == "minus" else 15, 3), rgba(edge))
            img.shape(rrect(1, -3 if name == "minus" else 1, 15, 10 if name == "minus" else 14, 2),
                      lambda x, y: rgba(vgrad(top, bottom, 0, 11)(x, y)))
            arrow_glyph(img, 8, 5.5, 6, direction, mark)
            img.save(out("palette-input-right-" + name + suffix))


def sliders(t, out):
    groove = Img(30, 5)
    groove.shape(rrect(0, 0, 30, 5, 2.5), rgba(t["track_edge"]))
    groove.shape(rrect(1, 1, 29, 4, 1.5), rgba(t["track"]))
    groove.crop(0, 0, 4, 5).save(out("palette-slider-h-left"))
    groove.crop(15, 0, 1, 5).save(out("palette-slider-h-tint"))
    groove.crop(26, 0, 4, 5).save(out("palette-slider-h-right"))
    groove.crop(0, 0, 4, 5).transposed().save(out("palette-slider-v-left"))
    groove.crop(15, 0, 1, 5).transposed().save(out("palette-slider-v-tint"))
    groove.crop(26, 0, 4, 5).transposed().save(out("palette-slider-v-right"))
    inner = Img(1, 3, rgba(t["accent"]))
    inner.save(out("palette-dualslider-inner"))
    for suffix, state in STATES4:
        top, bottom, edge = face(t, state)
        img = Img(13, 15)
        body = [(0.5, 0.5), (12.5, 0.5), (12.5, 9), (6.5, 14.5), (0.5, 9)]
        img.shape(polygon(body), rgba(edge))
        inner_pts = [(1.5, 1.5), (11.5, 1.5), (11.5, 8.6), (6.5, 13.1), (1.5, 8.6)]
        img.shape(polygon(inner_pts), lambda x, y: rgba(vgrad(top, bottom, 1, 13)(x, y)))
        img.save(out("palette-slider-button" + suffix))
    mini = Img(20, 4)
    mini.shape(rrect(0, 0, 20, 4, 2), rgba(t["track_edge"]))
    mini.crop(0, 0, 2, 4).save(out("minislider_left"))
    mini.crop(18, 0, 2, 4).save(out("minislider_right"))
    mini.crop(10, 0, 1, 4).save(out("minislider_empty"))
    Img(1, 4, rgba(t["accent"])).save(out("minislider_filled"))
    handle = Img(7, 7)
    handle.shape(circle(3.5, 3.5, 3.3), rgba(t["edge"]))
    handle.shape(circle(3.5, 3.5, 2.4), rgba(t["face_top"]))
    handle.save(out("minislider_handler"))


def progress(t, out, bar):
    groove = Img(40, bar)
    groove.shape(rrect(0, 0, 40, bar, bar / 3.0), rgba(t["track_edge"]))
    groove.shape(rrect(1, 1, 39, bar - 1, bar / 3.0 - 1), lambda x, y: rgba(vgrad(t["track"], t["plate_top"], 1, bar - 1)(x, y)))
    groove.crop(0, 0, 4, bar).save(out("palette-progressbar-left"))
    groove.crop(20, 0, 1, bar).save(out("palette-progressbar-no-bar"))
    groove.crop(36, 0, 4, bar).save(out("palette-progressbar-right"))
    fill = Img(16, bar)
    light, dark = mix(t["accent"], (255, 255, 255), 0.35), t["accent_dark"]
    fill.shape(lambda u, v: 1 <= v <= bar - 1, lambda x, y: rgba(vgrad(light, dark, 1, bar - 1)(x, y)))
    fill.shape(polygon([(0, bar - 1), (6, 1), (10, 1), (4, bar - 1)]), (255, 255, 255, 46))
    fill.save(out("palette-progressbar-bar"))
    work = Img(30, 8)
    work.shape(rrect(0, 0, 30, 8, 3), rgba(t["track_edge"]))
    work.crop(0, 0, 3, 8).save(out("workbar_left"))
    work.crop(27, 0, 3, 8).save(out("workbar_right"))
    work.crop(15, 0, 1, 8).save(out("workbar_no_bar"))


def tabs(t, out):
    for suffix, state in (("", "normal"), ("-hover", "hover"), ("-disabled", "dis"), ("-a", "a")):
        top, bottom, edge = face(t, "normal" if state == "a" else state)
        if state == "a":
            top, bottom = t["plate_top"], t["field"]
        img = Img(40, 24)
        img.shape(rrect(0, 0, 40, 28, 4), rgba(edge))
        img.shape(rrect(1, 1, 39, 28, 3), lambda x, y: rgba(vgrad(top, bottom, 1, 24)(x, y)))
        img.crop(0, 0, 6, 24).save(out("tabs-left" + suffix))
        img.crop(20, 0, 1, 24).save(out("tabs-tint" + suffix))
        img.crop(34, 0, 6, 24).save(out("tabs-right" + suffix))
    plate = Img(20, 24, rgba(t["bar_plate"]))
    plate.shape(lambda u, v: v >= 23, rgba(t["edge"]))
    plate.crop(0, 0, 4, 24).save(out("tabs-plate-left"))
    plate.crop(10, 0, 1, 24).save(out("tabs-plate-tint"))


def tools(t, out):
    for kind in ("normal", "checked"):
        for suffix, state in (("", "normal"), ("-hovered", "hover"), ("-clicked", "down"), ("-disabled", "dis")):
            if kind == "checked" and state == "normal":
                state = "down"
            img = button_body(t, state, 32, 32, 5)
            if kind == "checked":
                img.shape(ring(rrect(1, 1, 31, 31, 4), rrect(2.5, 2.5, 29.5, 29.5, 3)), rgba(t["accent"], 200))
            img.save(out("tool-button-" + kind + suffix))
    hover = Img(32, 32)
    hover.shape(rrect(0, 0, 32, 32, 5), t["tool_hover"])
    hover.save(out("tools-hovered-background"))
    checked = Img(27, 27)
    checked.shape(rrect(0, 0, 27, 27, 4), t["tool_checked"])
    checked.save(out("tools-checked-background"))
    both = Img(27, 27)
    both.shape(rrect(0, 0, 27, 27, 4), t["tool_checked"])
    both.shape(rrect(0, 0, 27, 27, 4), t["tool_hover"])
    both.save(out("tools-hovered-checked-background"))
    strip = Img(1, 22)
    strip.shape(lambda u, v: True, lambda x, y: rgba(vgrad(mix(t["accent"], (255, 255, 255), 0.3), t["accent"], 0, 22)(x, y)))
    strip.save(out("tools-htint-checked"))
    strip.transposed().save(out("tools-vtint"))
    # The handle images are indexed: the style recolours entries 1..3.
    save_indexed(out("toolbar-handle"), 4, 4, lambda x, y: {(1, 1): 1, (2, 1): 2, (1, 2): 2, (2, 2): 3}.get((x, y), 0))
    save_indexed(out("toolbar-handle-simple"), 3, 3, lambda x, y: {(0, 0): 1, (1, 0): 2, (0, 1): 2, (1, 1): 3}.get((x, y), 0))
    for direction in ("left", "right", "up", "down"):
        for suffix, state in (("-normal", "normal"), ("-normal-hovered", "hover"), ("-normal-clicked", "down")):
            img = Img(11, 11)
            if state != "normal":
                img.shape(rrect(0, 0, 11, 11, 2), t["tool_hover"] if state == "hover" else t["tool_checked"])
            arrow_glyph(img, 5.5, 5.5, 6, direction, t["mark"])
            img.save(out("toolbar-" + direction + suffix))


def plates(t, out):
    for name, h in (("top-plate", 36), ("statusbar-plate", 22), ("win/statusbar-plate", 22)):
        img = Img(12, h)
        img.shape(lambda u, v: True, lambda x, y: rgba(vgrad(t["plate_top"], t["plate_bottom"], 0, h)(x, y)))
        img.shape(lambda u, v: v < 1, rgba(mix(t["plate_top"], (255, 255, 255), 0.5)))
        img.shape(lambda u, v: u < 1 or u > 11, rgba(t["edge"], 90))
        img.crop(0, 0, 3, h).save(out(name + "-left"))
        img.crop(6, 0, 1, h).save(out(name + "-htint"))
        img.crop(9, 0, 3, h).save(out(name + "-right"))
    plate = Img(1, 30)
    plate.shape(lambda u, v: True, lambda x, y: rgba(vgrad(t["plate_top"], t["plate_bottom"], 0, 30)(x, y)))
    plate.save(out("buttonbar-plate-htint"))
    for prefix in ("", "win/"):
        for suffix, state in STATES4:
            colour = {"normal": t["edge"], "hover": t["accent"], "down": t["accent_dark"], "dis": t["dis_edge"]}[state]
            img = Img(13, 16)
            for (x, y) in ((10, 13), (7, 13), (4, 13), (10, 10), (7, 10), (10, 7)):
                img.shape(rrect(x - 1, y - 1, x + 1, y + 1, 0.4), rgba(colour))
            img.save(out(prefix + "statusbar-resizeico" + suffix))


def title_icons(t, out):
    glyphs = {
        "closew": lambda img, c: img.shape(lambda u, v: thick_line(5, 5, 12, 12, 2)(u, v) or thick_line(12, 5, 5, 12, 2)(u, v), c),
        "maxw": lambda img, c: img.shape(ring(rrect(4.5, 4.5, 12.5, 12.5, 0.5), rrect(6, 7, 11, 11, 0)), c),
        "minw": lambda img, c: img.shape(rrect(4.5, 10.5, 12.5, 12.5, 0.3), c),
        "restoresize": lambda img, c: img.shape(ring(rrect(4.5, 6.5, 10.5, 12.5, 0.3), rrect(6, 8.5, 9, 11, 0)), c),
    }
    for name, glyph in glyphs.items():
        for suffix, state in STATES4:
            img = button_body(t, state, 17, 17, 3)
            glyph(img, rgba(t["mark_dis"] if state == "dis" else t["mark"]))
            img.save(out("top-icon-" + name + suffix))
    # The help glyph is indexed: the style recolours entries 1..4.
    q = [".....4444....", "....4....4...", "..........4..", ".........4...", "........4....",
         ".......4.....", ".......4.....", ".............", ".......4....."]

    def idx(x, y):
        if 2 <= y < 2 + len(q) and x < len(q[0]) and q[y - 2][x] == "4":
            return 4
        return 0
    rows = bytearray()
    for y in range(13):
        rows.append(0)
        for x in range(13):
            rows.append(idx(x, y))
    palette = bytes((0, 0, 0, 60, 60, 60, 120, 120, 120, 180, 180, 180, 20, 20, 20))
    write_chunks(out("top-icon-help"), struct.pack(">IIBBBBB", 13, 13, 8, 3, 0, 0, 0), rows,
                 ((b"PLTE", palette), (b"tRNS", bytes((0, 255, 255, 255, 255)))))


def others(t, out):
    for name, colour in (("dropout-point", t["mark"]), ("dropout-point-aktiv", t["accent"])):
        img = Img(7, 7)
        img.shape(circle(3.5, 3.5, 2.8), rgba(colour))
        img.save(out(name))
    img = Img(9, 9)
    img.shape(rrect(0.5, 0.5, 8.5, 8.5, 1.5), rgba(t["accent"]))
    img.save(out("dropout-color"))
    joint = Img(14, 14, rgba(t["track"]))
    joint.save(out("scrollbars-joint"))
    back = Img(8, 8)
    back.shape(lambda u, v: True, lambda x, y: rgba(mix(t["plate_top"], t["plate_bottom"], ((x + y) % 8) / 14.0)))
    back.save(out("nuvel_background"))


def std_icons(t, out):
    """The file-dialog icons, in the "-normal" / "-checked" state sets."""
    def glyph(name, img, c):
        if name == "to_parent":
            arrow_glyph(img, 8, 6, 8, "up", c)
            img.shape(rrect(7, 8, 9, 13, 0.3), rgba(c))
        elif name == "new_folder":
            img.shape(rrect(2, 5, 14, 13, 1), rgba(c))
            img.shape(rrect(2, 3.5, 7, 6, 1), rgba(c))
        elif name == "view_detail":
            for i in range(3):
                img.shape(rrect(2, 3 + 4 * i, 14, 4.5 + 4 * i, 0.3), rgba(c))
        elif name == "view_thumb":
            for (x, y) in ((2, 2), (9, 2), (2, 9), (9, 9)):
                img.shape(rrect(x, y, x + 5, y + 5, 0.5), rgba(c))
        elif name == "view_list":
            for i in range(3):
                img.shape(rrect(2, 3 + 4 * i, 4, 5 + 4 * i, 0.3), rgba(c))
                img.shape(rrect(6, 3.5 + 4 * i, 14, 4.5 + 4 * i, 0.3), rgba(c))
        elif name == "arrow_back":
            arrow_glyph(img, 7, 8, 9, "left", c)
        elif name == "arrow_forward":
            arrow_glyph(img, 9, 8, 9, "right", c)
    for name in ("to_parent", "new_folder", "view_detail", "view_thumb", "view_list", "arrow_back", "arrow_forward"):
        sets = [("-normal", None, t["mark"]), ("-normal-hovered", t["tool_hover"], t["mark"]),
                ("-normal-clicked", t["tool_checked"], t["mark"]), ("-normal-disabled", None, t["mark_dis"])]
        if name.startswith("view_"):
            sets += [("-checked", t["tool_checked"], t["accent_dark"]), ("-checked-hovered", t["tool_hover"], t["accent_dark"])]
        for suffix, back, colour in sets:
            img = Img(16, 16)
            if back:
                img.shape(rrect(0, 0, 16, 16, 3), back)
            glyph(name, img, colour)
            img.save(out("std/" + name + suffix))


def draw_skin(root, theme, cap, bar):
    """Writes every image of one skin under root ("skin/..." and "std/...")."""
    t = LIGHT if theme == "light" else DARK

    def skin_out(name):
        return os.path.join(root, name + ".png") if name.startswith("std/") else os.path.join(root, "skin", name + ".png")

    check_and_radio(t, skin_out)
    for prefix, extent in (("", 14), ("midi/", 12), ("mini/", 10)):
        scroll_bars(t, skin_out, prefix, extent, cap)
    buttons(t, skin_out)
    combo_and_input(t, skin_out)
    sliders(t, skin_out)
    progress(t, skin_out, bar)
    tabs(t, skin_out)
    tools(t, skin_out)
    plates(t, skin_out)
    title_icons(t, skin_out)
    others(t, skin_out)
    std_icons(t, skin_out)
