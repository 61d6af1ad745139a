#!/usr/bin/python3
"""Independent numpy transcription of the four-colour (GCMY) demosaic.

Written from the method's description as a pass over the rows, not from the
C++ code (which works in parallel bands): each row is completed along
itself, the other pair of colours is averaged from the rows above and below,
a luminance S and two chroma differences D1, D2 are derived and smoothed
along the row, and every output row averages the chroma of three derived
rows. Single precision throughout.

Borders, as described: a row is read with one extra pixel on each side
(column -1 is column 1, column w is column w - 2), and so are the difference
row t and the completed row. Above the plane row -1 is row 1 and row -2 is
row 0, so the derived rows of row -1 come from row 1 with the other pair of
row 0. At the bottom, whenever row y + 2 is missing, the derived rows of row
y + 1 are those of row y - 1 (row h - 1 carries those of row h - 3, the row
below the plane those of row h - 2).

Slots: 0 green, 1 cyan, 2 magenta, 3 yellow. Reads the pattern (16 bytes: 8
rows of 2 columns, slot = byte & 3), the width and height (little-endian
int32) and width x height float32 site values from the file named on the
command line; writes height x width x 3 float32 interleaved RGB to standard
output.
"""
import sys

import numpy as np

f32 = np.float32


def main():
    data = open(sys.argv[1], 'rb').read()
    pattern = np.frombuffer(data[:16], dtype=np.uint8) & 3
    w, h = (int(v) for v in np.frombuffer(data[16:24], dtype='<i4'))
    mosaic = np.frombuffer(data[24:], dtype='<f4').reshape(h, w)

    def pair(y):
        return int(pattern[(y % 8) * 2]), int(pattern[(y % 8) * 2 + 1])

    def extend(row):
        # element 0 is column -1, element w + 1 column w
        row[0] = row[2]
        row[w + 1] = row[w - 1]

    def complete(y):
        a, b = pair(y)
        P = np.zeros((w + 2, 4), dtype=f32)
        for x in range(w):
            P[x + 1, a if x % 2 == 0 else b] = mosaic[y, x]
        extend(P)
        t = np.zeros(w + 2, dtype=f32)
        for x in range(w):
            if x % 2 == 0:
                t[x + 1] = (P[x, b] + P[x + 2, b]) / f32(2) - P[x + 1, a]
            else:
                t[x + 1] = (P[x, a] + P[x + 2, a]) / f32(2) - P[x + 1, b]
        extend(t)
        for x in range(w):
            d = (t[x] + t[x + 2]) / f32(2)
            if x % 2 == 0:
                P[x + 1, b] = P[x + 1, a] - d
            else:
                P[x + 1, a] = P[x + 1, b] - d
        extend(P)
        return P

    def derive(here, above, below, other):
        Q = here.copy()
        for k in other:
            Q[:, k] = (above[:, k] + below[:, k]) / f32(2)
        G, C, M, Y = Q[:, 0], Q[:, 1], Q[:, 2], Q[:, 3]
        S = (((G + C) + M) + Y) * f32(0.25)
        D = [(M + C) - (Y + G), (M + Y) - (C + G)]
        smooth = []
        for d in D:
            e = d.copy()
            e[1:w + 1] = ((d[0:w] + d[1:w + 1]) + d[2:w + 2]) / f32(3)
            smooth.append(e)
        return S, smooth[0], smooth[1]

    raw = {}

    def row(y):
        y = 1 if y == -1 else 0 if y == -2 else y
        if y not in raw:
            raw[y] = complete(y)
        return raw[y]

    derived = {}
    # Before the loop: the derived rows of rows -1 (row 1 completed with row
    # 0's pair) and 0.
    derived[-1] = derive(row(1), row(-2), row(0), pair(0))
    derived[0] = derive(row(0), row(-1), row(1), pair(1))
    out = np.zeros((h, w, 3), dtype=f32)
    for y in range(h):
        if y < h - 2:
            derived[y + 1] = derive(row(y + 1), row(y), row(y + 2), pair(y + 2))
        else:
            derived[y + 1] = derived[y - 1]
        S = derived[y][0][1:w + 1]
        cb = ((derived[y - 1][1] + derived[y][1]) + derived[y + 1][1])[1:w + 1] / f32(3)
        cr = ((derived[y - 1][2] + derived[y][2]) + derived[y + 1][2])[1:w + 1] / f32(3)
        out[y, :, 0] = np.maximum(f32(0), S + f32(1.40234375) * cr)
        out[y, :, 1] = np.maximum(f32(0), (S - f32(0.34375) * cb) - f32(0.7138671875) * cr)
        out[y, :, 2] = np.maximum(f32(0), S + f32(1.772461) * cb)
    sys.stdout.buffer.write(np.ascontiguousarray(out).astype('<f4').tobytes())


if __name__ == '__main__':
    main()
