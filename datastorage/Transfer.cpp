// Channel-by-channel copies between containers.

#include "datastorage/Transfer.h"

#include "datastorage/ContainerAccess.h"

namespace Nuvel {
namespace DataStorage {

namespace {

using Area = Detail::tRegion<int>;

// All four edges move together, so the size stays the same. This is the step between source and
// destination coordinates: (0, 0, 10, 10) moved by (5, -2) gives (5, -2, 15, 8).
inline IRect moved(const IRect& r, int dx, int dy) { return IRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy); }

// Wraps one id as a set so that the one-channel overloads run through the same templates as the
// set overloads.
ChannelSet one(Channel id)
{
    ChannelSet s;
    s.add(id);
    return s;
}

// Null when the pyramid has no levels, which callers turn into a copy that does nothing. The
// pointer leads into p.levels, so it holds only while that container is left unchanged. It is
// level 0 whatever baseLevel says.
const PyramidLevel* levelZero(const DataPyramid& p) { return p.levels.empty() ? nullptr : &p.levels[0]; }

// The whole-image shortcut between planes; other pairs have none here.
template <class D, class S>
bool shareWhole(D&, const S&, const ChannelSet&, const IRect&, const IPoint&)
{
    // False sends the caller on to the channel-by-channel copy. The non-template overloads below
    // win over this template when the types match exactly. They have to stay declared above
    // copyRect and the region templates: one added further down in this unnamed namespace would
    // not be found from there, and this fallback would be picked without any message.
    return false;
}

// What a source offers to the whole-image test of a plane destination.
struct WholeSource {
    ISize size;
    // A value of 0 never passes planeTakesWhole.
    ChannelType type;
    // Not owned; kept only to compare addresses.
    const CMM::cProfile* profile;
    // Records whether a palette is present, not what it contains.
    bool palette;
    ChannelSet channels;
};

// The whole source at (0, 0) into a plane of its size, sample type, profile
// object, palette presence and channel set, the requested channels being
// exactly that set.
bool planeTakesWhole(const PixelPlane& dst, const WholeSource& src, const ChannelSet& channels, const IRect& rect,
    const IPoint& point)
{
    // The rectangle has to equal the source's full area; one that merely contains it does not
    // qualify. For a 100 x 80 source only (0, 0, 100, 80) landing at (0, 0) passes, and the
    // destination must be 100 x 80 as well.
    if (rect != IRect(src.size) || dst.size() != src.size || point.x != 0 || point.y != 0)
        return false;
    // Type 0 is turned down on its own, because two sides that both report 0 would otherwise
    // compare as equal.
    if (src.type == 0 || src.type != dst.commonType())
        return false;
    // Profiles are compared by address, so equal profiles held in two separate objects still take
    // the channel-by-channel path. For palettes only presence has to agree.
    if (src.profile != dst.profile().get() || src.palette != bool(dst.palette().get()))
        return false;
    // Both equalities are needed because the caller then replaces the whole plane. A destination
    // channel outside the request would lose its content, and a source channel nobody asked for
    // would come along.
    return channels == src.channels && channels == dst.channelSet(cfAll);
}

bool shareWhole(PixelPlane& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // A plane given as both source and destination could pass every test below; it is left to the
    // ordinary path instead of being assigned to itself.
    if (&dst == &src)
        return false;
    // The set is taken with cfAll, the same filter planeTakesWhole uses on the destination, so the
    // two sets are comparable.
    const WholeSource whole{src.size(), src.commonType(), src.profile().get(), bool(src.palette().get()),
        src.channelSet(cfAll)};
    if (!planeTakesWhole(dst, whole, channels, rect, point))
        return false;
    // This replaces the entire plane, not just the named channels, so it must come after every
    // test has passed.
    dst = src;
    return true;
}

// From a level, the plane shares the level's channels, each brought up to
// date over the whole level first.
bool shareWhole(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // A level without an owner is never shared as a whole; its channels go through the ordinary
    // copy.
    if (!src.owner)
        return false;
    // The level's set covers colour and alpha only, while the destination's is taken with cfAll. A
    // plane holding any other kind of channel therefore cannot match and is copied channel by
    // channel, which keeps that extra channel.
    const WholeSource whole{src.size, src.channelType(chNone), src.profile().get(), bool(src.palette().get()),
        src.channelSet(ChannelFilter(cfColor | cfAlpha))};
    if (!planeTakesWhole(dst, whole, channels, rect, point))
        return false;
    dst = src;
    return true;
}

// From a pyramid (destination-area forms): the plane is made from level 0,
// so the pyramid's base must be level 0 for the sizes to agree.
bool shareWhole(PixelPlane& dst, const DataPyramid& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // The empty test comes first because levels[0] is read next. Only the destination-region form
    // gets here with a pyramid as source; the plane's other set forms pass level 0 itself and so
    // reach the overload above.
    if (src.levels.empty() || src.baseLevel != 0)
        return false;
    const PyramidLevel& level0 = src.levels[0];
    // Size, type and channels describe level 0, but the profile and palette are asked of the
    // pyramid as a whole.
    const WholeSource whole{level0.size, level0.channelType(chNone), src.profile().get(), bool(src.palette().get()),
        level0.channelSet(ChannelFilter(cfColor | cfAlpha))};
    if (!planeTakesWhole(dst, whole, channels, rect, point))
        return false;
    dst = src;
    return true;
}

// Into a pyramid: the pyramid's own sharing test, which takes the source's
// channel objects by FastUpdate.
inline IPoint shift(const IRect& rect, const IPoint& point) { return IPoint(point.x - rect.left, point.y - rect.top); }

bool shareWhole(DataPyramid& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // shareWholeSource expects an offset, not a landing point, hence shift(): a rectangle starting
    // at (10, 20) that lands at (25, 20) becomes the offset (15, 0). A true result means the
    // source has been taken over and the caller must not copy again.
    return shareWholeSource(dst, src, channels, Area(rect), shift(rect, point));
}

bool shareWhole(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    return shareWholeSource(dst, src, channels, Area(rect), shift(rect, point));
}

bool shareWhole(DataPyramid& dst, const DataPyramid& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    return shareWholeSource(dst, src, channels, Area(rect), shift(rect, point));
}

bool shareWhole(DataPyramid& dst, const DataChannel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // The count is tested first so that front() is asked only of a set with exactly one member. A
    // lone channel cannot stand for several ids.
    return channels.count() == 1 && shareWholeSource(dst, src, channels.front(), Area(rect), shift(rect, point));
}

// Expects s and d to have the same size, d to be clipped to the destination, and both sides to
// have channel c. Only the top-left corner of d reaches DataChannel::copy; the extent comes from
// s.
template <class D, class S>
void copyChannel(D& dst, const S& src, Channel c, const IRect& s, const IRect& d)
{
    using DA = typename Access::Of<D>::type;
    using SA = typename Access::Of<S>::type;
    // Access::Of selects the accessor for each container type, which lets one body serve every
    // pairing. The area goes along with the request because reading a level or pyramid may first
    // have to derive out-of-date tiles there.
    const DataChannel* from = SA::read(src, s, c);
    DataChannel* to = DA::write(dst, d, c);
    if (from && to)
        to->copy(*from, s, d.topLeft());
}

template <class D, class S>
void copyRect(D& dst, const S& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    using DA = typename Access::Of<D>::type;
    using SA = typename Access::Of<S>::type;
    // Tried before any clipping, since the test needs the rectangle and point exactly as the
    // caller gave them.
    if (shareWhole(dst, src, channels, rect, point))
        return;
    // The requested size placed at point. For rect (10, 10, 60, 40), point (80, 0) and a 100 x 100
    // destination this is (80, 0, 130, 30), which the clip below cuts to (80, 0, 100, 30).
    IRect d(point.x, point.y, point.x + rect.width(), point.y + rect.height());
    if (d.isEmpty())
        return;
    d &= DA::area(dst);
    if (d.isEmpty())
        return;
    // Derived back from the clipped d so that both rectangles keep one size. In the example above
    // the shift is (-70, 10), giving (10, 10, 30, 40): the part that would have fallen off the
    // right edge is not read.
    const IRect s = moved(d, rect.left - point.x, rect.top - point.y);
    // A channel missing on either side is passed over and the remaining ones are still copied.
    for (Channel c : channels)
        if (SA::has(src, c) && DA::has(dst, c))
            copyChannel(dst, src, c, s, d);
}

// One channel over a region in source coordinates, clipped to the destination.
template <class D, class S>
void copySourceArea(D& dst, const S& src, Channel c, const Area& region, const IPoint& offset)
{
    using DA = typename Access::Of<D>::type;
    using SA = typename Access::Of<S>::type;
    // The region's bounding box in destination coordinates, after clipping. If it is empty, no
    // rectangle of the region can land on the destination.
    const IRect box = moved(region.BoundsBox(), offset.x, offset.y) & DA::area(dst);
    // These tests come before the read so that no tiles are derived for a channel that cannot be
    // copied.
    if (region.isEmpty() || box.isEmpty() || !SA::has(src, c) || !DA::has(dst, c))
        return;
    // One read covers the whole region, moved back to source coordinates. Every rectangle read in
    // the loop lies inside this box, so the channel need not be requested again; the price is that
    // gaps between the rectangles are included in the request.
    const DataChannel* from = SA::read(src, moved(box, -offset.x, -offset.y), c);
    if (!from)
        return;
    for (const IRect& r : region) {
        // Each rectangle is clipped by itself. With offset (5, 5) and a 12 x 12 destination, (0,
        // 0, 10, 10) lands as (5, 5, 12, 12) and is read from (0, 0, 7, 7). One that misses the
        // destination is skipped without ending the loop, as later ones may still hit.
        const IRect d = moved(r, offset.x, offset.y) & DA::area(dst);
        if (d.isEmpty())
            continue;
        // Write access is requested per rectangle rather than for the box, so a pyramid does not
        // record the gaps between rectangles as changed.
        if (DataChannel* to = DA::write(dst, d, c))
            to->copy(*from, moved(d, -offset.x, -offset.y), d.topLeft());
    }
}

// One channel over a region in destination coordinates, clipped to the source.
template <class D, class S>
void copyDestinationArea(D& dst, const Area& region, const S& src, Channel c, const IPoint& offset)
{
    using DA = typename Access::Of<D>::type;
    using SA = typename Access::Of<S>::type;
    // The mirror of copySourceArea: the region is moved back by the offset and limited by the
    // source, so the box is already in source coordinates.
    const IRect box = moved(region.BoundsBox(), -offset.x, -offset.y) & SA::area(src);
    if (region.isEmpty() || box.isEmpty() || !SA::has(src, c) || !DA::has(dst, c))
        return;
    const DataChannel* from = SA::read(src, box, c);
    if (!from)
        return;
    for (const IRect& r : region) {
        // With offset (20, 0), the destination rectangle (15, 0, 30, 10) maps to (-5, 0, 10, 10),
        // and the source leaves (0, 0, 10, 10).
        const IRect s = moved(r, -offset.x, -offset.y) & SA::area(src);
        if (s.isEmpty())
            continue;
        // Recomputed from the clipped s, not taken from r. In the example it is (20, 0, 30, 10),
        // so the destination columns 15 to 19, which have no source, keep their content. The
        // destination's own bounds are left to DataChannel::copy.
        const IRect d = moved(s, offset.x, offset.y);
        if (DataChannel* to = DA::write(dst, d, c))
            to->copy(*from, s, d.topLeft());
    }
}

template <class D, class S>
void copySourceRegion(D& dst, const S& src, const ChannelSet& channels, const Area& region, const IPoint& offset)
{
    // With a zero offset a rectangle lands on its own top-left corner, which is the point
    // shareWhole expects. A region of several rectangles is not tried, even if together they cover
    // the whole image.
    if (region.count() == 1 && offset.x == 0 && offset.y == 0 &&
        shareWhole(dst, src, channels, region.rects()[0], region.rects()[0].topLeft()))
        return;
    // An empty region passes the test above by and ends here, each channel returning at once.
    for (Channel c : channels)
        copySourceArea(dst, src, c, region, offset);
}

template <class D, class S>
void copyDestinationRegion(D& dst, const Area& region, const S& src, const ChannelSet& channels, const IPoint& offset)
{
    // With a zero offset source and destination coordinates coincide, so a region given in
    // destination coordinates can be handed to the same test unchanged.
    if (region.count() == 1 && offset.x == 0 && offset.y == 0 &&
        shareWhole(dst, src, channels, region.rects()[0], region.rects()[0].topLeft()))
        return;
    for (Channel c : channels)
        copyDestinationArea(dst, region, src, c, offset);
}

template <class D, class S>
void copyDirtySource(D& dst, const S& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    // Each channel brings its own region, so there is no single rectangle to try the whole-image
    // shortcut with; these forms always copy channel by channel.
    for (Channel c : dirty.channels())
        copySourceArea(dst, src, c, dirty[c], offset);
}

template <class D, class S>
void copyDirtyDestination(D& dst, const ChannelsDirty& dirty, const S& src, const IPoint& offset)
{
    for (Channel c : dirty.channels())
        copyDestinationArea(dst, dirty[c], src, c, offset);
}

} // namespace

void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, channels, rect, point);
}

