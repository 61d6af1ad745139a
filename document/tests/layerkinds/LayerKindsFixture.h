#pragma once
// Small builders shared by the artistic and text layer tests.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace KindsTesting {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

struct Px {
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline ChannelSet rgbaSet() { return ChannelSet::standardChannels(DataStorage::csRGB, true); }

inline PixelPlane* newRgba(const ISize& size)
{
    return new PixelPlane(rgbaSet(), -1, size, PixelPlane::ProfilePtr());
}

inline void fillPlane(PixelPlane& plane, const IRect& rect, Px colour)
{
    const uint8_t values[4] = { uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b), uint8_t(colour.a) };
    const DataStorage::Channel ids[4] = { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                          DataStorage::chAlpha };
    for (int i = 0; i < 4; ++i)
        plane.channelReadWrite(ids[i])->fillRect(rect, &values[i]);
}

inline int at(const PixelPlane& plane, DataStorage::Channel c, int x, int y)
{
    uint8_t v = 0;
    DataStorage::getData(*plane.channelReadOnly(c), IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

inline Px pixelAt(const PixelPlane& plane, int x, int y)
{
    return Px{ at(plane, DataStorage::chRed, x, y), at(plane, DataStorage::chGreen, x, y),
               at(plane, DataStorage::chBlue, x, y), at(plane, DataStorage::chAlpha, x, y) };
}

inline std::vector<uint8_t> channelBytes(const PixelPlane& plane, DataStorage::Channel c, const IRect& rect)
{
    std::vector<uint8_t> out(size_t(rect.width()) * size_t(rect.height()));
    DataStorage::getData(*plane.channelReadOnly(c), rect, out.data(), unsigned(rect.width()));
    return out;
}

// A float channel of size with value everywhere.
inline DataChannel* newHeights(const ISize& size, float value)
{
    DataChannel* c = new DataChannel(size, -3);
    c->fillRect(c->rect(), &value);
    return c;
}

} // namespace KindsTesting
} // namespace Document
} // namespace Nuvel
