#!/usr/bin/env python3
"""Writes presets.corvanta, the presets that ship with Corvanta.

Run from this folder: python3 make_presets.py. The file uses CRLF line ends
and a comment after each preset start tag, as the shipped file always has.
Order of values: kORg kOSa kOLn kOTh kOIn kOCr kORm kOSc.
"""

P = [
    ("NUVEL Bold Strokes", [4, 16, 31, 11, 15, 40, 5, 33], "Wide, bold and bent strokes"),
    ("NUVEL Casual", [2, 11, 10, 5, 13, 8, 6, 15], "Loose, short strokes"),
    ("NUVEL Classic", [3, 6, 39, 7, 15, 18, None, None], "The classic oil look"),
    ("NUVEL Classic Wide Strokes", [3, 10, 39, 12, 15, 18, 4, 10], "Classic with a wide brush"),
    ("NUVEL Cross-Hatching", [2, 12, 20, 2, 30, 0, 2, 3], "Thin straight strokes laid across"),
    ("NUVEL Curvy Strokes", [3, 15, 35, 5, 18, 50, 3, 12], "Strongly bent strokes"),
    ("NUVEL Delicate Strokes", [1, 10, 15, 2, 10, 10, 2, 20], "Fine, careful strokes"),
    ("NUVEL Discreet", [2, 5, 18, 3, 6, 12, 2, 15], "A quiet painting close to the photo"),
    ("NUVEL Distinct", [3, 20, 100, 4, 39, 43, 1, 25], "Long, distinct strokes"),
    ("NUVEL Dramatic Colors", [6, 70, 6, 16, 15, 1, 3, 30], "Strong colours, short dabs"),
    ("NUVEL Fine Lines", [1, 12, 45, 1, 24, 20, 2, 25], "Long hair-thin lines"),
    ("NUVEL Fingerpaint", [7, 25, 8, 14, 5, 6, 4, 5], "Soft wide smears"),
    ("NUVEL Flat Strokes", [4, 12, 22, 8, 0, 4, 3, 10], "Flat strokes without bristle marks"),
    ("NUVEL Fresco", [5, 16, 4, 3, 15, 4, 3, 1], "Short dabs like a fresco"),
    ("NUVEL High Details", [1, 15, 12, 2, 15, 14, 2, 30], "Small strokes that keep details"),
    ("NUVEL Impasto", [6, 20, 18, 12, 45, 20, 4, 20], "Thick paint with deep bristle marks"),
    ("NUVEL Intense Oil", [5, 45, 16, 8, 44, 6, 3, 12], "Intense colours and bristles"),
    ("NUVEL Intense Oil+Canvas", [5, 51, 14, 9, 50, 0, 3, 10], "Intense oil on canvas"),
    ("NUVEL Long Strokes", [3, 15, 80, 4, 15, 25, 3, 15], "Long flowing strokes"),
    ("NUVEL Mixed Brush", [4, 18, 30, 7, 27, 30, 6, 8], "Strokes of varying width"),
    ("NUVEL Modern Art", [8, 60, 20, 14, 20, 10, 5, 40], "Simplified shapes in loud colours"),
    ("NUVEL Paint Roller", [9, 10, 40, 20, 3, 2, 2, 10], "Very wide, straight and smooth strokes"),
    ("NUVEL Palette Knife", [7, 22, 12, 16, 2, 0, 3, 25], "Flat knife-laid patches"),
    ("NUVEL Pastel Oil", [3, 0, 20, 6, 8, 16, 3, 10], "Soft colours and light strokes"),
    ("NUVEL Pastoso", [5, 25, 16, 10, 36, 16, 4, 12], "Pasty paint with visible bristles"),
    ("NUVEL Rich Colors", [3, 45, 25, 5, 15, 16, 3, 10], "The default look with richer colours"),
    ("NUVEL Ripples", [3, 15, 30, 4, 20, 45, 2, 6], "Waving strokes"),
    ("NUVEL Rough Strokes", [4, 15, 20, 6, 48, 24, 3, 4], "Rough strokes with hard bristles"),
    ("NUVEL Round Brush", [3, 15, 14, 8, 12, 30, 3, 10], "Rounded, soft strokes"),
    ("NUVEL Rounded Strokes", [4, 15, 18, 9, 15, 38, 3, 14], "Short rounded strokes"),
    ("NUVEL Scratch Art", [2, 8, 50, 1, 50, 6, None, None], "Scratched thin lines"),
    ("NUVEL Sgraffito", [2, 14, 35, 2, 42, 8, 2, 18], "Thin scraped lines with strong bristles"),
    ("NUVEL Short Twisted Strokes", [3, 15, 10, 5, 18, 50, 3, 10], "Short, twisted strokes"),
    ("NUVEL Short Strokes", [3, 15, 10, 4, 15, 16, 3, 10], "Short strokes"),
    ("NUVEL Smearing", [10, 13, 5, 15, 31, 24, 9, 18], "Smeared paint"),
    ("NUVEL Smooth", [4, 12, 25, 6, 3, 16, 3, 20], "Smooth strokes, few bristle marks"),
    ("NUVEL Square Strokes", [4, 15, 8, 10, 15, 0, None, None], "Square-ended blocks of paint"),
    ("NUVEL Straight & Twist", [3, 15, 45, 4, 15, 35, 1, 20], "Straight strokes in flat places, twisted ones at edges"),
    ("NUVEL Swirling", [4, 18, 60, 5, 18, 50, 4, 8], "Long swirling strokes"),
    ("NUVEL Twisted Brush", [3, 15, 25, 6, 24, 46, 3, 10], "Twisted brush strokes"),
    ("NUVEL Underpainting", [6, 5, 30, 10, 6, 10, 4, 6], "A first, rough layer of paint"),
    ("NUVEL Velvet", [4, 10, 20, 7, 1, 20, 3, 20], "Soft velvety strokes"),
    ("NUVEL Vivid Oil", [3, 35, 25, 5, 24, 16, 3, 10], "Vivid colours"),
    ("NUVEL Wave Strokes", [3, 15, 40, 5, 15, 48, 2, 10], "Strokes in waves"),
    ("NUVEL Wide Brush", [4, 15, 25, 15, 15, 16, 3, 10], "A wide brush"),
    ("NUVEL Wild Strokes", [5, 30, 70, 8, 40, 50, 6, 3], "Long, wild and bent strokes"),
]

