#!/usr/bin/python3
"""Writes a tiny camera RAW file: a 64 x 48 DNG (RGGB Bayer mosaic of a
colour gradient, 12-bit samples with black 256 and white 4095, identity
colour matrix, neutral white balance) through tifffile, independently of
the library's own test writer. Usage: make_tiny_dng.py OUT.dng [EV]: with
EV, the file carries that BaselineExposure (a legal value, extreme beyond
4 EV either way)."""
import sys

import numpy as np
import tifffile

h, w = 48, 64
y, x = np.mgrid[0:h, 0:w]
rgb = np.stack([0.2 + 0.6 * x / w, 0.3 + 0.4 * y / h, 0.5 + 0.3 * np.sin(x / 7.0)], axis=-1)
cfa = np.zeros((h, w))
cfa[0::2, 0::2] = rgb[0::2, 0::2, 0]
cfa[0::2, 1::2] = rgb[0::2, 1::2, 1]
cfa[1::2, 0::2] = rgb[1::2, 0::2, 1]
cfa[1::2, 1::2] = rgb[1::2, 1::2, 2]
raw = np.round(256 + cfa * 0.8 * (4095 - 256)).astype('<u2')


def srational(values):
    out = []
    for v in values:
        out += [int(round(v * 10000)), 10000]
    return out


tags = [
    (33421, 'H', 2, (2, 2), True),                          # CFARepeatPatternDim
    (33422, 'B', 4, (0, 1, 1, 2), True),                    # CFAPattern RGGB
    (50706, 'B', 4, (1, 4, 0, 0), True),                    # DNGVersion
    (50714, 'H', 1, (256,), True),                          # BlackLevel
    (50717, 'H', 1, (4095,), True),                         # WhiteLevel
    (50721, '2i', 9, srational([1, 0, 0, 0, 1, 0, 0, 0, 1]), True),  # ColorMatrix1
    (50728, '2I', 3, srational([1, 1, 1]), True),           # AsShotNeutral
    (50778, 'H', 1, (21,), True),                           # CalibrationIlluminant1 D65
]
if len(sys.argv) > 2:
    tags.append((50730, '2i', 1, srational([float(sys.argv[2])]), True))  # BaselineExposure
tifffile.imwrite(sys.argv[1], raw, photometric=32803, extratags=tags, metadata=None, subfiletype=0)
