#!/usr/bin/python3
"""Makes fax-rle.tif (Compression 2, CCITT RLE) and fax-rlew.tif (Compression
32771, CCITT RLEW) from a Group 3 one-dimensional TIFF written by libtiff's
encoder (`tiffcp -c g3:1d`), without any encoder of RLE or RLEW.

Group 3 one-dimensional rows are Modified Huffman codes, each row led by an
end-of-line code (eleven 0 bits and a 1; no fill bits with g3:1d). RLE rows
are the same Modified Huffman codes without the end-of-line codes, each row
starting on a byte; RLEW rows start on a 16-bit word. This script splits each
strip's bit stream at its end-of-line codes (no run of eleven 0 bits occurs
inside Modified Huffman codes), pads each row's codes with 0 bits to the byte
or word and writes a TIFF of the same picture with the new strips.

    make-fax-rle.py G3-1D.tif RLE.tif RLEW.tif
    make-fax-rle.py --runs PLAIN.tif

The second form writes (with Pillow) an uncompressed 1-bit picture of every
run length of both colours from 0 to 2700 (make-up codes of both tables,
the shared ones and runs longer than the longest make-up code): 2,800 pixels
a row, row n of 0 bits n then 1 bits, then row n of 1 bits n then 0 bits.
"""
import struct
import sys

TYPES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8}


def read_ifd0(data):
    assert data[:4] == b"II*\0", "a little-endian classic TIFF"
    (ifd,) = struct.unpack_from("<I", data, 4)
    (count,) = struct.unpack_from("<H", data, ifd)
    tags = {}
    for i in range(count):
        tag, typ, n, value = struct.unpack_from("<HHII", data, ifd + 2 + 12 * i)
        size = TYPES[typ] * n
        at = ifd + 2 + 12 * i + 8 if size <= 4 else value
        if typ == 3:
            tags[tag] = list(struct.unpack_from("<%dH" % n, data, at))
        elif typ == 4:
            tags[tag] = list(struct.unpack_from("<%dI" % n, data, at))
        elif typ == 5:
            tags[tag] = list(struct.unpack_from("<%dI" % (2 * n), data, at))
    return tags


def bits_of(data):
    # (FillOrder 1: the first bit is a byte's highest)
    return "".join(format(b, "08b") for b in data)


def rows_of(strip, rows):
    """The Modified Huffman codes of each of the strip's `rows` rows."""
    bits = bits_of(strip)
    eol = "0" * 11 + "1"
    starts = []
    at = bits.find(eol)
    while at >= 0:
        starts.append(at)
        at = bits.find(eol, at + 12)
    assert starts and starts[0] == 0, "each row led by an end-of-line code"
    out = []
    for i in range(rows):
        end = starts[i + 1] if i + 1 < len(starts) else len(bits)
        out.append(bits[starts[i] + 12:end])
    return out


def pack(rows, align):
    out = bytearray()
    for codes in rows:
        codes += "0" * (-len(codes) % align)
        out += int(codes, 2).to_bytes(len(codes) // 8, "big") if codes else b""
    return bytes(out)


def write_tiff(path, tags, compression, strips):
    """A little-endian TIFF of `tags` (their Compression `compression`, no
    T4Options) with `strips`: header, directory, the values that do not fit
    an entry, then the strips, each at an even offset."""
    tags = {t: v for t, v in tags.items() if t not in (273, 279, 292)}
    tags[259] = [compression]
    tags.setdefault(266, [1])  # FillOrder, said
    tags[279] = [len(s) for s in strips]
    tags[273] = [0] * len(strips)  # (laid out below)
    order = sorted(tags)
    types = {t: 5 if t in (282, 283) else 4 if t in (273, 279) or max(tags[t]) > 0xFFFF else 3 for t in order}
    values_at = 8 + 2 + 12 * len(order) + 4
    sizes = {t: len(tags[t]) * (2 if types[t] == 3 else 4) for t in order}
    at = values_at
    where = {}
    for t in order:
        if sizes[t] > 4:
            where[t] = at
            at += sizes[t] + sizes[t] % 2
    offsets = []
    for s in strips:
        offsets.append(at)
        at += len(s) + len(s) % 2
    tags[273] = offsets
    out = bytearray(b"II*\0" + struct.pack("<IH", 8, len(order)))
    values = bytearray()
    for t in order:
        code = {3: "H", 4: "I", 5: "I"}[types[t]]
        raw = struct.pack("<%d%s" % (len(tags[t]), code), *tags[t])
        count = len(tags[t]) // 2 if types[t] == 5 else len(tags[t])
        if t in where:
            out += struct.pack("<HHII", t, types[t], count, where[t])
            values += raw + b"\0" * (len(raw) % 2)
        else:
            out += struct.pack("<HHI", t, types[t], count) + raw.ljust(4, b"\0")
    out += struct.pack("<I", 0) + values
    assert len(out) == offsets[0]
    for s in strips:
        out += s + b"\0" * (len(s) % 2)
    with open(path, "wb") as f:
        f.write(bytes(out))


def runs_picture(path):
    from PIL import Image
    width, longest = 2800, 2700
    rows = [[0] * n + [1] * (width - n) for n in range(longest + 1)]
    rows += [[1] * n + [0] * (width - n) for n in range(longest + 1)]
    im = Image.new("1", (width, len(rows)))
    im.putdata([255 * v for r in rows for v in r])
    im.save(path, compression=None)


def main():
    if sys.argv[1] == "--runs":
        runs_picture(sys.argv[2])
        return
    source, rle, rlew = sys.argv[1:4]
    data = open(source, "rb").read()
    tags = read_ifd0(data)
    assert tags[259] == [3] and tags.get(292, [0])[0] == 0, "Group 3, one-dimensional, no fill bits"
    assert tags.get(258, [1]) == [1] and tags.get(266, [1]) == [1]
    length, per_strip = tags[257][0], tags[278][0]
    coded = []
    for i, (at, n) in enumerate(zip(tags[273], tags[279])):
        rows = min(per_strip, length - i * per_strip)
        coded.append(rows_of(data[at:at + n], rows))
    write_tiff(rle, tags, 2, [pack(rows, 8) for rows in coded])
    write_tiff(rlew, tags, 32771, [pack(rows, 16) for rows in coded])


if __name__ == "__main__":
    main()
