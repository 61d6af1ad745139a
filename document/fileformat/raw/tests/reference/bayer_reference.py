#!/usr/bin/python3
"""Independent numpy transcription of the Bayer demosaic.

Written from the method's description, not from the C++ code (which works
in windows of rows and columns): whole arrays over the plane with the rows
and columns the steps reach outside it, one step after the other over every
site it computes, single precision throughout (the weights' sums in double,
as described).

The border rule, as described: outside the plane a neighbour is the site
two columns or rows further in (index -1 is 1, -2 is 0, n is n - 2, n + 1 is
n - 1, repeatedly further out).
- The raw samples are continued so in both directions before step 1.
- Steps 1 to 4 run on the plane's columns only, over the continued rows
  (four above the plane, and below as far as the later steps reach); after
  each of them the colour-difference fields (and after step 4 the
  gradients) of column -1 are copied from column 1 and those of column w
  from column w - 2.
- Steps 5 to 7 run on the plane's columns; after steps 5 and 6 the two
  outside columns on each side are copied from the two columns further in.
- Above the plane, rows -1 and -2 of the picture are copies of rows 1 and 0
  after steps 5 and 6 (they are not computed); below it the continued rows
  pass steps 1 to 6 like the plane's rows.

Only for patterns in which every row alternates green with one other
colour, green above and below that colour and the opposite colour on its
diagonals (where no step reads what it writes, so a step over whole arrays
is the step site by site). Reads the pattern (16 bytes: 8 rows of 2
columns), the width and height (little-endian int32) and width x height
float32 site values from the file named on the command line; writes the
demosaiced planes as height x width x 3 float32 interleaved RGB to standard
output.
"""
import sys

import numpy as np

f32 = np.float32
TOP, BELOW = 5, 7   # continued rows above (-5 .. -1) and below (h .. h + 6)
SIDE = 2            # continued columns on each side


def continued(i, n):
    while i < 0 or i >= n:
        i = i + 2 if i < 0 else i - 2
    return i


def weight(a, b):
    s = (np.abs(a).astype(np.float64) + np.abs(b).astype(np.float64)) * 255.0 * 0.5 + 1.0
    return f32(1) / s.astype(f32)


