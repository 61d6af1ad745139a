#!/usr/bin/python3
"""Independent numpy transcription of the six-by-six (X-Trans) demosaic.

Written from the method's description, site by site over the plane
extended by its border rules (two columns each side copied six columns
inwards, rows above the top mirrored from rows 1 and 0, rows below the
bottom repeating the last two, each copied row with the colours of the row
it copies), one stage after the other, single precision throughout (the
block-green template's factor in double); not from the C++ code, which
works in windows of rows and columns. Reads the pattern (36 bytes) and a
plane (little-endian int32 width and height, then width x height x 3
float32 interleaved RGB, each site's sample in its own colour) from the
file named on the command line; writes the demosaiced RGB float32 to
standard output.
"""
import sys

import numpy as np

f32 = np.float32
HALF, QUARTER = f32(0.5), f32(0.25)
REACH = 7


def main():
    data = open(sys.argv[1], 'rb').read()
    pattern = np.frombuffer(data[:36], dtype=np.uint8)
    w, h = (int(v) for v in np.frombuffer(data[36:44], dtype='<i4'))
    plane = np.frombuffer(data[44:], dtype='<f4').reshape(h, w, 3)
    ext = [4, 5, w - 6, w - 5]
    rows = range(-REACH, h + REACH)

    def real_col(x):
        return ext[x + 2] if x < 0 else (ext[2 + x - w] if x >= w else x)

    def real_row(r):
        if r < 0:
            return 1 if (-r) % 2 else 0
        return h - 2 + (r - h) % 2 if r >= h else r

    s, col = {}, {}
    for r in rows:
        for x in range(-2, w + 2):
            rr, xr = real_row(r), real_col(x)
            c = min(int(pattern[(rr % 6) * 6 + xr % 6]), 2)
            col[x, r] = c
            s[x, r] = f32(plane[rr, xr, c])
    G = lambda x, r: col[x, r] == 1
    d = [{}, {}]

    def refresh(r):
        for f in range(2):
            for x in (-2, -1, w, w + 1):
                d[f][x, r] = d[f][real_col(x), r].copy()

    def v(x, r):
        return s[x, r]

    lo, hi = -REACH, h + REACH
    # Steps 2 and 3: green differences at red and blue sites.
    for r in range(lo + 2, hi - 2):
        for x in range(w):
            d[0][x, r] = np.zeros(3, dtype=f32)
            d[1][x, r] = np.zeros(3, dtype=f32)
            if G(x, r):
                continue
            t = s[x, r]
            L, R, U, D = G(x - 1, r), G(x + 1, r), G(x, r - 1), G(x, r + 1)
            if L == R:
                d[0][x, r][1] = t - (v(x - 1, r) + v(x + 1, r)) * HALF
            elif L:
                d[0][x, r][1] = t - (f32(2) * v(x - 1, r) + v(x + 2, r)) / f32(3)
            else:
                d[0][x, r][1] = t - (v(x - 2, r) + f32(2) * v(x + 1, r)) / f32(3)
            if U == D:
                d[1][x, r][1] = t - (v(x, r - 1) + v(x, r + 1)) * HALF
            elif U:
                d[1][x, r][1] = t - (f32(2) * v(x, r - 1) + v(x, r + 2)) / f32(3)
            else:
                d[1][x, r][1] = t - (v(x, r - 2) + f32(2) * v(x, r + 1)) / f32(3)
        refresh(r)
    # Steps 4 and 5: red and blue at green sites.
    for r in range(lo + 4, hi - 4):
        for x in range(w):
            if not G(x, r):
                continue
            t = s[x, r]
            if not G(x - 1, r) and not G(x + 1, r) and col[x - 1, r] == col[x + 1, r]:
                cH, cV = col[x - 1, r], col[x, r - 1]
                d[0][x, r][cH] = t - (v(x - 1, r) + v(x + 1, r)) * HALF
                d[0][x, r][cV] = -(d[0][x, r - 1][1] + d[0][x, r + 1][1]) * HALF
                d[1][x, r][cV] = t - (v(x, r - 1) + v(x, r + 1)) * HALF
                d[1][x, r][cH] = -(d[1][x - 1, r][1] + d[1][x + 1, r][1]) * HALF
                continue
            L, R, U, D = G(x - 1, r), G(x + 1, r), G(x, r - 1), G(x, r + 1)
            if not L and not U:
                ah, av = -1, -1
            elif not R and not U:
                ah, av = 1, -1
            elif not L and not D:
                ah, av = -1, 1
            else:
                ah, av = 1, 1
            for (ar, ac), (br, bc) in (((0, ah), (av, 0)), ((av, 0), (0, ah))):
                target = col[x + ac, r + ar]
                for f in range(2):
                    total = f32(0.5) * d[f][x + ac, r + ar][1]
                    total = f32(total + f32(0.25) * d[f][x + bc - ac, r + br - ar][1])
                    total = f32(total + f32(0.125) * d[f][x - bc - 2 * ac, r - br - 2 * ar][1])
                    total = f32(total + f32(0.0625) * d[f][x - 2 * bc, r - 2 * br][1])
                    d[f][x, r][target] = f32(float(-total) * 1.067)
        refresh(r)
    # Step 6: the opposite colour at red and blue sites.
    for r in range(lo + 5, hi - 5):
        for x in range(w):
            if G(x, r):
                continue
            k = col[x, r]
            k2 = 2 - k
            for f in range(2):
                def term(dx, dy):
                    e = d[f][x + dx, r + dy]
                    return e[k2] - e[k]
                if f == 0:
                    if col[x - 1, r] == col[x + 1, r]:
                        value = (term(-1, 0) + term(1, 0)) * HALF
                    elif G(x - 1, r):
                        value = HALF * term(-1, 0) + QUARTER * (term(1, -1) + term(1, 1))
                    else:
                        value = HALF * term(1, 0) + QUARTER * (term(-1, -1) + term(-1, 1))
                else:
                    if col[x, r - 1] == col[x, r + 1]:
                        value = (term(0, -1) + term(0, 1)) * HALF
                    elif G(x, r - 1):
                        value = HALF * term(0, -1) + QUARTER * (term(-1, 1) + term(1, 1))
                    else:
                        value = HALF * term(0, 1) + QUARTER * (term(-1, -1) + term(1, -1))
                d[f][x, r][k] = 0
                d[f][x, r][k2] = value
        refresh(r)

    # Step 7: the RGB estimates.
    def estimate(f, x, r):
        t = s[x, r]
        e = d[f][x, r]
        if G(x, r):
            return np.array([max(f32(0), t - e[0]), t, max(f32(0), t - e[2])], dtype=f32)
        k = col[x, r]
        out = np.zeros(3, dtype=f32)
        out[k] = t
        out[1] = t - e[1]
        out[2 - k] = t - e[2 - k]
        return out

    # Step 8: gradients of the estimates; the extension copies them.
    g = [{}, {}]
    for r in range(lo + 6, hi - 6):
        for x in range(w):
            for f, (a, b) in enumerate((((x + 1, r), (x - 1, r)), ((x, r + 1), (x, r - 1)))):
                e = np.abs(estimate(f, *a) - estimate(f, *b))
                g[f][x, r] = f32(f32(e[0] + e[1]) + e[2])
        for f in range(2):
            for x in (-2, -1, w, w + 1):
                g[f][x, r] = g[f][real_col(x), r]
    # Step 9: the smoother direction over 3 x 3 (ties horizontal).
    out = np.zeros((h, w, 3), dtype=f32)
    for r in range(h):
        for x in range(w):
            sh, sv = f32(0), f32(0)
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    sh = f32(sh + g[0][x + dx, r + dy])
                    sv = f32(sv + g[1][x + dx, r + dy])
            out[r, x] = estimate(1 if sv < sh else 0, x, r)
    sys.stdout.buffer.write(out.astype('<f4').tobytes())


if __name__ == '__main__':
    main()
