// Pyramids of pixel planes that derive their coarser levels when read.

#include "datastorage/PyramidScaledPP.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PlanePyramidLevels.h"
#include "datastorage/PyramidPP.h"
#include "datastorage/ScaleData.h"

#include <utility>

namespace Nuvel {
namespace DataStorage {

using namespace PlanePyramid;
using Area = Detail::tRegion<int>;

namespace {

// Callers hand the result on as a const reference, so it has to outlive the call; one shared blank
// plane does that for a level index without a plane and for a pyramid without levels.
const PixelPlane& emptyPlane()
{
    static const PixelPlane none;
    return none;
}

} // namespace

// ---- levels -------------------------------------------------------------------

PyramidLevelScaledPP& PyramidLevelScaledPP::operator=(const PyramidLevelScaledPP& other)
{
    if (this != &other) {
        // The copy is made before anything here changes, so a failed copy leaves this level as it
        // was. The owner pointer comes along unchanged; a pyramid that copies levels has to point
        // them at itself afterwards.
        PyramidLevelScaledPP copy(other);
        swap(copy);
    }
    return *this;
}

void PyramidLevelScaledPP::swap(PyramidLevelScaledPP& other)
{
    std::swap(owner, other.owner);
    std::swap(level, other.level);
    plane.swap(other.plane);
    dirty.swap(other.dirty);
}

// Reads the channels and the size from the plane, so the plane must be in place first. The record
// is emptied beforehand, otherwise channels or areas of an earlier plane would stay in it.
void PyramidLevelScaledPP::setWholeDirty()
{
    dirty = ChannelsDirty();
    dirty.Set(plane.channelSet(kTracked), rect());
}

void PyramidLevelScaledPP::Init(PyramidScaledPP* o, int index, const ISize& size, const PixelFormat& format,
    const ProfilePtr& profile)
{
    owner = o;
    level = index;
    plane = PixelPlane(format, size, profile);
    setWholeDirty();
}

void PyramidLevelScaledPP::Init(PyramidScaledPP* o, int index, const PixelPlane& source)
{
    owner = o;
    level = index;
    plane = source;
    // Level 0 is the source of every other level, so a given plane is taken as current there. On a
    // coarser level the given pixels only serve as storage until recompute replaces them.
    if (index == 0)
        dirty = ChannelsDirty();
    else
        setWholeDirty();
}

void PyramidLevelScaledPP::Init(PyramidScaledPP* o, int index, const PyramidPP& pyramid)
{
    // An index the other pyramid lacks gives the empty plane. Such a level has an empty rectangle,
    // so recompute returns early for it.
    Init(o, index,
        index >= 0 && size_t(index) < pyramid.levels.size() ? pyramid.levels[size_t(index)].plane : emptyPlane());
}

void PyramidLevelScaledPP::Init(PyramidScaledPP* o, int index, const DataPyramid& pyramid)
{
    if (index >= 0 && size_t(index) < pyramid.levels.size())
        Init(o, index, PixelPlane(pyramid.levels[size_t(index)]));
    else
        Init(o, index, emptyPlane());
}

// Brings one channel up to date by walking the 64 x 64 cells under the area and reducing each from
// the next finer level. The record is tested once for the whole area: if any part is stale, every
// touched cell is recomputed, clean ones included. This level's record is not changed here; the
// calling ValidateData does that.
void PyramidLevelScaledPP::recompute(const IRect& requested, Channel ch, bool clearDirty) const
{
    // Level 0 has nothing finer to derive from, which also ends the recursion. The size test keeps
    // level - 1 a valid index into the owner's levels.
    if (level <= 0 || !owner || size_t(level) >= owner->levels.size())
        return;
    const IRect r = requested & rect();
    if (r.isEmpty() || !dirty[ch].intersects(r))
        return;
    const PyramidLevelScaledPP& below = owner->levels[size_t(level - 1)];
    // Samples of a palette plane are indices, and the mean of indices 10 and 20 would be 15, an
    // unrelated colour. Such planes therefore take one of the existing samples.
    const bool pick = plane.palette().get() != nullptr;
    const int w = plane.width(), h = plane.height();
    // The area is widened to whole cells: columns 70 to 130 give x = 1 and 2, which cover 64 to
    // 192 before clipping to the level.
    for (int y = r.top / kSide; y < (r.bottom + kSide - 1) / kSide; ++y)
        for (int x = r.left / kSide; x < (r.right + kSide - 1) / kSide; ++x) {
            const IRect cell(x * kSide, y * kSide, std::min(x * kSide + kSide, w), std::min(y * kSide + kSide, h));
            // Doubling can pass the finer level's edge by one when its size is odd. A level 50
            // wide over one 99 wide gives a right edge of 100, clipped to 99; (99 + 1) / 2 is 50
            // again, the match reduceHalf insists on.
            IRect source(2 * cell.left, 2 * cell.top, 2 * cell.right, 2 * cell.bottom);
            if (!source.isEmpty())
                source &= below.rect();
            // Recurses one level at a time down to level 0, so the source pixels are current
            // before they are reduced. With clearDirty the source area also leaves the finer
            // records.
            below.ValidateData(source, ch, clearDirty);
            // The source first: validating it may have replaced its channel.
            const DataChannel* from = below.plane.channelReadOnly(ch);
            DataChannel* to = plane.channelReadWrite(ch);
            // A channel absent on either level has nothing to compute; the finer level has been
            // validated all the same.
            if (!from || !to)
                continue;
            if (pick)
                scaleData<HalfPick>(to, from, cell, source);
            else
                scaleData<HalfAverage>(to, from, cell, source);
        }
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const IRect& r, Channel ch, bool clearDirty) const
{
    recompute(r, ch, clearDirty);
    // The record can shrink only after recompute, which consults it to decide whether there is
    // work. Only the requested area is removed, even though whole cells were written.
    if (clearDirty)
        dirty.Exclude(ch, r);
    return plane;
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const Area& region, Channel ch, bool clearDirty) const
{
    // Compares addresses, not contents. The inner call receives the copy, whose address differs,
    // so it takes the path below and the recursion is one deep.
    if (&region == &dirty[ch]) {
        // The record itself: validate from a copy, since it shrinks below.
        const Area copy = region;
        return ValidateData(copy, ch, clearDirty);
    }
    // All rectangles are computed before the record is cut once. The flag passed to recompute
    // affects the finer levels only.
    for (const IRect& r : region)
        recompute(r, ch, clearDirty);
    if (clearDirty)
        dirty.Exclude(ch, region);
    return plane;
}

template <class A>
const PixelPlane& PyramidLevelScaledPP::validateSet(const A& area, const ChannelSet& channels) const
{
    const ChannelSet colour = channels.filter(cfColor);
    // For red, green and blue the first two calls keep the record and the third clears it.
    // Clearing after red would make green and blue look clean and leave their pixels stale. The
    // flag travels down the recursion, so the finer levels keep their shared colour record just as
    // long.
    for (Channel c : colour)
        ValidateData(area, c, c == colour.back());
    for (Channel c : channels.filter(cfAlpha))
        ValidateData(area, c, true);
    return plane;
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const IRect& r, const ChannelSet& channels) const
{
    return validateSet(r, channels);
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const Area& region, const ChannelSet& channels) const
{
    return validateSet(region, channels);
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const ChannelsDirty& d) const
{
    // A copy: the record given may be this level's own, which shrinks.
    const ChannelsDirty record = d;
    const ChannelSet colour = record.channels().filter(cfColor);
    for (Channel c : colour)
        ValidateData(record[c], c, c == colour.back());
    for (Channel c : record.channels().filter(cfAlpha))
        ValidateData(record[c], c, true);
    return plane;
}

// ---- construction -----------------------------------------------------------------

PyramidScaledPP::PyramidScaledPP(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, int min)
{
    Init(size, format, profile, min);
}

PyramidScaledPP::PyramidScaledPP(const ChannelSet& channels, ChannelType type, const ISize& size,
    const ProfilePtr& profile, int min)
{
    Init(size, PixelFormat(channels, type), profile, min);
}

PyramidScaledPP::PyramidScaledPP(const PixelPlane& plane, int min) { Init(plane, min); }
PyramidScaledPP::PyramidScaledPP(const DataPyramid& pyramid, int min) { Init(pyramid, min); }
PyramidScaledPP::PyramidScaledPP(const PyramidPP& pyramid, int min) { Init(pyramid, min); }

PyramidScaledPP::PyramidScaledPP(const PyramidScaledPP& other) : minSize(other.minSize), levels(other.levels)
{
    // The copied levels still name the other pyramid as owner; without this, recompute would read
    // the finer levels of that pyramid.
    takeOwnership(*this);
}

PyramidScaledPP& PyramidScaledPP::operator=(const PyramidScaledPP& other) { return assignCopy(*this, other); }

PyramidScaledPP& PyramidScaledPP::operator=(const PixelPlane& plane) { return rebuildFrom(*this, plane); }
PyramidScaledPP& PyramidScaledPP::operator=(const DataPyramid& pyramid) { return rebuildFrom(*this, pyramid); }
PyramidScaledPP& PyramidScaledPP::operator=(const PyramidPP& pyramid) { return rebuildFrom(*this, pyramid); }

void PyramidScaledPP::swap(PyramidScaledPP& other)
{
    std::swap(minSize, other.minSize);
    levels.swap(other.levels);
    // Swapping the vectors exchanges the level objects but not their owner pointers, so both sides
    // are re-pointed.
    takeOwnership(*this);
    takeOwnership(other);
}

void PyramidScaledPP::Init(ISize size, const PixelFormat& format, const ProfilePtr& profile, int min)
{
    buildBlank(*this, size, format, profile, min);
}

void PyramidScaledPP::Init(const PixelPlane& plane, int min) { buildFromPlane(*this, plane, min); }
void PyramidScaledPP::Init(const DataPyramid& pyramid, int min) { buildFromData(*this, pyramid, min); }
void PyramidScaledPP::Init(const PyramidPP& pyramid, int min) { buildFromSister(*this, pyramid, min); }

// ---- queries ------------------------------------------------------------------------

int PyramidScaledPP::GetLevelForSize(int size) const { return levelForSize(levels, size); }

int PyramidScaledPP::GetLevelForScale(double& scale) const { return levelForScale(int(levels.size()), scale); }

const PyramidScaledPP::ProfilePtr& PyramidScaledPP::profile() const
{
    static const ProfilePtr none;
    return levels.empty() ? none : levels[0].plane.profile();
}

const PyramidScaledPP::PalettePtr& PyramidScaledPP::palette() const
{
    static const PalettePtr none;
    return levels.empty() ? none : levels[0].plane.palette();
}

const PixelPlane& PyramidScaledPP::validatedBase() const
{
    if (levels.empty())
        return emptyPlane();
    const PyramidLevelScaledPP& base = levels[0];
    return base.ValidateData(base.rect(), base.plane.channelSet(kTracked));
}

// ---- invalidation -------------------------------------------------------------------

void PyramidScaledPP::InvalidateData(const ChannelSet& channels, bool clearBase)
{
    if (channels.isEmpty() || levels.empty())
        return;
    size_t first = 0;
    if (clearBase) {
        // Empties the base record for every channel, not just for those given.
        levels[0].dirty = ChannelsDirty();
        first = 1;
    }
    for (size_t i = first; i < levels.size(); ++i)
        levels[i].dirty.Set(channels, levels[i].rect());
}

void PyramidScaledPP::InvalidateData(const IRect& rect, const ChannelSet& channels, bool clearBase)
{
    if (rect.isEmpty() || channels.isEmpty())
        return;
    const IRect a = tileAligned(rect) & level0Rect();
    // Also ends the call for a pyramid without levels, whose level 0 rectangle is empty, before
    // levels[0] is used.
    if (a.isEmpty())
        return;
    if (clearBase)
        levels[0].dirty = ChannelsDirty();
    else if (!levels[0].dirty.Include(channels, a))
        return;
    // Scaling starts from the tile-aligned area: columns 70 to 80 become 64 to 128 at level 0 and
    // 32 to 64 at level 1.
    for (size_t i = 1; i < levels.size(); ++i)
        levels[i].dirty.Include(channels, scaledTo(a, int(i)));
}

void PyramidScaledPP::InvalidateData(const Area& region, const ChannelSet& channels, bool clearBase)
{
    if (region.isEmpty() || channels.isEmpty())
        return;
    const Area a = alignedArea(region, level0Rect());
    if (a.isEmpty())
        return;
    if (clearBase)
        levels[0].dirty = ChannelsDirty();
    else if (!levels[0].dirty.Include(channels, a))
        return;
    // The per-level callback is empty because these levels have no pack grid to keep up.
    includeScaled(levels, channels, a, [](PyramidLevelScaledPP&) {});
}

void PyramidScaledPP::InvalidateData(const ChannelsDirty& d, bool clearBase)
{
    if (d.channels().isEmpty() || levels.empty())
        return;
    const ChannelsDirty c = alignedRecord(d, level0Rect());
    if (c.channels().isEmpty())
        return;
    if (clearBase)
        levels[0].dirty = ChannelsDirty();
    else if (!levels[0].dirty.Include(c))
        return;
    includeScaled(levels, d, c);
}

void PyramidScaledPP::setProfile(const ProfilePtr& profile)
{
    for (PyramidLevelScaledPP& l : levels)
        l.plane.setProfile(profile);
}

void PyramidScaledPP::setPalette(const PalettePtr& palette)
{
    // recompute picks its reduction by the palette of the level it writes, so each level needs the
    // new value. Cells already computed keep their pixels, since nothing is marked dirty.
    for (PyramidLevelScaledPP& l : levels)
        l.plane.setPalette(palette);
}

} // namespace DataStorage
} // namespace Nuvel
