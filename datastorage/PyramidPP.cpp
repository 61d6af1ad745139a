// Pyramids of pixel planes that record where each level is out of date.

#include "datastorage/PyramidPP.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PlanePyramidLevels.h"
#include "datastorage/PyramidScaledPP.h"

#include <utility>

namespace Nuvel {
namespace DataStorage {

using namespace PlanePyramid;
using Area = Detail::tRegion<int>;

namespace {

// Stands in for level 0's channels when a pyramid has no levels; markWhole then has nothing to
// loop over.
const ChannelSet& emptySet()
{
    static const ChannelSet none;
    return none;
}

} // namespace

// ---- levels -------------------------------------------------------------------

PyramidLevelPP& PyramidLevelPP::operator=(const PyramidLevelPP& other)
{
    if (this != &other) {
        PyramidLevelPP copy(other);
        swap(copy);
    }
    return *this;
}

// The owner pointers travel with the contents, so whoever swaps levels between pyramids must
// re-point them, as takeOwnership does.
void PyramidLevelPP::swap(PyramidLevelPP& other)
{
    std::swap(owner, other.owner);
    std::swap(level, other.level);
    plane.swap(other.plane);
    dirty.swap(other.dirty);
    for (int i = 0; i < GridCount; ++i)
        std::swap(packGrid[i], other.packGrid[i]);
}

// Each Init calls this last, because the channels to mark come from the plane just assigned. The
// whole level starts dirty, even when the plane already holds pixels.
void PyramidLevelPP::resetDirty()
{
    dirty = ChannelsDirty();
    dirty.Set(plane.channelSet(kTracked), rect());
    for (int& g : packGrid)
        g = BaseGrid;
}

void PyramidLevelPP::Init(PyramidPP* o, int index, const ISize& size, const PixelFormat& format,
    const ProfilePtr& profile)
{
    owner = o;
    level = index;
    plane = PixelPlane(format, size, profile);
    resetDirty();
}

void PyramidLevelPP::Init(PyramidPP* o, int index, const PixelPlane& source)
{
    owner = o;
    level = index;
    plane = source;
    resetDirty();
}

void PyramidLevelPP::Init(PyramidPP* o, int index, const DataPyramid& pyramid)
{
    owner = o;
    level = index;
    // The sign test must come first: a negative index cast to size_t would become a huge number.
    // An index outside the source leaves an empty plane.
    if (index >= 0 && size_t(index) < pyramid.levels.size())
        plane = pyramid.levels[size_t(index)];
    else
        plane = PixelPlane();
    resetDirty();
}

void PyramidLevelPP::Init(PyramidPP* o, int index, const PyramidScaledPP& pyramid)
{
    owner = o;
    level = index;
    if (index >= 0 && size_t(index) < pyramid.levels.size() && !pyramid.levels.empty()) {
        const PyramidLevelScaledPP& source = pyramid.levels[size_t(index)];
        // The rectangle is that of level 0 whatever the index, so the request covers the entire
        // image.
        plane = source.ValidateData(pyramid.levels[0].rect(), source.plane.channelSet(kTracked));
    } else {
        plane = PixelPlane();
    }
    resetDirty();
}

// Keeps the regions from breaking into too many rectangles. Each region has its own grid spacing,
// remembered between calls: 100 rectangles or more double it and align the region to it, fewer let
// it fall back by half. Two crowded calls take it from BaseGrid to 4 times that, and two calmer
// ones bring it back.
void PyramidLevelPP::PackDirty()
{
    // The colour region first, then those of 13, 14, 15 and 16.
    static const int order[GridCount] = {4, 0, 1, 2, 3};
    for (int index : order) {
        Area& region = dirty.group(index);
        int& g = packGrid[index];
        if (region.count() > 99) {
            g *= 2;
            region.AlignTo(g, true);
        } else if (g > BaseGrid) {
            // Only the spacing shrinks here; the region keeps its shape, and the spacing does not
            // drop below BaseGrid.
            g = g >= 2 * BaseGrid ? g / 2 : BaseGrid;
        }
    }
}

// ---- construction -----------------------------------------------------------------

PyramidPP::PyramidPP(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, int min)
{
    Init(size, format, profile, min);
}

PyramidPP::PyramidPP(const ChannelSet& channels, ChannelType type, const ISize& size, const ProfilePtr& profile,
    int min)
{
    Init(size, PixelFormat(channels, type), profile, min);
}

PyramidPP::PyramidPP(const PixelPlane& plane, int min) { Init(plane, min); }
PyramidPP::PyramidPP(const DataPyramid& pyramid, int min) { Init(pyramid, min); }
PyramidPP::PyramidPP(const PyramidScaledPP& pyramid, int min) { Init(pyramid, min); }

// The copied levels still point at the other pyramid until takeOwnership re-points them.
PyramidPP::PyramidPP(const PyramidPP& other) : minSize(other.minSize), levels(other.levels) { takeOwnership(*this); }

PyramidPP& PyramidPP::operator=(const PyramidPP& other) { return assignCopy(*this, other); }

// The new pyramid is complete before the swap, so the plane may be one of this pyramid's own
// levels. Minimum size -1 drops no coarse levels.
PyramidPP& PyramidPP::operator=(const PixelPlane& plane) { return rebuildFrom(*this, plane); }
PyramidPP& PyramidPP::operator=(const DataPyramid& pyramid) { return rebuildFrom(*this, pyramid); }
// Here the -1 makes buildFromSister take over the source's minimum size.
PyramidPP& PyramidPP::operator=(const PyramidScaledPP& pyramid) { return rebuildFrom(*this, pyramid); }

// Swapping the vectors leaves each level pointing at its former pyramid, hence both calls to
// takeOwnership.
void PyramidPP::swap(PyramidPP& other)
{
    std::swap(minSize, other.minSize);
    levels.swap(other.levels);
    takeOwnership(*this);
    takeOwnership(other);
}

void PyramidPP::Init(ISize size, const PixelFormat& format, const ProfilePtr& profile, int min)
{
    // Each level is half the one before, rounded up: 300 x 201 gives 150 x 101, then 75 x 51.
    buildBlank(*this, size, format, profile, min);
}

void PyramidPP::Init(const PixelPlane& plane, int min) { buildFromPlane(*this, plane, min); }
void PyramidPP::Init(const DataPyramid& pyramid, int min) { buildFromData(*this, pyramid, min); }
void PyramidPP::Init(const PyramidScaledPP& pyramid, int min) { buildFromSister(*this, pyramid, min); }

// ---- queries ------------------------------------------------------------------------

int PyramidPP::GetLevelForSize(int size) const { return levelForSize(levels, size); }

// With 4 levels (scales 1, 0.5, 0.25, 0.125) a zoom of 0.3 gives level 1 and leaves scale at 0.6.
// A pyramid without levels also gives 0, so 0 is not proof that a level exists.
int PyramidPP::GetLevelForScale(double& scale) const { return levelForScale(int(levels.size()), scale); }

const PyramidPP::ProfilePtr& PyramidPP::profile() const
{
    // The function returns a reference, so the null profile has to outlive the call.
    static const ProfilePtr none;
    return levels.empty() ? none : levels[0].plane.profile();
}

PixelFormat PyramidPP::pixelFormat(ChannelFilter filter) const
{
    if (levels.empty()) {
        PixelFormat format;
        format.clear();
        return format;
    }
    return levels[0].plane.pixelFormat(filter);
}

// ---- dirty marking ------------------------------------------------------------------

void PyramidPP::InvalidateData(const ChannelSet& channels)
{
    if (channels.isEmpty())
        return;
    const bool colour = !channels.filter(cfColor).isEmpty();
    for (PyramidLevelPP& l : levels) {
        // A region set to the full rectangle no longer needs a coarse grid, so the spacing
        // restarts, but only for the groups of the named channels: entry 4 for colour, id -
        // chAlpha for the others.
        l.dirty.Set(channels, l.rect());
        if (colour)
            l.packGrid[4] = PyramidLevelPP::BaseGrid;
        for (int id = chAlpha; id <= chExtra; ++id)
            if (channels.has(id))
                l.packGrid[id - chAlpha] = PyramidLevelPP::BaseGrid;
    }
}

void PyramidPP::InvalidateData(const IRect& rect, const ChannelSet& channels)
{
    if (rect.isEmpty() || channels.isEmpty())
        return;
    // On a level 0 of 150 x 100, the rectangle (70, 10, 130, 60) widens to (64, 0, 192, 64) and is
    // clipped to (64, 0, 150, 64); level 1 then records (32, 0, 75, 32). Clipping also removes
    // negative coordinates, which scaledTo does not accept.
    const IRect a = tileAligned(rect) & level0Rect();
    if (a.isEmpty())
        return;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].dirty.Include(channels, scaledTo(a, int(i))))
            levels[i].PackDirty();
}

