#!/usr/bin/python3
"""Independent numpy transcription of the 45-degree turn of a diagonal plane.

Written from the method's description (intermediate rows of diagonal
means, cubic Lagrange weights through the nodes -1, 0, 1, 2 along x and
then along y, single precision throughout), as whole arrays rather than
the C++ code's bands of rows. Reads a plane written as two little-endian
int32 (width, height) and width x height x 3 float32 (interleaved RGB, row
by row) from the file named on the command line; writes the turned plane
the same way to standard output.
"""
import sys

import numpy as np

f32 = np.float32


def weights(t):
    one, two, six = f32(1), f32(2), f32(6)
    return (-t * (one - t) * (two - t) / six,
            (one + t) * (one - t) * (two - t) / two,
            (one + t) * t * (two - t) / two,
            -(one + t) * t * (one - t) / six)


def main():
    data = open(sys.argv[1], 'rb').read()
    w, h = (int(v) for v in np.frombuffer(data[:8], dtype='<i4'))
    p = np.frombuffer(data[8:], dtype='<f4').reshape(h, w, 3)
    w2 = int(f32(w) * f32(0.70710677) + f32(0.5))
    h2 = int(f32(h) * f32(1.4142135) + f32(0.5))
    half = f32(0.5)
    # Intermediate rows D[k], k = 0 .. 2h - 2: even k pairs columns j, j + 1
    # of plane row k / 2; odd k the odd column of the row above with the
    # even column of the row below. The last entry repeats the one before.
    d = np.zeros((2 * h - 1, w, 3), dtype=f32)
    for k in range(2 * h - 1):
        if k % 2 == 0:
            q = k // 2
            d[k, :w - 1] = (p[q, :w - 1] + p[q, 1:]) * half
        else:
            q = (k + 1) // 2
            for j in range(w - 1):
                odd, even = (j, j + 1) if j % 2 else (j + 1, j)
                d[k, j] = (p[q - 1, odd] + p[q, even]) * half
        d[k, w - 1] = d[k, w - 2]
    # Along x.
    step = f32(w2 - 1) / f32(w - 2)
    e = np.zeros((2 * h - 1, w2, 3), dtype=f32)
    for c in range(w2):
        if c == w2 - 1:
            e[:, c] = d[:, w - 2]
            continue
        x = f32(c) / step
        b = min(int(x), w - 3)
        t = f32(x - f32(b))
        wm, w0, w1, w2c = weights(t)
        e[:, c] = wm * d[:, max(b - 1, 0)] + w0 * d[:, b] + w1 * d[:, b + 1] + w2c * d[:, b + 2]
    # Along y: rows above the top are row 0, rows below the last its copies.
    def row(k):
        return e[min(max(k, 0), 2 * h - 2)]
    vstep = (f32(h2 - 1) / f32(h - 1)) * half
    out = np.zeros((h2, w2, 3), dtype=f32)
    for r in range(h2):
        y = f32(r) / vstep
        iy = int(y)
        t = f32(y - f32(iy))
        wm, w0, w1, w2c = weights(t)
        out[r] = np.maximum(f32(0), wm * row(iy - 1) + w0 * row(iy) + w1 * row(iy + 1) + w2c * row(iy + 2))
    sys.stdout.buffer.write(np.array([w2, h2], dtype='<i4').tobytes() + out.astype('<f4').tobytes())


if __name__ == '__main__':
    main()
