#!/usr/bin/python3
"""Independent numpy transcription of the EXR demosaic of a diagonal plane.

Written from the method's description as whole rows over the plane
extended by its border rules (two columns each side copied four columns
inwards, rows above the top mirrored from rows 1 and 0, rows below the
bottom repeating the last two), one stage after the other over every row
it defines, single precision throughout; not from the C++ code, which
works in windows of rows and columns. Reads the pattern (16 bytes) and a
plane (little-endian int32 width and height, then width x height x 3
float32 interleaved RGB, each site's sample in its own colour) from the
file named on the command line; writes the demosaiced RGB float32 to
standard output.
"""
import sys

import numpy as np

f32 = np.float32
TOP, BOTTOM = 5, 5  # rows of context the stages reach


def main():
    data = open(sys.argv[1], 'rb').read()
    pattern = np.frombuffer(data[:16], dtype=np.uint8)
    w, h = (int(v) for v in np.frombuffer(data[16:24], dtype='<i4'))
    plane = np.frombuffer(data[24:], dtype='<f4').reshape(h, w, 3)

    def source_row(q):
        if q < 0:
            return 1 if (-q) % 2 else 0
        if q >= h:
            return h - 2 + (q - h) % 2
        return q

    cols = np.concatenate(([2, 3], np.arange(w), [w - 4, w - 3]))  # extended column -> real column
    n = h + TOP + BOTTOM
    s = np.zeros((n, w + 4), dtype=f32)
    colour = np.zeros((n, w + 4), dtype=np.int64)
    for i in range(n):
        q = source_row(i - TOP)
        c = np.minimum(pattern[(q % 8) * 2 + ((cols >> 1) & 1)], 2).astype(np.int64)
        colour[i] = c
        s[i] = plane[q, cols, c]
    green = colour == 1
    d = np.zeros((2, n, w + 4, 3), dtype=f32)  # direction, row, column, colour
    real = slice(2, w + 2)
    xs = np.arange(2, w + 2)

    def refresh(i):
        for f in range(2):
            d[f, i, 0] = d[f, i, 4]
            d[f, i, 1] = d[f, i, 5]
            d[f, i, w + 2] = d[f, i, w - 2]
            d[f, i, w + 3] = d[f, i, w - 1]

    # Green at red and blue sites.
    for i in range(1, n - 1):
        rb = ~green[i, real]
        d[0, i, real, 1] = np.where(rb, s[i, real] - (s[i, 0:w] + s[i, 4:w + 4]) * f32(0.5), f32(0))
        d[1, i, real, 1] = np.where(rb, s[i, real] - (s[i - 1, real] + s[i + 1, real]) * f32(0.5), f32(0))
        refresh(i)
    # Red and blue at green sites: c from two columns to the right, c' = 2 - c.
    for i in range(2, n - 2):
        for x in xs[green[i, real]]:
            c = colour[i, x + 2]
            for f in range(2):
                d[f, i, x, c] = -(d[f, i, x + 2, 1] + d[f, i, x - 2, 1]) * f32(0.5)
                d[f, i, x, 2 - c] = -(d[f, i + 1, x, 1] + d[f, i - 1, x, 1]) * f32(0.5)
                d[f, i, x, 1] = f32(0)
        refresh(i)
    # The opposite colour at red and blue sites.
    for i in range(3, n - 3):
        for x in xs[~green[i, real]]:
            k = colour[i, x]
            k2 = 2 - k
            pairs = (((i, x - 2), (i, x + 2)), ((i - 1, x), (i + 1, x)))
            for f in range(2):
                (a, b), (c, e) = pairs[f]
                v = ((d[f, a, b, k2] - d[f, a, b, k]) + (d[f, c, e, k2] - d[f, c, e, k])) * f32(0.5)
                d[f, i, x, k] = f32(0)
                d[f, i, x, k2] = v
        refresh(i)
    # Gradients of the real columns.
    g = np.zeros((2, n, w + 4), dtype=f32)
    for i in range(4, n - 4):
        dh = np.abs(d[0, i, 4:w + 4] - d[0, i, 0:w])
        dv = np.abs(d[1, i + 1, real] - d[1, i - 1, real])
        g[0, i, real] = dh[:, 0] + dh[:, 1] + dh[:, 2]
        g[1, i, real] = dv[:, 0] + dv[:, 1] + dv[:, 2]
    out = np.zeros((h, w, 3), dtype=f32)
    for q in range(h):
        i = q + TOP
        for x in range(2, w + 2):
            qd = i + 1 if (x - 2) % 2 else i - 1
            nine = [(i, x), (i, x - 1), (i, x + 1), (i, x - 2), (i, x + 2), (i - 1, x), (i + 1, x), (qd, x - 1),
                    (qd, x + 1)]
            sh, sv = f32(0), f32(0)
            for (a, b) in nine:
                sh = f32(sh + g[0, a, b])
                sv = f32(sv + g[1, a, b])
            f = 0 if sh <= sv else 1
            out[q, x - 2] = np.maximum(f32(0), s[i, x] - d[f, i, x])
    sys.stdout.buffer.write(out.astype('<f4').tobytes())


if __name__ == '__main__':
    main()
