#!/usr/bin/python3
"""A PSD with one point text layer written by psd-tools' lower-level API.

  psd-text-layer.py OUT.psd [L]

A 64 x 32 RGB document (greyscale with L: the layer's channels the
transparency and the grey one) whose one layer carries a type-tool block: the text
"Oil\\rpaint" in two paragraphs (left, centred), two style runs (DejaVuSans
at 24 in red, then DejaVuSans-Bold, a name no face carries, at 12 with
underline), point text at PointBase 4, 6 and the transform
(1, 0, 0, 1, 20, 24). Prints what psd-tools reads back: the text and the
run lengths.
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

TEXT = 'Oil\rpaint\r'


def d(**items):
    out = E.Dict()
    for k, v in items.items():
        out[k] = v
    return out


def engine():
    red = d(Type=E.Integer(1), Values=E.List([E.Float(1.0), E.Float(1.0), E.Float(0.0), E.Float(0.0)]))
    style0 = d(Font=E.Integer(0), FontSize=E.Float(24.0), AutoLeading=E.Bool(True), FillColor=red)
    style1 = d(Font=E.Integer(1), FontSize=E.Float(12.0), Underline=E.Bool(True))
    styles = E.List([d(StyleSheet=d(StyleSheetData=style0)), d(StyleSheet=d(StyleSheetData=style1))])
    paras = E.List([d(ParagraphSheet=d(Properties=d(Justification=E.Integer(0)))),
                    d(ParagraphSheet=d(Properties=d(Justification=E.Integer(2))))])
    cookie = d(Photoshop=d(ShapeType=E.Integer(0), PointBase=E.List([E.Float(4.0), E.Float(6.0)])))
    shapes = d(WritingDirection=E.Integer(0), Children=E.List([d(ShapeType=E.Integer(0), Cookie=cookie)]))
    engine_dict = d(Editor=d(Text=E.String(TEXT)),
                    ParagraphRun=d(RunArray=paras, RunLengthArray=E.List([E.Integer(4), E.Integer(6)])),
                    StyleRun=d(RunArray=styles, RunLengthArray=E.List([E.Integer(4), E.Integer(6)])),
                    Rendered=d(Version=E.Integer(1), Shapes=shapes))
    fonts = E.List([d(Name=E.String('DejaVuSans'), Script=E.Integer(0)),
                    d(Name=E.String('DejaVuSans-Bold'), Script=E.Integer(0))])
    data = E.EngineData()
    data['EngineDict'] = engine_dict
    data['ResourceDict'] = d(FontSet=fonts)
    return data


def text_descriptor():
    desc = D.DescriptorBlock(classID=b'TxLr')
    desc[b'Txt '] = D.String(TEXT)
    desc[b'Ornt'] = D.Enumerated(typeID=b'Ornt', enum=b'Hrzn')
    buf = io.BytesIO()
    engine().write(buf)
    desc[b'EngineData'] = D.RawData(buf.getvalue())
    return desc


def warp_descriptor():
    warp = D.DescriptorBlock(classID=b'warp')
    warp[b'warpStyle'] = D.Enumerated(typeID=b'warpStyle', enum=b'warpNone')
    return warp


def make(path, mode='RGB'):
    width, height = 64, 32
    psd = PSDImage.new(mode, (width, height), color=255 if mode == 'L' else (255, 255, 255))
    record = psd._record
    blocks = TaggedBlocks()
    tysh = TypeToolObjectSetting(version=1, transform=(1.0, 0.0, 0.0, 1.0, 20.0, 24.0), text_version=50,
                                 text_data=text_descriptor(), warp_version=1, warp=warp_descriptor(),
                                 left=0, top=0, right=0, bottom=0)
    blocks[Tag.TYPE_TOOL_OBJECT_SETTING] = TaggedBlock(key=Tag.TYPE_TOOL_OBJECT_SETTING, data=tysh)
    blocks[Tag.UNICODE_LAYER_NAME] = TaggedBlock(key=Tag.UNICODE_LAYER_NAME, data=D.String('Oil'))
    channels = []
    data = ChannelDataList()
    plane = np.full((4, 4), 40, dtype=np.uint8).tobytes()
    ids = [ChannelID.TRANSPARENCY_MASK, ChannelID.CHANNEL_0]
    if mode != 'L':
        ids += [ChannelID.CHANNEL_1, ChannelID.CHANNEL_2]
    for cid in ids:
        channels.append(ChannelInfo(id=cid, length=2 + len(plane)))
        data.append(ChannelData(compression=Compression.RAW, data=plane))
    layer = LayerRecord(top=2, left=2, bottom=6, right=6, channel_info=channels, name='Oil', tagged_blocks=blocks)
    info = record.layer_and_mask_information
    info.layer_info = LayerInfo(layer_count=1, layer_records=LayerRecords([layer]),
                                channel_image_data=ChannelImageData([data]))
    with open(path, 'wb') as f:
        record.write(f)

    check = PSDImage.open(path)
    engine_dict = check[0].engine_dict
    print(repr(str(engine_dict['Editor']['Text'].value)))
    print(' '.join(str(int(v)) for v in engine_dict['StyleRun']['RunLengthArray']))


if __name__ == '__main__':
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != 'L'):
        sys.exit(__doc__)
    make(sys.argv[1], 'L' if len(sys.argv) == 3 else 'RGB')
