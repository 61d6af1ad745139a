#pragma once
// Synthetic pyramids for the display cache tests: every channel of every
// sample type holds a known pattern, so the expected texel byte of any
// channel at any pixel can be computed.
#include "cmm/cProfile.h"
#include "datastorage/DataPalette.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/FloatToInt.h"
#include "datastorage/PixelExchange.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Nuvel {
namespace GPU {
namespace CacheTest {

inline DataStorage::ChannelSet channelSet(const std::vector<DataStorage::Channel>& ids)
{
    DataStorage::ChannelSet s;
    for (DataStorage::Channel c : ids)
        s.add(c);
    return s;
}

inline int indexIn(const std::vector<DataStorage::Channel>& ids, DataStorage::Channel c)
{
    return int(std::find(ids.begin(), ids.end(), c) - ids.begin());
}

// The sample of channel number ci at (x, y): an 8- or 16-bit integer, or a
// float in 0..1.
inline double sampleAt(DataStorage::ChannelType type, int ci, int x, int y)
{
    switch (type) {
    case DataStorage::ChannelType_u8: return double((x * 7 + y * 13 + ci * 50) & 255);
    case DataStorage::ChannelType_u16: return double((x * 523 + y * 1031 + ci * 9001) & 0xFFFF);
    default: return double(float(((x * 37 + y * 11 + ci * 50) % 1000) / 999.0));
    }
}

// The 8-bit texel byte of a sample: the storage's conversion ((v + 127) /
// 257 for 16 bits, v x 255 rounded half away from zero for floats), or the
// ink inversion (255 - v; (65535 - v) / 257 rounded; (1 - v) x 255
// rounded).
inline int expected8(DataStorage::ChannelType type, double v, bool invert)
{
    switch (type) {
    case DataStorage::ChannelType_u8: return invert ? 255 - int(v) : int(v);
    case DataStorage::ChannelType_u16:
        return invert ? int(std::floor((65535 - v) / 257.0 + 0.5)) : (int(v) + 127) / 257;
    default: {
        const float f = float(v);
        return lowBits8(roundToInt32(invert ? (1.0f - f) * 255.0f : f * 255.0f));
    }
    }
}

// A pyramid of the channels (ascending ids) in one sample type, each
// channel ci filled with sampleAt(type, ci, x, y).
inline std::unique_ptr<DataStorage::DataPyramid> makePyramid(const std::vector<DataStorage::Channel>& ids,
    DataStorage::ChannelType type, const ISize& size, const CMM::cProfile::ptr_t& profile)
{
    auto p = std::make_unique<DataStorage::DataPyramid>(channelSet(ids), type, size, profile);
    const int bytes = DataStorage::sampleSize(type);
    std::vector<uint8_t> buf(size_t(size.width) * size.height * bytes);
    for (size_t ci = 0; ci < ids.size(); ++ci) {
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                uint8_t* at = buf.data() + (size_t(y) * size.width + x) * bytes;
                const double v = sampleAt(type, int(ci), x, y);
                if (type == DataStorage::ChannelType_u8)
                    *at = uint8_t(v);
                else if (type == DataStorage::ChannelType_u16) {
                    const uint16_t s = uint16_t(v);
                    std::memcpy(at, &s, 2);
                } else {
                    const float s = float(v);
                    std::memcpy(at, &s, 4);
                }
            }
        DataStorage::PixelFormat f;
        f.addChannel(ids[ci], type);
        DataStorage::setData(*p, Detail::RectT<int>(0, 0, size.width, size.height), buf.data(),
            unsigned(size.width * bytes), f);
    }
    return p;
}

inline int indexAt(int x, int y) { return (x * 3 + y * 5) & 255; }

// An indexed pyramid: index indexAt(x, y), 256 distinct opaque colours.
inline std::unique_ptr<DataStorage::DataPyramid> makeIndexedPyramid(const ISize& size,
    const CMM::cProfile::ptr_t& profile)
{
    DataStorage::DataPalette::shared_ptr_t palette(new DataStorage::DataPalette);
    palette.exclusiveData();
    palette.data()->count = 256;
    for (uint32_t i = 0; i < 256; ++i)
        palette.data()->colors[i] = 0xFF000000u | (i << 16) | (((i * 97u) & 255u) << 8) | ((255u - i) & 255u);
    auto p = std::make_unique<DataStorage::DataPyramid>(palette, size, profile);
    DataStorage::DataChannel* ch = p->channelReadWrite(DataStorage::chIndexed);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const uint8_t v = uint8_t(indexAt(x, y));
            ch->fillRect(Detail::RectT<int>(x, y, x + 1, y + 1), &v);
        }
    p->changeRegion.Include(Detail::RectT<int>(0, 0, size.width, size.height));
    return p;
}

inline CMM::cProfile::ptr_t loadProfile(const QString& path)
{
    CMM::cProfile::ptr_t p(new CMM::cProfile);
    return p->Load(path) ? p : CMM::cProfile::ptr_t();
}

} // namespace CacheTest
} // namespace GPU
} // namespace Nuvel