void PyramidPP::InvalidateData(const Area& region, const ChannelSet& channels)
{
    if (region.isEmpty() || channels.isEmpty())
        return;
    const Area a = alignedArea(region, level0Rect());
    if (a.isEmpty())
        return;
    if (levels[0].dirty.Include(channels, a))
        levels[0].PackDirty();
    // Each coarser level is packed at most once, after all rectangles are in, and not once per
    // rectangle.
    includeScaled(levels, channels, a, [](PyramidLevelPP& l) { l.PackDirty(); });
}

void PyramidPP::InvalidateData(const ChannelsDirty& d)
{
    if (d.channels().isEmpty() || levels.empty())
        return;
    // Channels whose area lies wholly outside level 0 drop out here, so the record can become
    // empty even though d was not.
    const ChannelsDirty c = alignedRecord(d, level0Rect());
    if (c.channels().isEmpty())
        return;
    if (levels[0].dirty.Include(c))
        levels[0].PackDirty();
    // Any growth packs every coarser level.
    if (includeScaled(levels, d, c))
        for (size_t i = 1; i < levels.size(); ++i)
            levels[i].PackDirty();
}

// Merges the records level by level as they stand, with no scaling or tile alignment, so it suits
// pyramids with equal level sizes. Levels beyond the shorter pyramid stay as they are.
void PyramidPP::InvalidateData(const PyramidPP& other)
{
    const size_t n = std::min(levels.size(), other.levels.size());
    for (size_t i = 0; i < n; ++i)
        if (levels[i].dirty.Include(other.levels[i].dirty))
            levels[i].PackDirty();
}

// The grid spacings are kept, so the next PackDirty goes on from the spacing reached before.
void PyramidPP::ClearDirty()
{
    for (PyramidLevelPP& l : levels)
        l.dirty = ChannelsDirty();
}

// Restarts all the spacings, whatever channels are given; both callers pass every tracked channel
// of level 0.
void PyramidPP::markWhole(const ChannelSet& channels)
{
    for (PyramidLevelPP& l : levels) {
        l.dirty.Set(channels, l.rect());
        for (int& g : l.packGrid)
            g = PyramidLevelPP::BaseGrid;
    }
}

void PyramidPP::setProfile(const ProfilePtr& profile)
{
    // All levels get the profile, so that they keep agreeing with level 0, which profile()
    // reports.
    for (PyramidLevelPP& l : levels)
        l.plane.setProfile(profile);
    markWhole(levels.empty() ? emptySet() : levels[0].plane.channelSet(kTracked));
}

void PyramidPP::setPalette(const PalettePtr& palette)
{
    for (PyramidLevelPP& l : levels)
        l.plane.setPalette(palette);
    markWhole(levels.empty() ? emptySet() : levels[0].plane.channelSet(kTracked));
}

} // namespace DataStorage
} // namespace Nuvel