CODES = ["kORg", "kOSa", "kOLn", "kOTh", "kOIn", "kOCr", "kORm", "kOSc"]
# Options of an older version that today's table does not know.
UNKNOWN = {
    "NUVEL Classic": [("kORl", 1), ("kOMx", 3), ("kONS", 10)],
    "NUVEL Scratch Art": [("kORl", 0), ("kOMx", 2), ("kONS", 30)],
    "NUVEL Square Strokes": [("kORl", 2), ("kOMx", 3), ("kONS", 10)],
}
SURFACE = {
    "NUVEL Intense Oil+Canvas": [("kFap", "yes"), ("kFzp", "yes"), ("kFfn", "3-Surface/001.jpg"),
                                 ("kFsc", 100), ("kFgn", 2), ("kFpx", -46), ("kFpy", -59),
                                 ("kFba", 51), ("kFdf", 25), ("kFds", 0)],
}


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def main():
    assert len(P) == 46
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!DOCTYPE preset_list>",
           '<preset_list version="1.0" useStyle="Corvanta">']
    for name, values, comment in P:
        out.append('    <preset name="%s">' % esc(name))
        out.append("        <!-- %s -->" % comment)
        out.append('        <oilstr_option id="1">')
        for code, v in zip(CODES, values):
            if v is not None:
                out.append('            <option id="%s" value="%d"/>' % (code, v))
        for code, v in UNKNOWN.get(name, []):
            out.append('            <option id="%s" value="%d"/>' % (code, v))
        out.append("        </oilstr_option>")
        if name in SURFACE:
            out.append('        <surface_option id="2">')
            for code, v in SURFACE[name]:
                out.append('            <option id="%s" value="%s"/>' % (code, v))
            out.append("        </surface_option>")
        out.append("    </preset>")
    out.append("</preset_list>")
    with open("presets.corvanta", "w", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")


if __name__ == "__main__":
    main()
