/*
 * Turns plain vectors of samples into channels and back, and makes repeatable test pictures.
 * typeOf links the C++ sample type to the channel's type number. makeChannel uses it to create a
 * channel and fillChannel to load it, while readChannel does the reverse. Rows are packed without
 * padding in both directions.
 */
#pragma once
// Channels from plain buffers and back, for the resampling tests.

#include "datastorage/DataChannel.h"

#include <vector>

namespace ResampleTest {

using Nuvel::IRect;
using Nuvel::ISize;
using Nuvel::DataStorage::DataChannel;

// Left without a body, so a sample type that has no specialization below cannot be built.
template <class T>
constexpr int typeOf();
template <>
constexpr int typeOf<unsigned char>() { return -1; }
template <>
constexpr int typeOf<unsigned short>() { return -2; }
template <>
constexpr int typeOf<float>() { return -3; }
template <>
constexpr int typeOf<double>() { return -4; }

// The vector must hold width x height samples, and T must be the type the channel was created
// with.
template <class T>
void fillChannel(DataChannel& ch, const std::vector<T>& samples)
{
    Nuvel::DataStorage::setData(ch, ch.rect(), samples.data(), unsigned(ch.width() * sizeof(T)));
}

template <class T>
DataChannel::ptr_t makeChannel(int w, int h, const std::vector<T>& samples)
{
    DataChannel::ptr_t ch(new DataChannel(ISize(w, h), typeOf<T>()));
    fillChannel(*ch, samples);
    return ch;
}

template <class T>
std::vector<T> readChannel(const DataChannel& ch)
{
    std::vector<T> out(size_t(ch.width()) * ch.height());
    Nuvel::DataStorage::getData(ch, ch.rect(), out.data(), unsigned(ch.width() * sizeof(T)));
    return out;
}

// Samples of a small picture with structure at every scale, scaled to the
// type's range (0..255, 0..65535, 0..1).
template <class T>
std::vector<T> picture(int w, int h, unsigned seed = 1)
{
    std::vector<T> out(size_t(w) * h);
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps, so a seed gives the same picture on each run.
            s = s * 1103515245u + 12345u;
            // The sum is at most 255 + 30 = 285, so v stays below 1 and the largest byte is 251.
            // Rounding cannot overflow the type.
            const double v = ((x * 7 + y * 3) % 256 + double((s >> 16) % 31)) / 290.0;
            out[size_t(y) * w + x] = typeOf<T>() == -1 ? T(v * 255 + 0.5)
                                     : typeOf<T>() == -2 ? T(v * 65535 + 0.5)
                                                        : T(v);
        }
    return out;
}

} // namespace ResampleTest
