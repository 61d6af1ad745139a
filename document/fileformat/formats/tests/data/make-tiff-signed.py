#!/usr/bin/python3
"""Writes the signed-sample TIFF files of TiffSignedSamplesTest with
tifffile (python3-tifffile), an outside writer:

    /usr/bin/python3 make-tiff-signed.py tiff-signed

Each file holds one row of the values below, SampleFormat 2 (two's
complement), little-endian unless named -be, one strip unless named -tiled:
  int8.tif            grey, 8 bits:  -128 -100 -1 0 1 100 127
  int16.tif           grey, 16 bits: -32768 -1000 -1 0 1 1000 32767
  int16-be.tif        the same, big-endian
  int16-tiled.tif     the same row in a 16 x 16 tile (the rest zeros)
  int16-white.tif     the same, MinIsWhite (Photometric 0)
  int16-rgb.tif       RGB, 16 bits: (-32768 0 32767) (-1 1 1000)
  int32.tif           grey, 32 bits: -2147483648 -1000 -1 0 1 1000 2147483647
  int64.tif           grey, 64 bits: -1 0 1
and, with one field edited afterwards:
  int8-palette.tif    grey, 8 bits, 0 -1 1, with a ColorMap (index 255
                      white) and PhotometricInterpretation set to 3 (palette)
  complex16.tif       int16.tif with SampleFormat set to 5 (complex integers)
"""
import os
import struct
import sys

import numpy as np
import tifffile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
p = lambda name: os.path.join(out, name)

i8 = np.array([[-128, -100, -1, 0, 1, 100, 127]], dtype=np.int8)
i16 = np.array([[-32768, -1000, -1, 0, 1, 1000, 32767]], dtype=np.int16)
i32 = np.array([[-2147483648, -1000, -1, 0, 1, 1000, 2147483647]], dtype=np.int32)

tifffile.imwrite(p('int8.tif'), i8, photometric='minisblack')
tifffile.imwrite(p('int16.tif'), i16, photometric='minisblack')
tifffile.imwrite(p('int16-be.tif'), i16, photometric='minisblack', byteorder='>')
tiled = np.zeros((16, 16), dtype=np.int16)
tiled[0, :7] = i16[0]
tifffile.imwrite(p('int16-tiled.tif'), tiled, photometric='minisblack', tile=(16, 16))
tifffile.imwrite(p('int16-white.tif'), i16, photometric='miniswhite')
tifffile.imwrite(p('int16-rgb.tif'), np.array([[[-32768, 0, 32767], [-1, 1, 1000]]], dtype=np.int16),
                 photometric='rgb')
tifffile.imwrite(p('int32.tif'), i32, photometric='minisblack')


def set_field(path, name, value):
    """Writes `value` into the file's SHORT entry `name` in place."""
    with tifffile.TiffFile(path) as t:
        tag = t.pages[0].tags[name]
        at, order = tag.valueoffset, t.byteorder
    data = bytearray(open(path, 'rb').read())
    struct.pack_into(order + 'H', data, at, value)
    open(path, 'wb').write(data)


tifffile.imwrite(p('int64.tif'), np.array([[-1, 0, 1]], dtype=np.int64), photometric='minisblack')

cmap = [0] * 768
for plane in range(3):
    cmap[plane * 256 + 255] = 65535
tifffile.imwrite(p('int8-palette.tif'), np.array([[0, -1, 1]], dtype=np.int8), photometric='minisblack',
                 extratags=[(320, 'H', 768, cmap, True)])
set_field(p('int8-palette.tif'), 'PhotometricInterpretation', 3)

tifffile.imwrite(p('complex16.tif'), i16, photometric='minisblack')
set_field(p('complex16.tif'), 'SampleFormat', 5)
