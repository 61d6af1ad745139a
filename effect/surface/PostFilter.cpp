/*
 * Brings a result pyramid up to date with a source plane when the owner reports a change. The
 * notification methods all end in the virtual MakeData, so the canvas filter replaces the plain
 * copy with lighting and inherits the rest. It lights into a working plane first and then copies
 * the requested region into the full-resolution level. Its texture maps stay between calls, and
 * DisconnectData drops them.
 */
#include "effect/surface/PostFilter.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/ProgressData.h"
#include "effect/detail/Parallel.h"
#include "effect/surface/SurfaceRelief.h"

#include <algorithm>

namespace Nuvel {
namespace Surface {

using namespace DataStorage;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;

namespace {

// Copies the colour and alpha channels of source inside the rectangles of
// region into the result's full-resolution level.
void copyRegion(PixelPlane const& source, DataPyramid& result, tRegion<int> const& region)
{
    if (result.levels.empty())
        return;
    PyramidLevel& level = result.levels[0];
    const ChannelSet set = level.channelSet(ChannelFilter(cfColor | cfAlpha));
    const RectT<int> bounds(0, 0, level.width(), level.height());
    for (const RectT<int>& raw : region.rects()) {
        // Rectangles may reach past the image; the part outside is cut off here, so callers need
        // not clip.
        const RectT<int> r = raw & bounds;
        if (r.isEmpty())
            continue;
        for (Channel c : set) {
            const DataChannel* from = source.channelReadOnly(c);
            DataChannel* to = level.channelReadWrite(r, c);
            if (from && to)
                to->copy(*from, r, r.topLeft());
        }
    }
}

} // namespace

// Keeps only the addresses, so both objects must outlive the connection. Nothing is computed until
// a change is reported or MakeData is called.
void BasePostFilter::ConnectData(PixelPlane const& s, DataPyramid& r)
{
    source = &s;
    result = &r;
    connected = true;
}

void BasePostFilter::DisconnectData()
{
    connected = false;
    source = nullptr;
    result = nullptr;
}

SizeT<int> BasePostFilter::resultSize() const
{
    if (!result || result->levels.empty())
        return SizeT<int>(0, 0);
    return SizeT<int>(result->levels[0].width(), result->levels[0].height());
}

void BasePostFilter::SourceChanged()
{
    if (connected)
        MakeData(RectT<int>(resultSize()));
}

void BasePostFilter::SourceChanged(RectT<int> r)
{
    if (connected)
        MakeData(r);
}

void BasePostFilter::SourceChanged(tRegion<int> const& g)
{
    if (connected)
        MakeData(g);
}

void BasePostFilter::ParamsChanged()
{
    if (connected && source)
        MakeData(RectT<int>(0, 0, source->width(), source->height()));
}

bool BasePostFilter::MakeData(RectT<int> r)
{
    if (r.isEmpty() || !connected || !source || !result)
        return false;
    // Only tests for an overlap with the image; copyRegion does its own clipping.
    const RectT<int> clipped = r & RectT<int>(resultSize());
    if (clipped.isEmpty())
        return false;
    copyRegion(*source, *result, tRegion<int>(r));
    result->NotifyChanges();
    return true;
}

bool BasePostFilter::MakeData(tRegion<int> const& g)
{
    // The bounding box also covers the gaps between the region's rectangles, so those are copied
    // too.
    return MakeData(g.BoundsBox());
}

// Work from x 100 to 300 in a single tile row touches tile columns 1 to 4. For 3 threads they are
// shared out as 2, 1 and 1, giving strips 100-192, 192-256 and 256-300 after clipping. Coordinates
// must not be negative, because the divisions round toward zero.
std::vector<RectT<int>> splitStrips(RectT<int> work, int threads)
{
    std::vector<RectT<int>> out;
    if (work.isEmpty() || threads < 1)
        return out;
    const int rows = (work.bottom + 63) / 64 - work.top / 64;
    const int cols = (work.right + 63) / 64 - work.left / 64;
    const bool vertical = cols >= rows;
    const int c = vertical ? cols : rows;
    const int first = vertical ? work.left / 64 : work.top / 64;
    const int n = std::min(threads, c);
    int tile = first;
    for (int i = 0; i < n; ++i) {
        const int count = c / n + (i < c % n ? 1 : 0);
        const RectT<int> span = vertical ? RectT<int>(64 * tile, work.top, 64 * (tile + count), work.bottom)
                                         : RectT<int>(work.left, 64 * tile, work.right, 64 * (tile + count));
        out.push_back(span & work);
        tile += count;
    }
    return out;
}

namespace {

// The canvas stage runs once at a time in the process.
bool s_surfaceBusy = false;

// Clears the flag on every way out of MakeData, including an exception from a strip.
struct BusyGuard {
    BusyGuard() { s_surfaceBusy = true; }
    ~BusyGuard() { s_surfaceBusy = false; }
};

void clearOption(SurfaceOption& o)
{
    o.canvas = false;
    o.texture.clear();
    o.lightX = o.lightY = 0.0;
    o.brightness = o.embossment = o.distortion = 0.0f;
}

} // namespace

// The option is cleared as well, so after reconnecting the owner must set it again; until then
// MakeData just copies the source.
void SurfacePostFilter::DisconnectData()
{
    clearOption(option);
    clearOption(applied_option);
    height_channel = DataChannel();
    normal_plane = PixelPlane();
    work_plane = PixelPlane();
    BasePostFilter::DisconnectData();
}

bool SurfacePostFilter::MakeData(Detail::RectT<int> r)
{
    return MakeData(Detail::tRegion<int>(r));
}

bool SurfacePostFilter::MakeData(Detail::tRegion<int> const& region)
{
    // Having nothing to do counts as success here, while the base class returns false for it.
    if (region.isEmpty() || !connected || !source || !result)
        return true;
    const int W = source->width(), H = source->height();
    if (W < 1 || H < 1 || resultSize() != Detail::SizeT<int>(W, H))
        return false;
    // A refused call is not queued. The test must precede the guard, whose destructor would
    // otherwise clear the flag of the run still in progress.
    if (s_surfaceBusy)
        return false;
    BusyGuard busy;
    ProgressData progress;
    progress.reset();
    progress.setBar(0, 100);

    const QImage& img = option.texture.image;
    if (!option.canvas || img.isNull() || img.width() < 1 || img.height() < 1) {
        copyRegion(*source, *result, region);
        // Only the canvas flag is recorded. The applied texture still describes the maps in
        // memory, so switching the canvas back on with the same texture and size does not rebuild
        // them.
        applied_option.canvas = option.canvas;
        result->NotifyChanges();
        return true;
    }

    // Rounds down and adds one, so a distortion of 2.5 gives a margin of 3 pixels and 0 still
    // gives 1.
    const int m = int(double(option.distortion) + 1.0);
    const Detail::RectT<int> box = region.BoundsBox();
    Detail::RectT<int> work(box.left - m, box.top - m, box.right + m, box.bottom + m);
    if (!work.isEmpty())
        work &= Detail::RectT<int>(0, 0, W, H);

    if (!(option.texture == applied_option.texture) || height_channel.size() != Detail::SizeT<int>(W, H)) {
        progress.setComplexity(0.5);
        if (!SurfaceMakeTexture(option, Detail::SizeT<int>(W, H), height_channel, normal_plane, &progress))
            return false;
        work = Detail::RectT<int>(0, 0, W, H);
    }
    progress.setComplexity(0.5);
    // Recorded only after the maps were made: if making them fails, a new texture still differs
    // from the applied one and the next call tries again.
    applied_option = option;

    // The working copy shares the result's tiles until written.
    const PyramidLevel& level = result->levels[0];
    work_plane = PixelPlane();
    work_plane.resize(Detail::SizeT<int>(W, H), false);
    const Channel ids[4] = {chRed, chGreen, chBlue, chAlpha};
    for (Channel c : ids)
        if (const DataChannel* ch = level.channelReadOnly(level.rect(), c))
            work_plane.addChannel(c, *ch);
    // Write access is requested here on one thread, before the strips start working on the shared
    // plane.
    for (Channel c : ids)
        work_plane.channelReadWrite(c);

    const int threads = threadsOverride > 0 ? threadsOverride : Effect::workerCount(1 << 20, 1);
    const long long area = (long long)work.width() * work.height();
    // A 256 x 256 area (65536 pixels) is still lit in one piece; strips start one pixel above
    // that. The product is taken in long long so that large images do not overflow int.
    if (work.isEmpty() || area < 65537 || threads < 2) {
        SurfaceUpdateResult(applied_option, work, normal_plane, *source, work_plane, &progress);
    } else {
        ProgressData shared;
        shared.setBar(0, 100);
        shared.setFrozen(true);
        // The strips do not overlap and meet only on tile borders, so no two tasks are given the
        // same tile to light.
        const std::vector<Detail::RectT<int>> strips = splitStrips(work, threads);
        // An exception of a strip (say, no room in the swap file) is
        // rethrown here as it was.
        Effect::parallelTasks(int(strips.size()), [&](int i) {
            SurfaceUpdateResult(applied_option, strips[std::size_t(i)], normal_plane, *source, work_plane, &shared);
        });
    }
    // The margin was lit only in the working plane; just the requested region reaches the result.
    copyRegion(work_plane, *result, region);
    result->NotifyChanges();
    return true;
}

} // namespace Surface
} // namespace Nuvel
