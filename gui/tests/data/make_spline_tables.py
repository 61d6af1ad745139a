#!/usr/bin/python3
"""Reference tables of natural cubic splines, made with SciPy.

    /usr/bin/python3 gui/tests/data/make_spline_tables.py > gui/tests/data/spline-tables.txt

For each case: a line "case NAME n m" followed by a line of knots
"x0 y0 x1 y1 ..." and a line of n integers: entry j is m * S(j / n) for the
natural cubic spline S through the knots (CubicSpline, bc_type='natural'),
rounded half away from zero and limited to 0..m-1; entries up to the first
knot's column round(x0 (n - 1)) hold round(y0 (m - 1)), entries from the
last knot's column on hold round(yL (m - 1)).
"""
import math

import numpy as np
from scipy.interpolate import CubicSpline

CASES = [
    ("identity", 256, 256, [(0, 0), (1, 1)]),
    ("middle-point", 256, 256, [(0, 0), (0.5, 0.5), (1, 1)]),
    ("s-curve", 256, 256, [(0, 0), (0.25, 0.15), (0.75, 0.85), (1, 1)]),
    ("s-curve-words", 1024, 65536, [(0, 0), (0.25, 0.15), (0.75, 0.85), (1, 1)]),
    ("overshoot", 256, 256, [(0, 0), (0.3, 0.9), (0.5, 0.1), (1, 1)]),
    ("flat-ends", 200, 300, [(0.25, 0.2), (0.6, 0.7), (0.9, 0.8)]),
    ("many", 4096, 4096, [(0, 0.1), (0.1, 0.3), (0.22, 0.25), (0.4, 0.6), (0.55, 0.5), (0.8, 0.95), (1, 0.9)]),
    ("curve-area", 300, 200, [(0, 1), (0.35, 0.3), (1, 0)]),
]


def half_away(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def table(n, m, knots):
    xs = np.array([k[0] for k in knots], dtype=float)
    ys = np.array([k[1] for k in knots], dtype=float)
    spline = CubicSpline(xs, ys, bc_type="natural")
    i0, v0 = half_away(xs[0] * (n - 1)), half_away(ys[0] * (m - 1))
    iL, vL = half_away(xs[-1] * (n - 1)), half_away(ys[-1] * (m - 1))
    out = []
    for j in range(n):
        if j <= i0:
            v = v0
        elif j >= iL:
            v = vL
        else:
            v = min(max(half_away(m * float(spline(j / n))), 0), m - 1)
        out.append(v)
    return out


def main():
    for name, n, m, knots in CASES:
        print("case %s %d %d" % (name, n, m))
        print(" ".join("%r %r" % (float(x), float(y)) for x, y in knots))
        print(" ".join(str(v) for v in table(n, m, knots)))


if __name__ == "__main__":
    main()
