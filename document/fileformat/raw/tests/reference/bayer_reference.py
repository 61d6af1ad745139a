#!/usr/bin/python3
"""Independent numpy transcription of the Bayer demosaic.

Written from the method's description as whole arrays over the plane
extended by eight rows and columns on each side (the same-colour
continuation: index -1 is 1, -2 is 0, n is n-2, n+1 is n-1, and so on),
one step after the other over every site it defines, single precision
throughout (the weights' sums in double, as described); not from the C++
code, which works in windows of rows and columns, row by row. Only for
patterns in which every row alternates green with one other colour, green
above and below that colour and the opposite colour on its diagonals
(where no step reads what it writes, so a step over whole arrays is the
step site by site). Reads the pattern (16 bytes: 8 rows of 2 columns), the
width and height (little-endian int32) and width x height float32 site
values from the file named on the command line; writes the demosaiced
planes as height x width x 3 float32 interleaved RGB to standard output.
"""
import sys

import numpy as np

f32 = np.float32
E = 8  # context on each side


def continued(i, n):
    if i < 0:
        return i & 1
    if i >= n:
        return n - 2 + ((i - n) & 1)
    return i


def weight(a, b):
    s = (np.abs(a).astype(np.float64) + np.abs(b).astype(np.float64)) * 255.0 * 0.5 + 1.0
    return f32(1) / s.astype(f32)


def main():
    data = open(sys.argv[1], 'rb').read()
    pattern = np.frombuffer(data[:16], dtype=np.uint8)
    w, h = (int(v) for v in np.frombuffer(data[16:24], dtype='<i4'))
    mosaic = np.frombuffer(data[24:], dtype='<f4').reshape(h, w)
    n, m = h + 2 * E, w + 2 * E
    rows = np.array([continued(i - E, h) for i in range(n)])
    cols = np.array([continued(j - E, w) for j in range(m)])
    code = np.minimum(pattern[(rows[:, None] % 8) * 2 + (cols[None, :] & 1)], 2).astype(np.int64)
    s = mosaic[rows[:, None], cols[None, :]].astype(f32)  # each site's own sample: never changed
    green = code == 1
    p = np.zeros((3, n, m), dtype=f32)
    for k in range(3):
        p[k][code == k] = s[code == k]
    dh = np.zeros((3, n, m), dtype=f32)
    dv = np.zeros((3, n, m), dtype=f32)

    def region(a):
        ii, jj = np.meshgrid(np.arange(a, n - a), np.arange(a, m - a), indexing='ij')
        return ii, jj

    def at(f, k, ii, jj, di, dj):
        return f[k, ii + di, jj + dj]

    # 1. green differences at red and blue sites
    ii, jj = region(1)
    sel = ~green[ii, jj]
    I, J = ii[sel], jj[sel]
    dh[1, I, J] = s[I, J] - (s[I, J - 1] + s[I, J + 1]) / f32(2)
    dv[1, I, J] = s[I, J] - (s[I - 1, J] + s[I + 1, J]) / f32(2)
    # 2. differences at green sites: the colour to the right along rows, the
    # other one along columns
    ii, jj = region(2)
    sel = green[ii, jj]
    I, J = ii[sel], jj[sel]
    ch = code[I, J + 1]
    cv = 2 - ch
    for f in (dh, dv):
        along = -(f[1, I, J - 1] + f[1, I, J + 1]) / f32(2)
        across = -(f[1, I - 1, J] + f[1, I + 1, J]) / f32(2)
        f[ch, I, J] = along
        f[cv, I, J] = across
    # 3. the opposite colour at red and blue sites along each direction
    ii, jj = region(3)
    sel = ~green[ii, jj]
    I, J = ii[sel], jj[sel]
    c = code[I, J]
    o = 2 - c
    nh = ((dh[o, I, J + 1] - dh[c, I, J + 1]) + (dh[o, I, J - 1] - dh[c, I, J - 1])) / f32(2)
    nv = ((dv[o, I + 1, J] - dv[c, I + 1, J]) + (dv[o, I - 1, J] - dv[c, I - 1, J])) / f32(2)
    dh[c, I, J] = 0
    dv[c, I, J] = 0
    dh[o, I, J] = nh
    dv[o, I, J] = nv
    # 4. gradients, their 3 x 3 sums (row sums first) and the direction
    gh = np.zeros((n, m), dtype=f32)
    gv = np.zeros((n, m), dtype=f32)
    ii, jj = region(4)
    gh[ii, jj] = (np.abs(dh[0, ii, jj + 1] - dh[0, ii, jj - 1]) + np.abs(dh[1, ii, jj + 1] - dh[1, ii, jj - 1])) + \
        np.abs(dh[2, ii, jj + 1] - dh[2, ii, jj - 1])
    gv[ii, jj] = (np.abs(dv[0, ii + 1, jj] - dv[0, ii - 1, jj]) + np.abs(dv[1, ii + 1, jj] - dv[1, ii - 1, jj])) + \
        np.abs(dv[2, ii + 1, jj] - dv[2, ii - 1, jj])
    vertical = np.zeros((n, m), dtype=bool)
    ii, jj = region(5)

    def box(g):
        row = [(g[ii + dy, jj - 1] + g[ii + dy, jj]) + g[ii + dy, jj + 1] for dy in (-1, 0, 1)]
        return (row[0] + row[1]) + row[2]

    vertical[ii, jj] = box(gv) <= box(gh)
    # 5. green at red and blue sites along the chosen direction
    sel = ~green[ii, jj]
    I, J = ii[sel], jj[sel]
    own = s[I, J]
    vert = vertical[I, J]
    gU, gD, cU2, cD2 = s[I - 1, J], s[I + 1, J], s[I - 2, J], s[I + 2, J]
    wU, wD = weight(cU2 - own, gU - gD), weight(cD2 - own, gU - gD)
    gV = own + (wU * (gU - (cU2 + own) / f32(2)) + wD * (gD - (cD2 + own) / f32(2))) / (wU + wD)
    gL, gR, cL2, cR2 = s[I, J - 1], s[I, J + 1], s[I, J - 2], s[I, J + 2]
    wL, wR = weight(cL2 - own, gL - gR), weight(cR2 - own, gL - gR)
    gH = own + (wR * (gR - (cR2 + own) / f32(2)) + wL * (gL - (cL2 + own) / f32(2))) / (wL + wR)
    p[1, I, J] = np.maximum(np.where(vert, gV, gH), f32(0))
    # 6. the opposite colour at red and blue sites from the diagonals
    ii, jj = region(6)
    sel = ~green[ii, jj]
    I, J = ii[sel], jj[sel]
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
    # 7. red and blue at green sites along the chosen direction
    ii, jj = region(7)
    sel = green[ii, jj]
    I, J = ii[sel], jj[sel]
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
    out = np.transpose(p[:, E:E + h, E:E + w], (1, 2, 0))
    sys.stdout.buffer.write(np.ascontiguousarray(out).astype('<f4').tobytes())


if __name__ == '__main__':
    main()
