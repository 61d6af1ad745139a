#!/usr/bin/env python3
"""Writes the seeds of the zip-skin fuzz target into zip-corpus/ (run from
anywhere):

    python3 style/fuzz/make_zip_seeds.py

Each seed is one options byte (bit 0: open with the password "corvanta")
followed by an archive: the style tests' zip fixtures, an archive with an
entry name of 1,100 bytes and one of 65,535 bytes, a stored (uncompressed)
skin, and a skin cut in half. The files "found-*" beside them are inputs
the fuzzer found that reach code the seeds do not (kept, not written here).
"""
import io
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data")
OUT = os.path.join(HERE, "zip-corpus")
STAMP = (2024, 5, 6, 7, 8, 10)
STANDARD = (b'<?xml version="1.0"?>\n<!DOCTYPE palette>\n<palette version="1.0">\n'
            b'<color name="Window" active="1;2;3" inactive="1;2;3" disabled="1;2;3"/>\n</palette>\n')


def archive(entries, compress=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compress) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, STAMP), data, compress_type=compress)
    return out.getvalue()


def seed(name, options, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes([options]) + data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for fixture, options in (("skin.zip", 0), ("secret.zip", 1), ("mixedcase.zip", 0), ("dupcase.zip", 0),
                             ("hugeclaim.zip", 0), ("nopalette.zip", 0)):
        seed(fixture.replace(".zip", ""), options, open(os.path.join(DATA, fixture), "rb").read())
    seed("long-name", 0, archive([("Standard.palette", STANDARD), ("skin/" + "n" * 1094 + ".png", b"x" * 10)]))
    seed("longest-name", 0, archive([("Standard.palette", STANDARD), ("a" * 65535, b"y")]))
    stored = archive([("Standard.palette", STANDARD), ("Extended.palette", STANDARD),
                      ("skin/checkbox-normal.png", b"\x89PNG\r\n\x1a\n")], compress=zipfile.ZIP_STORED)
    seed("stored", 0, stored)
    seed("cut", 0, stored[:len(stored) // 2])


if __name__ == "__main__":
    main()
