#!/usr/bin/python3
"""Differential mutation check of the picture readers.

Takes the sound test files of a format, makes damaged copies of them from a
seed (bit flips, cuts, counts and offsets set to 0, one more, one less
and the maximum, fields swapped; structure-aware for TIFF entries, PNG
chunks, JPEG markers, ICC tag tables, PSD sections and BMP headers), reads
every copy through `corvanta-host --convert` and through an outside reader of
the same format, and flags each copy where
  - ours crashes, aborts or hangs,
  - the outside reader warns or refuses and ours converts without a word,
  - ours converts without a word and its pixels differ from the outside
    reader's (which read the copy without a word either).
A copy both refuse, or one where ours warns, is not flagged. Each flag gets a
class (format, kind, what was damaged, what the outside reader said); the
classes listed in known.txt beside this file are accepted, every other one
fails the run. See README.md.
"""

import argparse
import collections
import glob
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..', '..', '..'))
FORMATS_DIR = os.path.join(ROOT, 'document', 'fileformat', 'formats')
CONVERT = '/usr/bin/convert'
# ImageMagick's answer for some reads depends on its thread count (one a
# core): every outside tool this script starts runs on one thread.
os.environ.update(OMP_NUM_THREADS='1', MAGICK_THREAD_LIMIT='1')
TIMEOUT = 60

# Exit statuses of corvanta-host that are answers, not failures.
HOST_CONVERTED = 0
HOST_REFUSED = (3,)
# The picture was read, but the PNG written for the comparison cannot hold it.
HOST_NOT_WRITTEN = 7


