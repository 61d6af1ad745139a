#!/usr/bin/python3
"""Compares what our reader made of PSD and PSB files (or what our writer
was given) with psd-tools' reading of the same files.

    psd-compare.py DIR NAME...

For each NAME, DIR/NAME.json describes a document (written by the tests):

    {"file": "x.psd", "colours": 3, "bytes": 1|2|4,
     "merged": base64 of the merged image's colour samples, interleaved,
     "layers": [...]}

with the layers bottom-most first, a group before its children:

    {"name", "group": bool, "blend": "mul ", "opacity": 0..255,
     "visible": bool, "left", "top", "width", "height",
     "pixels": base64 of colours then alpha, interleaved,
     "mask": {"left", "top", "width", "height", "bytes", "data", "enabled"}}

Samples are in the machine's order: 8-bit, 16-bit or 32-bit float. A
layer's samples are compared with the record's channels decoded by
psd-tools (CMYK colours inverted, floats held to 0..1, a record without a
transparency channel opaque), a mask with the record's mask channel inside
its rectangle and the default colour over the rest of the canvas; the
merged image with the image data (for an RGB merged image with
transparency, with its matte over white taken off, as psd-tools reads it).
Blend keys of modes our documents lack are compared as the mode our reader
reads them as (FOLDED_KEYS). Prints one line "NAME: problem" per difference and exits 1 when there was
one.
"""
import base64
import json
import os
import sys

import numpy as np

from psd_tools import PSDImage


# Blend keys of modes our documents do not have, and the mode our reader
# gives them instead (as its key).
FOLDED_KEYS = {
    'lbrn': 'idiv',  # linear burn: colour burn
    'dkCl': 'norm', 'lgCl': 'norm',  # darker, lighter colour
    'vLit': 'norm', 'lLit': 'norm', 'pLit': 'norm', 'hMix': 'norm',
    'hue ': 'norm', 'sat ': 'norm', 'colr': 'norm', 'lum ': 'norm',
}


def native(depth):
    return {1: np.uint8, 8: np.uint8, 16: np.uint16, 32: np.float32}[depth]


def big(depth):
    return {8: '>u1', 16: '>u2', 32: '>f4'}[depth]


def top_value(depth):
    return {8: 255, 16: 65535, 32: 1.0}[depth]


def ours(b64, depth, shape):
    raw = base64.b64decode(b64)
    a = np.frombuffer(raw, dtype=native(depth))
    if a.size != int(np.prod(shape)):
        return None
    return a.reshape(shape)


def stored(data, depth, shape, invert):
    """Decoded channel bytes of the file as the samples our planes hold."""
    a = np.frombuffer(data, dtype=big(depth)).astype(native(depth)).reshape(shape)
    if depth == 32:
        return np.clip(a, 0.0, 1.0)
    if invert:
        return (top_value(depth) - a).astype(native(depth))
    return a


def differ(a, b):
    if a is None or b is None or a.shape != b.shape:
        return 'shape %s against %s' % (None if a is None else a.shape, None if b is None else b.shape)
    if a.dtype.kind == 'f':
        bad = ~np.isclose(a, b, atol=1e-6)
    else:
        bad = a != b
    if bad.any():
        idx = tuple(int(i) for i in np.argwhere(bad)[0])
        return '%d samples differ, first at %s: ours %s, psd-tools %s' % (int(bad.sum()), idx, a[idx], b[idx])
    return None


def merged_expected(psd):
    rec = psd._record
    header = rec.header
    depth, w, h = header.depth, header.width, header.height
    mode = int(header.color_mode)
    if depth == 1:
        # Raw rows of whole bytes (psd-tools' decoding assumes whole bytes
        # per pixel).
        stride = (w + 7) // 8
        rows = np.frombuffer(rec.image_data.data[:stride * h], dtype=np.uint8).reshape(h, stride)
        bits = np.unpackbits(rows, axis=1)[:, :w]
        return np.where(bits == 1, 0, 255).astype(np.uint8).reshape(h, w, 1)
    chans = rec.image_data.get_data(header)
    if mode == 2:  # indexed: colours through the palette
        pal = np.frombuffer(rec.color_mode_data.value, dtype=np.uint8).reshape(3, 256)
        idx = np.frombuffer(chans[0], dtype=np.uint8).reshape(h, w)
        return np.stack([pal[0][idx], pal[1][idx], pal[2][idx]], axis=-1)
    colours = {1: 1, 8: 1, 3: 3, 4: 4, 9: 3}[mode]
    return np.stack([stored(chans[c], depth, (h, w), mode == 4) for c in range(colours)], axis=-1)


def layer_channels(layer, depth, version):
    rec = layer._record
    out = {}
    for info, data in zip(rec.channel_info, layer._channels):
        cid = int(info.id)
        if cid == -2:
            m = rec.mask_data
            out[cid] = data.get_data(m.right - m.left, m.bottom - m.top, depth, version)
        elif cid >= -1:
            out[cid] = data.get_data(layer.width, layer.height, depth, version)
    return out


