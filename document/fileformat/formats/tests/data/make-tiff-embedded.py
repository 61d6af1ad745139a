#!/usr/bin/python3
"""Writes small TIFF files with embedded images: EXIF-style JPEG thumbnails
in IFD1, reduced-resolution directories and transparency-mask directories,
with or without Orientation tags.

    make-tiff-embedded.py OUT_DIR

The pictures are four flat quadrants (top left red, top right green, bottom
left blue, bottom right yellow for the main images and thumbnails; the masks
are a pattern given below), so that any turn or mirror shows. The JPEG
thumbnails are made by cjpeg (libjpeg-turbo-progs) from PPM files written
here; OUT_DIR/<name>.jpg keeps each thumbnail's stream as it was embedded.
Only the standard library and /usr/bin/cjpeg are used.

Files (all little-endian, 8-bit RGB main image of 320 x 240, one Deflate
strip, with an EXIF directory holding ExposureTime):
  exif-thumb.tif        IFD0 Orientation 6; IFD1 a 160 x 120 JPEG thumbnail
                        (Compression 6, JPEGInterchangeFormat/Length, no
                        size tags), as cameras write it.
  exif-thumb-sized.tif  IFD0 Orientation 6; IFD1 carries ImageWidth and
                        ImageLength (160 x 120) besides the JPEG entries, and
                        its own Orientation 3.
  exif-thumb-lost.tif   IFD0 Orientation 1; IFD1's JPEGInterchangeFormat
                        points past the end of the file.
  reduced.tif           IFD0 Orientation 6; IFD1 an 80 x 60 uncompressed RGB
                        reduced-resolution directory (NewSubfileType 1) with
                        no Orientation tag.
  reduced-own.tif       as reduced.tif, IFD1 with its own Orientation 3.
  mask.tif              no Orientation; IFD1 an RGB directory of 320 x 240
                        marked as a mask (NewSubfileType 4, Photometric 2),
                        which is not one; IFD2 a 1-bit transparency mask of
                        160 x 120 (NewSubfileType 4, Photometric 4); IFD3 the
                        1-bit mask of 320 x 240.
"""
import os
import struct
import subprocess
import sys
import zlib

BYTE, ASCII, SHORT, LONG, RATIONAL, UNDEFINED = 1, 2, 3, 4, 5, 7
TYPE_SIZE = {BYTE: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, UNDEFINED: 1}

COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]