def run(cmd, timeout=TIMEOUT, stdin=None):
    """Runs cmd; returns (status, stdout bytes, stderr text); status None on a timeout."""
    try:
        p = subprocess.run(cmd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, b'', 'timeout'
    return p.returncode, p.stdout, p.stderr.decode('utf-8', 'replace')


# ---------------------------------------------------------------------------
# Pixels: every picture is brought to 8-bit RGBA by ImageMagick.

def rgba_read(path, frame='[0]'):
    """((width, height, bytes) of the first picture in path as 8-bit RGBA, or None; ImageMagick's words)."""
    st, out, err = run([CONVERT, path + frame, '-depth', '8', '-format', '%w %h\\n', '-write', 'info:-', 'RGBA:-'])
    message = first_line(err).replace(path, 'FILE')
    if st != 0 or b'\n' not in out:
        return None, message or 'no picture'
    head, data = out.split(b'\n', 1)
    try:
        w, h = (int(v) for v in head.split())
    except ValueError:
        return None, message or 'no picture'
    if len(data) != w * h * 4:
        return None, message or 'short picture'
    return (w, h, data), message


def rgba(path, frame='[0]'):
    return rgba_read(path, frame)[0]


def with_pixels(path, reader):
    """'ok' and the picture, or 'refuse' when ImageMagick (on the outside reader's library) gives none."""
    picture, message = rgba_read(path)
    if picture is None:
        return 'refuse', '%s: %s' % (reader, message), None
    return 'ok', '', picture


def pixel_distance(a, b):
    """Largest sample difference of two pictures; None when their sizes differ.
    The colours of a pixel both give alpha 0 are no part of the picture (a
    reader may give any): they are not compared."""
    if a is None or b is None or a[:2] != b[:2]:
        return None
    if a[2] == b[2]:
        return 0
    import numpy
    x = numpy.frombuffer(a[2], numpy.uint8).astype(numpy.int16).reshape(-1, 4)
    y = numpy.frombuffer(b[2], numpy.uint8).astype(numpy.int16).reshape(-1, 4)
    d = numpy.abs(x - y)
    d[(x[:, 3] == 0) & (y[:, 3] == 0), :3] = 0
    return int(d.max())


# ---------------------------------------------------------------------------
# Outside readers: each returns (verdict, message, picture) with verdict one
# of 'ok', 'warn', 'refuse'; picture None when it gives none.

def first_line(text):
    lines = [l.strip() for l in text.splitlines() if l.strip()]
    return lines[0] if lines else ''


def outside_png(path, work):
    st, out, err = run(['pngcheck', '-q', path])
    text = (out.decode('utf-8', 'replace') + err).strip()
    if st != 0 or text:
        return ('refuse' if st != 0 else 'warn'), first_line(text.replace(path, 'FILE')), None
    return with_pixels(path, 'libpng')


def outside_jpeg(path, work):
    ppm = os.path.join(work, 'djpeg.ppm')
    st, _, err = run(['djpeg', '-pnm', '-outfile', ppm, path])
    if st != 0 and first_line(err) == 'Premature end of JPEG file':
        # A file that lacks only its end marker loses no pixel: when djpeg
        # reads the copy with an end marker added without a word, that is
        # its verdict, and its pixels are compared.
        ended = os.path.join(work, 'ended.jpg')
        with open(path, 'rb') as f, open(ended, 'wb') as g:
            g.write(f.read() + b'\xff\xd9')
        st2, _, err2 = run(['djpeg', '-pnm', '-outfile', ppm, ended])
        if st2 == 0 and not err2.strip():
            st, err = st2, err2
    if st != 0:
        return 'refuse', first_line(err), None
    if err.strip():
        return 'warn', first_line(err), None
    verdict, message, picture = with_pixels(ppm, 'djpeg')
    if picture is not None and jpeg_components(path) == 4:
        # djpeg's PPM writer turns CMYK into RGB by a formula of its own
        # (taking every file as Adobe's inverted form), ours goes through
        # the colour management: only the verdicts compare.
        picture = None
    return verdict, message, picture


def jpeg_components(path):
    with open(path, 'rb') as f:
        data = f.read()
    segs, _ = jpeg_segments(data)
    sof = [s for s in segs if 0xC0 <= s[1] <= 0xCF and s[1] not in (0xC4, 0xC8, 0xCC)]
    return data[sof[0][0] + 9] if sof and sof[0][0] + 9 < len(data) else 0


# libtiff's messages that do not concern the picture's readability.
TIFF_HARMLESS = re.compile(r'unknown field with tag|ASCII value for tag .* does not end in null byte', re.I)


def outside_tiff(path, work):
    st, out, err = run(['tiffinfo', '-D', path])
    lines = [l for l in err.splitlines() if l.strip() and not TIFF_HARMLESS.search(l)]
    msg = first_line('\n'.join(lines)).replace(path, 'FILE')
    if st != 0:
        return 'refuse', msg, None
    if lines:
        return 'warn', msg, None
    return with_pixels(path, 'libtiff')


def outside_magick(path, work):
    st, out, err = run([CONVERT, path + '[0]', '-depth', '8', '-format', '%w %h\\n', '-write', 'info:-', 'RGBA:-'])
    msg = first_line(err).replace(path, 'FILE')
    if st != 0 or b'\n' not in out:
        return 'refuse', msg, None
    if err.strip():
        return 'warn', msg, None
    head, data = out.split(b'\n', 1)
    w, h = (int(v) for v in head.split())
    return 'ok', '', (w, h, data) if len(data) == w * h * 4 else None


PSD_SCRIPT = r'''
import logging, sys, warnings
logging.basicConfig(level=logging.WARNING, format='%(message)s')
warnings.simplefilter('always')
from psd_tools import PSDImage
try:
    psd = PSDImage.open(sys.argv[1])
    img = psd.topil()
    if img is None:
        raise ValueError('no merged image')
    for layer in psd.descendants():
        layer.topil()
    img.convert('RGBA').save(sys.argv[2])
except Exception as e:
    print('refused: %s: %s' % (type(e).__name__, e), file=sys.stderr)
    sys.exit(1)
'''


def outside_psd(path, work):
    png = os.path.join(work, 'psd-tools.png')
    st, _, err = run(['/usr/bin/python3', '-c', PSD_SCRIPT, path, png])
    if st != 0:
        return 'refuse', first_line(err.splitlines()[-1] if err.strip() else ''), None
    if err.strip():
        return 'warn', first_line(err), None
    return with_pixels(png, 'psd-tools')


def outside_raw(path, work):
    # dcraw decodes the sensor data; a word on stderr is its warning.
    st, out, err = run(['dcraw', '-c', '-D', '-4', '-t', '0', '-T', path])
    msg = first_line(err).replace(path, 'FILE')
    if st != 0 or not out:
        return 'refuse', msg, None
    if err.strip():
        return 'warn', msg, None
    return 'ok', '', None


def outside_icc(path, work):
    # The profile is the copy's iCCP profile; transicc (Little CMS) builds a
    # transform from it to sRGB and back.
    profile = png_profile(path)
    if profile is None:
        return 'refuse', 'no profile', None
    icc = os.path.join(work, 'profile.icc')
    with open(icc, 'wb') as f:
        f.write(profile)
    st, out, err = run(['transicc', '-i', icc, '-o', '*sRGB', '-n'], stdin=b'0.5 0.5 0.5\n0.5\n0.5\n0.5\n')
    text = '\n'.join(l for l in err.splitlines()
                     if l.strip() and not l.startswith(('LittleCMS ColorSpace conversion calculator', 'Copyright (c)')))
    if st != 0:
        return 'refuse', first_line(text).replace(icc, 'FILE'), None
    if text:
        return 'warn', first_line(text).replace(icc, 'FILE'), None
    return 'ok', '', None


# ---------------------------------------------------------------------------
# Damage: each mutator returns (data, class name) or None when it has no
# place to act on.

def edge_values(old, bits, end):
    """[(name, value)] a field of bits bits can be set to: 0, 1, one more, one
    less, its largest value, the file's end and one past it (as a count or an
    offset), and 2^16 (one past a 16-bit field) where the field holds it."""
    mask = (1 << bits) - 1
    values = [('0', 0), ('1', 1), ('+1', (old + 1) & mask), ('-1', (old - 1) & mask), ('max', mask)]
    if end is not None:
        values += [('end', end), ('end+1', end + 1)]
    if bits > 16:
        values.append(('2^16', 1 << 16))
    return [(n, v) for n, v in values if v <= mask]


def edge_value(old, bits, rng, end=None):
    return rng.choice(edge_values(old, bits, end))


def put(data, offset, size, value, big):
    fmt = {1: 'B', 2: 'H', 4: 'I'}[size]
    data[offset:offset + size] = struct.pack(('>' if big else '<') + fmt, value)


def get(data, offset, size, big):
    fmt = {1: 'B', 2: 'H', 4: 'I', 8: 'Q'}[size]
    return struct.unpack_from(('>' if big else '<') + fmt, data, offset)[0]


def set_field(data, offset, size, big, rng, name):
    if offset + size > len(data):
        return None
    which, value = edge_value(get(data, offset, size, big), size * 8, rng, len(data))
    out = bytearray(data)
    put(out, offset, size, value, big)
    return bytes(out), '%s=%s' % (name, which)


def swap_ranges(data, a, b, name):
    (a0, a1), (b0, b1) = sorted((a, b))
    if a1 > b0:
        return None
    return data[:a0] + data[b0:b1] + data[a1:b0] + data[a0:a1] + data[b1:], name


def generic_flip(data, rng, locate=None):
    """One bit flipped anywhere; the damage is named by the part of the file
    it falls in where the format has a locator (so that a known class can
    say which part it means)."""
    out = bytearray(data)
    pos = rng.randrange(len(out))
    out[pos] ^= 1 << rng.randrange(8)
    # (a BMP mask is named with what the flip made of it)
    where = (locate(data, pos, bytes(out)) if locate is locate_bmp else locate(data, pos)) if locate else None
    return bytes(out), 'bit flip' + (' in ' + where if where else '')


def locate_png(data, pos):
    if pos < 8:
        return 'signature'
    for off, length, kind in png_chunks(data):
        if off <= pos < off + 12 + length:
            part = 'length' if pos < off + 4 else 'type' if pos < off + 8 else \
                'data' if pos < off + 8 + length else 'CRC'
            return '%s %s' % (kind.decode('latin-1', 'replace'), part)
    return 'trailing bytes'


def locate_tiff(data, pos):
    if pos < 8:
        return 'header'
    entries, big, links = tiff_entries(data)
    for e, tag in entries:
        if e <= pos < e + 12:
            # A flip in an entry's count or value (offset) is named by its
            # tag: what it does depends on the tag (its number and type
            # fields make another entry, named as the directory's).
            if pos >= e + 8:
                return 'tag %d value' % tag
            if pos >= e + 4:
                return 'tag %d count' % tag
            return 'directory'
    for link in links:
        if link <= pos < link + 4 or (link > 4 and link - 2 <= pos < link):
            return 'directory'
    return 'data'


def locate_psd(data, pos):
    if pos < 26:
        return 'header'
    p = 26
    for name in ('colour mode data', 'image resources', 'layer and mask info'):
        # (a PSB's layer and mask info has an 8-byte length)
        width = 8 if name == 'layer and mask info' and get(data, 4, 2, True) == 2 else 4
        if p + width > len(data):
            return name
        end = p + width + get(data, p, width, True)
        if pos < end:
            return name
        p = end
    return 'merged image'


def bmp_run_length(data):
    """' (RLE8)' or ' (RLE4)' for a run-length picture (compression 1 or 2
    of an info header of 40 bytes or more), else '': its width and height
    edits are named so, since the two codings are read by different rules."""
    if len(data) < 34 or get(data, 14, 4, False) < 40:
        return ''
    return {1: ' (RLE8)', 2: ' (RLE4)'}.get(get(data, 30, 4, False), '')


def bmp_mask_width(mask):
    """'(N bits)' for a mask of one run of N bits, '(0)' for none, '(not one run)'
    for one with a gap: what a mask is to a reader (the format takes one run)."""
    if mask == 0:
        return '(0)'
    if (mask + (mask & -mask)) & mask:
        return '(not one run)'
    n = bin(mask).count('1')
    return '(%d bit%s)' % (n, '' if n == 1 else 's')


def locate_bmp(data, pos, changed=None):
    """The part of the file at pos; with `changed` (the copy of a bit flip), a
    flip in a mask of the info header names the mask and what the flip made of
    it, since readers widen fields of different widths by different rules."""
    if pos < 14:
        return 'file header'
    hsize = get(data, 14, 4, False) if len(data) >= 18 else 0
    offset = get(data, 10, 4, False) if len(data) >= 14 else 0
    if pos < 14 + hsize:
        fields = ((18, 'size'), (22, 'width'), (26, 'height'), (28, 'planes'), (30, 'bits'), (34, 'compression'),
                  (38, 'image size'), (46, 'resolution'), (50, 'colours used'), (54, 'important colours'))
        name = next((n for end, n in fields if pos < end), 'masks and colour space')
        if name == 'masks and colour space' and changed is not None and pos < 70 and len(changed) >= 70:
            i = (pos - 54) // 4
            return 'info header %s mask %s' % (('red', 'green', 'blue', 'alpha')[i],
                                                bmp_mask_width(get(changed, 54 + 4 * i, 4, False)))
        return 'info header %s' % name + (bmp_run_length(data) if name in ('width', 'height') else '')
    if pos < offset:
        return 'palette or masks'
    return 'pixel data'


def locate_jpeg(data, pos):
    segs, scan = jpeg_segments(data)
    if scan is not None and pos >= scan:
        return 'scan data'
    for off, marker, length in segs:
        if off <= pos < off + 2 + length:
            return 'FF%02X segment' % marker
    return 'markers'


def locate_icc(data, pos):
    if pos < 128:
        return 'header'
    n = get(data, 128, 4, True) if len(data) >= 132 else 0
    if pos < 132 + 12 * min(n, 1000):
        return 'tag table'
    return 'tag data'


LOCATORS = {'png': locate_png, 'tiff': locate_tiff, 'dng': locate_tiff, 'pef': locate_tiff, 'orf': locate_tiff,
            'arw': locate_tiff, 'cr2': locate_tiff, 'srw': locate_tiff, 'rw2': locate_tiff, 'psd': locate_psd, 'bmp': locate_bmp, 'jpeg': locate_jpeg,
            'icc': locate_icc}


def generic_cut(data, rng, locate=None):
    """The file cut short; named by the part of the file the cut falls in
    where the format has a locator."""
    at = rng.randrange(1, len(data))
    where = locate(data, at) if locate else None
    return data[:at], 'cut' + (' in ' + where if where else '')


# TIFF ----------------------------------------------------------------------

def tiff_entries(data):
    """[(entry offset, tag)] of the chain of IFDs and their SubIFD and EXIF directories; big-endian flag."""
    if len(data) < 8 or data[:2] not in (b'II', b'MM'):
        return [], False, []
    big = data[:2] == b'MM'
    entries, links, seen = [], [4], set()
    todo = [get(data, 4, 4, big)]
    while todo and len(seen) < 16:
        ifd = todo.pop(0)
        if ifd in seen or ifd + 2 > len(data) or ifd < 8:
            continue
        seen.add(ifd)
        n = get(data, ifd, 2, big)
        for i in range(min(n, 200)):
            e = ifd + 2 + 12 * i
            if e + 12 > len(data):
                break
            tag, typ, count = get(data, e, 2, big), get(data, e + 2, 2, big), get(data, e + 4, 4, big)
            entries.append((e, tag))
            if tag in (0x14a, 0x8769) and typ in (4, 13) and count >= 1:
                if count == 1:
                    todo.append(get(data, e + 8, 4, big))
                else:
                    off = get(data, e + 8, 4, big)
                    for k in range(min(count, 8)):
                        if off + 4 * k + 4 <= len(data):
                            todo.append(get(data, off + 4 * k, 4, big))
        nxt = ifd + 2 + 12 * n
        if nxt + 4 <= len(data):
            links.append(nxt)
            todo.append(get(data, nxt, 4, big))
    return entries, big, links


# The whole space of an entry's field type: 0 (none), the twelve classic
# types 1-12, 13 (IFD, a LONG that points at a directory), BigTIFF's 16-18
# (8-byte integers and IFD8), 14, 15 and 19 that no TIFF defines, and values
# far beyond (99, 0xFFFF).
FIELD_TYPES = tuple(range(0, 20)) + (99, 0xFFFF)
# Values wider than a 16-bit field: one past it, a value whose low half is
# small (65792 = 0x10100) and the largest 32-bit value.
WIDE_VALUES = ((65536, '2^16'), (65792, '0x10100'), (70000, '70000'), (0xFFFFFFFF, '2^32-1'))


def tiff_field_type(data, rng, entries, big):
    """An entry's field type set to one of the whole space of types, the
    entry's count and value kept (so a type of another size reads its value
    from elsewhere, or past the end)."""
    e, tag = rng.choice(entries)
    old = get(data, e + 2, 2, big)
    typ = rng.choice([t for t in FIELD_TYPES if t != old])
    out = bytearray(data)
    put(out, e + 2, 2, typ, big)
    return bytes(out), 'tag %d type=%d' % (tag, typ)


def tiff_count_offset(data, rng, entries, big):
    """An entry's count, or the offset its values lie at (an entry whose values
    do not fit in it), set to 0, 1, the file's end, one past it, 2^16 or
    2^32 - 1: the bounds every reader must check."""
    unit = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4, 16: 8, 17: 8, 18: 8}
    e, tag = rng.choice(entries)
    typ, count = get(data, e + 2, 2, big), get(data, e + 4, 4, big)
    values = (('0', 0), ('1', 1), ('end', len(data)), ('end+1', len(data) + 1), ('2^16', 1 << 16),
              ('max', 0xFFFFFFFF))
    name, value = rng.choice(values)
    out = bytearray(data)
    if unit.get(typ, 0) * count > 4 and rng.randrange(2):
        if name == 'end' and rng.randrange(2):
            # the values' last byte the file's last one, their start inside it
            name, value = 'end-size', max(0, len(data) - unit[typ] * count)
        put(out, e + 8, 4, value, big)
        return bytes(out), 'tag %d offset=%s' % (tag, name)
    put(out, e + 4, 4, value, big)
    return bytes(out), 'tag %d count=%s' % (tag, name)


