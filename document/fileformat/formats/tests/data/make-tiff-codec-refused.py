#!/usr/bin/python3
"""Writes whole TIFF files whose compression libtiff has a codec for, but one
that cannot decode their layout or their data, for TiffCodecRefusedTest: an
uncompressed 16 x 16 8-bit RGB picture of tifffile (python3-tifffile), its
Compression entry then set to another number (the samples stay as they were,
so the file is whole and its strips and tiles hold every byte they count):

    /usr/bin/python3 make-tiff-codec-refused.py tiff-codec-refused

  cNNNNN.tif        one strip, Compression NNNNN
  cNNNNN-tiled.tif  one 16 x 16 tile, Compression NNNNN

  2      CCITT modified Huffman RLE (1-bit data only)
  3      CCITT Group 3 fax (1-bit data only)
  4      CCITT Group 4 fax (1-bit data only)
  32771  CCITT RLE, word-aligned (1-bit data only)
  32809  ThunderScan (4-bit grey only)
  34676  SGILog (LogLuv photometric only)
  34887  LERC (its own stream, not raw samples)
  50000  ZSTD (its own stream)
  50001  WebP (its own stream)
"""
import os
import struct
import sys

import numpy as np
import tifffile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
picture = (np.arange(16 * 16 * 3) % 251).astype(np.uint8).reshape(16, 16, 3)

STRIPS = (2, 3, 4, 32771, 32809, 34676, 34887, 50000, 50001)
TILES = (4, 32809, 34676, 50000, 50001)
for tiled, numbers in ((False, STRIPS), (True, TILES)):
    for compression in numbers:
        path = os.path.join(out, 'c%d%s.tif' % (compression, '-tiled' if tiled else ''))
        tifffile.imwrite(path, picture, photometric='rgb', **({'tile': (16, 16)} if tiled else {}))
        with tifffile.TiffFile(path) as t:
            at = t.pages[0].tags['Compression'].valueoffset
        data = bytearray(open(path, 'rb').read())
        struct.pack_into('<H', data, at, compression)
        open(path, 'wb').write(data)
