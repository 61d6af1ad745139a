#!/usr/bin/python3
"""Writes PSD and PSB files through psd-tools' record classes, in every
colour mode and depth our reader takes, with layers, a group, a mask,
blend modes, opacity and a hidden layer where the mode allows layers.

    make-psd-cases.py OUT_DIR

Files ImageMagick writes (one layer each: psd-tools cannot read the blend
keys of its files with several layers) join them. Each case NAME gives OUT_DIR/NAME.psd (or .psb); a line "NAME FILE" per case
goes to OUT_DIR/cases.txt. Every file is opened again by psd-tools before
the script ends, so that what the tests compare with is what psd-tools
reads.
"""
import os
import subprocess
import sys

import numpy as np

from psd_tools import PSDImage
from psd_tools.constants import (BlendMode, ColorMode, Compression, SectionDivider, Tag)
from psd_tools.psd import PSD
from psd_tools.psd.color_mode_data import ColorModeData
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.image_resources import ImageResources
from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo,
                                          LayerAndMaskInformation, LayerFlags, LayerInfo, LayerInfoBlock,
                                          LayerRecord, LayerRecords, MaskData, MaskFlags, GlobalLayerMaskInfo)
from psd_tools.psd.tagged_blocks import SectionDividerSetting, TaggedBlock, TaggedBlocks

W, H = 13, 10


def dtype_of(depth):
    return {8: '>u1', 16: '>u2', 32: '>f4'}[depth]


def samples(depth, shape, seed):
    """A pattern of stored samples: every value distinct enough that a
    swapped channel, row or byte shows."""
    rng = np.random.RandomState(seed)
    if depth == 32:
        # Floats inside 0..1 (and a few outside, which readers clamp).
        a = rng.uniform(-0.1, 1.1, size=shape).astype('>f4')
        return a
    top = 255 if depth == 8 else 65535
    return rng.randint(0, top + 1, size=shape).astype(dtype_of(depth))


def channel_data(array, depth, compression, version):
    h, w = array.shape
    cd = ChannelData(compression=compression)
    cd.set_data(array.astype(dtype_of(depth)).tobytes(), w, h, depth, version)
    return cd


def pixel_record(name, rect, channels, depth, compression, version, blend=BlendMode.NORMAL, opacity=255,
                 visible=True, mask=None, blocks=None):
    """rect: (left, top, right, bottom); channels: {id: array}; mask:
    (rect, array, background colour)."""
    left, top, right, bottom = rect
    infos, datas = [], []
    for cid, arr in channels.items():
        infos.append(ChannelInfo(id=cid, length=0))
        datas.append(channel_data(arr, depth, compression, version))
    mask_data = None
    if mask is not None:
        (ml, mt, mr, mb), marr, colour = mask
        mask_data = MaskData(top=mt, left=ml, bottom=mb, right=mr, background_color=colour, flags=MaskFlags())
        infos.append(ChannelInfo(id=-2, length=0))
        datas.append(channel_data(marr, depth, compression, version))
    tb = TaggedBlocks()
    for key, data in (blocks or []):
        tb[key] = TaggedBlock(key=key, data=data)
    record = LayerRecord(top=top, left=left, bottom=bottom, right=right, channel_info=infos, blend_mode=blend,
                         opacity=opacity, flags=LayerFlags(visible=visible), mask_data=mask_data, name=name,
                         tagged_blocks=tb)
    return record, ChannelDataList(datas)


def empty_record(name, kind, blend, depth, compression, version, opacity=255, sub_type=None):
    setting = SectionDividerSetting(kind=kind, signature=b'8BIM', blend_mode=blend, sub_type=sub_type)
    record_blend = BlendMode.NORMAL if blend == BlendMode.PASS_THROUGH else blend
    rec, chans = pixel_record(name, (0, 0, 0, 0), {}, depth, compression, version, blend=record_blend,
                              opacity=opacity, blocks=[(Tag.SECTION_DIVIDER_SETTING, setting)])
    # Empty layers still list their channels, with no data.
    return rec, chans


