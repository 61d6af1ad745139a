#!/usr/bin/python3
"""Writes the small files whose pixel data is damaged in a way the decoders
read on past, each beside a sound twin made the same way:

    tiff-jpeg-sound.tif        64 x 48 RGB, JPEG-compressed YCbCr (tiffcp -c jpeg)
    tiff-jpeg-corrupt.tif      the same with 16 bytes of its JPEG data made 0xAA
                               (libjpeg: "Corrupt JPEG data: ... extraneous bytes")
    tiff-packbits-sound.tif    16 x 4 grey, PackBits, each row one run
    tiff-packbits-overrun.tif  the last row's run is 54 bytes for 16
                               (libtiff: "Discarding 38 bytes to avoid buffer overrun")
    tiff-packbits-overrun2.tif a strip a row, two of them overrun (5 and 38 bytes)
    png-palette-sound.png      8 x 4, 8-bit palette of 4 entries, indices 0 to 3
    png-palette-beyond.png     the same with 5 pixels of index 4 to 200
    png-palette-beyond-adam7.png  the same, Adam7-interlaced
    png-palette2-beyond.png    8 x 2, 2-bit palette of 3 entries, 3 pixels of index 3

    make-damaged-pixels.py OUT_DIR     (needs tiffcp for the JPEG pair)
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SHORT, LONG = 3, 4


def tiff(path, width, height, spp, photometric, compression, strips, rows_per_strip=None):
    """A little-endian TIFF of 8-bit samples in the given strips."""
    rows_per_strip = rows_per_strip or height
    assert spp == 1
    data = bytearray(b'II*\0' + struct.pack('<I', 0))
    offsets = []
    for strip in strips:
        offsets.append(len(data))
        data += strip
    if len(data) % 2:
        data += b'\0'
    arrays = len(data)
    data += b''.join(struct.pack('<I', o) for o in offsets)
    data += b''.join(struct.pack('<I', len(s)) for s in strips)
    many = len(strips) > 1
    entries = [(256, SHORT, 1, width), (257, SHORT, 1, height), (258, SHORT, 1, 8),
               (259, SHORT, 1, compression), (262, SHORT, 1, photometric),
               (273, LONG, len(strips), arrays if many else offsets[0]), (277, SHORT, 1, spp),
               (278, SHORT, 1, rows_per_strip),
               (279, LONG, len(strips), arrays + 4 * len(strips) if many else len(strips[0])),
               (284, SHORT, 1, 1)]
    ifd = len(data)
    data[4:8] = struct.pack('<I', ifd)
    data += struct.pack('<H', len(entries))
    for tag, typ, count, value in entries:
        if typ == SHORT:
            data += struct.pack('<HHIHH', tag, typ, count, value, 0)
        else:
            data += struct.pack('<HHII', tag, typ, count, value)
    data += struct.pack('<I', 0)
    with open(path, 'wb') as f:
        f.write(data)


def rgb_tiff(path, width, height, pixels):
    """An uncompressed little-endian RGB TIFF, one strip."""
    entries = [(256, SHORT, 1, width), (257, SHORT, 1, height), (258, SHORT, 3, None),
               (259, SHORT, 1, 1), (262, SHORT, 1, 2), (273, LONG, 1, None), (277, SHORT, 1, 3),
               (278, SHORT, 1, height), (279, LONG, 1, len(pixels)), (284, SHORT, 1, 1)]
    bps_at = 8
    strip_at = 8 + 6
    ifd = strip_at + len(pixels) + (len(pixels) % 2)
    data = bytearray(b'II*\0' + struct.pack('<I', ifd)) + struct.pack('<HHH', 8, 8, 8) + pixels
    if len(pixels) % 2:
        data += b'\0'
    data += struct.pack('<H', len(entries))
    for tag, typ, count, value in entries:
        if tag == 258:
            data += struct.pack('<HHII', tag, typ, count, bps_at)
        elif tag == 273:
            data += struct.pack('<HHII', tag, typ, count, strip_at)
        elif typ == SHORT:
            data += struct.pack('<HHIHH', tag, typ, count, value, 0)
        else:
            data += struct.pack('<HHII', tag, typ, count, value)
    data += struct.pack('<I', 0)
    with open(path, 'wb') as f:
        f.write(data)


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(path, width, height, depth, palette, rows, interlaced=False):
    """A palette PNG; rows: lists of indices."""
    if interlaced:
        # the passes' rows one after the other, as one list of rows
        passes = []
        for x0, y0, dx, dy in ADAM7:
            for y in range(y0, height, dy):
                row = [rows[y][x] for x in range(x0, width, dx)]
                if row:
                    passes.append(row)
        rows = passes
    raw = bytearray()
    for row in rows:
        raw.append(0)
        bits, n = 0, 0
        for v in row:
            bits = (bits << depth) | v
            n += depth
            while n >= 8:
                raw.append((bits >> (n - 8)) & 0xFF)
                n -= 8
                bits &= (1 << n) - 1
        if n:
            raw.append((bits << (8 - n)) & 0xFF)
    data = b'\x89PNG\r\n\x1a\n'
    data += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, 3, 0, 0, 1 if interlaced else 0))
    data += chunk(b'PLTE', b''.join(bytes(e) for e in palette))
    data += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    data += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def main(out):
    # JPEG in TIFF: a smooth picture with some texture, through tiffcp.
    w, h = 64, 48
    pixels = bytearray()
    for y in range(h):
        for x in range(w):
            pixels += bytes(((x * 4) & 0xFF, (y * 5) & 0xFF, ((x * y) * 7 + (x ^ y) * 13) & 0xFF))
    with tempfile.TemporaryDirectory() as work:
        plain = os.path.join(work, 'plain.tif')
        rgb_tiff(plain, w, h, pixels)
        sound = os.path.join(out, 'tiff-jpeg-sound.tif')
        subprocess.run(['tiffcp', '-c', 'jpeg:90', '-r', '48', plain, sound], check=True)
    data = bytearray(open(sound, 'rb').read())
    # the strip: after the last DHT/SOS of the stream, set 16 bytes in the
    # middle of the entropy-coded data: libjpeg then finds the stream's end early
    sos = data.rfind(b'\xff\xda')
    eoi = data.rfind(b'\xff\xd9')
    assert 0 < sos < eoi
    at = (sos + eoi) // 2
    data[at:at + 16] = b'\xaa' * 16
    open(os.path.join(out, 'tiff-jpeg-corrupt.tif'), 'wb').write(data)

    # PackBits: each row of 16 grey samples one replicate run (-15: 16 bytes)
    rows = [10, 80, 150, 220]
    sound = b''.join(bytes((0xF1, v)) for v in rows)
    tiff(os.path.join(out, 'tiff-packbits-sound.tif'), 16, 4, 1, 1, 32773, [sound])
    # the last run is -53: 54 bytes, 38 beyond the strip's 64
    overrun = b''.join(bytes((0xF1, v)) for v in rows[:3]) + bytes((0xCB, rows[3]))
    tiff(os.path.join(out, 'tiff-packbits-overrun.tif'), 16, 4, 1, 1, 32773, [overrun])
    # a strip a row: rows 1 and 3 overrun theirs, by 5 and by 38 bytes
    runs = [bytes((0xF1, rows[0])), bytes((0xEC, rows[1])), bytes((0xF1, rows[2])), bytes((0xCB, rows[3]))]
    tiff(os.path.join(out, 'tiff-packbits-overrun2.tif'), 16, 4, 1, 1, 32773, runs, rows_per_strip=1)

    palette = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    good = [[(x + y) % 4 for x in range(8)] for y in range(4)]
    png(os.path.join(out, 'png-palette-sound.png'), 8, 4, 8, palette, good)
    bad = [list(r) for r in good]
    bad[0][0] = 4      # the first index beyond the 4 entries
    bad[1][3] = 4
    bad[2][5] = 7
    bad[3][6] = 200
    bad[3][7] = 4
    png(os.path.join(out, 'png-palette-beyond.png'), 8, 4, 8, palette, bad)
    png(os.path.join(out, 'png-palette-beyond-adam7.png'), 8, 4, 8, palette, bad, interlaced=True)
    rows2 = [[x % 3 for x in range(8)], [(x + 1) % 3 for x in range(8)]]
    rows2[0][1] = 3
    rows2[1][4] = 3
    rows2[1][7] = 3
    png(os.path.join(out, 'png-palette2-beyond.png'), 8, 2, 2, palette[:3], rows2)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
