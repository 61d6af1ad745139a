#pragma once
// Transfers that run the colour channels of images (pixel planes, pyramid
// levels, pyramids) through a colour transform (a processing object of the
// colour engine): the all-channel copy that first asks whether the two
// images need a transform, and the copy, getData, setData and fill that
// take one. Pixels are converted in runs of one tile row or one whole tile
// (4096 pixels), never one by one; uniform source tiles are converted as one
// pixel and filled.
//
// Containers follow the region transfers (Transfer.h): a pyramid is read and
// written in its base level, except that a plane reads a pyramid's level 0;
// reading a level or pyramid first derives the tiles the area touches;
// writing one marks the area out of date in the other levels and records it
// in the change region (no signal: the owner calls NotifyChanges).
//
// The channels named by the transform's input code must exist in the source
// with that code's sample type, those of its output code in the destination
// (transforms made for the two images' colour formats satisfy this); a
// transfer that finds otherwise does nothing. A transform whose codes have
// no storage layout makes a transfer do nothing too.
//
// Threads: the transform copy converts the destination's rows of tiles on
// up to all cores (every destination tile written by one thread; results
// do not depend on the number of threads). The images themselves must not
// be used by other threads during a call (pyramids derive tiles on reads).
// The scratch buffers are per thread.

#include "cmm/cProcessing.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "base/Region.h"

namespace Nuvel {
namespace DataStorage {

typedef DataChannel::TileReadOnly TileReadOnly;
typedef DataChannel::TileReadWrite TileReadWrite;

// The transform between the colour channels of two images; null when none
// is needed (same profile object and colour space, a missing profile taking
// the default of its space) or none can be had. A pyramid's colour format is
// that of its level 0 (empty without levels), a level's profile its
// pyramid's. A plane destination of a pyramid source takes its level 0.
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const PixelPlane& dst);
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PyramidLevel& src, const PixelPlane& dst);
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const PyramidLevel& dst);
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PyramidLevel& src, const PyramidLevel& dst);
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const DataPyramid& dst);
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PyramidLevel& src, const DataPyramid& dst);
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const DataPyramid& src, const DataPyramid& dst);

// All channels, colours matched: colour channels through the transform when
// one is needed, then alpha, mask and user channels sample for sample (the
// region transfers of Transfer.h, whole-image sharing included). Without a
// transform every channel is copied as it stands. rect is in source
// coordinates and lands at point; each rectangle of a region lands moved by
// offset.
void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const IRect& rect, const IPoint& point);
void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(PixelPlane& dst, const PyramidLevel& src, const IRect& rect, const IPoint& point);
void copyColorMatched(PixelPlane& dst, const PyramidLevel& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(PixelPlane& dst, const DataPyramid& src, const IRect& rect, const IPoint& point);
void copyColorMatched(PixelPlane& dst, const DataPyramid& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(PyramidLevel& dst, const PixelPlane& src, const IRect& rect, const IPoint& point);
void copyColorMatched(PyramidLevel& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(PyramidLevel& dst, const PyramidLevel& src, const IRect& rect, const IPoint& point);
void copyColorMatched(PyramidLevel& dst, const PyramidLevel& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(DataPyramid& dst, const PixelPlane& src, const IRect& rect, const IPoint& point);
void copyColorMatched(DataPyramid& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(DataPyramid& dst, const PyramidLevel& src, const IRect& rect, const IPoint& point);
void copyColorMatched(DataPyramid& dst, const PyramidLevel& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copyColorMatched(DataPyramid& dst, const DataPyramid& src, const IRect& rect, const IPoint& point);
void copyColorMatched(DataPyramid& dst, const DataPyramid& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);

// The channels of the transform's codes, through the transform.
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point);
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* transform,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);

// Rows of the output code's pixels, stride bytes apart, for the rectangle
// (buffer positions stay those of the requested rectangle when clipped).
void getData(const PixelPlane& src, const IRect& rect, void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
void getData(const PyramidLevel& src, const IRect& rect, void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
void getData(const DataPyramid& src, const IRect& rect, void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
// Rows of the input code's pixels, stride bytes apart, into the rectangle.
void setData(PixelPlane& dst, const IRect& rect, const void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
void setData(PyramidLevel& dst, const IRect& rect, const void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
void setData(DataPyramid& dst, const IRect& rect, const void* buffer, unsigned stride,
    const CMM::cProcessing* transform);
// One pixel of the input code, converted once and filled.
void fill(PixelPlane& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* transform);
void fill(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* transform);
void fill(PyramidLevel& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* transform);
void fill(PyramidLevel& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* transform);
void fill(DataPyramid& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* transform);
void fill(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* transform);

// Read-locks one tile in every channel entry of the format (a level or
// pyramid first derives `area`); returns how many entries are uniform there
// (skip entries count as uniform).
int getRLockedTiles(TileReadOnly* cursors, const PixelPlane& src, const PixelFormat& format, const IRect& area,
    int tile);
int getRLockedTiles(TileReadOnly* cursors, const PyramidLevel& src, const PixelFormat& format, const IRect& area,
    int tile);
int getRLockedTiles(TileReadOnly* cursors, const DataPyramid& src, const PixelFormat& format, const IRect& area,
    int tile);
// Write-locks one tile in every channel entry of the format, finishing the
// tiles the cursors held before.
void getWLockedTiles(TileReadWrite* cursors, PixelPlane& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy);
void getWLockedTiles(TileReadWrite* cursors, PyramidLevel& dst, const PixelFormat& format, const IRect& area,
    int tile, TileReadWrite::MonotoneStrategy strategy);
void getWLockedTiles(TileReadWrite* cursors, DataPyramid& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy);
// Moves `count` samples from sample number `start` of each cursor's tile to
// and from interleaved pixels of the format (one common sample type).
void channels2Flat(void* flat, const TileReadOnly* cursors, const PixelFormat& format, int start, int count);
void flat2Channels(TileReadWrite* cursors, const void* flat, const PixelFormat& format, int start, int count);

// The calling thread's scratch buffers (64 KiB at first, growing, never
// shrinking); with zero the first `size` bytes are cleared.
void* GetCMMInpBuf(unsigned long size, bool zero);
void* GetCMMOutBuf(unsigned long size, bool zero);

// The plane transform copy on at most `threads` threads (0: one per core),
// for tests and benchmarks that compare thread counts.
void copyWithThreads(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* transform, const IRect& rect,
    const IPoint& point, int threads);

} // namespace DataStorage
} // namespace Nuvel