def tiff_wide_value(data, rng, entries, big):
    """A single SHORT or LONG entry made a LONG holding a value no 16-bit field
    holds (a width of 2^16 or 2^32 - 1, say)."""
    shorts = [(e, tag) for e, tag in entries if get(data, e + 2, 2, big) in (3, 4) and get(data, e + 4, 4, big) == 1]
    if not shorts:
        return None
    e, tag = rng.choice(shorts)
    value, name = rng.choice(WIDE_VALUES)
    out = bytearray(data)
    put(out, e + 2, 2, 4, big)
    put(out, e + 8, 4, value, big)
    return bytes(out), 'tag %d value wide=%s' % (tag, name)


def tiff_data_pairs(data, big):
    """[(offsets entry, byte counts entry)] of the strips and tiles of every directory."""
    entries, _, _ = tiff_entries(data)
    # tiff_entries lists each directory's entries in a row, 12 bytes apart.
    directories, last = [], None
    for e, tag in entries:
        if last is None or e != last + 12:
            directories.append({})
        directories[-1][tag] = e
        last = e
    pairs = []
    for tags in directories:
        for offsets, counts in ((273, 279), (324, 325)):
            if offsets in tags and counts in tags:
                pairs.append((tags[offsets], tags[counts]))
    return pairs


def tiff_array(data, e, big):
    """(where the values lie, element size, count) of a SHORT or LONG entry, or None."""
    typ, count = get(data, e + 2, 2, big), get(data, e + 4, 4, big)
    unit = {3: 2, 4: 4}.get(typ)
    if unit is None or count == 0 or count > 4096:
        return None
    at = e + 8 if unit * count <= 4 else get(data, e + 8, 4, big)
    if at + unit * count > len(data):
        return None
    return at, unit, count


def tiff_data_last(data, rng):
    """The file laid out as cameras write it, the image data moved behind
    everything else, then cut inside those data."""
    if len(data) < 8 or data[:2] not in (b'II', b'MM'):
        return None
    big = data[:2] == b'MM'
    out = bytearray(data)
    moved_from = len(out)
    for oe, ce in tiff_data_pairs(data, big):
        offsets, counts = tiff_array(data, oe, big), tiff_array(data, ce, big)
        if offsets is None or counts is None or offsets[2] != counts[2] or offsets[1] != 4:
            continue
        for k in range(offsets[2]):
            start = get(data, offsets[0] + 4 * k, 4, big)
            size = get(data, counts[0] + counts[1] * k, counts[1], big)
            if size == 0 or start + size > len(data):
                return None
            if len(out) & 1:
                out.append(0)
            put(out, offsets[0] + 4 * k, 4, len(out), big)
            out += data[start:start + size]
    if len(out) <= moved_from + 2:
        return None
    cut = rng.randrange(moved_from + 1, len(out))
    return bytes(out[:cut]), 'cut in the image data laid last'


def tiff_later_pages(data):
    """[(start, end)] of the directories (count, entries, link) of the pages
    after the first: those the chain of next-IFD links reaches from IFD0."""
    if len(data) < 8 or data[:2] not in (b'II', b'MM'):
        return []
    big = data[:2] == b'MM'
    spans, seen = [], set()
    ifd = get(data, 4, 4, big)
    page = 0
    while 8 <= ifd and ifd + 2 <= len(data) and ifd not in seen and page < 16:
        seen.add(ifd)
        n = get(data, ifd, 2, big)
        if page > 0:
            spans.append((ifd, ifd + 2 + 12 * n + 4))
        nxt = ifd + 2 + 12 * n
        if nxt + 4 > len(data):
            break
        ifd = get(data, nxt, 4, big)
        page += 1
    return spans


def tiff_first_page_end(data):
    """The end of the last byte the first page takes (its directory, its
    values laid out of line, its strips or tiles), or None where it cannot
    be read whole."""
    big = data[:2] == b'MM'
    sizes = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4}
    ifd = get(data, 4, 4, big)
    if ifd < 8 or ifd + 2 > len(data):
        return None
    n = get(data, ifd, 2, big)
    end = ifd + 2 + 12 * n + 4
    if end > len(data):
        return None
    for i in range(n):
        e = ifd + 2 + 12 * i
        typ, count = get(data, e + 2, 2, big), get(data, e + 4, 4, big)
        if typ not in sizes:
            return None
        if sizes[typ] * count > 4:
            end = max(end, get(data, e + 8, 4, big) + sizes[typ] * count)
    for oe, ce in tiff_data_pairs(data, big):
        if not ifd < oe < ifd + 2 + 12 * n:
            continue
        offsets, counts = tiff_array(data, oe, big), tiff_array(data, ce, big)
        if offsets is None or counts is None or offsets[2] != counts[2]:
            return None
        for k in range(offsets[2]):
            start = get(data, offsets[0] + offsets[1] * k, offsets[1], big)
            end = max(end, start + get(data, counts[0] + counts[1] * k, counts[1], big))
    return end


