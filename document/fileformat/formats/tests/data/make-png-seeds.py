#!/usr/bin/python3
# Writes hand-made PNG seeds for the PNG fuzz target into
# ../../png/fuzz/corpus (run from this folder): chunks the reader interprets
# (tRNS with bKGD, sRGB, cHRM with gAMA, tIME, pHYs, a grey-ramp palette),
# a CgBI file (raw deflate, BGRA) and Adam7 files of odd sizes.
import os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "png", "fuzz", "corpus")

def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

def ihdr(w, h, depth, ctype, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlace))

SIG = b"\x89PNG\r\n\x1a\n"

def png(w, h, depth, ctype, middle, raw, interlace=0, raw_deflate=False, before=b""):
    if raw_deflate:
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
        data = c.compress(raw) + c.flush()
    else:
        data = zlib.compress(raw)
    return SIG + before + ihdr(w, h, depth, ctype, interlace) + middle + chunk(b"IDAT", data) + chunk(b"IEND", b"")

def rows(w, h, bpp, filt=0):
    return b"".join(bytes([filt]) + bytes(((x * 7 + y * 13) & 0xFF) for x in range(w * bpp)) for y in range(h))

seeds = {
    "seed-grey4-trns-bkgd.png": png(5, 3, 4, 0, chunk(b"tRNS", struct.pack(">H", 5)) + chunk(b"bKGD", struct.pack(">H", 10)),
                                    b"".join(b"\0" + bytes([0x56, 0x78, 0x90]) for _ in range(3))),
    "seed-rgb8-srgb-time.png": png(4, 4, 8, 2, chunk(b"sRGB", b"\1") + chunk(b"tIME", struct.pack(">HBBBBB", 2024, 2, 29, 13, 45, 7)) +
                                   chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)), rows(4, 4, 3, 1)),
    "seed-rgb16-chrm-gama.png": png(3, 3, 16, 2, chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 21000, 71000, 15000, 6000)) +
                                    chunk(b"gAMA", struct.pack(">I", 45455)), rows(3, 3, 6, 4)),
    "seed-palette2-grey-ramp.png": png(7, 2, 2, 3, chunk(b"PLTE", bytes([0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255])) +
                                       chunk(b"tRNS", b"\x00\x80"), b"\0\x1b\x6c" * 2),
    "seed-cgbi-rgba8.png": png(2, 2, 8, 6, b"", rows(2, 2, 4, 3), raw_deflate=True, before=chunk(b"CgBI", b"\x50\x00\x20\x06")),
    "seed-adam7-grey8-5x3.png": png(5, 3, 8, 0, b"", b"\0\1" + b"\0\2" + b"\0\3" + b"\0\4\5" + b"\2\6\7\x08\x09\x0a", interlace=1),
    "seed-rgba16-key-ignored.png": png(2, 1, 16, 6, chunk(b"tRNS", b"\0\1\0\2\0\3"), b"\0" + bytes(range(16))),
}
for name, data in seeds.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