def main():
    data = open(sys.argv[1], 'rb').read()
    pattern = np.frombuffer(data[:16], dtype=np.uint8)
    w, h = (int(v) for v in np.frombuffer(data[16:24], dtype='<i4'))
    mosaic = np.frombuffer(data[24:], dtype='<f4').reshape(h, w)
    n, m = TOP + h + BELOW, SIDE + w + SIDE
    R = lambda y: y + TOP    # array row of plane row y
    C = lambda x: x + SIDE   # array column of plane column x
    rows = np.array([continued(i - TOP, h) for i in range(n)])
    cols = np.array([continued(j - SIDE, w) for j in range(m)])
    code = np.minimum(pattern[(rows[:, None] % 8) * 2 + (cols[None, :] & 1)], 2).astype(np.int64)
    s = mosaic[rows[:, None], cols[None, :]].astype(f32)  # each site's own sample: never changed
    green = code == 1
    p = np.zeros((3, n, m), dtype=f32)
    for k in range(3):
        p[k][code == k] = s[code == k]
    dh = np.zeros((3, n, m), dtype=f32)
    dv = np.zeros((3, n, m), dtype=f32)

    def sites(y0, y1, which):
        # The sites of plane rows y0 .. y1 (inclusive) and the plane's
        # columns; which: 'green' or 'other'.
        ii, jj = np.meshgrid(np.arange(R(y0), R(y1) + 1), np.arange(C(0), C(w - 1) + 1), indexing='ij')
        sel = green[ii, jj] if which == 'green' else ~green[ii, jj]
        return ii[sel], jj[sel]

    def copy_field_columns(f):
        # column -1 from column 1, column w from column w - 2
        f[..., C(-1)] = f[..., C(1)]
        f[..., C(w)] = f[..., C(w - 2)]

    def copy_picture_borders():
        for d in (1, 2):
            p[:, :, C(-d)] = p[:, :, C(2 - d)]
            p[:, :, C(w - 1 + d)] = p[:, :, C(w - 3 + d)]
        for d in (1, 2):
            p[:, R(-d), :] = p[:, R(2 - d), :]

    # 1. green differences at red and blue sites
    I, J = sites(-4, h + 5, 'other')
    dh[1, I, J] = s[I, J] - (s[I, J - 1] + s[I, J + 1]) / f32(2)
    dv[1, I, J] = s[I, J] - (s[I - 1, J] + s[I + 1, J]) / f32(2)
    copy_field_columns(dh)
    copy_field_columns(dv)
    # 2. differences at green sites: c_h is the colour of the neighbours
    # along the row, c_v = 2 - c_h the one across
    I, J = sites(-3, h + 4, 'green')
    ch = code[I, J + 1]
    cv = 2 - ch
    for f in (dh, dv):
        along = -(f[1, I, J - 1] + f[1, I, J + 1]) / f32(2)
        across = -(f[1, I - 1, J] + f[1, I + 1, J]) / f32(2)
        f[ch, I, J] = along
        f[cv, I, J] = across
    copy_field_columns(dh)
    copy_field_columns(dv)
    # 3. the opposite colour at red and blue sites along each direction
    I, J = sites(-2, h + 3, 'other')
    c = code[I, J]
    o = 2 - c
    nh = ((dh[o, I, J + 1] - dh[c, I, J + 1]) + (dh[o, I, J - 1] - dh[c, I, J - 1])) / f32(2)
    nv = ((dv[o, I + 1, J] - dv[c, I + 1, J]) + (dv[o, I - 1, J] - dv[c, I - 1, J])) / f32(2)
    dh[c, I, J] = 0
    dv[c, I, J] = 0
    dh[o, I, J] = nh
    dv[o, I, J] = nv
    copy_field_columns(dh)
    copy_field_columns(dv)
    # 4. gradients, their 3 x 3 sums (three columns per row first) and the
    # direction (ties vertical)
    gh = np.zeros((n, m), dtype=f32)
    gv = np.zeros((n, m), dtype=f32)
    ii, jj = np.meshgrid(np.arange(R(-1), R(h + 2) + 1), np.arange(C(0), C(w - 1) + 1), indexing='ij')
    gh[ii, jj] = (np.abs(dh[0, ii, jj + 1] - dh[0, ii, jj - 1]) + np.abs(dh[1, ii, jj + 1] - dh[1, ii, jj - 1])) + \
        np.abs(dh[2, ii, jj + 1] - dh[2, ii, jj - 1])
    gv[ii, jj] = (np.abs(dv[0, ii + 1, jj] - dv[0, ii - 1, jj]) + np.abs(dv[1, ii + 1, jj] - dv[1, ii - 1, jj])) + \
        np.abs(dv[2, ii + 1, jj] - dv[2, ii - 1, jj])
    copy_field_columns(gh)
    copy_field_columns(gv)
    vertical = np.zeros((n, m), dtype=bool)
    ii, jj = np.meshgrid(np.arange(R(0), R(h + 1) + 1), np.arange(C(0), C(w - 1) + 1), indexing='ij')

    def box(g):
        row = [(g[ii + dy, jj - 1] + g[ii + dy, jj]) + g[ii + dy, jj + 1] for dy in (-1, 0, 1)]
        return (row[0] + row[1]) + row[2]

    vertical[ii, jj] = box(gv) <= box(gh)
    # 5. green at red and blue sites along the chosen direction
    I, J = sites(0, h + 1, 'other')
    own = s[I, J]
    vert = vertical[I, J]
    gU, gD, cU2, cD2 = s[I - 1, J], s[I + 1, J], s[I - 2, J], s[I + 2, J]
    wU, wD = weight(cU2 - own, gU - gD), weight(cD2 - own, gU - gD)
    gV = own + (wU * (gU - (cU2 + own) / f32(2)) + wD * (gD - (cD2 + own) / f32(2))) / (wU + wD)
    gL, gR, cL2, cR2 = s[I, J - 1], s[I, J + 1], s[I, J - 2], s[I, J + 2]
    wL, wR = weight(cL2 - own, gL - gR), weight(cR2 - own, gL - gR)
    gH = own + (wR * (gR - (cR2 + own) / f32(2)) + wL * (gL - (cL2 + own) / f32(2))) / (wL + wR)
    p[1, I, J] = np.maximum(np.where(vert, gV, gH), f32(0))
    copy_picture_borders()
    # 6. the opposite colour at red and blue sites from the diagonals
    I, J = sites(0, h, 'other')
    o = 2 - code[I, J]
    own = s[I, J]

    def diag(k, di, dj):
        return p[k, I + di, J + dj]

    dA = diag(o, 1, -1) - diag(o, -1, 1)
    dM = diag(o, -1, -1) - diag(o, 1, 1)
    wSW, wNE = weight(s[I + 2, J - 2] - own, dA), weight(s[I - 2, J + 2] - own, dA)
    wNW, wSE = weight(s[I - 2, J - 2] - own, dM), weight(s[I + 2, J + 2] - own, dM)
    v = p[1, I, J] + (((wSE * (diag(o, 1, 1) - diag(1, 1, 1)) + wNW * (diag(o, -1, -1) - diag(1, -1, -1))) +
                       wNE * (diag(o, -1, 1) - diag(1, -1, 1))) + wSW * (diag(o, 1, -1) - diag(1, 1, -1))) / \
        (((wSW + wNE) + wNW) + wSE)
    p[o, I, J] = np.maximum(v, f32(0))
    copy_picture_borders()
    # 7. red and blue at green sites along the chosen direction
    I, J = sites(0, h - 1, 'green')
    g = p[1, I, J]
    ch = code[I, J + 1]
    cv = 2 - ch
    vert = vertical[I, J]
    d = p[cv, I - 1, J] - p[cv, I + 1, J]
    wU, wD = weight(s[I - 2, J] - g, d), weight(s[I + 2, J] - g, d)
    dH = p[ch, I, J - 1] - p[ch, I, J + 1]
    wR, wL = weight(s[I, J + 2] - g, dH), weight(s[I, J - 2] - g, dH)
    new = []
    for k in (ch, cv):  # (each reads its neighbours only: the order is free)
        byV = g + (wD * (p[k, I + 1, J] - p[1, I + 1, J]) + wU * (p[k, I - 1, J] - p[1, I - 1, J])) / (wU + wD)
        byH = g + (wL * (p[k, I, J - 1] - p[1, I, J - 1]) + wR * (p[k, I, J + 1] - p[1, I, J + 1])) / (wL + wR)
        new.append((k, np.maximum(np.where(vert, byV, byH), f32(0))))
    for k, value in new:
        p[k, I, J] = value
    out = np.transpose(p[:, R(0):R(h), C(0):C(w)], (1, 2, 0))
    sys.stdout.buffer.write(np.ascontiguousarray(out).astype('<f4').tobytes())


if __name__ == '__main__':
    main()