def compare_mask(psd, layer, mine, sample_bytes, depth, version, where):
    """A layer's or group's mask: the record's mask channel inside its
    rectangle, the default colour over the rest of the canvas, and whether
    it is switched on."""
    m = layer.mask
    has = 'mask' in mine
    if (m is not None) != has:
        return [where + 'mask %s, psd-tools %s' % (has, m is not None)]
    if m is None:
        return []
    mm = mine['mask']
    if mm['bytes'] != sample_bytes:
        return [where + 'mask of %d-byte samples in a %d-bit file' % (mm['bytes'], depth)]
    problems = []
    if 'enabled' in mm and mm['enabled'] == m.disabled:
        problems.append(where + 'mask enabled %s, psd-tools disabled %s' % (mm['enabled'], m.disabled))
    mine_mask = ours(mm['data'], depth, (mm['height'], mm['width']))
    rec = layer._record.mask_data
    mw, mh = rec.right - rec.left, rec.bottom - rec.top
    data = [cd for info, cd in zip(layer._record.channel_info, layer._channels) if int(info.id) == -2]
    if not data:
        return problems + [where + 'psd-tools finds no mask channel']
    want_mask = stored(data[0].get_data(mw, mh, depth, version), depth, (mh, mw), False)
    # Our mask's top left corner is at (mask left, mask top) of the document;
    # it covers the canvas and the record's rectangle.
    x0, y0 = rec.left - mm['left'], rec.top - mm['top']
    if mine_mask is None or x0 < 0 or y0 < 0 or x0 + mw > mm['width'] or y0 + mh > mm['height']:
        return problems + [where + 'mask does not cover %s' % ((rec.left, rec.top, rec.right, rec.bottom),)]
    d = differ(mine_mask[y0:y0 + mh, x0:x0 + mw], want_mask)
    if d:
        problems.append(where + 'mask: ' + d)
    if mm['left'] > 0 or mm['top'] > 0 or mm['left'] + mm['width'] < psd.width or mm['top'] + mm['height'] < psd.height:
        problems.append(where + 'mask at %s does not cover the canvas' % (
            (mm['left'], mm['top'], mm['left'] + mm['width'], mm['top'] + mm['height']),))
    outside = np.ones(mine_mask.shape, dtype=bool)
    outside[y0:y0 + mh, x0:x0 + mw] = False
    if outside.any():
        colour = {8: m.background_color, 16: m.background_color * 257, 32: m.background_color / 255.0}[depth]
        d = differ(mine_mask[outside], np.full(int(outside.sum()), colour, dtype=native(depth)))
        if d:
            problems.append(where + 'mask outside its rectangle: ' + d)
    return problems


def merged_matte_alpha(psd):
    """The merged image's transparency samples when its colours are matted
    over white, as the format keeps them where the picture is translucent
    (c' = c * a / M + M - a) and psd-tools reads them (_remove_white_background):
    an RGB merged image with transparency, but for a file of our older writer
    (its URL resource our name and no version info resource), which kept them
    unmatted. Else None."""
    from psd_tools.api.numpy_io import has_transparency, get_transparency_index
    from psd_tools.constants import Resource
    rec = psd._record
    if int(rec.header.color_mode) != 3 or not has_transparency(psd):
        return None
    resources = rec.image_resources
    url = resources.get_data(Resource.URL) if Resource.URL in resources else None
    if url is not None and bytes(url).rstrip(b'\0') == b'Corvanta' and Resource.VERSION_INFO not in resources:
        return None
    index = get_transparency_index(psd)
    chans = rec.image_data.get_data(rec.header)
    if index is None or index >= len(chans):
        return None
    return stored(chans[index], rec.header.depth, (rec.header.height, rec.header.width), False)


def matte_off(want, alpha, depth):
    """The colours with the matte over white taken off: c = (c' - (M - a)) * M / a
    to the nearest step, held to 0..M; where a is 0 the sample is left."""
    a = alpha.astype(np.float64)[..., None]
    c = want.astype(np.float64)
    if depth == 32:
        v = np.where(a > 0, (want.astype(np.float32) - (np.float32(1) - alpha.astype(np.float32)[..., None]))
                     / np.where(alpha > 0, alpha, 1).astype(np.float32)[..., None], want)
        return v.astype(want.dtype)
    m = float(top_value(depth))
    v = np.where(a > 0, np.floor(np.clip((c - (m - a)) * m / np.where(a > 0, a, 1), 0, m) + 0.5), c)
    return v.astype(want.dtype)


