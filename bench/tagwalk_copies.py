#!/usr/bin/python3
"""Damaged copies of the TIFF-based formats for timing the directory walks.

    bench/tagwalk_copies.py make DIR [--copies N] [--seed S]
    bench/tagwalk_copies.py time DIR HOST [HOST ...] [--timeout T]

`make` writes into DIR, per format (tiff, dng, arw, cr2, pef, orf, srw, rw2;
RAF's TIFF block does not start its file, so mutdiff's damage does not
reach it), the differential check's damaged copies of the formats' corpora
(document/fileformat/fuzz/diff/mutdiff.py's own damage, from a fixed seed),
every entry of a few corpus files retyped to 13 (IFD), and the walks that
used to take minutes on small files, each on a sound file made larger by
pseudo-random trailing bytes (300 to 400 KB):

- a SubIFDs entry given 1007 offsets into those bytes (DNG);
- 32,000 and 65,535 entries of an unknown field type (TIFF);
- the MakerNote offset set to 0 (CR2: 18,761 entries read from the header);
- a value of type 13 pointing into the trailing bytes (ISO, RowsPerStrip,
  StripOffsets, PhotometricInterpretation, WhiteLevel, ImageWidth);
- IFD0 with 20,000 or 36,000 more private SHORT entries (a sound file), or
  with 3,000 BYTE entries of 262,144 values at one offset (every format).

Each copy is named FORMAT-KIND-N.EXT; the sound files (the bases and the
padded ones) FORMAT-sound-N.EXT.

`time` runs each HOST (`corvanta-host`) as `--convert COPY OUT.png` over every
copy (one at a time, with a time-out) and prints per format the slowest
copy with each host's time, and the slowest sound file's. bench_tagwalk
(tagwalk_bench.cpp) times the same copies in process.
"""

import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, 'document', 'fileformat', 'fuzz', 'diff'))
# No compiled copy of mutdiff.py is written beside it in the source tree.
sys.dont_write_bytecode = True
import mutdiff  # noqa: E402

FORMATS = {
    'tiff': ('tif', ['tiff/fuzz/corpus/*', 'tests/data/tiff-*.tif']),
    'dng': ('dng', ['dng/fuzz/corpus/*']),
    'arw': ('arw', ['arw/fuzz/corpus/*']),
    'cr2': ('cr2', ['cr2/fuzz/corpus/*']),
    'pef': ('pef', ['pef/fuzz/corpus/*']),
    'orf': ('orf', ['orf/fuzz/corpus/*']),
    'srw': ('srw', ['srw/fuzz/corpus/*']),
    'rw2': ('rw2', ['rw2/fuzz/corpus/*']),
}


def entries_of(data):
    try:
        return mutdiff.tiff_entries(data)
    except (struct.error, IndexError):
        return [], False, []


def padded(data, size, rng):
    """The file with pseudo-random trailing bytes up to `size` (a sound file still)."""
    extra = max(0, size - len(data))
    return data + bytes(rng.getrandbits(8) for _ in range(extra))


# Tag ranges where the TIFF, EXIF, DNG and maker formats' known tags lie.
KNOWN_TAGS = ((0, 1000), (18240, 18260), (32768, 35072), (36864, 37632), (40960, 42240), (49152, 51200))


def private_tags(n):
    """n tag numbers from 1000 up, outside the ranges of known tags."""
    tags = []
    tag = 1000
    while len(tags) < n and tag < 65536:
        if not any(a <= tag < b for a, b in KNOWN_TAGS):
            tags.append(tag)
        tag += 1
    return tags


