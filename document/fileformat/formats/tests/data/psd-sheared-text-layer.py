#!/usr/bin/python3
"""A PSD with one point text layer under a transform of its own, written by
psd-tools' lower-level API.

  psd-sheared-text-layer.py OUT.psd XX XY YX YY SIZE BASELINE

A 64 x 32 RGB document (72 dots per inch: no resolution record) whose one
layer carries a type-tool block: the text "lean" in DejaVuSans at SIZE, its
baseline 0 (normal), 1 (superscript) or 2 (subscript), point text at
PointBase 0, 0 and the transform (XX, XY, YX, YY, 4, 20). Prints what
psd-tools reads back: the transform and the style's size and baseline.
"""

import io
import sys

import numpy as np
from psd_tools import PSDImage
from psd_tools.constants import ChannelID, Compression, Tag
from psd_tools.psd import descriptor as D
from psd_tools.psd import engine_data as E
from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo, LayerInfo,
                                          LayerRecord, LayerRecords)
from psd_tools.psd.tagged_blocks import TaggedBlock, TaggedBlocks, TypeToolObjectSetting

TEXT = 'lean\r'


def d(**items):
    out = E.Dict()
    for k, v in items.items():
        out[k] = v
    return out


def engine(size, baseline):
    style = d(Font=E.Integer(0), FontSize=E.Float(size), AutoLeading=E.Bool(True), FontBaseline=E.Integer(baseline))
    styles = E.List([d(StyleSheet=d(StyleSheetData=style))])
    paras = E.List([d(ParagraphSheet=d(Properties=d(Justification=E.Integer(0))))])
    cookie = d(Photoshop=d(ShapeType=E.Integer(0), PointBase=E.List([E.Float(0.0), E.Float(0.0)])))
    shapes = d(WritingDirection=E.Integer(0), Children=E.List([d(ShapeType=E.Integer(0), Cookie=cookie)]))
    engine_dict = d(Editor=d(Text=E.String(TEXT)),
                    ParagraphRun=d(RunArray=paras, RunLengthArray=E.List([E.Integer(5)])),
                    StyleRun=d(RunArray=styles, RunLengthArray=E.List([E.Integer(5)])),
                    Rendered=d(Version=E.Integer(1), Shapes=shapes))
    fonts = E.List([d(Name=E.String('DejaVuSans'), Script=E.Integer(0))])
    data = E.EngineData()
    data['EngineDict'] = engine_dict
    data['ResourceDict'] = d(FontSet=fonts)
    return data


def text_descriptor(size, baseline):
    desc = D.DescriptorBlock(classID=b'TxLr')
    desc[b'Txt '] = D.String(TEXT)
    desc[b'Ornt'] = D.Enumerated(typeID=b'Ornt', enum=b'Hrzn')
    buf = io.BytesIO()
    engine(size, baseline).write(buf)
    desc[b'EngineData'] = D.RawData(buf.getvalue())
    return desc


def warp_descriptor():
    warp = D.DescriptorBlock(classID=b'warp')
    warp[b'warpStyle'] = D.Enumerated(typeID=b'warpStyle', enum=b'warpNone')
    return warp


def make(path, transform, size, baseline):
    psd = PSDImage.new('RGB', (64, 32), color=(255, 255, 255))
    record = psd._record
    blocks = TaggedBlocks()
    tysh = TypeToolObjectSetting(version=1, transform=tuple(transform) + (4.0, 20.0), text_version=50,
                                 text_data=text_descriptor(size, baseline), warp_version=1, warp=warp_descriptor(),
                                 left=0, top=0, right=0, bottom=0)
    blocks[Tag.TYPE_TOOL_OBJECT_SETTING] = TaggedBlock(key=Tag.TYPE_TOOL_OBJECT_SETTING, data=tysh)
    blocks[Tag.UNICODE_LAYER_NAME] = TaggedBlock(key=Tag.UNICODE_LAYER_NAME, data=D.String('lean'))
    channels = []
    data = ChannelDataList()
    plane = np.full((4, 4), 40, dtype=np.uint8).tobytes()
    for cid in [ChannelID.TRANSPARENCY_MASK, ChannelID.CHANNEL_0, ChannelID.CHANNEL_1, ChannelID.CHANNEL_2]:
        channels.append(ChannelInfo(id=cid, length=2 + len(plane)))
        data.append(ChannelData(compression=Compression.RAW, data=plane))
    layer = LayerRecord(top=2, left=2, bottom=6, right=6, channel_info=channels, name='lean', tagged_blocks=blocks)
    info = record.layer_and_mask_information
    info.layer_info = LayerInfo(layer_count=1, layer_records=LayerRecords([layer]),
                                channel_image_data=ChannelImageData([data]))
    with open(path, 'wb') as f:
        record.write(f)

    check = PSDImage.open(path)
    print(' '.join('%g' % v for v in check[0].transform))
    style = check[0].engine_dict['StyleRun']['RunArray'][0]['StyleSheet']['StyleSheetData']
    print('%g %d' % (float(style['FontSize']), int(style['FontBaseline'])))


if __name__ == '__main__':
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    make(sys.argv[1], [float(v) for v in sys.argv[2:6]], float(sys.argv[6]), int(sys.argv[7]))
