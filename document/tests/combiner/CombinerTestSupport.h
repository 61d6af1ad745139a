#pragma once
// Helpers of the layer combiner, mode list and Blend If tests: planes of
// chosen channels and sample types, whole-channel reads and writes on the
// raw scale of the type (0..255, 0..65535, float as is).

#include "datastorage/Channel.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace CombinerTest {

using namespace Nuvel;
using namespace Nuvel::DataStorage;

constexpr int kTypes[3] = {ChannelType_u8, ChannelType_u16, ChannelType_float};

inline double fullScale(int type) { return type == ChannelType_u8 ? 255.0 : type == ChannelType_u16 ? 65535.0 : 1.0; }
inline const char* typeName(int type)
{
    return type == ChannelType_u8 ? "u8" : type == ChannelType_u16 ? "u16" : "f32";
}

inline PixelPlane makePlane(std::initializer_list<Channel> ids, int type, int width, int height)
{
    ChannelSet set;
    for (Channel c : ids)
        set.add(c);
    return PixelPlane(set, type, ISize(width, height), PixelPlane::ProfilePtr());
}

inline PixelFormat formatOf(Channel c, int type)
{
    ChannelSet one;
    one.add(c);
    return PixelFormat(one, type);
}

// Raw samples of one channel, row by row.
inline std::vector<double> readChannel(const PixelPlane& plane, Channel c)
{
    const int type = plane.channelType(c);
    const int bytes = sampleSize(type);
    const int w = plane.width(), h = plane.height();
    std::vector<uint8_t> buffer(size_t(w) * h * bytes);
    getData(plane, IRect(0, 0, w, h), buffer.data(), unsigned(w * bytes), formatOf(c, type));
    std::vector<double> out(size_t(w) * h);
    for (size_t i = 0; i < out.size(); ++i) {
        if (type == ChannelType_u8) {
            out[i] = buffer[i];
        } else if (type == ChannelType_u16) {
            uint16_t v;
            std::memcpy(&v, &buffer[2 * i], 2);
            out[i] = v;
        } else {
            float v;
            std::memcpy(&v, &buffer[4 * i], 4);
            out[i] = v;
        }
    }
    return out;
}

inline void writeChannel(PixelPlane& plane, Channel c, const std::vector<double>& raw)
{
    const int type = plane.channelType(c);
    const int bytes = sampleSize(type);
    const int w = plane.width(), h = plane.height();
    // One value per sample: fewer would be read past the list's end.
    if (raw.size() < size_t(w) * h) {
        ADD_FAILURE() << "writeChannel: " << raw.size() << " values for " << w << " x " << h << " samples";
        return;
    }
    std::vector<uint8_t> buffer(size_t(w) * h * bytes);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        if (type == ChannelType_u8) {
            buffer[i] = uint8_t(raw[i]);
        } else if (type == ChannelType_u16) {
            const uint16_t v = uint16_t(raw[i]);
            std::memcpy(&buffer[2 * i], &v, 2);
        } else {
            const float v = float(raw[i]);
            std::memcpy(&buffer[4 * i], &v, 4);
        }
    }
    setData(plane, IRect(0, 0, w, h), buffer.data(), unsigned(w * bytes), formatOf(c, type));
}

inline void fillChannel(PixelPlane& plane, Channel c, double raw)
{
    writeChannel(plane, c, std::vector<double>(size_t(plane.width()) * plane.height(), raw));
}

// Nominal 0..1 value of a raw sample of the type (integers rounded to the
// type's steps).
inline double toRaw(double nominal, int type)
{
    if (type == ChannelType_float)
        return float(nominal);
    const double v = nominal * fullScale(type) + 0.5;
    return double(int64_t(v));
}

} // namespace CombinerTest
