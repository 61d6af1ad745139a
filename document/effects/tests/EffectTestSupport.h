#pragma once
// Channels and planes for the effect tests: building them from sample
// lists and reading them back.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <functional>
#include <vector>

namespace Nuvel {
namespace EffectTesting {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

// A channel of the given type whose sample (x, y) is f(x, y) on the 0..1
// scale (integer types scaled to their full value and rounded).
inline DataChannel makeChannel(int width, int height, int type, const std::function<float(int, int)>& f)
{
    DataChannel channel(ISize(width, height), type);
    std::vector<unsigned char> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float v = f(x, y);
            if (type == -1)
                row[x] = static_cast<unsigned char>(v * 255.0f + 0.5f);
            else if (type == -2)
                reinterpret_cast<unsigned short*>(row.data())[x] = static_cast<unsigned short>(v * 65535.0f + 0.5f);
            else
                reinterpret_cast<float*>(row.data())[x] = v;
        }
        DataStorage::setData(channel, IRect(0, y, width, y + 1), row.data(), unsigned(row.size()));
    }
    return channel;
}

// Every sample of rect on the 0..1 scale, row by row.
inline std::vector<float> readChannel(const DataChannel& channel, const IRect& rect)
{
    std::vector<float> out(size_t(rect.width()) * size_t(rect.height()));
    std::vector<unsigned char> row(size_t(rect.width()) * 4);
    for (int y = rect.top; y < rect.bottom; ++y) {
        DataStorage::getData(channel, IRect(rect.left, y, rect.right, y + 1), row.data(), unsigned(row.size()));
        for (int x = 0; x < rect.width(); ++x) {
            float v;
            if (channel.type() == -1)
                v = row[x] / 255.0f;
            else if (channel.type() == -2)
                v = reinterpret_cast<unsigned short*>(row.data())[x] / 65535.0f;
            else
                v = reinterpret_cast<float*>(row.data())[x];
            out[size_t(y - rect.top) * size_t(rect.width()) + x] = v;
        }
    }
    return out;
}

inline float sampleAt(const DataChannel& channel, int x, int y)
{
    return readChannel(channel, IRect(x, y, x + 1, y + 1))[0];
}

// Raw samples (own scale) of rect.
template <class T>
std::vector<T> rawSamples(const DataChannel& channel, const IRect& rect)
{
    std::vector<T> out(size_t(rect.width()) * size_t(rect.height()));
    DataStorage::getData(channel, rect, out.data(), unsigned(rect.width() * sizeof(T)));
    return out;
}

} // namespace EffectTesting
} // namespace Nuvel