def locate_tiff_cut(data, pos):
    """locate_tiff for a cut at `pos`: a cut inside a later page's directory
    that leaves the first page whole (everything it takes lies before the
    cut) is named so, as the damage of a later page's entry is."""
    where = locate_tiff(data, pos)
    first = tiff_first_page_end(data)
    if first is not None and first <= pos and any(a <= pos < b for a, b in tiff_later_pages(data)):
        return where + ' (a later page)'
    return where


def locate_tiff_flip(data, pos):
    """locate_tiff for a bit flipped at `pos`: a flip inside a later page's
    directory is named so, as the damage of a later page's entry made by
    tiff_pages_mutate is (the reader reads the first page)."""
    where = locate_tiff(data, pos)
    if any(a <= pos < b for a, b in tiff_later_pages(data)):
        return where + ' (a later page)'
    return where


def tiff_pages_mutate(data, rng):
    """As tiff_mutate, the damage of an entry of a later page named so: the
    TIFF reader reads the first page. Two entries swapped between the first
    page and a later one are named so too: each page then holds an entry of
    the other (and libtiff, reading every page, may refuse the later one)."""
    r = tiff_mutate(data, rng)
    if r is None or len(r[0]) != len(data):
        return r
    changed = [i for i, (a, b) in enumerate(zip(data, r[0])) if a != b]
    later = tiff_later_pages(data)
    in_later = [any(a <= i < b for a, b in later) for i in changed]
    if changed and in_later[0]:
        return r[0], r[1] + ' (a later page)'
    if r[1] == 'entries swapped' and any(in_later):
        return r[0], 'entries swapped between the first page and a later one'
    return r


def tiff_mutate(data, rng):
    entries, big, links = tiff_entries(data)
    if not entries:
        return None
    extra = rng.randrange(10)
    if extra == 0:
        return tiff_field_type(data, rng, entries, big)
    if extra == 1:
        return tiff_wide_value(data, rng, entries, big)
    if extra == 2:
        return tiff_data_last(data, rng)
    if extra == 3:
        return tiff_count_offset(data, rng, entries, big)
    choice = rng.randrange(10)
    if choice == 0 and len(entries) > 1:
        (a, ta), (b, tb) = rng.sample(entries, 2)
        return swap_ranges(data, (a, a + 12), (b, b + 12), 'entries swapped')
    if choice == 1:
        return set_field(data, rng.choice(links), 4, big, rng, 'IFD offset')
    e, tag = rng.choice(entries)
    field = rng.choice(('type', 'count', 'count', 'value', 'value', 'value'))
    if field == 'type':
        return tiff_field_type(data, rng, [(e, tag)], big)
    if field == 'count':
        return set_field(data, e + 4, 4, big, rng, 'tag %d count' % tag)
    typ, count = get(data, e + 2, 2, big), get(data, e + 4, 4, big)
    unit = {3: 2, 8: 2, 4: 4, 9: 4, 13: 4}.get(typ)
    if count > 1 and unit:
        # A value of an array: one strip offset or byte count, say.
        off = get(data, e + 8, 4, big) if count * unit > 4 else e + 8
        k = rng.randrange(min(count, 64))
        return set_field(data, off + unit * k, unit, big, rng, 'tag %d value[%d]' % (tag, min(k, 1)))
    if typ == 3 and count == 1:
        return set_field(data, e + 8, 2, big, rng, 'tag %d value' % tag)
    return set_field(data, e + 8, 4, big, rng, 'tag %d value' % tag)


# PNG -----------------------------------------------------------------------

def png_chunks(data):
    """[(offset, length, type)] of the chunks."""
    chunks, p = [], 8
    while p + 12 <= len(data):
        length = get(data, p, 4, True)
        chunks.append((p, length, data[p + 4:p + 8]))
        if data[p + 4:p + 8] == b'IEND' or p + 12 + length > len(data):
            break
        p += 12 + length
    return chunks


def png_with_crc(data, offset, length):
    out = bytearray(data)
    put(out, offset + 8 + length, 4, zlib.crc32(bytes(out[offset + 4:offset + 8 + length])), True)
    return bytes(out)


def png_chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


# Chunks of a length the format fixes (by colour type for bKGD, tRNS, sBIT).
PNG_FIXED = (b'cHRM', b'gAMA', b'sRGB', b'pHYs', b'tIME', b'bKGD', b'sBIT', b'tRNS', b'iCCP')


def png_chunk_length(data, rng, chunks):
    """A chunk of a fixed length made one byte longer or shorter, its length and
    CRC right: a sound-looking chunk of the wrong length."""
    fixed = [c for c in chunks if c[2] in PNG_FIXED]
    if not fixed:
        # A colour chunk of the wrong length inserted after IHDR.
        kind, body = rng.choice(((b'cHRM', bytes(31)), (b'gAMA', b'\0\0\xb1'), (b'sRGB', b'\0\0'),
                                 (b'cHRM', bytes(33)), (b'gAMA', b'\0\0\xb1\x8f\0')))
        at = 8 + 12 + get(data, 8, 4, True)
        return data[:at] + png_chunk(kind, body) + data[at:], '%s length=%d' % (kind.decode(), len(body))
    off, length, kind = rng.choice(fixed)
    body = data[off + 8:off + 8 + length]
    if rng.randrange(2) and length > 0:
        body, name = body[:-1], '-1'
    else:
        body, name = body + b'\0', '+1'
    return data[:off] + png_chunk(kind, body) + data[off + 12 + length:], '%s length %s' % (kind.decode(), name)


def png_grey_palette(data, rng, chunks):
    """A PLTE chunk in a grey or grey and alpha picture."""
    ihdr = [c for c in chunks if c[2] == b'IHDR']
    if not ihdr or ihdr[0][1] < 13 or data[ihdr[0][0] + 8 + 9] not in (0, 4):
        return None
    at = ihdr[0][0] + 12 + ihdr[0][1]
    entries = rng.choice((1, 16, 256))
    return data[:at] + png_chunk(b'PLTE', bytes(3 * entries)) + data[at:], 'PLTE in a grey picture'


def png_mutate(data, rng):
    chunks = png_chunks(data)
    if not chunks:
        return None
    extra = rng.randrange(8)
    if extra == 0:
        return png_chunk_length(data, rng, chunks)
    if extra == 1:
        r = png_grey_palette(data, rng, chunks)
        if r is not None:
            return r
    choice = rng.randrange(8)
    off, length, kind = rng.choice(chunks)
    name = kind.decode('latin-1')
    if choice == 0:
        return set_field(data, off, 4, True, rng, '%s length' % name)
    if choice == 1:
        return set_field(data, off + 8 + length, 4, True, rng, '%s CRC' % name)
    if choice == 2 and len(chunks) > 2:
        a, b = rng.sample(chunks[:-1], 2)
        return swap_ranges(data, (a[0], a[0] + 12 + a[1]), (b[0], b[0] + 12 + b[1]),
                           'chunks swapped')
    if choice == 3:
        return data[:off] + data[off + 12 + length:], '%s dropped' % name
    if choice == 4:
        return data[:off] + data[off:off + 12 + length] + data[off:], '%s twice' % name
    # A field inside the chunk, its CRC made right again: the reader sees a
    # sound chunk with a wrong value.
    ihdr = [c for c in chunks if c[2] == b'IHDR']
    if choice == 5 and ihdr:
        off, length, _ = ihdr[0]
        fields = ((0, 4, 'width'), (4, 4, 'height'), (8, 1, 'depth'), (9, 1, 'colour type'),
                  (10, 1, 'compression'), (11, 1, 'filter'), (12, 1, 'interlace'))
        at, size, field = rng.choice(fields)
        r = set_field(data, off + 8 + at, size, True, rng, 'IHDR %s' % field)
        return (png_with_crc(r[0], off, length), r[1]) if r else None
    if length == 0:
        return None
    at = rng.randrange(length)
    if kind == b'IDAT':
        # Damage inside the compressed stream, its CRC right.
        out = bytearray(data)
        out[off + 8 + at] ^= 1 << rng.randrange(8)
        return png_with_crc(bytes(out), off, length), 'IDAT data (CRC right)'
    r = set_field(data, off + 8 + (at & ~1 if length > 1 else 0), 2 if length > 1 else 1, True, rng, '%s field' % name)
    return (png_with_crc(r[0], off, length), r[1]) if r else None


