#!/usr/bin/python3
"""Lays a TIFF-based camera file out as cameras write theirs: every
directory and tag value first, the sensor data last. Usage:
move-sensor-data-last.py IN OUT.

The sensor data are the strips or tiles of the directory with the most
image bytes (IFD0's chain, SubIFDs, the EXIF directory; any magic number,
as RW2 and ORF files have their own). They are copied to the end of the
file and that directory's offsets (StripOffsets, TileOffsets, and the
Panasonic RawDataOffset where it points at them) are moved with them; the
bytes they took before are zeroed, so that nothing of the sensor data is
left anywhere but at the end. Prints the new data's first offset and
length."""
import struct
import sys

TYPE_SIZE = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4}


def main(src, dst):
    data = bytearray(open(src, 'rb').read())
    order = '<' if data[:2] == b'II' else '>'

    def u16(at):
        return struct.unpack_from(order + 'H', data, at)[0]

    def u32(at):
        return struct.unpack_from(order + 'I', data, at)[0]

    def entries(ifd):
        n = u16(ifd)
        for i in range(n):
            at = ifd + 2 + 12 * i
            tag, typ, count = u16(at), u16(at + 2), u32(at + 4)
            size = TYPE_SIZE.get(typ, 1) * count
            where = at + 8 if size <= 4 else u32(at + 8)
            yield tag, typ, count, where, at

    def values(typ, count, where):
        if typ == 3:
            return [u16(where + 2 * k) for k in range(count)], 2
        return [u32(where + 4 * k) for k in range(count)], 4

    seen, todo, dirs = set(), [u32(4)], []
    while todo:
        ifd = todo.pop()
        if ifd == 0 or ifd in seen or ifd + 2 > len(data):
            continue
        seen.add(ifd)
        dirs.append(ifd)
        for tag, typ, count, where, _ in entries(ifd):
            if tag in (330, 34665) and typ in (4, 13):
                todo.extend(values(4, count, where)[0])
        todo.append(u32(ifd + 2 + 12 * u16(ifd)))

    best = None
    for ifd in dirs:
        found = {tag: (typ, count, where, at) for tag, typ, count, where, at in entries(ifd)}
        for offsets_tag, counts_tag in ((273, 279), (324, 325)):
            if offsets_tag in found and counts_tag in found:
                offsets = values(*found[offsets_tag][:3])[0]
                counts = values(*found[counts_tag][:3])[0]
                total = sum(counts)
                if best is None or total > best[0]:
                    best = (total, found, offsets_tag, offsets, counts)
    if best is None:
        sys.exit('no strips or tiles found')
    total, found, offsets_tag, offsets, counts = best
    start = min(offsets)
    end = max(o + c for o, c in zip(offsets, counts))
    block = bytes(data[start:end])
    data[start:end] = bytes(end - start)
    while len(data) % 16:
        data.append(0)
    base = len(data)
    data += block

    def move(tag):
        typ, count, where, _ = found[tag]
        old, size = values(typ, count, where)
        for k, v in enumerate(old):
            if start <= v < end:
                struct.pack_into(order + ('H' if size == 2 else 'I'), data, where + size * k, base + v - start)

    move(offsets_tag)
    if data[2:4] in (b'U\0', b'\0U') and 0x118 in found:
        move(0x118)
    open(dst, 'wb').write(data)
    print(base, len(block))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