void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(PixelPlane& dst, const Detail::tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, channels, rect, point);
}

void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(PixelPlane& dst, const Detail::tRegion<int>& region, const PyramidLevel& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // Passing the level instead of the pyramid is what makes this form read level 0 and use the
    // level's sharing test. A pyramid without levels leaves the plane untouched.
    if (const PyramidLevel* l = levelZero(src))
        copyRect(dst, *l, channels, rect, point);
}

void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    if (const PyramidLevel* l = levelZero(src))
        copySourceRegion(dst, *l, channels, region, offset);
}

void copy(PixelPlane& dst, const Detail::tRegion<int>& region, const DataPyramid& src, const ChannelSet& channels, const IPoint& offset)
{
    // The pyramid itself is passed on here, so its accessor reads the base level. When baseLevel
    // is not 0, the same coordinates therefore name different pixels than in the two overloads
    // above.
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // No shareWhole overload takes a level as destination, so even a whole-image copy into a level
    // goes channel by channel.
    copyRect(dst, src, channels, rect, point);
}

void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(PyramidLevel& dst, const Detail::tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, channels, rect, point);
}

void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(PyramidLevel& dst, const Detail::tRegion<int>& region, const PyramidLevel& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    // A whole-image match hands the source to the pyramid, which signals immediately. Otherwise
    // only the base level is written and the owner still has to call NotifyChanges, so callers
    // cannot assume either outcome.
    copyRect(dst, src, channels, rect, point);
}