def png_profile(path):
    with open(path, 'rb') as f:
        data = f.read()
    for off, length, kind in png_chunks(data):
        if kind == b'iCCP':
            body = data[off + 8:off + 8 + length]
            nul = body.find(b'\0')
            try:
                return zlib.decompress(body[nul + 2:])
            except zlib.error:
                return None
    return None


# JPEG ----------------------------------------------------------------------

def jpeg_segments(data):
    """[(offset, marker, length)] of the segments before the first scan, and the scan's offset."""
    segs, p = [], 2
    while p + 4 <= len(data) and data[p] == 0xFF:
        marker = data[p + 1]
        if marker == 0xD8 or 0xD0 <= marker <= 0xD7 or marker == 0x01:
            p += 2
            continue
        length = get(data, p + 2, 2, True)
        segs.append((p, marker, length))
        if marker == 0xDA:
            return segs, p + 2 + length
        p += 2 + length
    return segs, None


def jpeg_mutate(data, rng):
    segs, scan = jpeg_segments(data)
    if not segs:
        return None
    choice = rng.randrange(7)
    off, marker, length = rng.choice(segs)
    name = 'FF%02X' % marker
    if choice == 0:
        return set_field(data, off + 2, 2, True, rng, '%s length' % name)
    if choice == 1 and len(segs) > 2:
        a, b = rng.sample(segs[:-1], 2)
        return swap_ranges(data, (a[0], a[0] + 2 + a[2]), (b[0], b[0] + 2 + b[2]), 'segments swapped')
    if choice == 2 and marker != 0xDA:
        return data[:off] + data[off + 2 + length:], '%s dropped' % name
    sof = [s for s in segs if s[1] in (0xC0, 0xC1, 0xC2)]
    if choice == 3 and sof:
        off, marker, length = sof[0]
        fields = [(4, 1, 'precision'), (5, 2, 'height'), (7, 2, 'width'), (9, 1, 'components')]
        n = data[off + 9] if off + 9 < len(data) else 0
        for c in range(min(n, 4)):
            fields += [(10 + 3 * c, 1, 'component id'), (11 + 3 * c, 1, 'sampling'), (12 + 3 * c, 1, 'table')]
        at, size, field = rng.choice(fields)
        return set_field(data, off + at, size, True, rng, 'SOF %s' % field)
    if choice == 4 and scan is not None and scan < len(data) - 2:
        # A marker inside the entropy-coded data, or the data cut short.
        at = rng.randrange(scan, len(data) - 2)
        if rng.randrange(2):
            return data[:at] + data[len(data) - 2:], 'scan cut (EOI kept)'
        return data[:at] + bytes((0xFF, rng.choice((0xD0, 0xC4, 0xDB, 0xD9)))) + data[at:], 'marker in scan'
    if length > 2:
        at = off + 4 + rng.randrange(length - 2)
        return set_field(data, at, 1, True, rng, '%s field' % name)
    return None


# ICC (inside a PNG's iCCP chunk) -------------------------------------------

def icc_without_tag(profile, tags, rng):
    """One entry of the tag table taken out (the count one less, the entries
    after it moved up, the sizes right): a profile that lacks that tag."""
    i = rng.randrange(len(tags))
    e, sig = tags[i]
    out = bytearray(profile[:e] + profile[e + 12:132 + 12 * len(tags)] + bytes(12) + profile[132 + 12 * len(tags):])
    put(out, 128, 4, len(tags) - 1, True)
    return bytes(out), 'tag %s missing' % sig.decode('latin-1', 'replace').strip()


def icc_tag_twice(profile, tags, rng):
    """One tag's signature written over another's: a signature twice, the other tag gone."""
    (a, sig), (b, _) = rng.sample(tags, 2)
    out = bytearray(profile)
    out[b:b + 4] = sig
    return bytes(out), 'tag signature twice'


def icc_other_class(profile, rng):
    """The header's profile class set to one that is no picture's profile."""
    cls = rng.choice((b'link', b'abst', b'nmcl'))
    return profile[:12] + cls + profile[16:], 'profile class=%s' % cls.decode()


def icc_mutate(profile, rng):
    if len(profile) < 132:
        return None
    n = get(profile, 128, 4, True)
    tags = [(132 + 12 * i, profile[132 + 12 * i:136 + 12 * i]) for i in range(min(n, 100))
            if 132 + 12 * i + 12 <= len(profile)]
    extra = rng.randrange(6)
    if extra == 0 and tags:
        return icc_without_tag(profile, tags, rng)
    if extra == 1 and len(tags) > 1:
        return icc_tag_twice(profile, tags, rng)
    if extra == 2:
        return icc_other_class(profile, rng)
    choice = rng.randrange(7)
    if choice == 0:
        return set_field(profile, 0, 4, True, rng, 'profile size')
    if choice == 1:
        return set_field(profile, 128, 4, True, rng, 'tag count')
    if not tags:
        return None
    e, sig = rng.choice(tags)
    name = sig.decode('latin-1', 'replace')
    if choice == 2 and len(tags) > 1:
        (a, _), (b, _) = rng.sample(tags, 2)
        out = bytearray(profile)
        out[a + 4:a + 12], out[b + 4:b + 12] = profile[b + 4:b + 12], profile[a + 4:a + 12]
        return bytes(out), 'tag places swapped'
    if choice in (3, 4):
        return set_field(profile, e + 4, 4, True, rng, 'tag offset')
    if choice == 5:
        return set_field(profile, e + 8, 4, True, rng, 'tag size')
    off, size = get(profile, e + 4, 4, True), get(profile, e + 8, 4, True)
    if size >= 12 and off + size <= len(profile):
        # A count or length inside the tag's data.
        return set_field(profile, off + 8 + 4 * rng.randrange((size - 8) // 4), 4, True, rng, 'tag field')
    return None


def png_carrier(profile):
    """A 4 x 3 RGB PNG that carries profile."""
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    rows = b''.join(b'\0' + b''.join(bytes((40 * x + 10 * y, 200 - 30 * x, 60 + 40 * y)) for x in range(4))
                    for y in range(3))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 3, 8, 2, 0, 0, 0)) +
            chunk(b'iCCP', b'profile\0\0' + zlib.compress(profile)) + chunk(b'IDAT', zlib.compress(rows)) +
            chunk(b'IEND', b''))


# PSD -----------------------------------------------------------------------

