#!/usr/bin/python3
"""Makes the camera files of HostCameraTagsTest.cpp in data/camera-tags/:
each a sound file with one field edited. Run in host/tests; the results are
committed.

- sound.dng: make_tiny_dng.py's 64 x 48 DNG (tifffile, not our writer).
- sound.tif: a 16 x 12 RGB photo written by tifffile.
- sound.raf, sound.orf, sound.pef: written by the format tests' writers
  (RafWriter: FinePix E900, a FujiIFD BlackLevel of 512; OrfWriter: E-510,
  BlackLevel2 stored as LONGs; PefWriter: K10D, BlackLevel stored as LONGs),
  which dcraw and LibRaw read; committed as they are.

- sound.arw (Sony's 12-bit layout, compression 32767), sound-unpacked.arw
  (uncompressed, two bytes a site), sound.cr2 (two-component lossless
  JPEG) and sound.srw: copies of the fuzz seeds packed12-le, unpacked14,
  seed-two-components.cr2 and packed.srw of document/fileformat/formats
  (written by the format tests' writers; no outside writer exists), which
  dcraw and LibRaw read.

The edits (one field each, byte offsets found here):
- an entry's field type set to one TIFF does not define (99; 16, BigTIFF's
  LONG8), on a tag only reported and on one the development takes;
- a depth (BitsPerSample) of 17;
- RAF header offsets: the Fuji directory past the end of the file, its
  length one byte short of its records; the FujiIFD pointer past the end;
- black levels wider than 16 bits (70000, 65792);
- a Compression (259) the reader has no decoder for (2, 7; 70000 as a
  LONG; CR2's raw directory 7), a depth outside what the layout holds (ARW 70000 as a LONG, 7;
  uncompressed ARW 11; PEF 0);
- a lossless JPEG precision of 15 (a small raw's) in a two-component frame;
- the ARW's raw byte count (StripByteCounts of SubIFD0) renamed away;
- the values of Make (ARW) or Model (PEF) and the EXIF pointer (ARW, PEF,
  SRW) moved past the end of the file.
"""
import os
import struct
import subprocess
import sys

import numpy as np
import tifffile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'data', 'camera-tags')


def read(name):
    with open(os.path.join(OUT, name), 'rb') as f:
        return bytearray(f.read())


def write(name, data):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(bytes(data))


def entries(data, base=0):
    """(tag, entry offset) of every entry of IFD0's chain, its SubIFDs and
    the EXIF directory of a TIFF structure at `base`."""
    order = '<' if data[base:base + 2] == b'II' else '>'
    u16 = lambda at: struct.unpack_from(order + 'H', data, base + at)[0]
    u32 = lambda at: struct.unpack_from(order + 'I', data, base + at)[0]
    todo, seen, out = [u32(4)], set(), []
    while todo:
        ifd = todo.pop()
        if ifd == 0 or ifd in seen or base + ifd + 2 > len(data):
            continue
        seen.add(ifd)
        n = u16(ifd)
        if base + ifd + 2 + 12 * n + 4 > len(data):
            continue
        for i in range(n):
            e = ifd + 2 + 12 * i
            tag = u16(e)
            out.append((tag, base + e))
            if tag in (330, 34665, 0xF000):
                todo.append(u32(e + 8))
        todo.append(u32(ifd + 2 + 12 * n))
    return order, out


def retype(data, tag, field_type, base=0):
    order, found = entries(data, base)
    at = [e for t, e in found if t == tag]
    assert at, tag
    struct.pack_into(order + 'H', data, at[0] + 2, field_type)
    return data


def set_short(data, tag, value, base=0):
    order, found = entries(data, base)
    at = [e for t, e in found if t == tag][0]
    struct.pack_into(order + 'H', data, at + 8, value)
    return data


def set_long(data, tag, value, base=0):
    """The entry of `tag` (a SHORT or LONG of one value) as a LONG of `value`."""
    order, found = entries(data, base)
    at = [e for t, e in found if t == tag][-1]
    struct.pack_into(order + 'HII', data, at + 2, 4, 1, value)
    return data


def past_end(data, tag, base=0):
    """The value offset of `tag`'s entry in IFD0 moved 100 bytes past the end."""
    order, found = entries(data, base)
    at = [e for t, e in found if t == tag][0]
    struct.pack_into(order + 'I', data, at + 8, len(data) + 100)
    return data


def copy_seed(folder, name, to):
    with open(os.path.join(HERE, '..', '..', 'document', 'fileformat', 'formats', folder, 'fuzz', 'corpus', name),
              'rb') as f:
        write(to, f.read())


def make_sound():
    subprocess.check_call([sys.executable, os.path.join(HERE, 'make_tiny_dng.py'), os.path.join(OUT, 'sound.dng')])
    y, x = np.mgrid[0:12, 0:16]
    rgb = np.stack([x * 15, y * 20, (x + y) * 9], axis=-1).astype('u1')
    tifffile.imwrite(os.path.join(OUT, 'sound.tif'), rgb, photometric='rgb', description='Corvanta tests',
                     metadata=None)


