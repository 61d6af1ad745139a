#pragma once
// Level arithmetic shared by the two pyramids of pixel planes (PyramidPP,
// PyramidScaledPP). Internal to their implementations.

#include "datastorage/ChannelsDirty.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/Size.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataStorage {
namespace PlanePyramid {

constexpr int kSide = 64;

inline ISize halved(const ISize& s) { return ISize(std::max(1, (s.width + 1) / 2), std::max(1, (s.height + 1) / 2)); }

// The number of levels for a level-0 size and a minimum size. A size
// without pixels gives one level and becomes 64 x 64 (the size of blank
// levels). A minimum size above 64 drops the coarsest levels, so that the
// coarsest kept level has about minSize pixels on its larger side.
inline int levelCount(ISize& size, int minSize)
{
    int n = CalcPyramidLevels(size);
    if (n <= 0) {
        size = ISize(kSide, kSide);
        n = 1;
    }
    if (minSize > kSide) {
        const int k = std::max(1, CalcPyramidLevels(ISize(minSize, minSize)));
        n = k >= n ? 1 : n + 1 - k;
    }
    return n;
}

// r widened to whole 64-pixel tiles.
inline IRect tileAligned(const IRect& r)
{
    return IRect(r.left & -kSide, r.top & -kSide, (r.right + kSide - 1) & -kSide, (r.bottom + kSide - 1) & -kSide);
}

// A level-0 rectangle (non-negative coordinates) in level i: left and top
// rounded down, right and bottom rounded up.
inline IRect scaledTo(const IRect& a, int level)
{
    if (level <= 0)
        return a;
    const int d = 1 << std::min(level, 30);
    return IRect(a.left / d, a.top / d, int((int64_t(a.right) + d - 1) / d), int((int64_t(a.bottom) + d - 1) / d));
}

// The coarsest level whose larger side is at least size; 0 when none is.
template <class Levels>
int levelForSize(const Levels& levels, int size)
{
    for (int i = int(levels.size()) - 1; i >= 1; --i) {
        const PixelPlane& p = levels[size_t(i)].plane;
        if (std::max(p.width(), p.height()) >= size)
            return i;
    }
    return 0;
}

// The coarsest of n levels whose scale is not below the zoom (within 1e-6
// in single precision); scale becomes the zoom relative to that level.
inline int levelForScale(int n, double& scale)
{
    const double eps = double(1e-6f);
    auto levelScale = [](int i) { return i < 1 ? 1.0 : 1.0 / std::ldexp(1.0, i); };
    int i = 0;
    while (i < n && scale + eps < levelScale(i))
        ++i;
    if (i == 0)
        return 0;
    if (i == n)
        i = n - 1;
    else if (std::fabs(scale - levelScale(i)) > eps)
        i = i - 1;
    scale = scale / levelScale(i);
    return i;
}

// ---- building ----------------------------------------------------------------

// The levels of a pyramid point at it again (after a copy or a swap).
template <class Pyramid>
void takeOwnership(Pyramid& p)
{
    for (auto& level : p.levels)
        level.owner = &p;
}

// Blank planes of the format at every level's size.
template <class Pyramid>
void buildBlank(Pyramid& p, ISize size, const PixelFormat& format, const PixelPlane::ProfilePtr& profile, int min)
{
    const int n = levelCount(size, min);
    p.minSize = min;
    p.levels.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        p.levels[size_t(i)].Init(&p, i, size, format, profile);
        size = halved(size);
    }
}

// Level 0 from a source (level0 initialises it), the coarser levels blank
// planes of the source's format and profile. A palette goes with the blank
// planes, so that an indexed image stays indexed on every level (and is
// reduced by picking, never by averaging its indices).
template <class Pyramid, class Level0>
void buildFrom(Pyramid& p, ISize size, const PixelFormat& format, const PixelPlane::ProfilePtr& profile,
    const PixelPlane::PalettePtr& palette, int min, Level0&& level0)
{
    const int n = levelCount(size, min);
    p.minSize = min;
    p.levels.resize(size_t(n));
    level0(p.levels[0]);
    for (int i = 1; i < n; ++i) {
        size = halved(size);
        auto& level = p.levels[size_t(i)];
        level.Init(&p, i, size, format, profile);
        if (palette.get())
            level.plane.setPalette(palette);
    }
}

constexpr ChannelFilter kTracked = ChannelFilter(cfColor | cfAlpha);