def layered(colours, depth, compression, version, seed):
    """Records bottom-most first: Base (whole canvas, no transparency
    channel), Top (moved, transparent, multiply, opacity 200), a group
    "Folder" (screen or pass-through, opacity 180) holding Inner (masked) and Hidden."""
    cids = list(range(colours))
    recs = []

    def pix(shape, s):
        return samples(depth, shape, seed * 31 + s)

    base = {c: pix((H, W), c) for c in cids}
    recs.append(pixel_record('Base', (0, 0, W, H), base, depth, compression, version))
    top_rect = (3, 2, 8, 6)
    top = {c: pix((4, 5), 10 + c) for c in cids}
    top[-1] = pix((4, 5), 19)
    recs.append(pixel_record('Top', top_rect, top, depth, compression, version, blend=BlendMode.MULTIPLY,
                             opacity=200))
    recs.append(empty_record('</Layer group>', SectionDivider.BOUNDING_SECTION_DIVIDER, BlendMode.NORMAL, depth,
                             compression, version))
    inner = {c: pix((3, 4), 20 + c) for c in cids}
    inner[-1] = pix((3, 4), 29)
    mask = ((2, 3, 9, 8), pix((5, 7), 30), 0)
    recs.append(pixel_record('Inner', (1, 1, 5, 4), inner, depth, compression, version, blend=BlendMode.DIFFERENCE,
                             mask=mask))
    hidden = {c: pix((2, 2), 40 + c) for c in cids}
    recs.append(pixel_record('Hidden', (10, 7, 12, 9), hidden, depth, compression, version, blend=BlendMode.SCREEN,
                             opacity=77, visible=False))
    # Every other case: a pass-through folder whose setting block carries a
    # sub type (16 bytes, as Photoshop writes it), its record "norm".
    if seed % 2:
        recs.append(empty_record('Folder', SectionDivider.OPEN_FOLDER, BlendMode.PASS_THROUGH, depth, compression,
                                 version, opacity=180, sub_type=0))
    else:
        recs.append(empty_record('Folder', SectionDivider.OPEN_FOLDER, BlendMode.SCREEN, depth, compression, version,
                                 opacity=180))
    records = LayerRecords([r for r, _ in recs])
    data = ChannelImageData([c for _, c in recs])
    return records, data


