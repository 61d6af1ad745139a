#!/usr/bin/python3
"""Writes a DNG through tifffile (not the library's own test writer) whose
samples go through a LinearizationTable and whose black level is given
per site of a 2 x 2 repeat (BlackLevelRepeatDim), in the levels after the
table. Usage:
make-dng-table-blacks.py OUT.dng WIDTH HEIGHT LEVELS B0 B1 B2 B3 [dv=D]
LEVELS: a file of WIDTH x HEIGHT little-endian float32 linear levels (the
levels after the table, 0..16383), RGGB sites, row by row; B0..B3: the
black levels of the repeat's sites, row by row (one value for all: B0
alone); dv=D: a BlackLevelDeltaV of D on every odd row (0 on the even
ones), also in the levels after the table. The table maps the stored 12-bit codes 0..4095 onto 0..16383 as a
square, T[c] = round(16383 (c / 4095)^2); each level is stored as the code
whose entry lies nearest. WhiteLevel 16383, an identity colour matrix and
a neutral white balance."""
import sys

import numpy as np
import tifffile

out, w, h, levels_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rest = sys.argv[5:]
delta_v = [int(a[3:]) for a in rest if a.startswith('dv=')]
blacks = [int(v) for v in rest if not v.startswith('dv=')]
levels = np.fromfile(levels_path, dtype='<f4').reshape(h, w)

codes = np.arange(4096)
table = np.round(16383 * (codes / 4095.0) ** 2).astype(np.int64)
flat = np.clip(levels.ravel(), 0, 16383)
upper = np.clip(np.searchsorted(table, flat), 0, 4095)
lower = np.clip(upper - 1, 0, 4095)
pick = np.where(np.abs(table[lower] - flat) <= np.abs(table[upper] - flat), lower, upper)
raw = pick.reshape(h, w).astype('<u2')


def srational(values):
    out_ = []
    for v in values:
        out_ += [int(round(v * 10000)), 10000]
    return out_


tags = [
    (33421, 'H', 2, (2, 2), True),                                   # CFARepeatPatternDim
    (33422, 'B', 4, (0, 1, 1, 2), True),                             # CFAPattern RGGB
    (50706, 'B', 4, (1, 4, 0, 0), True),                             # DNGVersion
    (50712, 'H', 4096, tuple(int(v) for v in table), True),          # LinearizationTable
    (50717, 'H', 1, (16383,), True),                                 # WhiteLevel
    (50721, '2i', 9, srational([1, 0, 0, 0, 1, 0, 0, 0, 1]), True),  # ColorMatrix1
    (50728, '2I', 3, srational([1, 1, 1]), True),                    # AsShotNeutral
    (50778, 'H', 1, (21,), True),                                    # CalibrationIlluminant1 D65
]
if len(blacks) == 4:
    tags.append((50713, 'H', 2, (2, 2), True))                       # BlackLevelRepeatDim
    tags.append((50714, 'H', 4, tuple(blacks), True))                # BlackLevel
else:
    tags.append((50714, 'H', 1, (blacks[0],), True))
if delta_v:
    tags.append((50716, '2i', h, srational([delta_v[0] if y % 2 else 0 for y in range(h)]), True))  # BlackLevelDeltaV
tifffile.imwrite(out, raw, photometric=32803, extratags=sorted(tags), metadata=None, subfiletype=0)
