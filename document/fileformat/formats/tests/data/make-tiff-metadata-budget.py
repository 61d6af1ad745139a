#!/usr/bin/python3
"""Writes TIFF files whose metadata directory spends the directory walks'
budget, made from a libtiff-written picture as a user's file would be:

    make-tiff-metadata-budget.py OUT_DIR

The picture is ImageMagick's (`convert`, which writes TIFF through libtiff):
24 x 16 RGB, 8 bits, uncompressed, one strip, a seeded plasma. A block of
20,000 bytes is appended to it, then a directory whose BYTE entries each
read 19,992 of those bytes again (tags 0x9000 + i): 80 such entries read more
than the walks' byte budget of a file this size (8 bytes for each byte of
the file, and 1 MiB), 10 read less. libtiff's tiffset then points IFD0 at the
directory (it writes IFD0 again at the end of the file); libtiff itself never
reads these directories.

Files (each *-budget.tif has a *-within.tif, the same with 10 entries:
read whole, no word):
  exif-budget.tif     IFD0 ExifIFD (34665) -> a directory of 80 such entries.
  gps-budget.tif      IFD0 GPSIFD (34853) -> a directory of 80 such entries.
  interop-budget.tif  IFD0 ExifIFD -> an EXIF directory of ExifVersion
                      "0230" and InteroperabilityIFD (40965) -> a directory
                      of 80 such entries.
  exif-gps-budget.tif IFD0 ExifIFD and GPSIFD, each -> a directory of 80
                      such entries of its own (each spends the budget alone).

Only the standard library, /usr/bin/convert (imagemagick) and
/usr/bin/tiffset (libtiff-tools) are used.
"""
import os
import struct
import subprocess
import sys

BLOCK = 20000


def directory(entries, at):
    """The bytes of a little-endian directory of (tag, type, count, value)."""
    b = struct.pack('<H', len(entries))
    for tag, kind, count, value in entries:
        b += struct.pack('<HHI', tag, kind, count) + value
    return b + struct.pack('<I', 0)


def rereading(n, block_at):
    return [(0x9000 + i, 1, BLOCK - 8, struct.pack('<I', block_at)) for i in range(n)]


def make(path, pointer, n, interop=False, second=None):
    subprocess.run(['/usr/bin/convert', '-seed', '7', '-size', '24x16', 'plasma:', '-depth', '8',
                    '-compress', 'none', '-type', 'TrueColor', path], check=True)
    data = bytearray(open(path, 'rb').read())
    if len(data) % 2:
        data += b'\0'
    block_at = len(data)
    data += bytes((i * 7) & 0xFF for i in range(BLOCK))
    spent_at = len(data)
    data += directory(rereading(n, block_at), spent_at)
    at = spent_at
    if interop:
        at = len(data)
        data += directory([(0x9000, 7, 4, b'0230'), (40965, 4, 1, struct.pack('<I', spent_at))], at)
    other = None
    if second:
        other = len(data)
        data += directory(rereading(n, block_at), other)
    open(path, 'wb').write(data)
    subprocess.run(['/usr/bin/tiffset', '-s', str(pointer), str(at), path], check=True)
    if second:
        subprocess.run(['/usr/bin/tiffset', '-s', str(second), str(other), path], check=True)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for kind, n in (('budget', 80), ('within', 10)):
        make(os.path.join(out, 'exif-%s.tif' % kind), 34665, n)
        make(os.path.join(out, 'gps-%s.tif' % kind), 34853, n)
        make(os.path.join(out, 'interop-%s.tif' % kind), 34665, n, interop=True)
    make(os.path.join(out, 'exif-gps-budget.tif'), 34665, 80, second=34853)


if __name__ == '__main__':
    main()
