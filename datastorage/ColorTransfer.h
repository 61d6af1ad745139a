#pragma once
// Transfers that run the colour channels of pixel planes through a colour
// transform (a processing object of the colour engine): the all-channel copy
// that first asks whether the two planes need a transform, and the copy,
// getData, setData and fill that take one. Pixels are converted in runs of
// one tile row or one whole tile (4096 pixels), never one by one; uniform
// source tiles are converted as one pixel and filled.
//
// The channels named by the transform's input code must exist in the source
// with that code's sample type, those of its output code in the destination
// (transforms made for the two planes' colour formats satisfy this). A
// transform whose codes have no storage layout makes a transfer do nothing.

#include "cmm/cProcessing.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/Rect.h"
#include "datastorage/Region.h"

namespace Nuvel {
namespace DataStorage {

typedef DataChannel::TileReadOnly TileReadOnly;
typedef DataChannel::TileReadWrite TileReadWrite;

// The transform between the colour channels of two planes; null when none
// is needed (same profile object and colour space, a missing profile taking
// the default of its space) or none can be had.
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const PixelPlane& dst);

// All channels, colours matched: colour channels through the transform when
// one is needed, alpha, mask and user channels sample for sample.
void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const IRect& rect, const IPoint& point);
void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);

// The channels of the transform's codes, through the transform.
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);

// Rows of the output code's pixels, stride bytes apart, for the rectangle.
void getData(const PixelPlane& src, const IRect& rect, void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
// Rows of the input code's pixels, stride bytes apart, into the rectangle.
void setData(PixelPlane& dst, const IRect& rect, const void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
// One pixel of the input code, converted once and filled.
void fill(PixelPlane& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* transform);
void fill(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* transform);

// Read-locks one tile in every channel entry of the format; returns how many
// entries are uniform there (skip entries count as uniform).
int getRLockedTiles(TileReadOnly* cursors, const PixelPlane& src, const PixelFormat& format, const IRect& area,
    int tile);
void getWLockedTiles(TileReadWrite* cursors, PixelPlane& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy);
// Moves `count` samples from sample number `start` of each cursor's tile to
// and from interleaved pixels of the format (one common sample type).
void channels2Flat(void* flat, const TileReadOnly* cursors, const PixelFormat& format, int start, int count);
void flat2Channels(TileReadWrite* cursors, const void* flat, const PixelFormat& format, int start, int count);

// The calling thread's scratch buffers (64 KiB at first, growing, never
// shrinking); with zero the first `size` bytes are cleared.
void* GetCMMInpBuf(unsigned long size, bool zero);
void* GetCMMOutBuf(unsigned long size, bool zero);

} // namespace DataStorage
} // namespace Nuvel