def more_entries(data, big, n, typ, count):
    """The file with IFD0 copied after its end with n more entries of tags
    no format knows (private_tags) of type typ and count values, those that do not fit the field all at one
    offset; the header points to the copy. None when IFD0 is not whole
    in the file."""
    e = '>' if big else '<'
    d = bytearray(data)
    ifd0 = struct.unpack(e + 'I', bytes(d[4:8]))[0]
    if ifd0 + 2 > len(d):
        return None
    k = struct.unpack(e + 'H', bytes(d[ifd0:ifd0 + 2]))[0]
    if ifd0 + 6 + 12 * k > len(d):
        return None
    old = [bytes(d[ifd0 + 2 + 12 * i:ifd0 + 14 + 12 * i]) for i in range(k)]
    link = bytes(d[ifd0 + 2 + 12 * k:ifd0 + 6 + 12 * k])
    size = {1: 1, 3: 2, 4: 4}[typ] * count
    values = 0
    if size > 4:
        d += b'\0' * (len(d) & 1)
        values = len(d)
        d += b'v' * size
    new = []
    for tag in private_tags(n):
        field = struct.pack(e + 'I', values) if values else b'\0' * 4
        new.append(struct.pack(e + 'HHI', tag, typ, count) + field)
    allentries = sorted(old + new, key=lambda b: struct.unpack(e + 'H', b[:2])[0])[:65535]
    d += b'\0' * (len(d) & 1)
    at = len(d)
    d += struct.pack(e + 'H', len(allentries)) + b''.join(allentries) + link
    d[4:8] = struct.pack(e + 'I', at)
    return bytes(d)


def hostile(fmt, data, rng):
    """[(kind, bytes)] of the walks that used to take minutes."""
    out = []
    entries, big, _ = entries_of(data)
    if not entries:
        return out
    end = len(data)
    size = 300 * 1024
    if fmt == 'dng' or fmt == 'tiff':
        for e, tag in entries:
            if tag == 330:
                d = bytearray(padded(data, size, rng))
                mutdiff.put(d, e + 2, 2, 4, big)
                mutdiff.put(d, e + 4, 4, 1007, big)
                mutdiff.put(d, e + 8, 4, end, big)
                out.append(('subifds1007', bytes(d)))
                break
    if fmt == 'tiff':
        for n in (32000, 65535):
            # One directory of n entries of type 99 after the file, IFD0's
            # link to it; a 384 KB file holds 32,000 whole.
            d = bytearray(padded(data, 0, rng))
            at = len(d) + (len(d) & 1)
            d += b'\0' * (at - len(d))
            d += struct.pack('>H' if big else '<H', n)
            for i in range(n):
                d += struct.pack('>HHII' if big else '<HHII', 0x8000 + (i % 30000), 99, 1, i)
            d += b'\0' * 4
            first = mutdiff.get(d, 4, 4, big)
            count = mutdiff.get(d, first, 2, big)
            mutdiff.put(d, first + 2 + 12 * count, 4, at, big)
            out.append(('unknown%d' % n, bytes(d)))
    if fmt == 'cr2':
        for e, tag in entries:
            if tag == 37500:
                d = bytearray(padded(data, size, rng))
                mutdiff.put(d, e + 8, 4, 0, big)
                out.append(('makernote0', bytes(d)))
                break
    # IFD0 moved after the file with 20,000 and 36,000 more entries of a
    # known type (private SHORTs, sound: exiftool gives minor warnings), and
    # with 3,000 BYTE entries of 262,144 values each at one offset.
    for kind, n, typ, count in (('short20000', 20000, 3, 1), ('short36000', 36000, 3, 1),
                                ('bytes3000', 3000, 1, 262144)):
        d = more_entries(data, big, n, typ, count)
        if d:
            out.append((kind, d))
    for e, tag in entries:
        if tag in (34855, 278, 273, 262, 50717, 256):
            d = bytearray(padded(data, size, rng))
            mutdiff.put(d, e + 2, 2, 13, big)
            if mutdiff.get(d, e + 4, 4, big) == 1:
                mutdiff.put(d, e + 8, 4, end + rng.randrange(size - end - 16) & ~1, big)
            out.append(('type13-tag%d' % tag, bytes(d)))
    return out


