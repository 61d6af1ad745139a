#!/usr/bin/env python3
# Writes crash-bmp-header-size-beyond-file.bmp: a 2 x 2 24-bit BMP whose info
# header size field says 0xFFFFFFF0 bytes (the file has 70).
#   python3 make-crash-bmp-header-size.py   (in this folder)
import struct

pixels = bytes([0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0, 0])
header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 0xFFFFFFF0, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open("crash-bmp-header-size-beyond-file.bmp", "wb") as f:
    f.write(header + info + pixels)
