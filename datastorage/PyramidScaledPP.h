#pragma once
// An image as a resolution pyramid of pixel planes that computes its own
// coarser levels: level 0 is the image, every coarser level a two-to-one
// reduction of the level below it, made lazily.
//
// Level sizes and count are those of PyramidPP. Each level keeps a
// ChannelsDirty in its own coordinates: on levels from 1 up the areas whose
// pixels are stale; on level 0 a record of base changes (invalidations
// without clearBase add to it, validations with clearing that reach level 0
// remove from it, clearBase empties it).
//
// Reading: ValidateData on a level recomputes the 64 x 64 cells the area
// touches from the level below (validated first over the cells' sources,
// recursively down to level 0), when the level's record for the channel
// meets the area; otherwise nothing is computed. HalfPick for a plane with
// a palette, HalfAverage otherwise. With clearing, the area leaves the
// record. Colour channels share one record: validating a set clears it after
// its last colour channel. User channels (17..24) are never validated.
//
// Writing: change level 0's plane, then InvalidateData with the area in
// level-0 coordinates: widened to 64-pixel tiles, clipped to level 0 and
// recorded (scaled down) on every coarser level.
//
// No locking: ValidateData is const but writes the planes and records of
// its level and every finer one, so one thread at a time uses a pyramid,
// reads included. No operation reports errors.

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

class PyramidLevelScaledPP {
public:
    typedef SmartPtr<CMM::cProfile> ProfilePtr;

    PyramidLevelScaledPP() = default;
    PyramidLevelScaledPP(const PyramidLevelScaledPP& other) = default;
    PyramidLevelScaledPP& operator=(const PyramidLevelScaledPP& other);
    void swap(PyramidLevelScaledPP& other);

    // A new blank plane; the whole level dirty (level 0 included).
    void Init(PyramidScaledPP* owner, int level, const ISize& size, const PixelFormat& format,
        const ProfilePtr& profile);
    // The plane shared: level 0 clean, any other level whole dirty.
    void Init(PyramidScaledPP* owner, int level, const PixelPlane& plane);
    // The PyramidPP's level of the same index (its record is not taken).
    void Init(PyramidScaledPP* owner, int level, const PyramidPP& pyramid);
    // The data pyramid's level of the same index, as a plane.
    void Init(PyramidScaledPP* owner, int level, const DataPyramid& pyramid);

    // Rectangles and regions in this level's coordinates; each returns the
    // level's plane. The one-channel forms clear the record only when asked.
    const PixelPlane& ValidateData(const IRect& rect, Channel channel, bool clearDirty) const;
    const PixelPlane& ValidateData(const Nuvel::Detail::tRegion<int>& region, Channel channel, bool clearDirty) const;
    // The colour, alpha and extra channels of the set, clearing the record.
    const PixelPlane& ValidateData(const IRect& rect, const ChannelSet& channels) const;
    const PixelPlane& ValidateData(const Nuvel::Detail::tRegion<int>& region, const ChannelSet& channels) const;
    // Each dirty channel over its own region, clearing the record.
    const PixelPlane& ValidateData(const ChannelsDirty& dirty) const;

    IRect rect() const { return plane.rect(); }

    PyramidScaledPP* owner = nullptr;
    int level = -1;
    mutable PixelPlane plane;
    mutable ChannelsDirty dirty;

private:
    void setWholeDirty();
    // Recomputes the cells r touches when the record for the channel meets
    // r (r clipped to the level).
    void recompute(const IRect& r, Channel channel, bool clearDirty) const;
    template <class Area>
    const PixelPlane& validateSet(const Area& area, const ChannelSet& channels) const;
};

class PyramidScaledPP {
public:
    typedef SmartPtr<CMM::cProfile> ProfilePtr;
    typedef SharedPtr<DataPalette, CloneViaCopyConstructor> PalettePtr;

    PyramidScaledPP() = default;
    // Blank planes of the format (or of the set in one sample type); every
    // level dirty.
    PyramidScaledPP(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, int minSize);
    PyramidScaledPP(const ChannelSet& channels, ChannelType type, const ISize& size, const ProfilePtr& profile,
        int minSize);
    // Level 0 takes the source's image and is clean; the coarser levels are
    // blank planes of its format, profile and palette, whole dirty. A
    // PyramidPP's minimum size stands in for a negative one.
    PyramidScaledPP(const PixelPlane& plane, int minSize);
    PyramidScaledPP(const DataPyramid& pyramid, int minSize);
    PyramidScaledPP(const PyramidPP& pyramid, int minSize);
    PyramidScaledPP(const PyramidScaledPP& other);
    PyramidScaledPP& operator=(const PyramidScaledPP& other);
    PyramidScaledPP& operator=(const PixelPlane& plane);
    PyramidScaledPP& operator=(const DataPyramid& pyramid);
    PyramidScaledPP& operator=(const PyramidPP& pyramid);
    void swap(PyramidScaledPP& other);

    void Init(ISize size, const PixelFormat& format, const ProfilePtr& profile, int minSize);
    void Init(const PixelPlane& plane, int minSize);
    void Init(const DataPyramid& pyramid, int minSize);
    void Init(const PyramidPP& pyramid, int minSize);
    void SetEmpty() { levels.clear(); }

    int GetLevelForSize(int size) const;
    int GetLevelForScale(double& scale) const;
    // Level 0's profile and palette; null handles without levels.
    const ProfilePtr& profile() const;
    const PalettePtr& palette() const;

    // Level 0 brought up to date over its whole area for its colour, alpha
    // and extra channels (which only clears its record), then its plane.
    // An empty plane without levels.
    const PixelPlane& validatedBase() const;

    // Invalidation, areas in level-0 coordinates. With clearBase level 0's
    // record is emptied and only the coarser levels are marked; without it
    // the area is recorded on level 0 too, and an area already recorded
    // there marks nothing further.
    void InvalidateData(const ChannelSet& channels, bool clearBase);
    void InvalidateData(const IRect& rect, const ChannelSet& channels, bool clearBase);
    void InvalidateData(const Nuvel::Detail::tRegion<int>& region, const ChannelSet& channels, bool clearBase);
    void InvalidateData(const ChannelsDirty& dirty, bool clearBase);
    // Every plane takes the value; the records do not change.
    void setProfile(const ProfilePtr& profile);
    void setPalette(const PalettePtr& palette);

    int minSize = -1;
    std::vector<PyramidLevelScaledPP> levels;

private:
    IRect level0Rect() const { return levels.empty() ? IRect() : levels[0].rect(); }
};

} // namespace DataStorage
} // namespace Nuvel
