#!/usr/bin/python3
"""Writes the BigTIFF files of TiffCodecAndBigTiffTest with tifffile
(python3-tifffile), an outside writer:

    /usr/bin/python3 make-tiff-big.py tiff-big

Every picture is 20 x 12 pixels, sample (x, y, c) = (x * 11 + y * 7 + c * 50)
modulo 256 for 8 bits, times 257 for 16 bits, with a resolution of 150 dpi:
  rgb8-le.tif         RGB, 8 bits, little-endian, one strip
  rgb8-be.tif         the same, big-endian
  rgb8-tiled.tif      RGB, 8 bits, 16 x 16 tiles
  rgb8-deflate.tif    RGB, 8 bits, Deflate
  grey16-le.tif       grey, 16 bits (channel 0), little-endian
  grey16-be-tiled.tif grey, 16 bits, big-endian, 16 x 16 tiles, Deflate
"""
import os
import sys

import numpy as np
import tifffile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
p = lambda name: os.path.join(out, name)

y, x, c = np.mgrid[0:12, 0:20, 0:3]
rgb8 = ((x * 11 + y * 7 + c * 50) % 256).astype(np.uint8)
grey16 = rgb8[:, :, 0].astype(np.uint16) * 257
common = dict(bigtiff=True, resolution=(150, 150), resolutionunit='INCH')

tifffile.imwrite(p('rgb8-le.tif'), rgb8, photometric='rgb', **common)
tifffile.imwrite(p('rgb8-be.tif'), rgb8, photometric='rgb', byteorder='>', **common)
tifffile.imwrite(p('rgb8-tiled.tif'), rgb8, photometric='rgb', tile=(16, 16), **common)
tifffile.imwrite(p('rgb8-deflate.tif'), rgb8, photometric='rgb', compression='zlib', **common)
tifffile.imwrite(p('grey16-le.tif'), grey16, photometric='minisblack', **common)
tifffile.imwrite(p('grey16-be-tiled.tif'), grey16, photometric='minisblack', byteorder='>', tile=(16, 16),
                 compression='zlib', **common)
