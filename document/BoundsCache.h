#pragma once
// The cached opacity bounds of a layer, mask or selection channel, brought
// up to date incrementally when the changed area of the last edit is known.

#include "base/Rect.h"

#include <cstdint>

namespace Nuvel {
namespace DataStorage {
class DataChannel;
}
namespace Document {

// Bounds of the non-zero samples of channel inside rect; (0, 0, 0, 0) when
// there are none.
IRect ChannelOpacityBounds(const DataStorage::DataChannel& channel, const IRect& rect);

// Updates bounds and the two cache bits of flags (notComputed: the next
// computation scans everything; stale: the bounds may be out of date) from
// channel (null: none) after a change of `changed` (null: unknown).
void UpdateOpacityBounds(const DataStorage::DataChannel* channel, const IRect* changed, IRect& bounds,
                         uint32_t& flags, uint32_t notComputed, uint32_t stale);

} // namespace Document
} // namespace Nuvel
