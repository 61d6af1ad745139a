#pragma once
// Channel ids, sample-type codes, channel groups and colour spaces.
//
// An image is a set of separately stored channels, each named by a small
// integer id. Lists of ids end with -1 (chEnd).

#include <cstdint>

namespace Nuvel {
namespace DataStorage {

enum Channel : int32_t {
    chEnd = -1, // ends every list of ids
    chNone = 0, // no channel; also the skip entry of pixel formats
    chGray = 1,
    chRed = 2,
    chGreen = 3,
    chBlue = 4,
    chCyan = 5,
    chMagenta = 6,
    chYellow = 7,
    chBlack = 8,
    chL = 9,
    chA = 10,
    chB = 11,
    chIndexed = 12,
    chAlpha = 13,
    chMask = 14,
    chSelection = 15,
    chExtra = 16,
    chUser0 = 17,
    chUser1 = 18,
    chUser2 = 19,
    chUser3 = 20,
    chUser4 = 21,
    chUser5 = 22,
    chUser6 = 23,
    chUser7 = 24,
};

// Number of channel ids, 0 included.
constexpr int kChannelCount = 25;

// Sample type of a channel: -1 unsigned 8-bit, -2 unsigned 16-bit, -3 32-bit
// float, -4 64-bit float (the typed codes); a positive n is an opaque sample
// of n bytes, copied but never converted; 0 is no type. The nominal range of
// a typed sample is 0..255, 0..65535 or 0.0..1.0.
using ChannelType = int32_t;
constexpr ChannelType ChannelType_u8 = -1;
constexpr ChannelType ChannelType_u16 = -2;
constexpr ChannelType ChannelType_float = -3;
constexpr ChannelType ChannelType_double = -4;

constexpr bool isTypedChannelType(ChannelType t) noexcept { return t <= -1 && t >= -4; }

// Bytes of one sample: 1, 2, 4, 8 for the typed codes, n for an opaque n,
// 0 for 0 and for codes below -4 (no channel can be made of them).
constexpr int sampleSize(ChannelType t) noexcept
{
    return t > 0 ? t : (t >= -4 && t < 0 ? (1 << (-t - 1)) : 0);
}

// Groups of channels that filters select; a bit set.
enum ChannelFilter : uint32_t {
    cfNone = 0,
    cfColor = 1, // ids 1..12
    cfAlpha = 2, // ids 13..16 (alpha, mask, selection, extra)
    cfUser = 4,  // ids 17..24
    cfAll = 7,   // every id but 0
};
constexpr ChannelFilter operator|(ChannelFilter a, ChannelFilter b) noexcept
{
    return ChannelFilter(uint32_t(a) | uint32_t(b));
}

// The group bit of an id; cfNone for 0 and for ids outside 1..24.
constexpr ChannelFilter channelGroup(int id) noexcept
{
    return id >= 1 && id <= 12 ? cfColor : id >= 13 && id <= 16 ? cfAlpha : id >= 17 && id <= 24 ? cfUser : cfNone;
}

enum ColorSpace : uint32_t {
    csNone = 0, // none, or channels of several spaces
    csGray = 1,
    csRGB = 2,
    csCMYK = 3,
    csLab = 4,
    csIndexed = 5,
};

// True for the colour channels, ids 1 to 12.
constexpr bool isColorChannel(Channel c) noexcept { return uint32_t(c) - 1u < 12u; }

// "Gray", "Red", ..., "(UserType7)"; "(None)" for 0 and "(wrong channel id)"
// for ids outside 0..24. A constant string.
const char* channelName(Channel c) noexcept;

} // namespace DataStorage
} // namespace Nuvel
