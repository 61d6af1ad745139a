#!/usr/bin/python3
"""One sample of a PSD's first layer changed, by psd-tools' lower-level API.

  psd-alter-sample.py IN.psd OUT.psd CHANNEL WHERE

CHANNEL is the PSD channel id (-1 transparency, 0 the first colour); WHERE
is "shown" (the first pixel, row by row, whose transparency is not 0) or
"clear" (the first whose transparency is 0). The 8-bit sample there goes up
by one (down from 255). Prints the pixel and the old and new values.
"""

import sys

import numpy as np
from psd_tools import PSDImage
from psd_tools.constants import ChannelID


def channel_index(record, cid):
    for i, info in enumerate(record.channel_info):
        if int(info.id) == cid:
            return i
    sys.exit('no channel %d' % cid)


def main(src, dst, cid, where):
    psd = PSDImage.open(src)
    info = psd._record.layer_and_mask_information.layer_info
    record = info.layer_records[0]
    data = info.channel_image_data[0]
    width, height = record.right - record.left, record.bottom - record.top
    depth = psd._record.header.depth
    if depth != 8:
        sys.exit('8-bit files only')
    alpha = np.frombuffer(data[channel_index(record, int(ChannelID.TRANSPARENCY_MASK))].get_data(width, height, depth),
                          dtype=np.uint8).reshape(height, width)
    hits = np.argwhere(alpha != 0 if where == 'shown' else alpha == 0)
    if len(hits) == 0:
        sys.exit('no such pixel')
    y, x = (int(v) for v in hits[0])
    i = channel_index(record, cid)
    samples = bytearray(data[i].get_data(width, height, depth))
    old = samples[y * width + x]
    samples[y * width + x] = old + 1 if old < 255 else 254
    data[i].set_data(bytes(samples), width, height, depth)
    record.channel_info[i].length = len(data[i].data) + 2
    with open(dst, 'wb') as f:
        psd._record.write(f)
    print(x, y, old, samples[y * width + x])


if __name__ == '__main__':
    if len(sys.argv) != 5 or sys.argv[4] not in ('shown', 'clear'):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4])