def psd_mutate(data, rng):
    if len(data) < 26 or data[:4] != b'8BPS':
        return None
    # Every field of the header, of each image resource's head, of the layer
    # records and of the merged image's head.
    fields = [(4, 2, 'version'), (6, 4, 'reserved'), (10, 2, 'reserved'), (12, 2, 'channels'), (14, 4, 'height'),
              (18, 4, 'width'), (22, 2, 'depth'), (24, 2, 'mode')]
    p = 26
    sections = []
    for name in ('colour mode data', 'image resources', 'layer and mask info'):
        if p + 4 > len(data):
            break
        sections.append((p, name))
        length = get(data, p, 4, True)
        if name == 'image resources':
            q = p + 4
            while q + 12 <= p + 4 + length and data[q:q + 4] == b'8BIM':
                nlen = data[q + 6]
                pad = nlen + 1 + ((nlen + 1) & 1)
                if q + 6 + pad + 4 > len(data):
                    break
                fields.append((q + 4, 2, 'resource id'))
                fields.append((q + 6 + pad, 4, 'resource length'))
                rlen = get(data, q + 6 + pad, 4, True)
                q += 6 + pad + 4 + rlen + (rlen & 1)
        if name == 'layer and mask info' and length >= 8 and p + 10 <= len(data):
            sections.append((p + 4, 'layer info'))
            fields.append((p + 8, 2, 'layer count'))
            count = abs(struct.unpack_from('>h', data, p + 8)[0])
            r = p + 10
            for _ in range(min(count, 8)):
                if r + 18 > len(data):
                    break
                for at, field in ((0, 'top'), (4, 'left'), (8, 'bottom'), (12, 'right')):
                    fields.append((r + at, 4, 'layer %s' % field))
                fields.append((r + 16, 2, 'layer channels'))
                nch = get(data, r + 16, 2, True)
                for c in range(min(nch, 8)):
                    fields.append((r + 18 + 6 * c, 2, 'channel id'))
                    fields.append((r + 18 + 6 * c + 2, 4, 'channel length'))
                b = r + 18 + 6 * nch
                for at, size, field in ((0, 4, 'blend signature'), (4, 4, 'blend mode'), (8, 1, 'layer opacity'),
                                        (9, 1, 'layer clipping'), (10, 1, 'layer flags'), (11, 1, 'layer filler')):
                    fields.append((b + at, size, field))
                extra_at = b + 12
                if extra_at + 4 > len(data):
                    break
                fields.append((extra_at, 4, 'layer extra length'))
                x = extra_at + 4
                if x + 4 <= len(data):
                    fields.append((x, 4, 'layer mask length'))
                    y = x + 4 + get(data, x, 4, True)
                    if y + 4 <= len(data):
                        fields.append((y, 4, 'blending ranges length'))
                        z = y + 4 + get(data, y, 4, True)
                        if z + 1 <= len(data):
                            fields.append((z, 1, 'layer name length'))
                r = extra_at + 4 + get(data, extra_at, 4, True)
        p += 4 + length
    if p + 2 <= len(data):
        fields.append((p, 2, 'image compression'))
    choice = rng.randrange(3)
    if choice == 0 and sections:
        at, name = rng.choice(sections)
        return set_field(data, at, 4, True, rng, '%s length' % name)
    fields = [f for f in fields if f[0] + f[1] <= len(data)]
    at, size, name = rng.choice(fields)
    return set_field(data, at, size, True, rng, name)


# BMP -----------------------------------------------------------------------

def bmp_mutate(data, rng):
    if len(data) < 26 or data[:2] != b'BM':
        return None
    # Every field of the file header and of the info header of each version
    # (core 12, v1 40, v2 52, v3 56, v4 108, v5 124 bytes).
    fields = [(2, 4, 'file size'), (6, 2, 'reserved1'), (8, 2, 'reserved2'), (10, 4, 'pixel offset'),
              (14, 4, 'header size')]
    hsize = get(data, 14, 4, False)
    if hsize == 12:
        fields += [(18, 2, 'width'), (20, 2, 'height'), (22, 2, 'planes'), (24, 2, 'bits')]
    elif len(data) >= 54:
        fields += [(18, 4, 'width'), (22, 4, 'height'), (26, 2, 'planes'), (28, 2, 'bits'), (30, 4, 'compression'),
                   (34, 4, 'image size'), (38, 4, 'x resolution'), (42, 4, 'y resolution'),
                   (46, 4, 'colours used'), (50, 4, 'important colours')]
        if hsize >= 52 or get(data, 30, 4, False) in (3, 6):
            fields += [(54, 4, 'red mask'), (58, 4, 'green mask'), (62, 4, 'blue mask')]
        if hsize >= 56:
            fields.append((66, 4, 'alpha mask'))
        if hsize >= 108:
            fields += [(70, 4, 'colour space type')] + [(74 + 4 * i, 4, 'endpoint') for i in range(9)] + \
                      [(110, 4, 'red gamma'), (114, 4, 'green gamma'), (118, 4, 'blue gamma')]
        if hsize >= 124:
            fields += [(122, 4, 'intent'), (126, 4, 'profile offset'), (130, 4, 'profile size'),
                       (134, 4, 'reserved')]
    fields = [f for f in fields if f[0] + f[1] <= len(data)]
    at, size, name = rng.choice(fields)
    r = set_field(data, at, size, False, rng, name)
    if r is not None and name in ('width', 'height'):
        r = (r[0], r[1] + bmp_run_length(data))
    return r


# HDR -----------------------------------------------------------------------

def hdr_mutate(data, rng):
    m = re.search(rb'\n([-+][YX]) (\d+) ([-+][YX]) (\d+)\n', data)
    if not m:
        return None
    which = rng.randrange(2)
    old = int(m.group(2 + 2 * which))
    label, new = rng.choice((('0', 0), ('+1', old + 1), ('-1', old - 1), ('max', 2 ** 31 - 1)))
    start, end = m.span(2 + 2 * which)
    return data[:start] + str(new).encode() + data[end:], 'size %s=%s' % (('first', 'second')[which], label)


# CRW (Canon's heap of records) ----------------------------------------------

def ciff_mutate(data, rng):
    if len(data) < 26 or data[:2] != b'II' or data[6:14] != b'HEAPCCDR':
        return None
    start = get(data, 2, 4, False)
    table = start + get(data, len(data) - 4, 4, False)
    if table + 2 > len(data):
        return None
    n = get(data, table, 2, False)
    entries = [table + 2 + 10 * i for i in range(min(n, 100)) if table + 12 + 10 * i <= len(data)]
    choice = rng.randrange(6)
    if choice == 0:
        return set_field(data, len(data) - 4, 4, False, rng, 'table offset')
    if choice == 1:
        return set_field(data, table, 2, False, rng, 'record count')
    if not entries:
        return None
    if choice == 2 and len(entries) > 1:
        a, b = rng.sample(entries, 2)
        return swap_ranges(data, (a, a + 10), (b, b + 10), 'records swapped')
    e = rng.choice(entries)
    tag = get(data, e, 2, False)
    if choice == 3:
        return set_field(data, e + 2, 4, False, rng, 'record %04x size' % tag)
    return set_field(data, e + 6, 4, False, rng, 'record %04x offset' % tag)


# RAF (Fujifilm's header, Fuji directory and raw blocks) -----------------------

RAF_HEADER = ((84, 'JPEG offset'), (88, 'JPEG length'), (92, 'directory offset'), (96, 'directory length'),
              (100, 'raw offset'), (104, 'raw length'))


def raf_mutate(data, rng):
    """A header offset or length, the Fuji directory's count, or one of its
    records' tag or size (big-endian)."""
    if len(data) < 108 or data[:8] != b'FUJIFILM':
        return None
    choice = rng.randrange(4)
    if choice == 0:
        at, name = rng.choice(RAF_HEADER)
        return set_field(data, at, 4, True, rng, name)
    directory = get(data, 92, 4, True)
    if directory + 4 > len(data):
        return None
    if choice == 1:
        return set_field(data, directory, 4, True, rng, 'directory count')
    records, at = [], directory + 4
    for _ in range(min(get(data, directory, 4, True), 255)):
        if at + 4 > len(data):
            break
        records.append(at)
        at += 4 + get(data, at + 2, 2, True)
    if not records:
        return None
    r = rng.choice(records)
    tag = get(data, r, 2, True)
    if choice == 2:
        return set_field(data, r + 2, 2, True, rng, 'record %04x size' % tag)
    return set_field(data, r, 2, True, rng, 'record %04x tag' % tag)


def hdr_flat_size(data):
    """Whether the data after an HDR file's size line are exactly width x height x 4 bytes."""
    m = re.search(rb'\n[-+][YX] (\d+) [-+][YX] (\d+)\n', data)
    return bool(m) and len(data) - m.end() == int(m.group(1)) * int(m.group(2)) * 4


# ---------------------------------------------------------------------------
# Formats: the sound files, the extension ours reads them by, the structure
# mutator and the outside reader.

Format = collections.namedtuple('Format', 'name ext bases mutate outside pixels driver')
# driver: 'host' reads through `corvanta-host --convert` (the formats it
# offers), 'reader' through mutdiff-read (every reader of the library),
# 'document' through `mutdiff-read --document` (the layered load the editor
# makes, then the merged picture).
# pixels: whether the outside reader's pixels are compared. ImageMagick gives
# an HDR file's linear values, ours the tone-mapped picture (sound files
# differ by up to 36 of 255), and dcraw a developed picture: those two are
# compared by their verdicts only, as ICC profiles are.


def corpus(*patterns):
    files = []
    for p in patterns:
        files += sorted(glob.glob(os.path.join(FORMATS_DIR, p)))
    return [f for f in files if os.path.isfile(f)]


def camera_tags(ext):
    """The unedited camera files of the host's camera-tags tests (sound.EXT and the like)."""
    return sorted(glob.glob(os.path.join(ROOT, 'host', 'tests', 'data', 'camera-tags', 'sound*.' + ext)))


