#!/usr/bin/python3
"""Converts a corpus of damaged pictures with a sanitizer build's
corvanta-host and counts what LeakSanitizer reports.

    /usr/bin/python3 scripts/leak-corpus.py BUILD_DIR [--keep DIR] [--verbose]

BUILD_DIR is a build configured with -DCORVANTA_SANITIZE=ON (docs/build.md)
in which corvanta-host was built. The corpus is made here, in a temporary
folder, from sound pictures that ImageMagick and libtiff's tools write
(outside the program's writers) and from the TIFF fixtures of
document/fileformat/formats/tests/data: every kind of refusal of the readers
that take a resource of a C library (libtiff's handle, libjpeg's
decompressor, zlib's streams of PNG):

  TIFF  a strip tag of a field type it does not have, the walks' byte
        budget spent, cuts (directory last; Deflate, tiled, BigTIFF),
        offsets past the end (strips, next directory, a profile), a codec
        that cannot decode the file, a SampleFormat no format defines
  DNG   the first two through the DNG reader, which opens the file
        through the TIFF structure too
  JPEG  cuts, a segment length past the end, a damaged scan
  PNG   cuts, a chunk's CRC, a damaged IDAT or iCCP stream

Every file is converted with ASAN_OPTIONS=detect_leaks=1 into a PNG; a
conversion whose output holds a LeakSanitizer report counts as leaking, with
the bytes of its summary. Prints one line per kind and a closing line
"N passed, N failed" (a file passes when no leak is reported); exit status
1 when any leaks or a conversion crashes (a sanitizer error, a signal).
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
DATA = os.path.join(ROOT, 'document', 'fileformat', 'formats', 'tests', 'data')
CONVERT = '/usr/bin/convert'
TIFFCP = '/usr/bin/tiffcp'


def run(cmd, env=None, timeout=120):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=timeout)
    return p.returncode, p.stdout.decode('utf-8', 'replace') + p.stderr.decode('utf-8', 'replace')


def le16(v):
    return struct.pack('<H', v)


def le32(v):
    return struct.pack('<I', v)


def grey_tiff(offsets_type=4, shared=0, strip_offset=None, next_ifd=0, dng=False):
    """An 8 x 8 grey picture in one strip, the directory after the samples
    and `shared` BYTE entries of 262,144 values at one offset."""
    values = 8 + 64
    ifd = values + (262144 if shared else 0)
    f = bytearray(b'II' + le16(42) + le32(ifd)) + bytes(i * 4 for i in range(64))
    if shared:
        f += b'v' * 262144

    def entry(tag, kind, count, value):
        return le16(tag) + le16(kind) + le32(count) + (le16(value) + le16(0) if kind == 3 and count == 1
                                                        else le32(value))
    entries = [entry(256, 3, 1, 8), entry(257, 3, 1, 8), entry(258, 3, 1, 8), entry(259, 3, 1, 1),
               entry(262, 3, 1, 1), entry(273, offsets_type, 1, 8 if strip_offset is None else strip_offset),
               entry(277, 3, 1, 1), entry(278, 3, 1, 8), entry(279, 4, 1, 64)]
    entries += [entry(1000 + i, 1, 262144, values) for i in range(shared)]
    if dng:
        entries.append(le16(50706) + le16(1) + le32(4) + bytes((1, 4, 0, 0)))  # DNGVersion 1.4
    f += le16(len(entries)) + b''.join(entries) + le32(next_ifd)
    return bytes(f)


def cuts(data, count=12):
    """`count` cuts spread over the file, the header kept."""
    step = max(1, (len(data) - 9) // count)
    return [data[:n] for n in range(9, len(data), step)][:count]


def png_chunks(data):
    chunks, p = [], 8
    while p + 12 <= len(data):
        length = struct.unpack('>I', data[p:p + 4])[0]
        chunks.append((p, length, data[p + 4:p + 8]))
        p += 12 + length
    return chunks


def png_damaged(data, kind, flip_crc):
    """The first chunk of `kind` with a byte of its data flipped; its CRC
    made right again unless `flip_crc`."""
    out = bytearray(data)
    for p, length, name in png_chunks(data):
        if name == kind and length > 8:
            out[p + 8 + length // 2] ^= 0x5A
            if not flip_crc:
                out[p + 8 + length:p + 12 + length] = struct.pack('>I', zlib.crc32(bytes(out[p + 4:p + 8 + length])))
            return bytes(out)
    return None


def make_corpus(work):
    """[(kind, path)] of the damaged files, written into work."""
    files = []

    def add(kind, name, data):
        if data is None:
            return
        path = os.path.join(work, name)
        with open(path, 'wb') as f:
            f.write(data)
        files.append((kind, path))

    def made(cmd, path):
        status, said = run(cmd)
        if status != 0:
            sys.exit('%s failed: %s' % (' '.join(cmd), said))
        with open(path, 'rb') as f:
            return f.read()

    # ---- TIFF
    for kind in (2, 5, 11, 12):
        add('tiff: bad field type', 'type%d.tif' % kind, grey_tiff(offsets_type=kind))
    add('tiff: walk budget', 'budget.tif', grey_tiff(shared=3000))
    # the camera readers that open their file through the TIFF structure
    for kind in (2, 5):
        add('dng: bad field type', 'type%d.dng' % kind, grey_tiff(offsets_type=kind, dng=True))
    add('dng: walk budget', 'budget.dng', grey_tiff(shared=3000, dng=True))
    sound = grey_tiff()
    for i, cut in enumerate(cuts(sound)):
        add('tiff: cut', 'cut-last-%d.tif' % i, cut)
    strips = os.path.join(work, 'strips.tif')
    made([CONVERT, '-size', '40x30', 'gradient:red-blue', '-depth', '8', '-define', 'tiff:rows-per-strip=4',
          strips], strips)
    for option, name in ((['-c', 'zip'], 'zip'), (['-t', '-w', '16', '-l', '16'], 'tiled'), (['-8'], 'big')):
        out = os.path.join(work, 'sound-%s.tif' % name)
        for i, cut in enumerate(cuts(made([TIFFCP] + option + [strips, out], out))):
            add('tiff: cut', 'cut-%s-%d.tif' % (name, i), cut)
    add('tiff: bad offset', 'strip-past-end.tif', grey_tiff(strip_offset=1 << 20))
    add('tiff: bad offset', 'strip-at-end.tif', grey_tiff(strip_offset=len(sound) - 10))
    add('tiff: bad offset', 'next-past-end.tif', grey_tiff(next_ifd=1 << 20))
    add('tiff: bad offset', 'next-at-header.tif', grey_tiff(next_ifd=4))
    for folder, kind in (('tiff-codec-refused', 'tiff: codec refused'), ('tiff-named-values', 'tiff: bad value')):
        for name in sorted(os.listdir(os.path.join(DATA, folder))):
            with open(os.path.join(DATA, folder, name), 'rb') as f:
                add(kind, '%s-%s' % (folder, name), f.read())

    # ---- JPEG
    jpeg_path = os.path.join(work, 'sound.jpg')
    jpeg = made([CONVERT, '-size', '64x48', 'gradient:red-blue', '-quality', '90', jpeg_path], jpeg_path)
    for i, cut in enumerate(cuts(jpeg)):
        add('jpeg: cut', 'cut-%d.jpg' % i, cut)
    sof = jpeg.find(b'\xff\xc0')
    if sof > 0:
        bad = bytearray(jpeg)
        bad[sof + 2:sof + 4] = struct.pack('>H', 0xFFFF)
        add('jpeg: bad length', 'sof-length.jpg', bytes(bad))
    sos = jpeg.find(b'\xff\xda')
    if sos > 0:
        bad = bytearray(jpeg)
        for i in range(sos + 20, min(len(bad) - 2, sos + 60)):
            bad[i] ^= 0xA5
        add('jpeg: damaged scan', 'scan.jpg', bytes(bad))

    # ---- PNG
    png_path = os.path.join(work, 'sound.png')
    icc = '/usr/share/color/icc/sRGB.icc'
    png = made([CONVERT, '-size', '64x48', 'gradient:red-blue'] + (['-profile', icc] if os.path.exists(icc) else [])
               + [png_path], png_path)
    for i, cut in enumerate(cuts(png)):
        add('png: cut', 'cut-%d.png' % i, cut)
    add('png: bad CRC', 'idat-crc.png', png_damaged(png, b'IDAT', True))
    add('png: damaged stream', 'idat-stream.png', png_damaged(png, b'IDAT', False))
    add('png: damaged stream', 'iccp-stream.png', png_damaged(png, b'iCCP', False))
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('build', help='a build folder configured with -DCORVANTA_SANITIZE=ON')
    ap.add_argument('--keep', help='copy the corpus here')
    ap.add_argument('--verbose', action='store_true', help='print each leaking conversion\'s report')
    args = ap.parse_args()
    host = os.path.join(args.build, 'bin', 'corvanta-host')
    if not os.access(host, os.X_OK):
        sys.exit('%s is missing: build corvanta-host in %s first' % (host, args.build))
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LANG='C.UTF-8',
               ASAN_OPTIONS='detect_leaks=1:abort_on_error=0:exitcode=99')
    work = tempfile.mkdtemp(prefix='corvanta-leak-corpus-')
    try:
        files = make_corpus(work)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            for _, path in files:
                shutil.copy(path, args.keep)
        out = os.path.join(work, 'out.png')
        by_kind = {}
        passed = failed = 0
        for kind, path in files:
            if os.path.exists(out):
                os.remove(out)
            status, said = run([host, '--convert', path, out], env=env)
            leaked = re.findall(r'SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked', said)
            crashed = status < 0 or ('ERROR: AddressSanitizer' in said and not leaked) or 'runtime error' in said
            row = by_kind.setdefault(kind, [0, 0, 0, 0])
            row[0] += 1
            if leaked:
                row[1] += 1
                row[2] += int(leaked[0])
            if crashed:
                row[3] += 1
            if leaked or crashed:
                failed += 1
                if args.verbose:
                    print('== %s (%s)\n%s' % (os.path.basename(path), kind, said))
            else:
                passed += 1
        for kind in sorted(by_kind):
            files_, leaking, bytes_, crashes = by_kind[kind]
            print('%-24s %3d files, %3d leaking (%d bytes)%s' % (kind, files_, leaking, bytes_,
                                                                ', %d crashed' % crashes if crashes else ''))
        print('%d passed, %d failed' % (passed, failed))
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