def main():
    make_sound()
    dng = read('sound.dng')
    # Software (305) comes before the levels, BlackLevel (50714) is taken.
    write('dng-software-type-99.dng', retype(bytearray(dng), 305, 99))
    write('dng-software-type-16.dng', retype(bytearray(dng), 305, 16))
    write('dng-blacklevel-type-16.dng', retype(bytearray(dng), 50714, 16))
    write('dng-depth-17.dng', set_short(bytearray(dng), 258, 17))
    tif = read('sound.tif')
    write('tif-description-type-99.tif', retype(bytearray(tif), 270, 99))

    raf = read('sound.raf')
    size = len(raf)
    raw_at = struct.unpack_from('>I', raf, 100)[0]
    # The Fuji directory's offset (92) past the end; its length (96) one
    # byte short of its records.
    edited = bytearray(raf)
    struct.pack_into('>I', edited, 92, size + 64)
    write('raf-directory-past-end.raf', edited)
    edited = bytearray(raf)
    struct.pack_into('>I', edited, 96, struct.unpack_from('>I', raf, 96)[0] - 1)
    write('raf-record-past-directory.raf', edited)
    # The FujiIFD pointer (little-endian, from the raw block) past the end.
    edited = bytearray(raf)
    order, found = entries(edited, raw_at)
    fuji = [e for t, e in found if t == 0xF000][0]
    struct.pack_into('<I', edited, fuji + 8, size - raw_at + 8)
    write('raf-fujiifd-past-end.raf', edited)
    # The FujiIFD BlackLevel (a LONG) of 70000.
    edited = bytearray(raf)
    black = [e for t, e in found if t == 0xF00A][0]
    struct.pack_into('<I', edited, black + 8, 70000)
    write('raf-black-70000.raf', edited)
    # An EXIF entry of ExposureTime (33434) of type 99 before the maker
    # note's levels and white balance.
    orf = read('sound.orf')
    write('orf-exposure-type-99.orf', retype(bytearray(orf), 33434, 99))
    # BlackLevel2 (0x0600, four LONGs, in the maker note's image processing
    # directory): the third 65792.
    edited = bytearray(orf)
    at = edited.find(struct.pack('<HHI', 0x0600, 4, 4))
    assert at > 0
    note = edited.find(b'OLYMPUS\0')
    values = note + struct.unpack_from('<I', edited, at + 8)[0]
    struct.pack_into('<I', edited, values + 8, 65792)
    write('orf-black-65792.orf', edited)
    # PEF: BlackLevel (0x0200, four big-endian LONGs in the maker note): the
    # first 65792.
    pef = read('sound.pef')
    edited = bytearray(pef)
    at = edited.find(struct.pack('>HHI', 0x0200, 4, 4))
    assert at > 0
    struct.pack_into('>I', edited, struct.unpack_from('>I', edited, at + 8)[0], 65792)
    write('pef-black-65792.pef', edited)
    # Compressions and depths no decoder of ours takes (the raw image's
    # are the last entries of tag 258 and 259: SubIFD0's in an ARW).
    write('pef-compression-2.pef', set_short(bytearray(pef), 259, 2))
    write('pef-compression-7.pef', set_short(bytearray(pef), 259, 7))
    write('pef-depth-0.pef', set_short(bytearray(pef), 258, 0))
    copy_seed('arw', 'packed12-le', 'sound.arw')
    copy_seed('arw', 'unpacked14', 'sound-unpacked.arw')
    arw = read('sound.arw')
    write('arw-compression-2.arw', set_long(bytearray(arw), 259, 2))
    write('arw-compression-70000.arw', set_long(bytearray(arw), 259, 70000))
    write('arw-depth-70000.arw', set_long(bytearray(arw), 258, 70000))
    write('arw-depth-7.arw', set_long(bytearray(arw), 258, 7))
    write('arw-uncompressed-depth-11.arw', set_long(bytearray(read('sound-unpacked.arw')), 258, 11))
    # SubIFD0's StripByteCounts (279) renamed (to 0xFEFE): no byte count.
    edited = bytearray(arw)
    order, found = entries(edited)
    at = [e for t, e in found if t == 279][0]
    struct.pack_into(order + 'H', edited, at, 0xFEFE)
    write('arw-no-byte-count.arw', edited)
    # A lossless JPEG precision of 15 in the two-component frame (SOF3).
    copy_seed('cr2', 'seed-two-components.cr2', 'sound.cr2')
    edited = read('sound.cr2')
    sof = edited.find(b'\xff\xc3')
    assert sof > 0 and edited[sof + 9] == 2
    edited[sof + 4] = 15
    write('cr2-precision-15.cr2', edited)
    # The raw directory's (IFD3's) Compression, 6 (lossless JPEG), set to 7.
    edited = read('sound.cr2')
    ifd = struct.unpack_from('<I', edited, 4)[0]
    for _ in range(3):
        ifd = struct.unpack_from('<I', edited, ifd + 2 + 12 * struct.unpack_from('<H', edited, ifd)[0])[0]
    for i in range(struct.unpack_from('<H', edited, ifd)[0]):
        e = ifd + 2 + 12 * i
        if struct.unpack_from('<H', edited, e)[0] == 259:
            assert struct.unpack_from('<H', edited, e + 8)[0] == 6
            struct.pack_into('<H', edited, e + 8, 7)
    write('cr2-compression-7.cr2', edited)
    # Make (271), Model (272) and the EXIF pointer (34665) past the end.
    write('arw-make-past-end.arw', past_end(bytearray(arw), 271))
    write('arw-exif-past-end.arw', past_end(bytearray(arw), 34665))
    write('pef-model-past-end.pef', past_end(bytearray(pef), 272))
    write('pef-exif-past-end.pef', past_end(bytearray(pef), 34665))
    copy_seed('srw', 'packed.srw', 'sound.srw')
    write('srw-exif-past-end.srw', past_end(read('sound.srw'), 34665))


if __name__ == '__main__':
    main()