def make(args):
    os.makedirs(args.dir, exist_ok=True)
    for fmt, (ext, patterns) in FORMATS.items():
        rng = random.Random('%s:%d' % (fmt, args.seed))
        bases = [open(p, 'rb').read() for p in mutdiff.corpus(*patterns)]
        bases = [b for b in bases if entries_of(b)[0]]
        n = 0

        def write(kind, data):
            nonlocal n
            n += 1
            with open(os.path.join(args.dir, '%s-%s-%d.%s' % (fmt, kind, n, ext)), 'wb') as f:
                f.write(data)

        if not bases:
            print('%s: no TIFF structure at the start of its corpus files' % fmt)
            continue
        rng.shuffle(bases)
        for i, b in enumerate(bases):
            write('sound', b)
            if i < args.bases:
                write('sound', padded(b, 300 * 1024, rng))
        for _ in range(args.copies):
            r = mutdiff.tiff_mutate(rng.choice(bases), rng)
            if r:
                write('mutant', r[0])
        for b in bases[:args.bases]:
            entries, big, _ = entries_of(b)
            for e, tag in entries:
                d = bytearray(b)
                mutdiff.put(d, e + 2, 2, 13, big)
                write('type13', bytes(d))
        # (The hostile walks from every base that has the entry they edit.)
        kinds = set()
        for b in bases:
            for kind, d in hostile(fmt, b, rng):
                if kind not in kinds:
                    kinds.add(kind)
                    write(kind, d)
        print('%s: %d files' % (fmt, n))


def run_host(host, path, timeout):
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LANG='C.UTF-8')
        start = time.monotonic()
        try:
            p = subprocess.run([host, '--convert', path, os.path.join(work, 'out.png')], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout)
            status = p.returncode
            said = p.stderr.decode('utf-8', 'replace').strip().splitlines()
        except subprocess.TimeoutExpired:
            status, said = 'timeout', []
        return time.monotonic() - start, status, (said[-1] if said else '')


def timing(args):
    files = sorted(os.listdir(args.dir))
    for fmt in args.format or FORMATS:
        mine = [f for f in files if f.startswith(fmt + '-')]
        if not mine:
            continue
        times = {}
        for host in args.hosts:
            for f in mine:
                times[(host, f)] = run_host(host, os.path.join(args.dir, f), args.timeout)
        print('%s (%d files)' % (fmt, len(mine)))
        for host in args.hosts:
            copies = [f for f in mine if '-sound-' not in f]
            sound = [f for f in mine if '-sound-' in f]
            slow = max(copies, key=lambda f: times[(host, f)][0])
            slow_sound = max(sound, key=lambda f: times[(host, f)][0]) if sound else None
            t, st, said = times[(host, slow)]
            print('  %s\n    slowest copy %s (%d KB): %.2f s, exit %s, %s' % (
                host, slow, os.path.getsize(os.path.join(args.dir, slow)) // 1024, t, st, said[:100]))
            for other in args.hosts:
                if other != host:
                    print('      the same copy with %s: %.2f s' % (other, times[(other, slow)][0]))
            if slow_sound:
                print('    slowest sound file %s (%d KB): %.2f s' % (
                    slow_sound, os.path.getsize(os.path.join(args.dir, slow_sound)) // 1024,
                    times[(host, slow_sound)][0]))
        sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = ap.add_subparsers(dest='cmd', required=True)
    m = sub.add_parser('make')
    m.add_argument('dir')
    m.add_argument('--copies', type=int, default=100)
    m.add_argument('--bases', type=int, default=3, help='bases retyped entry by entry and padded')
    m.add_argument('--seed', type=int, default=1)
    t = sub.add_parser('time')
    t.add_argument('dir')
    t.add_argument('hosts', nargs='+')
    t.add_argument('--timeout', type=float, default=300)
    t.add_argument('--format', action='append', choices=sorted(FORMATS))
    args = ap.parse_args()
    return make(args) if args.cmd == 'make' else timing(args)


if __name__ == '__main__':
    sys.exit(main())
