#pragma once
// An image as a resolution pyramid of pixel planes that only records where
// each level is out of date; its users compute the pixels.
//
// Level 0 is full size, level i + 1 is level i halved (rounded up, never
// below 1), down to a level that fits one 64 x 64 tile; a minimum size above
// 64 drops the coarsest levels. Every level is a complete PixelPlane with a
// ChannelsDirty of its own, in the level's coordinates.
//
// A producer calls one of the InvalidateData operations (areas in level-0
// coordinates): the area is widened to whole 64-pixel tiles at level 0,
// clipped to level 0, recorded there and, scaled down (left and top rounded
// down, right and bottom rounded up), on every coarser level. A consumer
// reads a level's dirty record, fills those areas of the level's plane from
// its own source and removes them from the record.
//
// Each of a level's five dirty regions has a pack grid (64 times a power of
// two): when a region holds 100 rectangles or more it is realigned to a
// doubled grid within its bounding box; below that the grid falls back by
// halves to 64. This keeps region inclusion (linear in the rectangles)
// cheap.
//
// Planes taken from a source share its channels copy-on-write; no pixel is
// ever copied here. No locking: one thread at a time uses a pyramid. No
// operation reports errors: empty areas and sets, and areas outside level 0,
// change nothing.

#include "cmm/cProfile.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/ChannelsDirty.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/Size.h"

#include <vector>

namespace Nuvel {
namespace DataStorage {

class DataPyramid;
class PyramidPP;
class PyramidScaledPP;

class PyramidLevelPP {
public:
    typedef SmartPtr<CMM::cProfile> ProfilePtr;

    // Grid entries: 0..3 for the regions of ids 13..16, 4 for the colour
    // region (ChannelsDirty::group order).
    static constexpr int GridCount = 5;
    static constexpr int BaseGrid = 64;

    PyramidLevelPP() = default;
    PyramidLevelPP(const PyramidLevelPP& other) = default;
    PyramidLevelPP& operator=(const PyramidLevelPP& other);
    void swap(PyramidLevelPP& other);

    // Each takes its plane, then makes the whole level dirty for the plane's
    // colour, alpha and extra channels and resets the grids to 64.
    // A new blank plane.
    void Init(PyramidPP* owner, int level, const ISize& size, const PixelFormat& format, const ProfilePtr& profile);
    // The plane, shared.
    void Init(PyramidPP* owner, int level, const PixelPlane& plane);
    // The data pyramid's level of the same index, as a plane (brought up
    // to date first).
    void Init(PyramidPP* owner, int level, const DataPyramid& pyramid);
    // The scaled pyramid's level of the same index, validated over the
    // size of its level 0 for its colour, alpha and extra channels (which
    // consumes that level's dirty record), then shared.
    void Init(PyramidPP* owner, int level, const PyramidScaledPP& pyramid);

    // Coarsens regions of 100 rectangles or more onto a doubled grid;
    // relaxes the grid of the others by halves down to 64.
    void PackDirty();

    IRect rect() const { return plane.rect(); }

    PyramidPP* owner = nullptr;
    int level = -1;
    PixelPlane plane;
    ChannelsDirty dirty;
    int packGrid[GridCount] = {BaseGrid, BaseGrid, BaseGrid, BaseGrid, BaseGrid};

private:
    void resetDirty();
};

class PyramidPP {
public:
    typedef SmartPtr<CMM::cProfile> ProfilePtr;
    typedef SharedPtr<DataPalette, CloneViaCopyConstructor> PalettePtr;

    PyramidPP() = default;
    // Blank planes of the format (or of the set in one sample type).
    PyramidPP(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, int minSize);
    PyramidPP(const ChannelSet& channels, ChannelType type, const ISize& size, const ProfilePtr& profile,
        int minSize);
    // Level 0 takes the source's image; the coarser levels are blank planes
    // of its format and profile (and palette). A scaled source's minimum
    // size stands in for a negative one.
    PyramidPP(const PixelPlane& plane, int minSize);
    PyramidPP(const DataPyramid& pyramid, int minSize);
    PyramidPP(const PyramidScaledPP& pyramid, int minSize);
    // Planes shared, dirty records and grids copied; levels re-pointed.
    PyramidPP(const PyramidPP& other);
    PyramidPP& operator=(const PyramidPP& other);
    // A pyramid built from the source with minimum size -1, swapped in.
    PyramidPP& operator=(const PixelPlane& plane);
    PyramidPP& operator=(const DataPyramid& pyramid);
    PyramidPP& operator=(const PyramidScaledPP& pyramid);
    void swap(PyramidPP& other);

    void Init(ISize size, const PixelFormat& format, const ProfilePtr& profile, int minSize);
    void Init(const PixelPlane& plane, int minSize);
    void Init(const DataPyramid& pyramid, int minSize);
    void Init(const PyramidScaledPP& pyramid, int minSize);
    // Removes every level; minSize stays.
    void SetEmpty() { levels.clear(); }

    int GetLevelForSize(int size) const;
    int GetLevelForScale(double& scale) const;
    // Level 0's profile and format; a null profile and an empty format
    // without levels.
    const ProfilePtr& profile() const;
    PixelFormat pixelFormat(ChannelFilter filter) const;

    // Dirty marking, areas in level-0 coordinates.
    // Whole channels on every level (their grids back to 64).
    void InvalidateData(const ChannelSet& channels);
    void InvalidateData(const IRect& rect, const ChannelSet& channels);
    void InvalidateData(const Nuvel::Detail::tRegion<int>& region, const ChannelSet& channels);
    void InvalidateData(const ChannelsDirty& dirty);
    // Adds another pyramid's dirty records level by level, as they are
    // (levels beyond the other's count are left).
    void InvalidateData(const PyramidPP& other);
    void ClearDirty();
    // Every plane takes the value; the whole pyramid becomes dirty.
    void setProfile(const ProfilePtr& profile);
    void setPalette(const PalettePtr& palette);

    int minSize = -1;
    std::vector<PyramidLevelPP> levels;

private:
    IRect level0Rect() const { return levels.empty() ? IRect() : levels[0].rect(); }
    void markWhole(const ChannelSet& channels);
};

} // namespace DataStorage
} // namespace Nuvel
