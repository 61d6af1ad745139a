#pragma once
// Region transfers between images: channel-by-channel copies of an area
// between PixelPlane, PyramidLevel and DataPyramid containers and single
// DataChannel objects, converting sample types where the channels differ.
//
// Areas:
//   copy(dst, src, channels, rect, point)     rect in source coordinates;
//       point is where its top-left corner lands; clipped to the destination
//   copy(dst, src, channels, region, offset)  each source rectangle lands
//       moved by offset; clipped to the destination
//   copy(dst, region, src, channels, offset)  region in destination
//       coordinates, read at region - offset; clipped to the source
//   ChannelsDirty forms: the dirty set's channels, each over its region
//       (the colour region for ids 1..12), as the two region forms
//   One-channel forms: a standalone DataChannel on one side, one named id.
// The other side is clipped by DataChannel::copy, which shares whole
// aligned tiles of equal sample size instead of copying them.
//
// Channels either side lacks are skipped; destination channels outside the
// set keep their content; nothing reports an error. A pyramid is written in
// its base level (the written area is invalidated in the other levels and
// recorded in the change region; no signal: the owner calls NotifyChanges)
// and read from its base level, except that a PixelPlane reads a pyramid's
// level 0 in the rectangle, source-region and source-dirty forms. Reading a
// level or pyramid derives its out-of-date tiles first.
//
// Whole-image shortcut: copying all of a PixelPlane or PyramidLevel into a
// PixelPlane of the same size, common type, profile object, palette presence
// and channel set (point or offset (0, 0), the set equal to both sides'
// sets) makes the destination a sharing copy of the source (PixelPlane
// assignment; a level first brings its data up to date over its whole area).
// A DataPyramid read in the destination-area form is tested the same way
// and, when its base is level 0, the plane is made from level 0. Into a
// DataPyramid, the whole source at offset (0, 0) with matching base size,
// type, profile, palette presence and channel set is taken over by
// DataPyramid::FastUpdate (see shareWholeSource), which signals at once.
//
// markMonotones: accepted for every container and does nothing.

#include "datastorage/ChannelSet.h"
#include "datastorage/ChannelsDirty.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"

namespace Nuvel {
namespace DataStorage {


void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels, const IPoint& offset);
void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const PyramidLevel& src, const ChannelSet& channels, const IPoint& offset);
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const DataPyramid& src, const ChannelSet& channels, const IPoint& offset);
void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PyramidLevel& dst, const Nuvel::Detail::tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels, const IPoint& offset);
void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PyramidLevel& dst, const Nuvel::Detail::tRegion<int>& region, const PyramidLevel& src, const ChannelSet& channels, const IPoint& offset);
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels, const IPoint& offset);
void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const PyramidLevel& src, const ChannelSet& channels, const IPoint& offset);
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& channels, const IRect& rect, const IPoint& point);
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& channels, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const DataPyramid& src, const ChannelSet& channels, const IPoint& offset);
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelsDirty& dirty, const IPoint& offset);
void copy(PixelPlane& dst, const ChannelsDirty& dirty, const PixelPlane& src, const IPoint& offset);
void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelsDirty& dirty, const IPoint& offset);
void copy(PixelPlane& dst, const ChannelsDirty& dirty, const PyramidLevel& src, const IPoint& offset);
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelsDirty& dirty, const IPoint& offset);
void copy(PixelPlane& dst, const ChannelsDirty& dirty, const DataPyramid& src, const IPoint& offset);
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelsDirty& dirty, const IPoint& offset);
void copy(DataPyramid& dst, const ChannelsDirty& dirty, const PixelPlane& src, const IPoint& offset);
void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelsDirty& dirty, const IPoint& offset);
void copy(DataPyramid& dst, const ChannelsDirty& dirty, const PyramidLevel& src, const IPoint& offset);
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelsDirty& dirty, const IPoint& offset);
void copy(DataPyramid& dst, const ChannelsDirty& dirty, const DataPyramid& src, const IPoint& offset);
void copy(PixelPlane& dst, const DataChannel& src, Channel id, const IRect& rect, const IPoint& point);
void copy(PixelPlane& dst, const DataChannel& src, Channel id, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const DataChannel& src, Channel id, const IPoint& offset);
void copy(DataChannel& dst, const PixelPlane& src, Channel id, const IRect& rect, const IPoint& point);
void copy(DataChannel& dst, const PixelPlane& src, Channel id, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataChannel& dst, const Nuvel::Detail::tRegion<int>& region, const PixelPlane& src, Channel id, const IPoint& offset);
void copy(PyramidLevel& dst, const DataChannel& src, Channel id, const IRect& rect, const IPoint& point);
void copy(PyramidLevel& dst, const DataChannel& src, Channel id, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(PyramidLevel& dst, const Nuvel::Detail::tRegion<int>& region, const DataChannel& src, Channel id, const IPoint& offset);
void copy(DataChannel& dst, const PyramidLevel& src, Channel id, const IRect& rect, const IPoint& point);
void copy(DataChannel& dst, const PyramidLevel& src, Channel id, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataChannel& dst, const Nuvel::Detail::tRegion<int>& region, const PyramidLevel& src, Channel id, const IPoint& offset);
void copy(DataPyramid& dst, const DataChannel& src, Channel id, const IRect& rect, const IPoint& point);
void copy(DataPyramid& dst, const DataChannel& src, Channel id, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const DataChannel& src, Channel id, const IPoint& offset);
void copy(DataChannel& dst, const DataPyramid& src, Channel id, const IRect& rect, const IPoint& point);
void copy(DataChannel& dst, const DataPyramid& src, Channel id, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset);
void copy(DataChannel& dst, const Nuvel::Detail::tRegion<int>& region, const DataPyramid& src, Channel id, const IPoint& offset);
void markMonotones(const PixelPlane&, const IRect&);
void markMonotones(const PixelPlane&, const Nuvel::Detail::tRegion<int>&);
void markMonotones(const PixelPlane&, const ChannelSet&, const IRect&);
void markMonotones(const PixelPlane&, const ChannelSet&, const Nuvel::Detail::tRegion<int>&);
void markMonotones(const PyramidLevel&, const IRect&);
void markMonotones(const PyramidLevel&, const Nuvel::Detail::tRegion<int>&);
void markMonotones(const PyramidLevel&, const ChannelSet&, const IRect&);
void markMonotones(const PyramidLevel&, const ChannelSet&, const Nuvel::Detail::tRegion<int>&);
void markMonotones(const DataPyramid&, const IRect&);
void markMonotones(const DataPyramid&, const Nuvel::Detail::tRegion<int>&);
void markMonotones(const DataPyramid&, const ChannelSet&, const IRect&);
void markMonotones(const DataPyramid&, const ChannelSet&, const Nuvel::Detail::tRegion<int>&);

} // namespace DataStorage
} // namespace Nuvel
