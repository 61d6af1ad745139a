#pragma once
// Pixels between the tiled containers and interleaved rows the caller owns.
//
// getData copies a rectangle of a PixelPlane, PyramidLevel or DataPyramid
// (its base level; channel presence tested on level 0) into a buffer laid
// out by a PixelFormat, or, for indexed images, as 32-bit colours of a
// DataPalette; setData copies a buffer into a rectangle; fill sets a
// rectangle, a region or the dirty areas of a ChannelsDirty to one pixel.
//
// Buffer layout: container pixel (x, y) lies at
// buffer + (x - rect.left) * pixelSize + (y - rect.top) * stride, rect as
// passed (before clipping), so a rectangle reaching outside the container
// leaves those buffer bytes untouched. Within a pixel each format entry's
// sample lies at its offset, in its own type; samples are converted with
// convertMemory. Skip entries (channel 0) are neither read nor written.
//
// getData: a channel the container lacks leaves its bytes alone, except
// Alpha, which reads as opaque (255 in the entry's type). setData and fill
// pass over channels the container lacks. Nothing reports an error; empty
// or outside areas do nothing. Reading a level or pyramid derives its
// out-of-date tiles first. One tile of one channel is locked at a time.

#include "datastorage/ChannelsDirty.h"
#include "datastorage/DataPalette.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "base/Region.h"

namespace Nuvel {
namespace DataStorage {

void getData(const PixelPlane& src, const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format);
void getData(const PyramidLevel& src, const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format);
void getData(const DataPyramid& src, const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format);

// Indexed images: channel 12's bytes looked up in the palette (the 256
// entries, whatever its count), 4 bytes per pixel.
void getData(const PixelPlane& src, const IRect& rect, void* buffer, unsigned stride, const DataPalette& palette);
void getData(const PyramidLevel& src, const IRect& rect, void* buffer, unsigned stride, const DataPalette& palette);
void getData(const DataPyramid& src, const IRect& rect, void* buffer, unsigned stride, const DataPalette& palette);

void setData(PixelPlane& dst, const IRect& rect, const void* buffer, unsigned stride, const PixelFormat& format);
void setData(PyramidLevel& dst, const IRect& rect, const void* buffer, unsigned stride, const PixelFormat& format);
void setData(DataPyramid& dst, const IRect& rect, const void* buffer, unsigned stride, const PixelFormat& format);

void fill(PixelPlane& dst, const IRect& rect, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& dst, const IRect& rect, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& dst, const IRect& rect, const void* pixel, const PixelFormat& format);
void fill(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format);
// Every channel of the format is filled over dirty[c], whether or not c is
// in the dirty set.
void fill(PixelPlane& dst, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& dst, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& dst, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format);

} // namespace DataStorage
} // namespace Nuvel