def quadrants(w, h):
    """Interleaved RGB rows of the four-colour picture."""
    out = bytearray()
    for y in range(h):
        for x in range(w):
            out += bytes(COLOURS[(2 if y >= h // 2 else 0) + (1 if x >= w // 2 else 0)])
    return bytes(out)


def mask_bits(w, h):
    """1-bit mask rows (MSB first, rows padded to whole bytes): a pixel is
    opaque (1) when (x // 8 + y // 4) is even, or when x < 3 (a left edge
    that shows a mirror)."""
    out = bytearray()
    for y in range(h):
        row = bytearray((w + 7) // 8)
        for x in range(w):
            if (x // 8 + y // 4) % 2 == 0 or x < 3:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def jpeg(path_base, w, h):
    ppm = path_base + '.ppm'
    with open(ppm, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (w, h) + quadrants(w, h))
    data = subprocess.run(['/usr/bin/cjpeg', '-quality', '90', ppm], check=True, stdout=subprocess.PIPE).stdout
    os.remove(ppm)
    with open(path_base + '.jpg', 'wb') as f:
        f.write(data)
    return data


class Writer:
    """A little-endian TIFF laid out front to back: blobs, then directories.
    A directory is a list of (tag, type, values); a value given as
    ('blob', name) is the offset of that blob, ('ifd', name) the offset of a
    directory written earlier."""

    def __init__(self):
        self.out = bytearray(b'II*\0\0\0\0\0')
        self.blobs = {}
        self.ifds = {}

    def align(self):
        if len(self.out) % 2:
            self.out += b'\0'

    def blob(self, name, data):
        self.align()
        self.blobs[name] = len(self.out)
        self.out += data

    def resolve(self, v):
        if isinstance(v, tuple) and v[0] == 'blob':
            return self.blobs[v[1]]
        if isinstance(v, tuple) and v[0] == 'ifd':
            return self.ifds[v[1]]
        return v

    def ifd(self, name, entries):
        """Writes one directory with a zero next-directory offset; returns the
        position of that offset."""
        self.align()
        start = len(self.out)
        self.ifds[name] = start
        entries = sorted(entries, key=lambda e: e[0])
        area = start + 2 + 12 * len(entries) + 4
        body = bytearray(struct.pack('<H', len(entries)))
        extra = bytearray()
        for tag, typ, values in entries:
            if typ == ASCII:
                raw = values.encode('latin-1') + b'\0'
                count = len(raw)
            elif typ in (BYTE, UNDEFINED):
                raw = bytes(values)
                count = len(raw)
            else:
                values = [self.resolve(v) for v in values]
                if typ == SHORT:
                    raw = b''.join(struct.pack('<H', v) for v in values)
                elif typ == LONG:
                    raw = b''.join(struct.pack('<I', v) for v in values)
                else:
                    raw = b''.join(struct.pack('<II', n, d) for n, d in values)
                count = len(values)
            if len(raw) <= 4:
                field = raw.ljust(4, b'\0')
            else:
                if len(extra) % 2:
                    extra += b'\0'
                field = struct.pack('<I', area + len(extra))
                extra += raw
            body += struct.pack('<HHI', tag, typ, count) + field
        next_at = start + len(body)
        body += b'\0\0\0\0'
        self.out += body + extra
        return next_at

    def chain(self, names):
        """Links the directories `names` in order from the header."""
        struct.pack_into('<I', self.out, 4, self.ifds[names[0]])
        for a, b in zip(names, names[1:]):
            at = self.ifds[a]
            (n,) = struct.unpack_from('<H', self.out, at)
            struct.pack_into('<I', self.out, at + 2 + 12 * n, self.ifds[b])

    def save(self, path):
        with open(path, 'wb') as f:
            f.write(self.out)


def rgb_entries(w, h, strip, length, compression, orientation=None, subfile=None):
    e = [(256, LONG, [w]), (257, LONG, [h]), (258, SHORT, [8, 8, 8]), (259, SHORT, [compression]),
         (262, SHORT, [2]), (273, LONG, [strip]), (277, SHORT, [3]), (278, LONG, [h]),
         (279, LONG, [length]), (282, RATIONAL, [(72, 1)]), (283, RATIONAL, [(72, 1)]),
         (284, SHORT, [1]), (296, SHORT, [2])]
    if orientation is not None:
        e.append((274, SHORT, [orientation]))
    if subfile is not None:
        e.append((254, LONG, [subfile]))
    return e


def main_image(wr, orientation):
    """Blobs and EXIF directory of the 320 x 240 main image; its IFD0
    entries."""
    data = zlib.compress(quadrants(320, 240), 9)
    wr.blob('main', data)
    wr.ifd('exif', [(33434, RATIONAL, [(1, 250)]), (36864, UNDEFINED, b'0230')])
    e = rgb_entries(320, 240, ('blob', 'main'), len(data), 8, orientation)
    e.append((34665, LONG, [('ifd', 'exif')]))
    return e


def exif_thumb(out, name, ifd0_orientation, sized, own_orientation, lost=False):
    thumb = jpeg(os.path.join(out, name), 160, 120)
    wr = Writer()
    ifd0 = main_image(wr, ifd0_orientation)
    wr.blob('thumb', thumb)
    wr.ifd('ifd0', ifd0)
    at = 0x10000000 if lost else ('blob', 'thumb')
    ifd1 = [(259, SHORT, [6]), (282, RATIONAL, [(72, 1)]), (283, RATIONAL, [(72, 1)]), (296, SHORT, [2]),
            (513, LONG, [at]), (514, LONG, [len(thumb)])]
    if sized:
        ifd1 += [(256, LONG, [160]), (257, LONG, [120])]
    if own_orientation is not None:
        ifd1.append((274, SHORT, [own_orientation]))
    wr.ifd('ifd1', ifd1)
    wr.chain(['ifd0', 'ifd1'])
    wr.save(os.path.join(out, name + '.tif'))


def reduced(out, name, own_orientation):
    wr = Writer()
    ifd0 = main_image(wr, 6)
    small = quadrants(80, 60)
    wr.blob('small', small)
    wr.ifd('ifd0', ifd0)
    wr.ifd('ifd1', rgb_entries(80, 60, ('blob', 'small'), len(small), 1, own_orientation, subfile=1))
    wr.chain(['ifd0', 'ifd1'])
    wr.save(os.path.join(out, name + '.tif'))


def mask_entries(w, h, strip, length, subfile=4):
    return [(254, LONG, [subfile]), (256, LONG, [w]), (257, LONG, [h]), (258, SHORT, [1]),
            (259, SHORT, [1]), (262, SHORT, [4]), (273, LONG, [strip]), (277, SHORT, [1]),
            (278, LONG, [h]), (279, LONG, [length])]


def masks(out):
    wr = Writer()
    ifd0 = main_image(wr, None)
    small = mask_bits(160, 120)
    full = mask_bits(320, 240)
    rgb = quadrants(320, 240)
    wr.blob('small', small)
    wr.blob('full', full)
    wr.blob('rgb', rgb)
    wr.ifd('ifd0', ifd0)
    wr.ifd('ifd1', rgb_entries(320, 240, ('blob', 'rgb'), len(rgb), 1, subfile=4))
    wr.ifd('ifd2', mask_entries(160, 120, ('blob', 'small'), len(small)))
    wr.ifd('ifd3', mask_entries(320, 240, ('blob', 'full'), len(full)))
    wr.chain(['ifd0', 'ifd1', 'ifd2', 'ifd3'])
    wr.save(os.path.join(out, 'mask.tif'))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    exif_thumb(out, 'exif-thumb', 6, False, None)
    exif_thumb(out, 'exif-thumb-sized', 6, True, 3)
    exif_thumb(out, 'exif-thumb-lost', 1, False, None, lost=True)
    reduced(out, 'reduced', None)
    reduced(out, 'reduced-own', 3)
    masks(out)


if __name__ == '__main__':
    main()
