#include "document/fileformat/raw/CameraSensor.h"

#include <algorithm>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Writes the whole `destination` (W x H, or H x W when transposing) from the
// W x H `source`: destination (x, y) is source (c, r) with (c, r) = (y, x)
// when transposing, else (x, y), then c = W-1-c when flipColumns and
// r = H-1-r when flipRows. The work goes tile by tile with one 64 x 64
// buffer; uniform tiles and channels are written as fills.
template <typename T>
void rotateChannel(bool flipRows, bool flipColumns, bool transpose, const DataChannel* source,
                   DataChannel* destination)
{
    T value;
    if (source->isMonotone(&value)) {
        destination->fillRect(destination->rect(), &value);
        return;
    }
    const int W = source->width();
    const int H = source->height();
    constexpr int side = DataChannel::TileSide;
    std::vector<T> buffer(size_t(side) * side);
    const int across = source->tilesAcross();
    const int tiles = source->tileCount();
    for (int index = 0; index < tiles; ++index) {
        const int x0 = (index % across) * side;
        const int y0 = (index / across) * side;
        const int w = std::min(side, W - x0);
        const int h = std::min(side, H - y0);
        // Where the tile's columns and rows land after the flips.
        const int c0 = flipColumns ? W - x0 - w : x0;
        const int r0 = flipRows ? H - y0 - h : y0;
        const IRect target = transpose ? IRect(r0, c0, r0 + h, c0 + w) : IRect(c0, r0, c0 + w, r0 + h);
        if (source->isTileMonotone(index)) {
            source->getTileMonotoneValue(index, &value);
            destination->fillRect(target, &value);
            continue;
        }
        DataChannel::TileReadOnly tile(source, index);
        const T* samples = tile.samples<T>();
        const int targetWidth = transpose ? h : w;
        for (int j = 0; j < h; ++j) {
            const int r = flipRows ? (h - 1 - j) : j; // row within the target rectangle's frame
            const T* row = samples + size_t(j) * side;
            for (int i = 0; i < w; ++i) {
                const int c = flipColumns ? (w - 1 - i) : i;
                const size_t at = transpose ? size_t(c) * targetWidth + r : size_t(r) * targetWidth + c;
                buffer[at] = row[i];
            }
        }
        DataStorage::setData(*destination, target, buffer.data(), unsigned(targetWidth * sizeof(T)));
    }
}

} // namespace

void CameraSensor::Rotate(PixelPlane& plane, unsigned short orientation)
{
    if (orientation == 1)
        return;
    static const bool flags[9][3] = {
        // flip rows, flip columns, transpose
        {false, false, false}, {false, false, false}, {false, true, false}, {true, true, false},
        {true, false, false},  {false, false, true},  {true, false, true},  {true, true, true},
        {false, true, true},
    };
    const bool* f = orientation <= 8 ? flags[orientation] : flags[0];
    const bool flipRows = f[0], flipColumns = f[1], transpose = f[2];

    const DataStorage::ChannelSet channels = plane.channelSet(DataStorage::cfAll);
    const ISize size = transpose ? ISize(plane.height(), plane.width()) : plane.size();
    PixelPlane rotated(channels, plane.channelType(DataStorage::chNone), size, plane.profile());
    rotated.setPalette(plane.palette());
    for (int id = 1; id < DataStorage::kChannelCount; ++id) {
        const auto ch = DataStorage::Channel(id);
        const DataChannel* source = plane.channelReadOnly(ch);
        if (!source)
            continue;
        if (rotated.channelType(ch) != source->type())
            rotated.addChannel(ch, source->type()); // a plane of mixed sample types
        DataChannel* target = rotated.channelWriteOnly(ch);
        switch (source->type()) {
        case DataStorage::ChannelType_u8:
            rotateChannel<unsigned char>(flipRows, flipColumns, transpose, source, target);
            break;
        case DataStorage::ChannelType_u16:
            rotateChannel<unsigned short>(flipRows, flipColumns, transpose, source, target);
            break;
        case DataStorage::ChannelType_float:
            rotateChannel<float>(flipRows, flipColumns, transpose, source, target);
            break;
        case DataStorage::ChannelType_double:
            rotateChannel<double>(flipRows, flipColumns, transpose, source, target);
            break;
        default:
            break;
        }
    }
    plane.swap(rotated);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
