// Flattening a plane onto white before a format that stores no transparency.

#include "document/fileformat/FileFormatBase.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::chAlpha;
using DataStorage::DataChannel;

namespace {

template <typename T> struct AlphaTraits;
template <> struct AlphaTraits<std::uint8_t> {
    static constexpr std::uint32_t max = 255;
    static std::uint8_t apply(std::uint8_t c, std::uint8_t a) { return std::uint8_t(std::uint32_t(c) * a / max + (max - a)); }
};
template <> struct AlphaTraits<std::uint16_t> {
    static constexpr std::uint32_t max = 65535; // c * a fits 32 bits unsigned
    static std::uint16_t apply(std::uint16_t c, std::uint16_t a)
    {
        return std::uint16_t(std::uint32_t(c) * a / max + (max - a));
    }
};
template <> struct AlphaTraits<float> {
    static constexpr float max = 1.0f;
    static float apply(float c, float a) { return c * a / max + (max - a); }
};
template <> struct AlphaTraits<double> {
    static constexpr double max = 1.0;
    static double apply(double c, double a) { return c * a / max + (max - a); }
};

// c' = c * a / M + (M - a) for every colour and extra channel, tile by tile;
// tiles whose alpha is uniformly M are skipped without touching samples.
template <typename T> void tilePP_applyAlpha(PixelPlane& plane)
{
    using Traits = AlphaTraits<T>;
    const DataChannel* alpha = plane.channelReadOnly(chAlpha);
    if (!alpha)
        return;
    std::vector<DataChannel*> targets;
    const ChannelSet set = plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha);
    for (int id = 1; id < DataStorage::kChannelCount; ++id)
        if (id != chAlpha && set.has(id) && plane.channelType(DataStorage::Channel(id)) == alpha->type())
            targets.push_back(plane.channelReadWrite(DataStorage::Channel(id)));
    alpha = plane.channelReadOnly(chAlpha);
    const int tiles = alpha->tileCount();
    for (int index = 0; index < tiles; ++index) {
        if (alpha->isTileMonotone(index)) {
            T value;
            alpha->getTileMonotoneValue(index, &value);
            if (value == T(Traits::max))
                continue;
        }
        DataChannel::TileReadOnly a(alpha, index);
        const T* as = a.samples<T>();
        for (DataChannel* channel : targets) {
            DataChannel::TileReadWrite w(channel, index);
            T* cs = w.samples<T>();
            for (int i = 0; i < DataChannel::TileSide * DataChannel::TileSide; ++i)
                if (as[i] != T(Traits::max))
                    cs[i] = Traits::apply(cs[i], as[i]);
        }
    }
}

} // namespace

void FileFormatBase::UniteWithWhite(PixelPlane& plane)
{
    const DataChannel* alpha = plane.channelReadOnly(chAlpha);
    if (!alpha)
        return;
    const ChannelType type = plane.colorChannelType();
    if (alpha->type() == type) {
        switch (type) {
        case DataStorage::ChannelType_u8: tilePP_applyAlpha<std::uint8_t>(plane); break;
        case DataStorage::ChannelType_u16: tilePP_applyAlpha<std::uint16_t>(plane); break;
        case DataStorage::ChannelType_float: tilePP_applyAlpha<float>(plane); break;
        case DataStorage::ChannelType_double: tilePP_applyAlpha<double>(plane); break;
        default: break;
        }
    }
    plane.dropChannel(chAlpha);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