def icc_bases():
    return sorted(glob.glob(os.path.join(ROOT, 'cmm', 'fuzz', 'corpus', '*.ic[cm]')) +
                  glob.glob(os.path.join(ROOT, 'cmm', 'fuzz', 'corpus', '*.ICM')))


FORMATS = {
    'png': Format('png', 'png', lambda: corpus('png/fuzz/corpus/*', 'tests/data/png-*.png'), png_mutate,
                  outside_png, True, 'host'),
    'jpeg': Format('jpeg', 'jpg', lambda: corpus('jpeg/fuzz/corpus/*', 'tests/data/*.jpg'), jpeg_mutate,
                   outside_jpeg, True, 'host'),
    'tiff': Format('tiff', 'tif', lambda: corpus('tiff/fuzz/corpus/*', 'tests/data/tiff-*.tif'), tiff_pages_mutate,
                   outside_tiff, True, 'host'),
    'bmp': Format('bmp', 'bmp', lambda: corpus('bmp/fuzz/corpus/*', 'tests/data/*.bmp'), bmp_mutate,
                  outside_magick, True, 'host'),
    'psd': Format('psd', 'psd', lambda: corpus('tests/data/gimp/*.psd', 'psd/fuzz/corpus/*'), psd_mutate, outside_psd,
                  True, 'document'),
    'hdr': Format('hdr', 'hdr', lambda: corpus('hdr/fuzz/corpus/*'), hdr_mutate, outside_magick, False,
                  'reader'),
    'icc': Format('icc', 'png', icc_bases, icc_mutate, outside_icc, False, 'host'),
    'crw': Format('crw', 'crw', lambda: corpus('tests/data/crw/*.CRW', 'crw/fuzz/corpus/*') +
                  sorted(glob.glob(os.path.join(ROOT, 'document', 'fileformat', 'raw', 'tests', 'data', '*.CRW'))),
                  ciff_mutate, outside_raw, False, 'reader'),
    'dng': Format('dng', 'dng', lambda: corpus('dng/fuzz/corpus/*'), tiff_mutate, outside_raw, False, 'reader'),
    # (The camera-tags files are the formats' own files as dcraw reads them:
    # the PEF and ORF bases, and more for the others.)
    'pef': Format('pef', 'pef', lambda: corpus('pef/fuzz/corpus/*') + camera_tags('pef'), tiff_mutate, outside_raw,
                  False, 'reader'),
    'orf': Format('orf', 'orf', lambda: corpus('orf/fuzz/corpus/*') + camera_tags('orf'), tiff_mutate, outside_raw,
                  False, 'reader'),
    'srw': Format('srw', 'srw', lambda: corpus('srw/fuzz/corpus/*') + camera_tags('srw'), tiff_mutate, outside_raw,
                  False, 'reader'),
    'rw2': Format('rw2', 'rw2', lambda: corpus('rw2/fuzz/corpus/*'), tiff_mutate, outside_raw, False, 'reader'),
    'raf': Format('raf', 'raf', lambda: corpus('raf/fuzz/corpus/*') + camera_tags('raf'), raf_mutate, outside_raw,
                  False, 'reader'),
    'arw': Format('arw', 'arw', lambda: corpus('arw/fuzz/corpus/*'), tiff_mutate, outside_raw, False, 'reader'),
    'cr2': Format('cr2', 'cr2', lambda: corpus('cr2/fuzz/corpus/*'), tiff_mutate, outside_raw, False, 'reader'),
}


# ---------------------------------------------------------------------------

Ours = collections.namedtuple('Ours', 'verdict message picture seconds')


def ours(programs, driver, path, work):
    started = time.monotonic()
    r = ours_read(programs, driver, path, work)
    return r._replace(seconds=time.monotonic() - started)


def timed(read, *args):
    """(what read(*args) gives, the seconds it took)."""
    started = time.monotonic()
    r = read(*args)
    return r, time.monotonic() - started


def ours_read(programs, driver, path, work):
    out = os.path.join(work, 'ours.png')
    if os.path.exists(out):
        os.remove(out)
    runtime = os.path.join(work, 'runtime')
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', XDG_RUNTIME_DIR=runtime)
    try:
        if driver == 'host':
            cmd = [programs['host'], '--convert', path, out]
        else:
            cmd = [programs['reader']] + (['--document'] if driver == 'document' else []) + [path, out]
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=TIMEOUT, env=env)
    except subprocess.TimeoutExpired:
        return Ours('hang', 'no answer in %d s' % TIMEOUT, None, 0)
    err = p.stderr.decode('utf-8', 'replace')
    if driver == 'host' and p.returncode == HOST_NOT_WRITTEN and 'which stores no' in err:
        # A Lab or CMYK picture, which a PNG cannot hold: its colours as RGB.
        try:
            p = subprocess.run(cmd[:1] + ['--to-srgb'] + cmd[1:], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=TIMEOUT, env=env)
        except subprocess.TimeoutExpired:
            return Ours('hang', 'no answer in %d s' % TIMEOUT, None, 0)
        err = p.stderr.decode('utf-8', 'replace')
    if p.returncode < 0 or 'Sanitizer' in err or 'runtime error:' in err:
        return Ours('crash', first_line(err) or 'signal %d' % -p.returncode, None, 0)
    if p.returncode in HOST_REFUSED:
        return Ours('refuse', first_line(err), None, 0)
    if p.returncode != HOST_CONVERTED:
        return Ours('crash', 'status %d: %s' % (p.returncode, first_line(err)), None, 0)
    if err.strip():
        return Ours('warn', first_line(err), None, 0)
    return Ours('ok', '', out, 0)


def load_known(path):
    """[(regex over the flag's class, note)] from known.txt."""
    known = []
    if not os.path.exists(path):
        return known
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            pattern, _, note = line.partition('\t#')
            known.append((re.compile(pattern.strip()), note.strip()))
    return known


def generalise(message):
    """The outside reader's message with its numbers and names left out, as part of a class."""
    message = re.sub(r'^FILE:?\s*', '', message)
    message = re.sub(r'\([^)]*\)', '', message)
    message = re.sub(r'0x[0-9a-fA-F]+', 'N', message)
    message = re.sub(r'\d+', 'N', message)
    message = re.sub(r'"[^"]*"|`[^\']*\'', 'S', message)
    return message[:100]


def mutation_class(name):
    return name


def base_seconds(host, driver, case, work):
    """The least of three reads of a sound file by ours: its time with the
    machine's load taken out as far as one can."""
    return min(ours(host, driver, case, work).seconds for _ in range(3))


