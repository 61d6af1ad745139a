#!/usr/bin/env python3
"""Writes the small PNG fixtures of the button tests (run in this folder):

    python3 make_button_images.py

Each image is 8 x 8 pixels of one colour; buttons.qrc lists them under the
resource folders ":/png/" and ":/png/Resources/".
"""
import struct
import zlib


def png(path, rgb, size=8):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * size
    raw = row * size
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# A name under both folders (":/png/Resources/" must win) and one only
# under ":/png/".
png("png-resources-both.png", (255, 0, 0))
png("png-both.png", (0, 0, 255))
png("png-only.png", (0, 255, 0))
# An icon set with all five state images, and one with the normal image only.
png("full-normal.png", (10, 10, 10))
png("full-pressed.png", (20, 20, 20))
png("full-hot.png", (30, 30, 30))
png("full-disabled.png", (40, 40, 40))
png("full-pressed-disabled.png", (50, 50, 50))
png("single-normal.png", (60, 60, 60))