def compare(path, desc):
    problems = []
    psd = PSDImage.open(path)
    depth = psd.depth
    version = psd.version
    mode = int(psd.color_mode)
    if desc['bytes'] != {1: 1, 8: 1, 16: 2, 32: 4}[depth] and mode not in (0, 2):
        problems.append('sample bytes %d for a %d-bit file' % (desc['bytes'], depth))
        return problems
    want = merged_expected(psd)
    alpha = merged_matte_alpha(psd)
    got = ours(desc['merged'], depth if depth != 1 else 8, want.shape)
    if alpha is not None:
        # Within the matte's own step where the alpha a is below full
        # (M / (2a) + 1 samples; floats 1e-5 / a): what a writer was given
        # comes back through the matte up to that.
        want = matte_off(want, alpha, depth)
        m = float(top_value(depth))
        a = np.maximum(alpha.astype(np.float64), 1e-9 if depth == 32 else 1)[..., None]
        step = 1e-5 / a if depth == 32 else np.floor(m / (2 * a)) + 1
        step = np.where(alpha[..., None] >= m, 0, np.where(alpha[..., None] <= 0, m, step))
        close = np.abs(got.astype(np.float64) - want.astype(np.float64)) <= step + (1e-6 if depth == 32 else 0)
        want = np.where(close, got, want).astype(want.dtype)
    d = differ(got, want)
    if d:
        problems.append('merged image: ' + d)

    theirs = list(psd.descendants())
    layers = desc['layers']
    # A file without layer records loads as one background layer made from
    # the merged image.
    if not theirs and len(layers) == 1 and layers[0]['name'] == 'Background' and not layers[0]['group']:
        layers = []
    if len(theirs) != len(layers):
        problems.append('%d layers, psd-tools %d' % (len(layers), len(theirs)))
        return problems
    colours = desc['colours']
    for mine, layer in zip(layers, theirs):
        name = layer.name
        where = 'layer %r: ' % name
        # Our reading names a record without a transparency channel
        # "Background" (unless a Unicode name block names it).
        background = not layer.is_group() and all(int(i.id) != -1 for i in layer._record.channel_info)
        if mine['name'] != name and not (background and mine['name'] == 'Background'):
            problems.append(where + 'named %r' % mine['name'])
            continue
        if mine['group'] != layer.is_group():
            problems.append(where + 'group %s' % mine['group'])
            continue
        blend = layer.blend_mode.value.decode('latin-1')
        blend = FOLDED_KEYS.get(blend, blend)
        if mine['blend'] != blend:
            problems.append(where + 'blend %r, psd-tools %r' % (mine['blend'], blend))
        if mine['opacity'] != layer.opacity:
            problems.append(where + 'opacity %d, psd-tools %d' % (mine['opacity'], layer.opacity))
        if mine['visible'] != layer.visible:
            problems.append(where + 'visible %s' % mine['visible'])
        if layer.is_group():
            problems += compare_mask(psd, layer, mine, desc['bytes'], depth, version, where)
            continue
        rect = (mine['left'], mine['top'], mine['left'] + mine['width'], mine['top'] + mine['height'])
        if rect != (layer.left, layer.top, layer.right, layer.bottom):
            problems.append(where + 'bounds %s, psd-tools %s' % (rect, (layer.left, layer.top, layer.right, layer.bottom)))
            continue
        h, w = layer.height, layer.width
        if not (w and h):
            # A layer without pixels (an empty layer, an adjustment): its
            # record may carry no channels at all.
            problems += compare_mask(psd, layer, mine, desc['bytes'], depth, version, where)
            continue
        chans = layer_channels(layer, depth, version)
        planes = []
        if mode == 2 and 0 in chans:
            # An indexed record: its index channel through the palette.
            pal = np.frombuffer(psd._record.color_mode_data.value, dtype=np.uint8).reshape(3, 256)
            idx = np.frombuffer(chans[0], dtype=np.uint8).reshape(h, w)
            chans = dict(chans)
            for c in range(3):
                chans[c] = pal[c][idx].tobytes()
        for c in range(colours):
            if c not in chans:
                problems.append(where + 'no channel %d' % c)
                break
            planes.append(stored(chans[c], depth, (h, w), mode == 4))
        else:
            if -1 in chans:
                planes.append(stored(chans[-1], depth, (h, w), False))
            else:
                planes.append(np.full((h, w), top_value(depth), dtype=native(depth)))
            if w and h:
                d = differ(ours(mine['pixels'], depth, (h, w, colours + 1)), np.stack(planes, axis=-1))
                if d:
                    problems.append(where + 'pixels: ' + d)
        problems += compare_mask(psd, layer, mine, desc['bytes'], depth, version, where)
    return problems


def main():
    folder = sys.argv[1]
    failed = False
    for name in sys.argv[2:]:
        with open(os.path.join(folder, name + '.json')) as f:
            desc = json.load(f)
        try:
            problems = compare(os.path.join(folder, desc['file']), desc)
        except Exception as e:  # psd-tools could not read the file
            problems = ['psd-tools: %s: %s' % (type(e).__name__, e)]
        for p in problems:
            print('%s: %s' % (name, p))
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
