#pragma once
// Tile drivers: run a per-pixel operation over a region of a result channel
// reading one to five input channels.
//
// A driver clips the region to the area that the result and every input
// (placed at its offset) cover, walks the result tile by tile, cuts each
// tile into blocks that lie inside one tile of every input, and for each
// block either asks the operation's MonotoneHint (when an input tile is
// uniform, or always when ForceMonotoneHint is true) and acts on the code
// (leave, fill one value, copy or share an input), or calls Do on it.
// Whole-tile results are stored without writing samples where possible: a
// constant result becomes a shared uniform tile, a copy of an input of the
// same type shares that input's tile.
//
// Result sample (x, y) is computed from input sample (x - offset.x,
// y - offset.y). When the clipping cut something away and fillOutside is
// set, the cut part of the region that lies in the result channel is filled
// with fillValue (8-bit scale, converted to the result's type).
//
// Errors: a channel whose type differs from what the operation declares
// (ArgumentType) ends the program with
// "Different type of argument%d ( DataChannel: %d, Function: %d )\n". A hint
// code that names an input the call does not have is computed like 0.
// Cancellation through the progress object (polled on entry and after every
// tile) stops the walk; tiles already written stay written and nothing is
// filled. Allocation failures of the storage pass out after the cursors are
// released.
//
// Threads: runs on the caller's thread; several drivers may run at once on
// different result channels. An operation that keeps a per-call record
// (alpha union, saturated sum, masked interpolation, source-over) serves one
// driver call at a time.

#include "base/Point.h"
#include "base/Region.h"
#include "datastorage/ops/BaseDataProcessing.h"

#include <cstdint>

namespace Nuvel {
namespace DataStorage {

class DataChannel;
class BaseProgressData;

// The result of a driver call, filled by the caller.
struct DataProcessingResult {
    DataChannel* channel = nullptr;      // written, not owned
    Nuvel::Detail::tRegion<int> region;         // result coordinates; may reach outside
    bool fillOutside = false;
    uint8_t fillValue = 0;               // 8-bit scale
};

// One input of a driver call.
struct DataProcessingArgument {
    const DataChannel* channel = nullptr; // read, not owned; may be the result channel
    Nuvel::Detail::PointT<int> offset;           // where the input's origin lies in result coordinates
};

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, const DataProcessingArgument& x3,
                    BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, const DataProcessingArgument& x3,
                    const DataProcessingArgument& x4, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, const DataProcessingArgument& x3,
                    const DataProcessingArgument& x4, const DataProcessingArgument& x5,
                    BaseProgressData* progress);

} // namespace DataStorage
} // namespace Nuvel