// Level 0 shares the plane; the blank levels take its complete format.
template <class Pyramid>
void buildFromPlane(Pyramid& p, const PixelPlane& plane, int min)
{
    buildFrom(p, plane.size(), plane.pixelFormat(cfAll), plane.profile(), plane.palette(), min,
        [&](auto& level) { level.Init(&p, 0, plane); });
}

// Level 0 is the data pyramid's level 0 as a plane; the blank levels take
// its colour, alpha and extra channels. Empty for a source without levels.
template <class Pyramid>
void buildFromData(Pyramid& p, const DataPyramid& source, int min)
{
    if (source.levels.empty()) {
        p.minSize = min;
        p.SetEmpty();
        return;
    }
    const PyramidLevel& level0 = source.levels[0];
    buildFrom(p, level0.size, level0.pixelFormat(kTracked), source.profile(), source.palette(), min,
        [&](auto& level) { level.Init(&p, 0, source); });
}

// From the other kind of plane pyramid: level 0 as that level's initialiser
// takes it; a negative minimum size takes the source's. Empty for a source
// without levels.
template <class Pyramid, class Sister>
void buildFromSister(Pyramid& p, const Sister& source, int min)
{
    if (min < 0)
        min = source.minSize;
    if (source.levels.empty()) {
        p.minSize = min;
        p.SetEmpty();
        return;
    }
    const PixelPlane& plane0 = source.levels[0].plane;
    buildFrom(p, plane0.size(), plane0.pixelFormat(kTracked), plane0.profile(), plane0.palette(), min,
        [&](auto& level) { level.Init(&p, 0, source); });
}

// A copy of the other pyramid swapped in (levels re-pointed by swap).
template <class Pyramid>
Pyramid& assignCopy(Pyramid& self, const Pyramid& other)
{
    if (&self != &other) {
        Pyramid copy(other);
        self.swap(copy);
    }
    return self;
}

// A pyramid built from the source with minimum size -1, swapped in.
template <class Pyramid, class Source>
Pyramid& rebuildFrom(Pyramid& self, const Source& source)
{
    Pyramid fresh(source, -1);
    self.swap(fresh);
    return self;
}

// ---- dirty areas ---------------------------------------------------------------

// A copy of a level-0 area widened to whole 64-pixel tiles and clipped to
// level 0.
inline Nuvel::Detail::tRegion<int> alignedArea(const Nuvel::Detail::tRegion<int>& area, const IRect& level0)
{
    Nuvel::Detail::tRegion<int> a = area;
    a.AlignTo(kSide, false);
    a.ClipTo(level0);
    return a;
}

// A copy of the record whose regions are widened to whole 64-pixel tiles
// and clipped to level 0 (channels whose region empties leave the set).
inline ChannelsDirty alignedRecord(const ChannelsDirty& d, const IRect& level0)
{
    ChannelsDirty c = d;
    for (int i = 0; i < 5; ++i)
        if (!c.group(i).isEmpty())
            c.group(i).AlignTo(kSide, false);
    c.ClipTo(level0);
    return c;
}

// Each rectangle of a level-0 area, scaled, into the records of levels 1
// and up; changed(level) once for each level whose record grew.
template <class Levels, class Changed>
void includeScaled(Levels& levels, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& area, Changed&& changed)
{
    for (size_t i = 1; i < levels.size(); ++i) {
        bool grew = false;
        for (const IRect& r : area)
            grew = levels[i].dirty.Include(channels, scaledTo(r, int(i))) || grew;
        if (grew)
            changed(levels[i]);
    }
}

// The areas of an aligned record c, scaled, into the records of levels 1
// and up: the colour area for the colour channels that d names, each alpha
// or extra area for its own channel. True when any record grew.
template <class Levels>
bool includeScaled(Levels& levels, const ChannelsDirty& d, const ChannelsDirty& c)
{
    bool grew = false;
    auto mark = [&grew](auto&) { grew = true; };
    const ChannelSet colour = d.channels().filter(cfColor);
    if (!colour.isEmpty())
        includeScaled(levels, colour, c[chRed], mark);
    for (Channel ch : d.channels().filter(cfAlpha))
        includeScaled(levels, ChannelSet(1u, int(ch)), c[ch], mark);
    return grew;
}

} // namespace PlanePyramid
} // namespace DataStorage
} // namespace Nuvel