void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(DataPyramid& dst, const Detail::tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, channels, rect, point);
}

void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(DataPyramid& dst, const Detail::tRegion<int>& region, const PyramidLevel& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& channels, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, channels, rect, point);
}

void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& channels, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, channels, region, offset);
}

void copy(DataPyramid& dst, const Detail::tRegion<int>& region, const DataPyramid& src, const ChannelSet& channels, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, channels, offset);
}

void copy(PixelPlane& dst, const PixelPlane& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    copyDirtySource(dst, src, dirty, offset);
}

void copy(PixelPlane& dst, const ChannelsDirty& dirty, const PixelPlane& src, const IPoint& offset)
{
    copyDirtyDestination(dst, dirty, src, offset);
}

void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    copyDirtySource(dst, src, dirty, offset);
}

void copy(PixelPlane& dst, const ChannelsDirty& dirty, const PyramidLevel& src, const IPoint& offset)
{
    copyDirtyDestination(dst, dirty, src, offset);
}

void copy(PixelPlane& dst, const DataPyramid& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    // Level 0 is chosen as in the rectangle form; the destination-dirty form below reads the base
    // level.
    if (const PyramidLevel* l = levelZero(src))
        copyDirtySource(dst, *l, dirty, offset);
}

void copy(PixelPlane& dst, const ChannelsDirty& dirty, const DataPyramid& src, const IPoint& offset)
{
    copyDirtyDestination(dst, dirty, src, offset);
}