def check_format(fmt, host, seed, copies, work, known, verbose, keep, max_bases, budget):
    rng = random.Random('%s:%d' % (fmt.name, seed))
    bases = []
    skipped = 0
    # The files made as seeds first, then what fuzzing runs kept (names of
    # hashes), each in a seeded order; at most max_bases sound ones.
    found = re.compile(r'^(found-|run-|crash-|slow-)?[0-9a-f]{40}$|^(crash|slow)-')
    named = [p for p in fmt.bases() if not found.search(os.path.basename(p))]
    kept = [p for p in fmt.bases() if found.search(os.path.basename(p))]
    rng.shuffle(named)
    rng.shuffle(kept)
    for path in named + kept:
        if max_bases and len(bases) >= max_bases:
            break
        with open(path, 'rb') as f:
            data = f.read()
        if fmt.name == 'icc':
            data = png_carrier(data)
        case = os.path.join(work, 'base.' + fmt.ext)
        with open(case, 'wb') as f:
            f.write(data)
        mine = ours(host, fmt.driver, case, work)
        theirs, outside_seconds = timed(fmt.outside, case, work)
        if mine.verdict != 'ok' or theirs[0] != 'ok':
            if verbose:
                print('  not sound: %s (ours %s %s; outside %s %s)' % (
                    os.path.basename(path), mine.verdict, mine.message, theirs[0], theirs[1]))
            skipped += 1
            continue
        base_distance = None
        if fmt.pixels:
            # Pixels compare only where the sound file's agree (within 2 of
            # 255): a file ours turns upright or colour-manages and the outside
            # reader does not is compared by the verdicts alone.
            base_distance = pixel_distance(rgba(mine.picture), theirs[2])
            if base_distance is not None and base_distance > 2:
                base_distance = None
        seconds = min(mine.seconds, base_seconds(host, fmt.driver, case, work)) if budget else mine.seconds
        # Camera files, whose pixels are not compared with the outside
        # reader's (dcraw gives a development of its own), keep ours' picture
        # of the sound file: a copy that ours develops to exactly it was
        # damaged in a value the development does not take (its own class).
        own = rgba(mine.picture) if fmt.outside is outside_raw else None
        bases.append((path, data, base_distance, seconds, outside_seconds, own))
    if not bases:
        print('%s: no sound file among %d' % (fmt.name, skipped))
        return None
    counts = collections.Counter()
    flags = collections.defaultdict(list)
    # the copy that took ours longest against its sound file's time:
    # (ratio, copy's seconds, sound file's seconds, outside's seconds on
    # the copy and on the sound file, damage, sound file)
    slowest = None
    made = 0
    tries = 0
    while made < copies and tries < copies * 20:
        tries += 1
        path, data, base_distance, base_time, base_outside, own = rng.choice(bases)
        kind = rng.randrange(10)
        if fmt.name == 'icc':
            with open(path, 'rb') as f:
                profile = f.read()
            r = icc_mutate(profile, rng) if kind < 9 else generic_flip(profile, rng, locate_icc)
            if r is None:
                continue
            r = (png_carrier(r[0]), r[1])
        elif kind < 6:
            r = fmt.mutate(data, rng)
        elif kind < 8:
            r = generic_flip(data, rng, locate_tiff_flip if fmt.name == 'tiff' else LOCATORS.get(fmt.name))
        else:
            r = generic_cut(data, rng, locate_tiff_cut if fmt.name == 'tiff' else LOCATORS.get(fmt.name))
        if r is None or r[0] == data:
            continue
        copy, damage = r
        if fmt.name == 'hdr' and damage == 'cut' and hdr_flat_size(copy):
            damage = 'cut to the flat size'
        made += 1
        case = os.path.join(work, 'copy.' + fmt.ext)
        with open(case, 'wb') as f:
            f.write(copy)
        mine = ours(host, fmt.driver, case, work)
        (verdict, message, picture), outside_time = timed(fmt.outside, case, work)
        seconds = mine.seconds if mine.verdict != 'hang' else TIMEOUT
        if budget and mine.verdict != 'hang' and seconds >= budget * base_time:
            # Three more reads of the copy, each beside a read of its sound
            # file, the least of each kept: a spell of the machine's load
            # (another program's build) slows both alike, and is not taken
            # for the copy's own time.
            sound = os.path.join(work, 'sound.' + fmt.ext)
            with open(sound, 'wb') as f:
                f.write(data)
            now = base_time
            for _ in range(3):
                seconds = min(seconds, ours(host, fmt.driver, case, work).seconds)
                now = min(now, ours(host, fmt.driver, sound, work).seconds) if _ else \
                    ours(host, fmt.driver, sound, work).seconds
            base_time = max(base_time, now)
        ratio = seconds / max(base_time, 1e-3)
        if slowest is None or ratio > slowest[0]:
            slowest = (ratio, seconds, base_time, outside_time, base_outside, damage, os.path.basename(path))
        slow_class = None
        if budget and mine.verdict != 'hang' and seconds >= budget * base_time:
            slow_class = '%s | slow | %s | ours took %d times its sound file\'s time or more' % (
                fmt.name, mutation_class(damage), budget)
        counts['ours ' + mine.verdict] += 1
        counts['outside ' + verdict] += 1
        kind_of_flag = None
        if mine.verdict in ('crash', 'hang'):
            kind_of_flag = mine.verdict
            message = mine.message
        elif mine.verdict == 'ok' and verdict in ('warn', 'refuse'):
            kind_of_flag = 'silent where outside ' + ('warns' if verdict == 'warn' else 'refuses')
            if own is not None and rgba(mine.picture) == own:
                kind_of_flag = 'silent as its sound file where outside ' + ('warns' if verdict == 'warn' else 'refuses')
        elif mine.verdict == 'ok' and verdict == 'ok' and fmt.pixels and base_distance is not None and \
                picture is not None:
            distance = pixel_distance(rgba(mine.picture), picture)
            if distance is None or distance > base_distance + 2:
                kind_of_flag = 'silent with other pixels'
                message = 'size differs' if distance is None else 'differ by %d' % distance
        classes = [slow_class] if slow_class else []
        if kind_of_flag is not None:
            classes.append('%s | %s | %s | %s' % (fmt.name, kind_of_flag, mutation_class(damage), generalise(message)))
        if not classes:
            continue
        kept = '%s-%d-%04d.%s' % (fmt.name, seed, made, fmt.ext)
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(case, os.path.join(keep, kept))
        for cls in classes:
            note = next((n for pattern, n in known if pattern.search(cls)), None)
            flags[cls].append((os.path.basename(path), note))
            if verbose:
                print('  flag: %s (%s%s; ours %.2f s, its sound file %.2f s)' % (
                    cls, os.path.basename(path), ', kept as ' + kept if keep else '', seconds, base_time))
    documented = sum(len(v) for c, v in flags.items() if v[0][1] is not None)
    flagged = sum(len(v) for v in flags.values())
    print('%s: %d sound files (%d not sound to both, left out), %d copies; ours %s; outside %s; '
          '%d flagged, %d documented' % (
              fmt.name, len(bases), skipped, made,
              ', '.join('%s %d' % (k[5:], v) for k, v in sorted(counts.items()) if k.startswith('ours')),
              ', '.join('%s %d' % (k[8:], v) for k, v in sorted(counts.items()) if k.startswith('outside')),
              flagged, documented))
    if slowest:
        print('  slowest copy: ours %.2f s, its sound file %.2f s (%.1f times; outside %.2f s against %.2f s): %s of %s'
              % (slowest[1], slowest[2], slowest[0], slowest[3], slowest[4], slowest[5], slowest[6]))
    for cls, hits in sorted(flags.items(), key=lambda kv: -len(kv[1])):
        note = hits[0][1]
        print('  %4d  %s%s' % (len(hits), cls, '' if note is None else '   [known: %s]' % note))
    return flagged - documented


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--host', required=True, help='corvanta-host')
    ap.add_argument('--reader', required=True, help='mutdiff-read')
    ap.add_argument('--format', action='append', choices=sorted(FORMATS), help='formats (default: all)')
    ap.add_argument('--seed', type=int,
                    help='seed of the damage (default: a fresh one each run, printed so that the run can be repeated)')
    ap.add_argument('--copies', type=int, default=200, help='damaged copies per format')
    ap.add_argument('--bases', type=int, default=0, help='sound files to damage per format (default: all)')
    ap.add_argument('--known', default=os.path.join(HERE, 'known.txt'))
    ap.add_argument('--keep', help='folder to keep the flagged copies in')
    ap.add_argument('--verbose', action='store_true')
    ap.add_argument('--budget', type=float, default=10,
                    help='flag a copy that takes ours this many times its sound file\'s time as a class of its own '
                         '(0: no time budget, as the tests run it, since a busy machine can pass any time)')
    args = ap.parse_args()
    tools = [CONVERT, 'pngcheck', 'djpeg', 'tiffinfo', 'transicc', 'dcraw']
    missing = [t for t in tools if shutil.which(t) is None]
    missing += [p for p in (args.host, args.reader) if not os.access(p, os.X_OK)]
    if missing:
        print('missing: %s (scripts/install-deps.sh installs the outside readers)' % ', '.join(missing))
        return 2
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1, 2 ** 31)
    print('seed %d (repeat the run with --seed %d)' % (args.seed, args.seed), flush=True)
    known = load_known(args.known)
    undocumented = 0
    failed = False
    with tempfile.TemporaryDirectory(prefix='mutdiff-') as work:
        for name in args.format or sorted(FORMATS):
            r = check_format(FORMATS[name], {'host': args.host, 'reader': args.reader}, args.seed, args.copies, work, known, args.verbose, args.keep,
                             args.bases, args.budget)
            if r is None:
                # A format asked for by name must have sound files to damage.
                failed = failed or bool(args.format)
            else:
                undocumented += r
    if undocumented:
        print('%d flagged copies of classes known.txt does not list' % undocumented)
    return 1 if undocumented or failed else 0


if __name__ == '__main__':
    sys.exit(main())
