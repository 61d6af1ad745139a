/*
 * Keeps the box around a channel's non-zero samples current after an edit, scanning as little as
 * the change permits. Each case of the update relies on the earlier ones having returned, so their
 * order matters. The caller owns the box and the flag word, and both are changed in place.
 */
#include "document/BoundsCache.h"

#include "datastorage/DataChannel.h"
#include "datastorage/resample/OpacityBounds.h"

namespace Nuvel {
namespace Document {

IRect ChannelOpacityBounds(const DataStorage::DataChannel& channel, const IRect& rect)
{
    IRect r = DataStorage::opacityBounds(channel, rect);
    return r.isEmpty() ? IRect(0, 0, 0, 0) : r;
}

void UpdateOpacityBounds(const DataStorage::DataChannel* channel, const IRect* changed, IRect& bounds,
                         uint32_t& flags, uint32_t notComputed, uint32_t stale)
{
    if (!channel || channel->width() < 1 || channel->height() < 1) {
        if (!(flags & notComputed)) {
            flags |= notComputed;
            flags &= ~stale;
            bounds = IRect(0, 0, 0, 0);
        }
        return;
    }
    const uint32_t clean = ~(notComputed | stale);
    if (!changed || changed->isEmpty() || (flags & notComputed)) {
        bounds = ChannelOpacityBounds(*channel, channel->rect());
        flags &= clean;
        return;
    }
    const IRect& c = *changed;
    if (bounds.isEmpty()) {
        bounds = ChannelOpacityBounds(*channel, c);
        flags &= clean;
        return;
    }
    // The edit misses all four border rows and columns of the box, where its outermost samples
    // lie, so the box can neither shrink nor grow.
    if (c.left > bounds.left && c.right < bounds.right && c.top > bounds.top && c.bottom < bounds.bottom) {
        flags &= ~stale;
        return;
    }
    if (bounds.right > c.left && bounds.left < c.right && bounds.bottom > c.top && bounds.top < c.bottom) {
        bounds = ChannelOpacityBounds(*channel, bounds | c);
        flags &= clean;
        return;
    }
    // The edit lies wholly outside the box, so the old samples stand and new ones can only widen
    // it.
    IRect found = ChannelOpacityBounds(*channel, c);
    if (found.isEmpty())
        return;
    bounds = bounds | found;
    flags &= clean;
}

} // namespace Document
} // namespace Nuvel