void copy(DataPyramid& dst, const PixelPlane& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    // The dirty forms never reach shareWholeSource, so a pyramid written this way is not signalled
    // from here, however large the regions are.
    copyDirtySource(dst, src, dirty, offset);
}

void copy(DataPyramid& dst, const ChannelsDirty& dirty, const PixelPlane& src, const IPoint& offset)
{
    copyDirtyDestination(dst, dirty, src, offset);
}

void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    copyDirtySource(dst, src, dirty, offset);
}

void copy(DataPyramid& dst, const ChannelsDirty& dirty, const PyramidLevel& src, const IPoint& offset)
{
    copyDirtyDestination(dst, dirty, src, offset);
}

void copy(DataPyramid& dst, const DataPyramid& src, const ChannelsDirty& dirty, const IPoint& offset)
{
    copyDirtySource(dst, src, dirty, offset);
}

void copy(DataPyramid& dst, const ChannelsDirty& dirty, const DataPyramid& src, const IPoint& offset)
{
    copyDirtyDestination(dst, dirty, src, offset);
}

void copy(PixelPlane& dst, const DataChannel& src, Channel id, const IRect& rect, const IPoint& point)
{
    // A plane has no sharing overload for a lone channel, so this is always an ordinary copy, and
    // the plane's other channels are not touched.
    copyRect(dst, src, one(id), rect, point);
}

