#!/usr/bin/env python3
# Writes the 4-bit run-length BMP files rle4-eob-w<width>.bmp: three rows,
# bottom-up, a 16-colour palette of distinct colours. The lower two rows end
# with end-of-line escapes; the top row (the last in the file) ends right
# before the end-of-bitmap escape, so that an odd width ends in a half byte.
#   python3 make-rle4-end-of-bitmap.py   (in this folder)
import struct


def row_runs(width, first):
    """A run of alternating indexes for the whole row."""
    return bytes([width, (first << 4) | (first + 1)])


def row_absolute(width, first):
    """An absolute run (width >= 3): indexes first, first + 1, ... padded to 16 bits."""
    nibbles = [(first + i) % 16 for i in range(width)]
    if len(nibbles) % 2:
        nibbles.append(0)
    data = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2))
    if len(data) % 2:
        data += b"\0"
    return bytes([0, width]) + data


def top_row(width):
    """A run of width - 1 pixels (10, 11, ...), then one pixel 12 as a run of one."""
    out = b""
    if width > 1:
        out += bytes([width - 1, 0xAB])
    return out + bytes([1, 0xC0])


def bmp(width):
    data = row_runs(width, 1) + b"\0\0"
    data += (row_absolute(width, 3) if width >= 3 else row_runs(width, 3)) + b"\0\0"
    data += top_row(width) + b"\0\1"
    palette = b"".join(bytes([(i * 37) % 256, 255 - i * 16, i * 16, 0]) for i in range(16))
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, 3, 1, 4, 2, len(data), 2835, 2835, 16, 0)
    return header + info + palette + data


for w in (1, 5, 7, 8):
    with open(f"rle4-eob-w{w}.bmp", "wb") as f:
        f.write(bmp(w))
