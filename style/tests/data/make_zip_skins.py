#!/usr/bin/env python3
"""Writes the zip-skin fixtures of the style tests (run from anywhere):

    python3 style/tests/data/make_zip_skins.py

skin.zip       a skin with both palettes, images at the root and in folders
nopalette.zip  images only: refused, it has no "Standard.palette"
mixedcase.zip  entries whose names differ in letter case from the ones asked
secret.zip     encrypted with the password "corvanta" (zip -e -P, ZipCrypto)
dupcase.zip    two entries whose names differ only in letter case
hugeclaim.zip  an entry whose headers claim 4 GB of data it does not hold

The images are our own (drawn here); zip and unzip are Debian packages.
"""
import os
import struct
import subprocess
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(w, h, rgba):
    rows = b"".join(b"\x00" + bytes(rgba) * w for _ in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


STANDARD = b"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE palette>
<palette version="1.0">
    <color name="Window" active="10;120;30" inactive="10;120;30" disabled="10;120;30"/>
    <color name="WindowText" active="250;250;250" inactive="250;250;250" disabled="200;200;200"/>
</palette>
"""
EXTENDED = b"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE palette>
<palette version="1.0">
    <color name="TabBorder" active="1;2;3;255"/>
</palette>
"""
# Fixed times so that the archives are the same on every run.
STAMP = (2024, 5, 6, 7, 8, 10)


def write(name, entries, compress=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(HERE, name), "w", compress) as z:
        for entry, data in entries:
            z.writestr(zipfile.ZipInfo(entry, STAMP), data, compress_type=compress)


def main():
    checkbox = png(13, 13, (200, 30, 40, 255))
    write("skin.zip", [("Standard.palette", STANDARD), ("Extended.palette", EXTENDED),
                       ("skin/checkbox-normal.png", checkbox), ("skin/mini/a.png", png(3, 5, (1, 2, 3, 255))),
                       ("topbar/run.png", png(20, 12, (9, 9, 200, 255))),
                       ("notes.txt", b"x" * 100000)])
    write("nopalette.zip", [("skin/checkbox-normal.png", checkbox)])
    write("mixedcase.zip", [("STANDARD.Palette", STANDARD), ("Skin/CheckBox-Normal.PNG", checkbox)])
    write("dupcase.zip", [("Standard.palette", STANDARD), ("skin/a.png", png(2, 2, (255, 0, 0, 255))),
                          ("skin/A.png", png(4, 4, (0, 0, 255, 255)))])
    # Encrypted: python's zipfile cannot write it, zip(1) can.
    with tempfile.TemporaryDirectory() as tmp:
        for entry, data in (("Standard.palette", STANDARD), ("skin/checkbox-normal.png", checkbox)):
            path = os.path.join(tmp, entry)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            os.utime(path, (1715000000, 1715000000))
        target = os.path.join(HERE, "secret.zip")
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-X", "-e", "-P", "corvanta", target, "Standard.palette",
                        "skin/checkbox-normal.png"], cwd=tmp, check=True)
    # A lying size: stored entry of 16 bytes whose local and central
    # headers claim 0xFFFFFFF0 bytes.
    write("hugeclaim.zip", [("Standard.palette", STANDARD), ("skin/huge.png", b"0123456789abcdef")],
          compress=zipfile.ZIP_STORED)
    path = os.path.join(HERE, "hugeclaim.zip")
    data = bytearray(open(path, "rb").read())
    name = b"skin/huge.png"
    pos = 0
    while True:
        pos = data.find(b"PK\x03\x04", pos)
        if pos < 0:
            break
        n = struct.unpack_from("<H", data, pos + 26)[0]
        if data[pos + 30:pos + 30 + n] == name:
            struct.pack_into("<I", data, pos + 22, 0xFFFFFFF0)
        pos += 4
    pos = 0
    while True:
        pos = data.find(b"PK\x01\x02", pos)
        if pos < 0:
            break
        n = struct.unpack_from("<H", data, pos + 28)[0]
        if data[pos + 46:pos + 46 + n] == name:
            struct.pack_into("<I", data, pos + 24, 0xFFFFFFF0)
        pos += 4
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    main()
