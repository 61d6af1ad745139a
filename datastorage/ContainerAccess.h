#pragma once
// How the transfers reach the channels of each image container: its area,
// whether it holds a channel, read access (a level or pyramid first brings
// the area up to date) and write access (a level or pyramid marks the area
// out of date and records it in the change region; a plane replaces a
// shared channel by a blank one only when the whole plane is written).
// A pyramid is its base level, with channel presence taken from level 0.
// A standalone DataChannel is the caller's object: always present, read and
// written as it is. Internal to the transfer implementations.

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"

namespace Nuvel {
namespace DataStorage {
namespace Access {

constexpr int kSide = DataChannel::TileSide;

struct Plane {
    static IRect area(const PixelPlane& p) { return p.rect(); }
    static int tilesAcross(const PixelPlane& p) { return p.tilesAcross(); }
    static bool has(const PixelPlane& p, Channel c) { return p.hasChannel(c); }
    static const DataChannel* read(const PixelPlane& p, const IRect&, Channel c) { return p.channelReadOnly(c); }
    static DataChannel* write(PixelPlane& p, const IRect& r, Channel c) { return p.channelWriteOnly(r, c); }
};

struct Level {
    static IRect area(const PyramidLevel& l) { return l.rect(); }
    static int tilesAcross(const PyramidLevel& l) { return l.tilesAcross; }
    static bool has(const PyramidLevel& l, Channel c) { return l.hasChannel(c); }
    static const DataChannel* read(const PyramidLevel& l, const IRect& r, Channel c) { return l.channelReadOnly(r, c); }
    static DataChannel* write(PyramidLevel& l, const IRect& r, Channel c) { return l.channelWriteOnly(r, c); }
};

struct Pyramid {
    static const PyramidLevel* base(const DataPyramid& p)
    {
        return p.levels.empty() ? nullptr : &p.levels[size_t(p.baseLevel)];
    }
    static PyramidLevel* base(DataPyramid& p) { return p.levels.empty() ? nullptr : &p.levels[size_t(p.baseLevel)]; }
    static IRect area(const DataPyramid& p) { return base(p) ? base(p)->rect() : IRect(); }
    static int tilesAcross(const DataPyramid& p) { return base(p) ? base(p)->tilesAcross : 0; }
    static bool has(const DataPyramid& p, Channel c) { return !p.levels.empty() && p.levels[0].hasChannel(c); }
    static const DataChannel* read(const DataPyramid& p, const IRect& r, Channel c)
    {
        return base(p)->channelReadOnly(r, c);
    }
    static DataChannel* write(DataPyramid& p, const IRect& r, Channel c) { return base(p)->channelWriteOnly(r, c); }
};

struct Single {
    static IRect area(const DataChannel& ch) { return ch.rect(); }
    static bool has(const DataChannel&, Channel) { return true; }
    static const DataChannel* read(const DataChannel& ch, const IRect&, Channel) { return &ch; }
    static DataChannel* write(DataChannel& ch, const IRect&, Channel) { return &ch; }
};

template <class C> struct Of;
template <> struct Of<PixelPlane> { using type = Plane; };
template <> struct Of<PyramidLevel> { using type = Level; };
template <> struct Of<DataPyramid> { using type = Pyramid; };
template <> struct Of<DataChannel> { using type = Single; };

} // namespace Access
} // namespace DataStorage
} // namespace Nuvel
