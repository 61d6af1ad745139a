#!/usr/bin/python3
"""Independent numpy transcription of the diagonal (SuperCCD) demosaic.

Written from the method's description, site by site over the plane
extended by its border rules (two columns each side copied from the
nearest real column of the same colour, rows H, H + 1, H + 2 copying rows
H - 2, H - 1, H - 2, no rows above the top but the top row's own rules),
one stage after the other, single precision throughout; not from the C++
code, which works in windows of rows and columns. Reads the pattern (16
bytes) and a plane (little-endian int32 width and height, then width x
height x 3 float32 interleaved RGB, each site's sample in its own colour)
from the file named on the command line; writes the demosaiced RGB
float32 to standard output.
"""
import sys

import numpy as np

f32 = np.float32
HALF = f32(0.5)


def main():
    data = open(sys.argv[1], 'rb').read()
    pattern = np.frombuffer(data[:16], dtype=np.uint8)
    w, h = (int(v) for v in np.frombuffer(data[16:24], dtype='<i4'))
    plane = np.frombuffer(data[24:], dtype='<f4').reshape(h, w, 3)
    green_even = pattern[0] == 1
    ext = [0, 3, w - 2, w - 3] if green_even else [2, 1, w - 4, w - 1]  # columns -2, -1, w, w + 1
    n = h + 3  # rows 0 .. h + 2

    def real_col(x):
        return ext[x + 2] if x < 0 else (ext[2 + x - w] if x >= w else x)

    def colour(x, q):
        return min(int(pattern[(q & 3) * 4 + (x & 3)]), 2)

    def is_green(x):
        return (x % 2 == 0) == green_even

    # A copied site's sample is that of the site it copies (in that site's
    # colour); red and blue are read from the pattern at the place itself.
    s = {}
    for q in range(n):
        sq = q if q < h else [h - 2, h - 1, h - 2][q - h]
        for x in range(-2, w + 2):
            s[x, q] = f32(plane[sq, real_col(x), min(int(pattern[(sq & 3) * 4 + (real_col(x) & 3)]), 2)])

    def UL(x, q): return (x - 1, q - 1 + x % 2)
    def UR(x, q): return (x + 1, q - 1 + x % 2)
    def LL(x, q): return (x - 1, q + x % 2)
    def LR(x, q): return (x + 1, q + x % 2)

    d = [{}, {}]  # falling, rising: (x, q) -> float32[3]

    def get(f, p):
        return d[f].get(p, np.zeros(3, dtype=f32))

    def inside(*ps):
        return all(0 <= p[1] < n for p in ps)

    def refresh(q):
        for f in range(2):
            for x in (-2, -1, w, w + 1):
                if (real_col(x), q) in d[f]:
                    d[f][x, q] = d[f][real_col(x), q].copy()

    # Step 2: green at red and blue sites.
    for q in range(n):
        for x in range(w):
            if is_green(x):
                continue
            v = s[x, q]
            if q == 0 and x % 2 == 0:
                if not inside(LL(x, q), LR(x, q)):
                    continue
                g = f32(v - (s[LL(x, q)] + s[LR(x, q)]) * HALF)
                d[0][x, q] = np.array([0, g, 0], dtype=f32)
                d[1][x, q] = np.array([0, g, 0], dtype=f32)
            else:
                if not inside(UL(x, q), LR(x, q), UR(x, q), LL(x, q)):
                    continue
                d[0][x, q] = np.array([0, v - (s[UL(x, q)] + s[LR(x, q)]) * HALF, 0], dtype=f32)
                d[1][x, q] = np.array([0, v - (s[UR(x, q)] + s[LL(x, q)]) * HALF, 0], dtype=f32)
        refresh(q)
    # Step 3: red and blue at green sites from both pairs.
    for q in range(n):
        for x in range(w):
            if not is_green(x):
                continue
            even = x % 2 == 0
            cf = colour(*(LR(x, q) if even else UL(x, q)))
            cr = colour(*(LL(x, q) if even else UR(x, q)))
            top = q == 0 and even
            if not inside(LL(x, q), LR(x, q)) or (not top and not inside(UL(x, q), UR(x, q))):
                continue
            for f in range(2):
                if top:
                    vf = -get(f, LR(x, q))[1]
                    vr = -get(f, LL(x, q))[1]
                else:
                    vf = -(get(f, UL(x, q))[1] + get(f, LR(x, q))[1]) * HALF
                    vr = -(get(f, UR(x, q))[1] + get(f, LL(x, q))[1]) * HALF
                t = np.zeros(3, dtype=f32)
                t[cf] = vf
                t[cr] = vr
                t[1] = 0
                d[f][x, q] = t
        refresh(q)
    # Step 4: the third colour at red and blue sites.
    for q in range(n):
        for x in range(w):
            if is_green(x) or (x, q) not in d[0]:
                continue
            k, k2 = colour(x, q), colour(x + 2, q)
            top = q == 0 and x % 2 == 0
            for f in range(2):
                if top:
                    pair = (LL(x, q), LR(x, q))
                else:
                    pair = (UL(x, q), LR(x, q)) if f == 0 else (UR(x, q), LL(x, q))
                if not inside(*pair):
                    continue
                a, b = get(f, pair[0]), get(f, pair[1])
                v = ((a[k2] - a[k]) + (b[k2] - b[k])) * HALF
                d[f][x, q][k] = 0
                d[f][x, q][k2] = v
        refresh(q)
    # Step 5: gradients (0 on row 0 and above, and at columns -2, w + 1).
    g = [{}, {}]
    for q in range(1, n):
        for x in range(-1, w + 1):
            if not inside(LR(x, q), UL(x, q), LL(x, q), UR(x, q)):
                continue
            for f, (a, b) in enumerate(((LR(x, q), UL(x, q)), (LL(x, q), UR(x, q)))):
                e = np.abs(get(f, a) - get(f, b))
                g[f][x, q] = f32(f32(e[0] + e[1]) + e[2])
    out = np.zeros((h, w, 3), dtype=f32)
    for q in range(h):
        for x in range(w):
            nine = [(x, q), UL(x, q), UR(x, q), LL(x, q), LR(x, q), (x - 2, q), (x + 2, q), (x, q - 1), (x, q + 1)]
            sf, sr = f32(0), f32(0)
            for p in nine:
                sf = f32(sf + g[0].get(p, f32(0)))
                sr = f32(sr + g[1].get(p, f32(0)))
            f = 0 if sf <= sr else 1
            out[q, x] = np.maximum(f32(0), s[x, q] - get(f, (x, q)))
    sys.stdout.buffer.write(out.astype('<f4').tobytes())


if __name__ == '__main__':
    main()
