#pragma once
// How the rescalers read and write the containers they are instantiated for:
// size, the set of channels they process, and channel access. A pyramid is
// read and written through its base level, which must be level 0: geometry
// of level 0, its colour and alpha/extra channels. Includers put
// DataPyramid.h ahead of headers that open DataStorage::Detail.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

template <class Image>
struct ImageAccess;

template <>
struct ImageAccess<PixelPlane> {
    static ISize size(const PixelPlane& p) { return p.size(); }
    // Every channel group of a plane.
    static ChannelSet channels(const PixelPlane& p) { return p.channelSet(cfAll); }
    static const DataChannel* readOnly(const PixelPlane& p, Channel c) { return p.channelReadOnly(c); }
    static const DataChannel* readOnly(const PixelPlane& p, const IRect& r, Channel c)
    {
        return p.channelReadOnly(r, c);
    }
    static DataChannel* readWrite(PixelPlane& p, Channel c) { return p.channelReadWrite(c); }
    static DataChannel* writeOnly(PixelPlane& p, Channel c) { return p.channelWriteOnly(c); }
    static DataChannel* writeOnly(PixelPlane& p, const IRect& r, Channel c) { return p.channelWriteOnly(r, c); }
    // New size without keeping content.
    static void resizeBlank(PixelPlane& p, const ISize& s) { p.resize(s, false); }
};

template <>
struct ImageAccess<DataPyramid> {
    static ISize size(const DataPyramid& p) { return p.levels.empty() ? ISize(0, 0) : p.levels[0].size; }
    // Colour and alpha/extra channels of level 0; none without levels.
    static ChannelSet channels(const DataPyramid& p)
    {
        return p.levels.empty() ? ChannelSet() : p.levels[0].channelSet(ChannelFilter(cfColor | cfAlpha));
    }
    static const DataChannel* readOnly(const DataPyramid& p, Channel c) { return p.channelReadOnly(c); }
    static const DataChannel* readOnly(const DataPyramid& p, const IRect& r, Channel c)
    {
        return p.channelReadOnly(r, c);
    }
    static DataChannel* readWrite(DataPyramid& p, Channel c) { return p.channelReadWrite(c); }
    static DataChannel* writeOnly(DataPyramid& p, Channel c) { return p.channelWriteOnly(c); }
    static DataChannel* writeOnly(DataPyramid& p, const IRect& r, Channel c) { return p.channelWriteOnly(r, c); }
    static void resizeBlank(DataPyramid& p, const ISize& s) { p.resize(s, false); }
};

template <class T>
constexpr ChannelType channelTypeOf();
template <>
constexpr ChannelType channelTypeOf<unsigned char>() { return ChannelType_u8; }
template <>
constexpr ChannelType channelTypeOf<unsigned short>() { return ChannelType_u16; }
template <>
constexpr ChannelType channelTypeOf<float>() { return ChannelType_float; }
template <>
constexpr ChannelType channelTypeOf<double>() { return ChannelType_double; }

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
