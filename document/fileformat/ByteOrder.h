#pragma once
// Byte reversal of plain values, shared by the stream and the row codecs.

#include <cstring>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

template <typename T> inline T byteSwapped(T v)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(b[i], b[sizeof(T) - 1 - i]);
    std::memcpy(&v, b, sizeof(T));
    return v;
}

template <typename T> inline void byteSwapInPlace(T* buf, long long n)
{
    for (long long i = 0; i < n; ++i)
        buf[i] = byteSwapped(buf[i]);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
