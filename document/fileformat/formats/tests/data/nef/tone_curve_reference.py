#!/usr/bin/python3
"""The tone-curve sample table of a NEF maker-note curve, from SciPy's
natural cubic spline (float64), independently of the library.

Usage: tone_curve_reference.py BITS FULL_SCALE V0 V1 ...
The points are (i / count, v_i / full scale) for the values that rise above
every earlier one, then (1, 1) unless the last x is 1 already. The table
has 2^BITS entries: up to the first point's column (x * (n - 1), rounded)
the first point's y * 65535, from the last point's column on its y * 65535,
between them 65536 times the spline at k / n; each rounded to the nearest
integer and held to 0..65535. Prints the entries, one per line."""
import sys

import numpy as np
from scipy.interpolate import CubicSpline

bits, full_scale = int(sys.argv[1]), int(sys.argv[2])
values = [int(v) for v in sys.argv[3:]]
count = len(values)

xs, ys = [], []
last = -1.0
for i, v in enumerate(values):
    scaled = v * 65535.0 / full_scale
    if scaled > last:
        xs.append(i / count)
        ys.append(scaled / 65535.0)
        last = scaled
if not xs or xs[-1] < 1.0:
    xs.append(1.0)
    ys.append(1.0)
if len(xs) < 3:
    sys.exit("at least three points are compared")

n, s = 1 << bits, 65536


def held(v):
    return int(min(max(np.floor(v + 0.5), 0), s - 1))


table = np.zeros(n, dtype=np.int64)
first = int(np.floor(xs[0] * (n - 1) + 0.5))
end = int(np.floor(xs[-1] * (n - 1) + 0.5))
table[: first + 1] = held(ys[0] * (s - 1))
table[end:] = held(ys[-1] * (s - 1))
spline = CubicSpline(np.array(xs), np.array(ys), bc_type='natural')
k = np.arange(first, end)
if len(k):
    inner = spline(k / n) * s
    table[first:end] = [held(v) for v in inner]
sys.stdout.write('\n'.join(str(int(v)) for v in table) + '\n')
