#!/usr/bin/python3
"""Writes whole TIFF files with one value libtiff refuses or leaves out, for
TiffCodecRefusedTest: an uncompressed 16 x 16 8-bit RGB picture in one strip,
written here byte by byte (little-endian; the header, the samples, the
values held outside the entries, then IFD0):

    /usr/bin/python3 make-tiff-named-values.py tiff-named-values

  sampleformat0.tif   SampleFormat 0, 0, 0 (no such value)
  sampleformat1.tif   SampleFormat 1, 1, 1 (unsigned: the first value)
  sampleformat6.tif   SampleFormat 6, 6, 6 (complex floating point: the last)
  sampleformat7.tif   SampleFormat 7, 7, 7 (one over the last value)
  sampleformat99.tif  SampleFormat 99, 99, 99 (no such value)
  icc-past-end.tif    an ICCProfile entry of 560 bytes whose values start
                      100 bytes before the end of the file (inside IFD0)
                      and run past it
  icc-beyond-end.tif  an ICCProfile entry of 560 bytes at an offset past
                      the end of the file
"""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
W = H = 16
samples = bytes(i % 251 for i in range(W * H * 3))


def tiff(extra):
    """extra: (tag, type, count, value bytes or an offset) entries added to IFD0."""
    body = bytearray(b'II*\0\0\0\0\0') + samples
    strip = 8
    bps_at = len(body)
    body += struct.pack('<3H', 8, 8, 8)
    entries = [(256, 3, 1, struct.pack('<HH', W, 0)), (257, 3, 1, struct.pack('<HH', H, 0)),
               (258, 3, 3, struct.pack('<I', bps_at)), (259, 3, 1, struct.pack('<HH', 1, 0)),
               (262, 3, 1, struct.pack('<HH', 2, 0)), (273, 4, 1, struct.pack('<I', strip)),
               (277, 3, 1, struct.pack('<HH', 3, 0)), (278, 3, 1, struct.pack('<HH', H, 0)),
               (279, 4, 1, struct.pack('<I', len(samples))), (284, 3, 1, struct.pack('<HH', 1, 0))]
    for tag, kind, count, value in extra:
        if isinstance(value, int):
            value = struct.pack('<I', value)
        elif len(value) > 4:
            at = len(body)
            body += value
            value = struct.pack('<I', at)
        entries.append((tag, kind, count, value.ljust(4, b'\0')))
    if len(body) % 2:
        body += b'\0'
    ifd = len(body)
    struct.pack_into('<I', body, 4, ifd)
    body += struct.pack('<H', len(entries))
    for tag, kind, count, value in sorted(entries):
        body += struct.pack('<HHI', tag, kind, count) + value
    body += struct.pack('<I', 0)
    return bytes(body)


for value in (0, 1, 6, 7, 99):
    with open(os.path.join(out, 'sampleformat%d.tif' % value), 'wb') as f:
        f.write(tiff([(339, 3, 3, struct.pack('<3H', value, value, value))]))
with open(os.path.join(out, 'icc-beyond-end.tif'), 'wb') as f:
    f.write(tiff([(34675, 7, 560, 1 << 20)]))
# the same directory, the entry's offset then set to 100 bytes before the end
runs = bytearray(tiff([(34675, 7, 560, 1 << 20)]))
at = bytes(runs).index(struct.pack('<HHI', 34675, 7, 560)) + 8
struct.pack_into('<I', runs, at, len(runs) - 100)
with open(os.path.join(out, 'icc-past-end.tif'), 'wb') as f:
    f.write(bytes(runs))
