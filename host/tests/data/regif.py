#!/usr/bin/python3
# regif.py IN OUT KEEP: the GIF IN with the compressed data of its first
# image cut to their first KEEP bytes, written whole again (sub-blocks, their
# terminator, the trailer): the file is complete, its data end early.
import sys
data = open(sys.argv[1], 'rb').read()
keep = int(sys.argv[2 + 1])
at = 13
if data[10] & 0x80:
    at += 3 << ((data[10] & 7) + 1)
while data[at] == 0x21:
    at += 2
    while data[at]:
        at += data[at] + 1
    at += 1
assert data[at] == 0x2C
flags = data[at + 9]
at += 10
if flags & 0x80:
    at += 3 << ((flags & 7) + 1)
head = data[:at + 1]  # up to the minimum code size
at += 1
lzw = b''
while data[at]:
    lzw += data[at + 1:at + 1 + data[at]]
    at += data[at] + 1
lzw = lzw[:keep]
out = bytearray(head)
for i in range(0, len(lzw), 255):
    chunk = lzw[i:i + 255]
    out += bytes([len(chunk)]) + chunk
out += b'\x00\x3b'
open(sys.argv[2], 'wb').write(out)
