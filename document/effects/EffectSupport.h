#pragma once
// Steps the layer effects share: level scaling of pixel parameters, the
// offset of a distance and an angle, the float scratch mask, the hardening
// point operations and writing colour and coverage into a result plane.

#include "document/LayerEffect.h"

#include "base/Point.h"
#include "base/Region.h"
#include "colorstorage/ColorExchange.h"
#include "datastorage/ChannelsDirty.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <atomic>

namespace Nuvel {
namespace Document {
namespace EffectSupport {

using Region = Nuvel::Detail::tRegion<int>;
using Rect = Nuvel::Detail::RectT<int>;

// v * scale to the nearest integer (halves away from zero, single
// precision) clamped to lo..hi; at scale exactly 1, v unchanged.
int ScaleParameter(int v, float scale, int lo, int hi);

// (distance * cos a, distance * sin a), each truncated toward zero, with a
// in degrees from +x toward +y (down).
IPoint AngleOffset(int distance, int angle);

inline bool Cancelled(const std::atomic<int>& cancel) { return cancel.load(std::memory_order_relaxed) != 0; }

// The region with every rectangle grown by n on all four sides.
inline Region Grown(const Region& r, int n) { return r.adjusted(n, n); }
inline Region Moved(const Region& r, const IPoint& d) { return r.translated(d); }
inline Region Grown(const Rect& r, int n)
{
    Region region;
    if (!r.isEmpty())
        region.Include(r);
    return region.adjusted(n, n);
}
// r clipped to c (an empty region for an empty c).
Region Clipped(const Region& r, const Rect& c);
// a minus b.
inline Region Minus(const Region& a, const Region& b) { return a ^ b; }

// The float mask of an effect: "tmp_pp" of the buffer manager, alpha only,
// at least (w, h). Defines the box K: the alpha over (S & extent) copied in
// at (-K.left, -K.top) and the rest of the box cleared to 0.
DataStorage::DataChannel* PrepareMask(LayerEffect::BufferMgr& buffers, const DataStorage::DataChannel& alpha,
                                      const Region& source, const Rect& box);
// Blurs the mask in place: deviation size / 3 on both axes over rect, the
// box (0, 0, w, h) as valid data.
void BlurMask(DataStorage::DataChannel& mask, int size, const Rect& rect, const Rect& box);

// The hardening of a float mask over each rectangle of region: with invert,
// w = 1 - v first (the inner choke); then a value at or below threshold
// stays, factor 1 makes it 1, otherwise (w - t) / (1 - f) + t clamped to
// 0..1. Whole uniform tiles inside a rectangle are handled once.
void Choke(DataStorage::DataChannel& mask, const Region& region, float factor, float threshold, bool invert);
float ChokeValue(float v, float factor, float threshold, bool invert);

// The colour as one pixel of the plane's format without alpha, in the
// plane's profile, filled over region.
void FillColour(DataStorage::PixelPlane& out, const Region& region, const DataStorage::ColorExchange& colour);
// A zero pixel of format over region (the plane's channels of the format).
void FillZero(DataStorage::PixelPlane& out, const Region& region, const DataStorage::PixelFormat& format);
// The mask over region (mask coordinates) into the plane's alpha, each
// rectangle moved by offset, converted to the alpha's sample type.
void CopyMaskToAlpha(DataStorage::PixelPlane& out, const DataStorage::DataChannel& mask, const Region& region,
                     const IPoint& offset);

// Whether the alpha's sample type is one the effects render (8-bit, 16-bit
// or float).
inline bool SupportedAlpha(const DataStorage::DataChannel& alpha)
{
    return alpha.type() == -1 || alpha.type() == -2 || alpha.type() == -3;
}

inline DataStorage::ChannelSet AlphaOnly() { return DataStorage::ChannelSet(1, int(DataStorage::chAlpha)); }

} // namespace EffectSupport
} // namespace Document
} // namespace Nuvel
