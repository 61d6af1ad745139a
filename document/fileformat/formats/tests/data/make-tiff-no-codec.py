#!/usr/bin/python3
"""Writes TIFF files whose compression libtiff has no codec for, for
TiffCodecAndBigTiffTest: an uncompressed 32 x 32 RGB picture of tifffile
(python3-tifffile), its Compression entry then set to another number:

    /usr/bin/python3 make-tiff-no-codec.py tiff-no-codec

  c34712.tif        one strip, Compression 34712 (JPEG 2000)
  c34712-tiled.tif  16 x 16 tiles, Compression 34712
  c99.tif           one strip, Compression 99 (no scheme)
  c99-tiled.tif     16 x 16 tiles, Compression 99
"""
import os
import struct
import sys

import numpy as np
import tifffile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
picture = (np.arange(32 * 32 * 3) % 251).astype(np.uint8).reshape(32, 32, 3)

for compression in (34712, 99):
    for tiled in (False, True):
        path = os.path.join(out, 'c%d%s.tif' % (compression, '-tiled' if tiled else ''))
        tifffile.imwrite(path, picture, photometric='rgb', **({'tile': (16, 16)} if tiled else {}))
        with tifffile.TiffFile(path) as t:
            at = t.pages[0].tags['Compression'].valueoffset
        data = bytearray(open(path, 'rb').read())
        struct.pack_into('<H', data, at, compression)
        open(path, 'wb').write(data)