void copy(PixelPlane& dst, const DataChannel& src, Channel id, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, one(id), region, offset);
}

void copy(PixelPlane& dst, const Detail::tRegion<int>& region, const DataChannel& src, Channel id, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, one(id), offset);
}

void copy(DataChannel& dst, const PixelPlane& src, Channel id, const IRect& rect, const IPoint& point)
{
    // The id names the channel to read from the plane; the destination is a single channel object
    // and is never replaced as a whole.
    copyRect(dst, src, one(id), rect, point);
}

void copy(DataChannel& dst, const PixelPlane& src, Channel id, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, one(id), region, offset);
}

void copy(DataChannel& dst, const Detail::tRegion<int>& region, const PixelPlane& src, Channel id, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, one(id), offset);
}

void copy(PyramidLevel& dst, const DataChannel& src, Channel id, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, one(id), rect, point);
}

void copy(PyramidLevel& dst, const DataChannel& src, Channel id, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, one(id), region, offset);
}

void copy(PyramidLevel& dst, const Detail::tRegion<int>& region, const DataChannel& src, Channel id, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, one(id), offset);
}

void copy(DataChannel& dst, const PyramidLevel& src, Channel id, const IRect& rect, const IPoint& point)
{
    copyRect(dst, src, one(id), rect, point);
}

void copy(DataChannel& dst, const PyramidLevel& src, Channel id, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, one(id), region, offset);
}

void copy(DataChannel& dst, const Detail::tRegion<int>& region, const PyramidLevel& src, Channel id, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, one(id), offset);
}

void copy(DataPyramid& dst, const DataChannel& src, Channel id, const IRect& rect, const IPoint& point)
{
    // A pyramid is the one destination that can take over a lone channel, when its own sharing
    // test accepts it; the region forms below can get there too with a single rectangle and a zero
    // offset.
    copyRect(dst, src, one(id), rect, point);
}

void copy(DataPyramid& dst, const DataChannel& src, Channel id, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, one(id), region, offset);
}

void copy(DataPyramid& dst, const Detail::tRegion<int>& region, const DataChannel& src, Channel id, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, one(id), offset);
}

void copy(DataChannel& dst, const DataPyramid& src, Channel id, const IRect& rect, const IPoint& point)
{
    // Unlike a plane destination, a lone channel is filled from the pyramid's base level in all
    // three forms, since levelZero is not involved.
    copyRect(dst, src, one(id), rect, point);
}

void copy(DataChannel& dst, const DataPyramid& src, Channel id, const Detail::tRegion<int>& region, const IPoint& offset)
{
    copySourceRegion(dst, src, one(id), region, offset);
}

void copy(DataChannel& dst, const Detail::tRegion<int>& region, const DataPyramid& src, Channel id, const IPoint& offset)
{
    copyDestinationRegion(dst, region, src, one(id), offset);
}

// This and the overloads below read none of their arguments and leave no record, and no copy in
// this file depends on their having been called.
void markMonotones(const PixelPlane&, const IRect&) {}

void markMonotones(const PixelPlane&, const Detail::tRegion<int>&) {}

void markMonotones(const PixelPlane&, const ChannelSet&, const IRect&) {}

void markMonotones(const PixelPlane&, const ChannelSet&, const Detail::tRegion<int>&) {}

void markMonotones(const PyramidLevel&, const IRect&) {}

void markMonotones(const PyramidLevel&, const Detail::tRegion<int>&) {}

void markMonotones(const PyramidLevel&, const ChannelSet&, const IRect&) {}

void markMonotones(const PyramidLevel&, const ChannelSet&, const Detail::tRegion<int>&) {}

void markMonotones(const DataPyramid&, const IRect&) {}

void markMonotones(const DataPyramid&, const Detail::tRegion<int>&) {}

void markMonotones(const DataPyramid&, const ChannelSet&, const IRect&) {}

void markMonotones(const DataPyramid&, const ChannelSet&, const Detail::tRegion<int>&) {}

} // namespace DataStorage
} // namespace Nuvel
