#!/usr/bin/python3
"""Writes TIFF files of every sample layout the reader takes, each with the
plane the reader must give for it, computed here from the stored samples by
the layouts' conversion rules.

    make-tiff-cases.py OUT_DIR            the layout cases (run by the tests)
    make-tiff-cases.py --malformed DIR    the small broken files committed in
                                          tests/data (tiff-bad-*.tif)

Each case NAME gives NAME.tif and NAME.expect: a text line
"width height channels type" (type u8, u16 or f32), then the plane's samples
(colours by ascending channel id, then alpha) in the machine's order. A
line per case goes to cases.txt. When python3-tifffile is there, every file
is also decoded by it and its samples must equal the ones written (else the
script fails), so that the files are what they claim to be.
"""
import math
import zlib
import os
import struct
import sys

import numpy as np

BYTE, ASCII, SHORT, LONG, RATIONAL = 1, 2, 3, 4, 5


def pack_row(values, bps, order):
    """One row of samples as bytes: packed MSB first (bps < 8 or 10/12/14),
    or whole samples in the file's byte order."""
    if bps in (8, 16, 32, 64) or bps == 24:
        out = bytearray()
        for v in values:
            out += int(v).to_bytes(bps // 8, 'little' if order == '<' else 'big')
        return bytes(out)
    bits = 0
    n = 0
    out = bytearray()
    for v in values:
        bits = (bits << bps) | int(v)
        n += bps
        while n >= 8:
            out.append((bits >> (n - 8)) & 0xFF)
            n -= 8
            bits &= (1 << n) - 1
    if n:
        out.append((bits << (8 - n)) & 0xFF)
    return bytes(out)


def write_tiff(path, raw, bps, photometric, order='<', planar=1, tile=None, sampleformat=1, extra=(),
               colormap=None, rows_per_strip=None, omit=(), spp_override=None, deflate=None):
    """raw: integer array (h, w, spp) of stored sample codes."""
    h, w, spp = raw.shape
    chunks = []  # list of bytes, in the order of offsets
    if tile:
        tw, tl = tile
        planes = range(spp) if planar == 2 else [None]
        for p in planes:
            for ty in range(0, h, tl):
                for tx in range(0, w, tw):
                    blk = np.zeros((tl, tw, spp), dtype=np.uint64)
                    part = raw[ty:ty + tl, tx:tx + tw, :]
                    blk[:part.shape[0], :part.shape[1], :] = part
                    data = b''.join(pack_row((blk[r, :, :].reshape(-1) if p is None else blk[r, :, p]), bps, order)
                                    for r in range(tl))
                    chunks.append(data)
    else:
        rps = rows_per_strip or h
        planes = range(spp) if planar == 2 else [None]
        for p in planes:
            for y0 in range(0, h, rps):
                data = b''.join(pack_row((raw[r, :, :].reshape(-1) if p is None else raw[r, :, p]), bps, order)
                                for r in range(y0, min(h, y0 + rps)))
                chunks.append(data)
    if deflate:
        # Deflate, each chunk passed through `deflate` (which may damage it).
        chunks = [deflate(zlib.compress(c)) for c in chunks]
    entries = []

    def tag(t, typ, values):
        if t in omit:
            return
        entries.append((t, typ, values))
    tag(256, LONG, [w])
    tag(257, LONG, [h])
    tag(258, SHORT, [bps] * spp)
    tag(259, SHORT, [8 if deflate else 1])
    tag(262, SHORT, [photometric])
    tag(277, SHORT, [spp_override or spp])
    tag(284, SHORT, [planar])
    if colormap is not None:
        tag(320, SHORT, list(colormap))
    if extra:
        tag(338, SHORT, list(extra))
    if sampleformat != 1:
        tag(339, SHORT, [sampleformat] * spp)
    if tile:
        tag(322, LONG, [tile[0]])
        tag(323, LONG, [tile[1]])
        tag(324, LONG, [0] * len(chunks))
        tag(325, LONG, [len(c) for c in chunks])
    else:
        tag(273, LONG, [0] * len(chunks))
        tag(278, LONG, [rows_per_strip or h])
        tag(279, LONG, [len(c) for c in chunks])
    entries.sort()
    # layout: header, data chunks, IFD, out-of-line values
    pos = 8
    offsets = []
    for c in chunks:
        offsets.append(pos)
        pos += len(c) + (len(c) & 1)
    ifd_at = pos
    n = len(entries)
    values_at = ifd_at + 2 + 12 * n + 4
    fmt = {SHORT: 'H', LONG: 'I'}
    out_values = bytearray()
    ifd = struct.pack(order + 'H', n)
    for t, typ, values in entries:
        if t in (273, 324):
            values = offsets
        payload = struct.pack(order + fmt[typ] * len(values), *values)
        if len(payload) <= 4:
            ifd += struct.pack(order + 'HHI', t, typ, len(values)) + payload.ljust(4, b'\0')
        else:
            ifd += struct.pack(order + 'HHII', t, typ, len(values), values_at + len(out_values))
            out_values += payload + (b'\0' if len(payload) & 1 else b'')
    ifd += struct.pack(order + 'I', 0)
    with open(path, 'wb') as f:
        f.write((b'II' if order == '<' else b'MM') + struct.pack(order + 'HI', 42, ifd_at))
        for c in chunks:
            f.write(c + (b'\0' if len(c) & 1 else b''))
        f.write(ifd)
        f.write(out_values)


# ---- the layouts' conversion rules

def f16_value(h):
    bits = ((h & 0x8000) << 16) | ((((h >> 10) & 0x1F) + 112) << 23) | ((h & 0x3FF) << 13)
    return np.frombuffer(struct.pack('<I', bits), dtype=np.float32)[0]


def f24_value(p):
    bits = ((p & 0x800000) << 8) | ((((p >> 16) & 0x7F) + 64) << 23) | ((p & 0xFFFF) << 7)
    return np.frombuffer(struct.pack('<I', bits), dtype=np.float32)[0]


def convert(v, bps, kind, inv, channel):
    """One stored sample code -> plane value (python int or np.float32)."""
    if kind == 'int' and bps <= 8 and bps != 8:
        s = v * 255 // ((1 << bps) - 1)
        return 255 - s if inv else s
    if kind == 'int' and bps == 8:
        return (255 - v if (inv and channel < 4) else v)
    if kind == 'lab' and bps == 8:
        return v ^ 0x80 if channel in (1, 2) else v
    if kind == 'lab' and bps == 16:
        if channel not in (1, 2):
            return v
        # a* and b* in signed 1/256 units into 257 codes a unit, 0 at 0x8080:
        # (a + 128) * 257, rounded, held at 65535.
        a = v - 65536 if v >= 32768 else v
        return min(65535, (a * 257 + 8421504) // 256)
    if kind == 'int' and bps in (10, 12, 14):
        s = v * 65535 // ((1 << bps) - 1)
        return 65535 - s if inv else s
    if kind == 'int' and bps == 16:
        return (65535 - v if (inv and channel < 4) else v)
    one = np.float32(1)
    if kind == 'int' and bps == 24:
        r = np.float32(v) / np.float32(16777215.0)
    elif kind == 'int' and bps == 32:
        r = np.float32(v) / np.float32(4294967296.0)
    elif kind == 'int' and bps == 64:
        r = np.float32(float(v)) / np.float32(18446744073709551616.0)
    elif kind == 'float' and bps == 16:
        f = float(f16_value(v))
        h = 0 if f < 0 else (0x3C00 if f > 1 else v)
        r = np.float32(f16_value(h) + np.float32(-2.0 ** -15))
    elif kind == 'float' and bps == 24:
        f = float(f24_value(v))
        p = 0 if f < 0 else (0x3F0000 if f > 1 else v)
        r = np.float32(f24_value(p) + np.float32(-2.0 ** -63))
    elif kind == 'float' and bps == 32:
        x = np.frombuffer(struct.pack('<I', v), dtype=np.float32)[0]
        r = x if math.isnan(x) else np.float32(min(max(float(x), 0.0), 1.0))
    elif kind == 'float' and bps == 64:
        d = np.frombuffer(struct.pack('<Q', v), dtype=np.float64)[0]
        if math.isnan(d):
            return np.float32('nan')
        d = min(max(d, 0.0), 1.0)
        return np.float32(1.0 - d) if inv else np.float32(d)
    else:
        raise ValueError((bps, kind))
    return np.float32(one - r) if inv else r


CASES = []


def straight(vals, bps):
    """Colours stored premultiplied by their pixel's alpha (ExtraSamples 1)
    made straight: each divided by the alpha, held to the samples' range,
    rounded half up; a pixel of alpha 0 keeps its colours."""
    full = 255 if bps <= 8 else 65535
    a = vals[-1]
    if a <= 0:
        return vals
    return [int(min(full, c * full / a) + 0.5) for c in vals[:-1]] + [a]


def case(name, bps, photometric, colours, alpha=False, extra_count=0, kind='int', order='<', planar=1,
         tile=None, palette=False, rows_per_strip=None, special=(), size=(37, 23), associated=False):
    rng = np.random.default_rng(zlib.crc32(name.encode()))
    w, h = size
    stored = (1 if palette else colours) + (1 if alpha else 0) + extra_count
    maxcode = (1 << bps) - 1
    raw = rng.integers(0, maxcode, size=(h, w, stored), dtype=np.uint64, endpoint=True)
    for i, v in enumerate(special):
        raw.reshape(-1)[i] = v
    if kind == 'float' and bps == 32:
        # mostly values within 0..1, some outside, NaN and infinities first
        vals = rng.uniform(-0.25, 1.25, size=raw.shape).astype(np.float32)
        raw = vals.view(np.uint32).astype(np.uint64)
        for i, v in enumerate([0x7FC00000, 0x7F800000, 0xFF800000, 0x80000000, 0x3E800000]):
            raw.reshape(-1)[i] = v
    if kind == 'float' and bps == 64:
        vals = rng.uniform(-0.25, 1.25, size=raw.shape)
        raw = vals.view(np.uint64)
    colormap = None
    if palette:
        entries = 1 << bps
        colormap = [int(x) for x in rng.integers(0, 65535, size=3 * entries, endpoint=True)]
    extra = [2] * ((1 if alpha else 0) + extra_count)
    if associated:
        extra[0] = 1
    sampleformat = 3 if kind == 'float' else 1
    path = os.path.join(OUT, name + '.tif')
    write_tiff(path, raw, bps, photometric, order, planar, tile, sampleformat, extra, colormap, rows_per_strip)
    inv = photometric == 0
    nc = (3 if palette else colours) + (1 if alpha else 0)
    exp = []
    for y in range(h):
        for x in range(w):
            px = raw[y, x]
            if palette:
                i = int(px[0])
                entry = [colormap[i], colormap[entries + i], colormap[2 * entries + i]]
                if bps <= 8:
                    vals = [e >> 8 for e in entry]
                elif kind == 'float':
                    vals = [np.float32(e) / np.float32(65535.0) for e in entry]
                else:
                    vals = entry
                if alpha:
                    vals.append(convert(int(px[1]), bps, kind, inv, 3))
            else:
                vals = [convert(int(px[c]), bps, kind, inv, c) for c in range(nc)]
            if associated:
                vals = straight(vals, bps)
            exp.extend(vals)
    if bps <= 8:
        typ, arr = 'u8', np.array(exp, dtype=np.uint8)
    elif bps <= 16 and kind != 'float':
        typ, arr = 'u16', np.array(exp, dtype=np.uint16)
    else:
        typ, arr = 'f32', np.array(exp, dtype=np.float32)
    with open(os.path.join(OUT, name + '.expect'), 'wb') as f:
        f.write(b'%d %d %d %s\n' % (w, h, nc, typ.encode()))
        f.write(arr.tobytes())
    CASES.append(name)
    verify(path, raw, bps, kind, planar)


def verify(path, raw, bps, kind, planar):
    try:
        import tifffile
    except ImportError:
        return
    if bps not in (8, 16, 32, 64) or (kind == 'float' and bps == 16):
        return  # packed and 24-bit layouts: tifffile needs imagecodecs
    data = tifffile.imread(path)
    if planar == 2 and data.ndim == 3 and raw.shape[2] > 1:
        data = np.moveaxis(data, 0, -1)
    data = np.asarray(data).reshape(raw.shape)
    stored = data.view({8: np.uint8, 16: np.uint16, 32: np.uint32, 64: np.uint64}[bps]).astype(np.uint64)
    if not np.array_equal(stored, raw):
        sys.exit('tifffile disagrees with %s' % path)


def layout_cases():
    for bps in (1, 2, 3, 4, 5, 6):
        case('gray%d' % bps, bps, 1, 1)
        case('gray%dinv' % bps, bps, 0, 1)
    case('gray4alpha-inv', 4, 0, 1, alpha=True)
    case('gray8', 8, 1, 1)
    case('gray8inv-alpha', 8, 0, 1, alpha=True)
    case('rgb8', 8, 2, 3, rows_per_strip=5)
    case('rgb8-be', 8, 2, 3, order='>')
    case('rgb8-planar', 8, 2, 3, planar=2, rows_per_strip=4)
    case('rgba8-tiled', 8, 2, 3, alpha=True, tile=(16, 16))
    case('rgba8-tiled-planar', 8, 2, 3, alpha=True, tile=(16, 32), planar=2)
    case('rgb8-three-extra', 8, 2, 3, alpha=True, extra_count=2)
    # associated alpha: the colours premultiplied, read straight (every
    # alpha, 0 among them, occurs in these random samples)
    case('rgba8-associated', 8, 2, 3, alpha=True, associated=True, special=(10, 20, 30, 0, 200, 100, 50, 255))
    case('gray8-associated-tiled', 8, 1, 1, alpha=True, associated=True, tile=(16, 16))
    case('rgba16-associated-planar', 16, 2, 3, alpha=True, associated=True, planar=2, order='>')
    case('rgb8-three-extra-planar', 8, 2, 3, alpha=True, extra_count=2, planar=2)
    case('cmyk8', 8, 5, 4)
    case('cmyk16-be', 16, 5, 4, order='>')
    case('lab8', 8, 8, 3, kind='lab', special=(0x64, 0x80, 0x7F, 0x00, 0x00, 0xFF))
    case('lab16-alpha', 16, 8, 3, alpha=True, kind='lab', special=(0xFFFF, 0x8000, 0x7FFF))
    case('lab4', 4, 8, 3)
    case('pal1', 1, 3, 3, palette=True)
    case('pal4', 4, 3, 3, palette=True)
    case('pal8-alpha', 8, 3, 3, palette=True, alpha=True)
    case('pal2-alpha-planar', 2, 3, 3, palette=True, alpha=True, planar=2)
    case('pal8-alpha-tiled', 8, 3, 3, palette=True, alpha=True, tile=(16, 16))
    case('pal16', 16, 3, 3, palette=True)
    case('rgb10-be', 10, 2, 3, order='>', special=(1023, 0, 512, 1))
    case('gray12inv', 12, 0, 1, special=(4095, 2048, 1, 0))
    case('rgb14', 14, 2, 3, tile=(16, 16))
    case('gray16', 16, 1, 1)
    case('gray16inv-alpha', 16, 0, 1, alpha=True)
    case('rgba16-tiled-planar-be', 16, 2, 3, alpha=True, tile=(32, 16), planar=2, order='>')
    case('gray-half', 16, 1, 1, kind='float', special=(0x0000, 0x3C00, 0x3C01, 0x7C00, 0x7E00, 0x8000, 0xBC00, 0x0001,
                                                       0x3800))
    case('gray-half-inv', 16, 0, 1, kind='float', special=(0x0000, 0x3C00, 0x3800))
    case('rgb-float24', 24, 2, 3, kind='float', special=(0x000000, 0x3F0000, 0x3E0000, 0x3EFFFF, 0x3F0001, 0x7F0000,
                                                         0x800000, 0xBF0000, 0x010000))
    case('rgb-float32', 32, 2, 3, kind='float')
    case('rgba-float32-tiled', 32, 2, 3, alpha=True, kind='float', tile=(16, 16))
    case('gray-float32inv-alpha', 32, 0, 1, alpha=True, kind='float')
    case('gray-float64', 64, 1, 1, kind='float')
    case('gray-float64inv-be', 64, 0, 1, kind='float', order='>')
    case('gray-u24', 24, 1, 1, special=(0xFFFFFF, 0x800000, 0))
    case('gray-u24inv', 24, 0, 1)
    case('rgb-u32', 32, 2, 3, special=(0, 2147483648, 4294967295, 4294967168, 4294967167))
    case('gray-u32inv-be', 32, 0, 1, order='>')
    case('gray-u64', 64, 1, 1, special=(1 << 63, (1 << 64) - 1, 0))
    case('gray-u64-be', 64, 1, 1, order='>')
    # the layouts left: each depth in the form the others above do not take
    case('gray10inv', 10, 0, 1, special=(1023, 0, 512, 1))
    case('gray12', 12, 1, 1, special=(4095, 2048, 1, 0))
    case('gray14inv', 14, 0, 1, special=(16383, 0, 8192, 1))
    case('gray-float24inv', 24, 0, 1, kind='float', special=(0x000000, 0x3F0000, 0x3E0000, 0x3EFFFF, 0x3F0001,
                                                              0xBF0000, 0x010000))
    case('gray-u64inv', 64, 0, 1, special=(1 << 63, (1 << 64) - 1, 0, 1))
    case('gray3inv-alpha', 3, 0, 1, alpha=True, special=(0, 7, 3, 4))
    # taller than the planes' 64-row tiles: strips gathered into bands of
    # tiles, separate planes merged band by band, tiles off the tile grid
    case('rgb8-tall', 8, 2, 3, rows_per_strip=7, size=(70, 150))
    case('rgba16-planar-tall', 16, 2, 3, alpha=True, planar=2, rows_per_strip=9, size=(70, 150))
    case('pal4-alpha-planar-tall', 4, 3, 3, palette=True, alpha=True, planar=2, size=(67, 131))
    case('gray-float32-tall', 32, 1, 1, kind='float', size=(66, 129))
    case('rgb8-tiled-tall', 8, 2, 3, tile=(48, 32), size=(150, 100))


def malformed():
    # RGB whose pixels hold one sample: fewer samples than colours.
    raw = np.zeros((4, 4, 1), dtype=np.uint64)
    write_tiff(os.path.join(OUT, 'tiff-bad-spp.tif'), raw, 8, 2)
    # Gray with an extra-sample tag but one sample per pixel.
    write_tiff(os.path.join(OUT, 'tiff-bad-extra.tif'), raw, 8, 1, extra=[2])
    # A palette image without its colour map.
    write_tiff(os.path.join(OUT, 'tiff-bad-nomap.tif'), raw, 8, 3)
    # A palette image of 24-bit indexes (no colour map can hold them).
    write_tiff(os.path.join(OUT, 'tiff-bad-pal24.tif'), raw, 24, 3, colormap=[0] * 48)
    # 7 bits per sample.
    write_tiff(os.path.join(OUT, 'tiff-bad-7bit.tif'), raw, 7, 1)
    # RGB in one Deflate strip whose compressed data is damaged halfway.
    rgb = np.arange(16 * 16 * 3, dtype=np.uint64).reshape(16, 16, 3) % 251

    def damage(data):
        mid = len(data) // 2
        return data[:mid] + bytes(b ^ 0x5A for b in data[mid:mid + 16]) + data[mid + 16:]
    write_tiff(os.path.join(OUT, 'tiff-bad-deflate.tif'), rgb, 8, 2, deflate=damage)
    # The same strip cut short: the file ends inside the compressed data.
    write_tiff(os.path.join(OUT, 'tiff-bad-short.tif'), rgb, 8, 2, deflate=lambda d: d[:len(d) // 3])
    # Photometric 10 (ITU Lab).
    write_tiff(os.path.join(OUT, 'tiff-bad-itulab.tif'), np.zeros((4, 4, 3), dtype=np.uint64), 8, 10)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--malformed':
        OUT = sys.argv[2]
        malformed()
    elif len(sys.argv) == 2:
        OUT = sys.argv[1]
        os.makedirs(OUT, exist_ok=True)
        layout_cases()
        with open(os.path.join(OUT, 'cases.txt'), 'w') as f:
            f.write('\n'.join(CASES) + '\n')
    else:
        sys.exit(__doc__)
