// Sample helpers shared by the clipboard data and the paste commands: float
// reads and writes of a channel area, opaque fills, multiplying a channel by
// another placed at an offset, and cutting a document-sized plane to a
// selection.
#pragma once

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "document/Selection.h"

#include "base/Point.h"
#include "base/Rect.h"

#include <vector>

namespace Nuvel {
namespace Document {
namespace Detail {

int sampleBytesOf(int type);
// Samples of rect as floats (0..1 for integer types); outside the channel 0.
std::vector<float> readSamples(const DataChannel& channel, const IRect& rect);
void writeSamples(DataChannel& channel, const IRect& rect, const std::vector<float>& samples);
// Full opacity (the 8-bit 255 in the channel's type) over rect.
void fillOpaque(DataChannel& channel, const IRect& rect);
// target *= factor placed at factorAt; 0 where the factor does not reach.
void multiplyByPlaced(DataChannel& target, const DataChannel* factor, const IPoint& factorAt);
// Masks the Alpha of a document-sized plane with the selection and crops it
// to the selection's opacity bounds; false (plane unchanged) without one.
bool CutToSelection(DataStorage::PixelPlane& plane, const Selection* selection);

} // namespace Detail
} // namespace Document
} // namespace Nuvel
