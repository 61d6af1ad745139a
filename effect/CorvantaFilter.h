#pragma once
// The oil-stroke renderer on pixel planes: reads one rectangle of the
// source at 8-bit RGBA, paints it (effect/detail/OilRender.h) and writes the
// painting into the destination.
//
// Threads: runs on the caller's thread (the effect thread or the preview
// thread) and uses all cores for the row-parallel stages. Deterministic: the
// same source, rectangle, options and lines give the same painting.
// Cancel and stop requests come through the progress object. Memory: about
// 33 bytes per pixel of the rectangle at the peak besides the planes (37
// with live frames, which need the whole 8-bit frame); std::bad_alloc
// propagates with every buffer released.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "base/Rect.h"
#include "effect/LineT.h"
#include "effect/OilstrOption.h"

class QObject;

namespace Nuvel {
namespace Effect {

class DataUtils;

class CorvantaFilter
{
public:
    // Paints `rect` of `source` into `destination` (which may be the source
    // itself: the painting then replaces the rectangle). Another destination
    // receives the w x h painting at (0, 0); it is made w x h with the
    // source's channels when its size differs. Rectangles under 10 pixels in
    // either direction are not painted: the destination becomes the source.
    //
    // lines: stroke-direction lines in source coordinates (may be null).
    // live: the window shown intermediate frames through its slot OnShow()
    // (null: none); the frames go into document's effect plane.
    // Returns false when cancelled (nothing written), true when done or
    // stopped early (the partial painting written).
    bool FilterCore(DataUtils* document, OilstrOption const& options, IRect const& rect,
                    DataStorage::PixelPlane const& source, DataStorage::PixelPlane& destination,
                    LineList const* lines, DataStorage::ProgressData* progress, QObject const* live) const;

    // The same on a pyramid: renders from a plane sharing the channels of
    // its full-resolution level (DataUtils::fullPlane).
    bool FilterCore(DataUtils* document, OilstrOption const& options, IRect const& rect,
                    DataStorage::DataPyramid const& source, DataStorage::PixelPlane& destination,
                    LineList const* lines, DataStorage::ProgressData* progress, QObject const* live) const;
};

} // namespace Effect
} // namespace Nuvel
