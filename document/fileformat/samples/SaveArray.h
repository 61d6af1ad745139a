#pragma once
// The sample stores of the image writers: how one plane sample becomes the
// sample written to a file. Each type names the plane's sample type
// (`Sample`, with its ChannelType code) and converts one sample with
// Store(value, channel), channel being the sample's position within its
// pixel or, for planar data, the plane number. Stateless; no failure.
//
// - SaveArray8, SaveArray16: the sample unchanged.
// - SaveArray8Lab: positions 1 and 2 (a*, b*) have their top bit flipped,
//   turning the planes' offset encoding (0 = most negative) into the signed
//   two's-complement a* and b* of the files; L* and alpha stay.
// - SaveArray16Lab: positions 1 and 2 from the planes' 16-bit Lab (257 codes
//   a unit, a* 0 at 0x8080) into the files' signed 1/256 units, rounded (the
//   reader's LabWordToPlane undoes it); L* and alpha stay.
// - SaveArrayFloat: clamped to 0..1 (a NaN is written as 0).

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct SaveArray8 {
    using Sample = unsigned char;
    static constexpr int channelType = -1;
    static unsigned char Store(unsigned char v, unsigned /*channel*/) { return v; }
};

struct SaveArray16 {
    using Sample = unsigned short;
    static constexpr int channelType = -2;
    static unsigned short Store(unsigned short v, unsigned /*channel*/) { return v; }
};

struct SaveArray8Lab {
    using Sample = unsigned char;
    static constexpr int channelType = -1;
    static unsigned char Store(unsigned char v, unsigned channel)
    {
        return (channel == 1 || channel == 2) ? static_cast<unsigned char>(v ^ 0x80) : v;
    }
};

struct SaveArray16Lab {
    using Sample = unsigned short;
    static constexpr int channelType = -2;
    static unsigned short Store(unsigned short v, unsigned channel)
    {
        if (channel != 1 && channel != 2)
            return v;
        // (v - 32896) * 256 / 257, rounded half away from zero.
        const int n = static_cast<int>(v) * 256 - 8421376;
        const int s = n >= 0 ? (n + 128) / 257 : -((-n + 128) / 257);
        return static_cast<unsigned short>(static_cast<short>(s));
    }
};

struct SaveArrayFloat {
    using Sample = float;
    static constexpr int channelType = -3;
    static float Store(float v, unsigned /*channel*/)
    {
        if (v > 1.0f)
            return 1.0f;
        if (v >= 0.0f)
            return v + 0.0f;
        return 0.0f; // negative values and NaN
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
