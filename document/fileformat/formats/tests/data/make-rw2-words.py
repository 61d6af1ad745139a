#!/usr/bin/python3
"""Writes a Panasonic RW2 file of 16-bit words (uncompressed, little-endian,
the sensor data last), independently of the library's own test writer:
a 64 x 48 BGGR mosaic of a colour gradient, stored left-aligned in the
words for the depth the file gives. Usage:
make-rw2-words.py OUT.rw2 DEPTH [VALUEBITS] [BLACK]
DEPTH is the stored BitsPerSample (tags 0x000A and 258); the samples hold
VALUEBITS bits (default: DEPTH, at most 16) and sit in the words' top
bits; BLACK, when given, is stored as the three black-level tags (each
the black less 15, as the cameras store them); without it there are no
black-level tags."""
import struct
import sys

import numpy as np

out = sys.argv[1]
depth = int(sys.argv[2])
bits = int(sys.argv[3]) if len(sys.argv) > 3 else min(max(depth, 1), 16)
black = int(sys.argv[4]) if len(sys.argv) > 4 else None

w, h = 64, 48
y, x = np.mgrid[0:h, 0:w]
top = (1 << bits) - 1
low = black if black is not None else 0
scene = 0.1 + 0.8 * (x / w) * (0.5 + 0.5 * np.cos(y / 9.0))
samples = np.round(low + scene * (top - low)).astype(np.uint32)
words = (samples << (16 - bits)).astype('<u2')
data = words.tobytes()

entries = []


def short(tag, values):
    entries.append((tag, 3, list(values)))


def ascii_(tag, text):
    entries.append((tag, 2, text.encode() + b'\0'))


def long_(tag, values):
    entries.append((tag, 4, list(values)))


entries.append((0x01, 7, b'0310'))
short(0x02, [w])
short(0x03, [h])
short(0x04, [0])
short(0x05, [0])
short(0x06, [h])
short(0x07, [w])
short(0x09, [4])  # BGGR
short(0x0A, [depth])
short(0x0B, [1])
short(0x17, [100])
if black is not None:
    for k in range(3):
        short(0x1C + k, [max(black - 15, 0)])
short(0x24, [512])
short(0x25, [256])
short(0x26, [400])
short(256, [w])
short(257, [h])
short(258, [depth])
short(259, [1])
ascii_(0x10F, 'Panasonic')
ascii_(0x110, 'DMC-G1')
long_(0x111, [0])  # set below
short(0x112, [1])
long_(0x116, [h])
long_(0x117, [len(data)])
entries.sort(key=lambda e: e[0])

SIZES = {2: 1, 3: 2, 4: 4, 7: 1}
ifd = 8
extra_at = ifd + 2 + 12 * len(entries) + 4
extra = bytearray()
table = bytearray(struct.pack('<H', len(entries)))
strip_field = None
for tag, typ, v in entries:
    raw = bytes(v) if isinstance(v, (bytes, bytearray)) else b''.join(
        struct.pack('<' + {3: 'H', 4: 'I'}[typ], n) for n in v)
    count = len(raw) // SIZES[typ]
    if len(raw) <= 4:
        field = raw.ljust(4, b'\0')
    else:
        field = struct.pack('<I', extra_at + len(extra))
        extra += raw
        if len(extra) % 2:
            extra += b'\0'
    if tag == 0x111:
        strip_field = len(table) + 8
    table += struct.pack('<HHI', tag, typ, count) + field
table += struct.pack('<I', 0)
head = bytearray(b'IIU\0' + struct.pack('<I', ifd)) + table + extra
while len(head) % 16:
    head.append(0)
struct.pack_into('<I', head, ifd + strip_field, len(head))
open(out, 'wb').write(bytes(head) + data)