def build(path, mode, depth, colours, version=1, compression=Compression.RLE, with_layers=True, palette=None,
          extra_alpha=False, seed=1, mode_data=b''):
    channels = colours + (1 if extra_alpha else 0)
    header = FileHeader(version=version, channels=channels, height=H, width=W, depth=depth, color_mode=mode)
    if palette is not None:
        mode_data = palette
    lmi = LayerAndMaskInformation(global_layer_mask_info=GlobalLayerMaskInfo())
    if with_layers:
        records, data = layered(colours, depth, compression, version, seed)
        info = LayerInfo(layer_count=-len(records) if extra_alpha else len(records), layer_records=records,
                         channel_image_data=data)
        if depth == 8:
            lmi.layer_info = info
        else:
            # As Photoshop stores them: the records in a tagged block of the
            # depth, an empty layer info.
            block = LayerInfoBlock(layer_count=info.layer_count, layer_records=records, channel_image_data=data)
            lmi.layer_info = LayerInfo()
            lmi.tagged_blocks = TaggedBlocks()
            key = Tag.LAYER_16 if depth == 16 else Tag.LAYER_32
            lmi.tagged_blocks[key] = TaggedBlock(key=key, data=block)
    if depth == 1:
        merged = [np.packbits(np.random.RandomState(seed).randint(0, 2, size=(H, W)).astype(np.uint8), axis=1)]
        raw = [m.tobytes() for m in merged]
    else:
        raw = [samples(depth, (H, W), 1000 + seed * 7 + c).tobytes() for c in range(channels)]
    image = ImageData(compression=compression if depth != 32 else Compression.RAW)
    image.set_data(raw, header)
    psd = PSD(header=header, color_mode_data=ColorModeData(mode_data), image_resources=ImageResources.new(),
              layer_and_mask_information=lmi, image_data=image)
    with open(path, 'wb') as f:
        psd.write(f)
    # What the tests compare with must be what psd-tools reads back.
    check = PSDImage.open(path)
    assert check.width == W and check.height == H, path
    assert len(list(check.descendants())) == (5 if with_layers else 0), path


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = np.random.RandomState(5)
    palette = bytes(rng.randint(0, 256, size=768).astype(np.uint8))
    cases = [
        # name, mode, depth, colours, version, compression, layers, extra
        # psd-tools packs 1-bit rows too short for PackBits: raw rows.
        ('pt-bitmap1', ColorMode.BITMAP, 1, 1, 1, Compression.RAW, False, {}),
        ('pt-indexed8', ColorMode.INDEXED, 8, 1, 1, Compression.RLE, False, {'palette': palette}),
        ('pt-duotone8', ColorMode.DUOTONE, 8, 1, 1, Compression.RAW, True, {'mode_data': b'\0' * 24}),
        ('pt-grey8', ColorMode.GRAYSCALE, 8, 1, 1, Compression.RLE, True, {}),
        ('pt-grey16', ColorMode.GRAYSCALE, 16, 1, 1, Compression.ZIP_WITH_PREDICTION, True, {}),
        ('pt-grey32', ColorMode.GRAYSCALE, 32, 1, 1, Compression.ZIP_WITH_PREDICTION, True, {}),
        ('pt-rgb8', ColorMode.RGB, 8, 3, 1, Compression.RLE, True, {}),
        ('pt-rgb8-zip', ColorMode.RGB, 8, 3, 1, Compression.ZIP, True, {}),
        ('pt-rgb16', ColorMode.RGB, 16, 3, 1, Compression.RLE, True, {}),
        ('pt-rgb16-pred', ColorMode.RGB, 16, 3, 1, Compression.ZIP_WITH_PREDICTION, True, {}),
        ('pt-rgb32', ColorMode.RGB, 32, 3, 1, Compression.ZIP_WITH_PREDICTION, True, {}),
        ('pt-rgba8', ColorMode.RGB, 8, 3, 1, Compression.RLE, True, {'extra_alpha': True}),
        ('pt-cmyk8', ColorMode.CMYK, 8, 4, 1, Compression.RLE, True, {}),
        ('pt-cmyk16', ColorMode.CMYK, 16, 4, 1, Compression.ZIP_WITH_PREDICTION, True, {}),
        ('pt-lab8', ColorMode.LAB, 8, 3, 1, Compression.RLE, True, {}),
        ('pt-lab16', ColorMode.LAB, 16, 3, 1, Compression.RLE, True, {}),
        ('pt-rgb8-psb', ColorMode.RGB, 8, 3, 2, Compression.RLE, True, {}),
        ('pt-grey16-psb', ColorMode.GRAYSCALE, 16, 1, 2, Compression.RLE, True, {}),
    ]
    lines = []
    for i, (name, mode, depth, colours, version, compression, with_layers, extra) in enumerate(cases):
        file = name + ('.psb' if version == 2 else '.psd')
        build(os.path.join(out, file), mode, depth, colours, version, compression, with_layers, seed=i + 1, **extra)
        lines.append('%s %s\n' % (name, file))
    noise = ['-size', '%dx%d' % (W, H), 'gradient:red-blue', '-seed', '4', '-attenuate', '40', '+noise', 'gaussian']
    magick = [
        ('im-rgb8', noise + ['-depth', '8']),
        ('im-rgb16', noise + ['-depth', '16']),
        ('im-rgba8', noise + ['-alpha', 'set', '-channel', 'A', '-evaluate', 'set', '60%', '+channel', '-depth', '8']),
        ('im-grey8', noise + ['-colorspace', 'gray', '-depth', '8']),
        ('im-grey16', noise + ['-colorspace', 'gray', '-depth', '16']),
        ('im-cmyk8', noise + ['-colorspace', 'cmyk', '-depth', '8']),
        ('im-cmyk16', noise + ['-colorspace', 'cmyk', '-depth', '16']),
        ('im-indexed8', noise + ['-colors', '17', '-type', 'palette']),
    ]
    for name, args in magick:
        file = name + '.psd'
        subprocess.run(['/usr/bin/convert'] + args + [os.path.join(out, file)], check=True)
        check = PSDImage.open(os.path.join(out, file))
        assert check.width == W and check.height == H, file
        lines.append('%s %s\n' % (name, file))
    with open(os.path.join(out, 'cases.txt'), 'w') as f:
        f.writelines(lines)


if __name__ == '__main__':
    main()
