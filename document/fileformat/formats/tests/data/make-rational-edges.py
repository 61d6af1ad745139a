#!/usr/bin/python3
"""Writes the TIFF files of RationalEdgesTest: 16 x 12 RGB pictures of
tifffile (python3-tifffile) whose fields hold the edge values of their
types, some set by exiftool (libimage-exiftool-perl) or edited in place
afterwards (a sound file with one field changed):

    /usr/bin/python3 make-rational-edges.py rational-edges

  res-tiny.tif    XResolution and YResolution 1/4294967295, inches
  res-third.tif   XResolution and YResolution 1/3, inches
  res-5-0.tif     res-third.tif with both rationals edited to 5/0
  exif-edges.tif  res-tiny.tif with an EXIF directory written by exiftool
                  (ExposureTime 1/4294967295, ExposureCompensation -1), its
                  ExposureBiasValue then edited to -2147483648/1
  exif-full.jpg   a 16 x 12 JPEG of ImageMagick (/usr/bin/convert) with a
                  photo's full EXIF written by exiftool (text tags of odd
                  and even lengths, exposure, aperture, lens, dates)
  exif-zero.jpg   exif-full.jpg with ExposureTime 5/0, FNumber 0/0,
                  ApertureValue 5/0, ExposureBiasValue -5/0 and
                  MaxApertureValue 0/1, edited in place
"""
import os
import struct
import subprocess
import sys

import numpy as np
import tifffile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
p = lambda name: os.path.join(out, name)
picture = (np.arange(16 * 12 * 3) % 251).astype(np.uint8).reshape(12, 16, 3)


def write(name, resolution):
    tifffile.imwrite(p(name), picture, photometric='rgb', resolution=(resolution, resolution),
                     resolutionunit='INCH')


def rational_at(path, ifd_tag):
    """The offset of the value of a rational entry of IFD0."""
    with tifffile.TiffFile(path) as t:
        return t.pages[0].tags[ifd_tag].valueoffset


write('res-tiny.tif', (1, 4294967295))
write('res-third.tif', (1, 3))

write('res-5-0.tif', (1, 3))
data = bytearray(open(p('res-5-0.tif'), 'rb').read())
for tag in ('XResolution', 'YResolution'):
    struct.pack_into('<II', data, rational_at(p('res-5-0.tif'), tag), 5, 0)
open(p('res-5-0.tif'), 'wb').write(data)

write('exif-edges.tif', (1, 4294967295))
subprocess.run(['/usr/bin/exiftool', '-q', '-overwrite_original', '-ExposureTime=1/4294967295',
                '-ExposureCompensation=-1', p('exif-edges.tif')], check=True)
# the SRATIONAL -1/1 exiftool wrote: the one ExposureBiasValue entry (tag
# 0x9204, type 10, count 1, little-endian as tifffile wrote the file) and
# the value it points at, edited
data = bytearray(open(p('exif-edges.tif'), 'rb').read())
entry = bytes(data).find(struct.pack('<HHI', 0x9204, 10, 1))
assert entry > 0 and bytes(data).find(struct.pack('<HHI', 0x9204, 10, 1), entry + 1) < 0
(value,) = struct.unpack_from('<I', data, entry + 8)
assert struct.unpack_from('<ii', data, value) == (-1, 1)
struct.pack_into('<ii', data, value, -2147483648, 1)
open(p('exif-edges.tif'), 'wb').write(data)


subprocess.run(['/usr/bin/convert', '-size', '16x12', 'gradient:red-blue', '-quality', '90', p('exif-full.jpg')],
               check=True)
subprocess.run(['/usr/bin/exiftool', '-q', '-overwrite_original', '-Make=Cano', '-Model=EOS 5D Mark',
                '-Software=Gimp 2.10', '-Artist=Some One', '-Copyright=CC0 x', '-ImageDescription=A rocket',
                '-DateTimeOriginal=2020:01:02 03:04:05', '-CreateDate=2020:01:02 03:04:05',
                '-ExposureTime=1/125', '-FNumber=5.6', '-ISO=400', '-FocalLength=35', '-ApertureValue=4',
                '-ShutterSpeedValue=1/125', '-ExposureCompensation=-1', '-MaxApertureValue=2.8',
                '-LensModel=Lens 50mm', '-XResolution=300', '-YResolution=300', '-ResolutionUnit=inches',
                '-UserComment=hello', p('exif-full.jpg')], check=True)

# the same with five rationals of the EXIF directory edited in place
data = bytearray(open(p('exif-full.jpg'), 'rb').read())
tiff = bytes(data).index(b'Exif\0\0') + 6
order = '<' if data[tiff:tiff + 2] == b'II' else '>'


def entries(at):
    (n,) = struct.unpack_from(order + 'H', data, tiff + at)
    return [struct.unpack_from(order + 'HHII', data, tiff + at + 2 + 12 * k) for k in range(n)]


(ifd0,) = struct.unpack_from(order + 'I', data, tiff + 4)
exif = [v for tag, _, _, v in entries(ifd0) if tag == 0x8769][0]
edits = {0x829A: (5, 0), 0x829D: (0, 0), 0x9202: (5, 0), 0x9204: (-5 & 0xFFFFFFFF, 0), 0x9205: (0, 1)}
done = set()
for tag, type_, count, value in entries(exif):
    if tag in edits:
        assert type_ in (5, 10) and count == 1
        struct.pack_into(order + 'II', data, tiff + value, *edits[tag])
        done.add(tag)
assert done == set(edits)
open(p('exif-zero.jpg'), 'wb').write(data)
