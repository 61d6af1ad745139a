// The threshold adjustment on a plane: dirty colour samples above the middle
// of the range (the threshold 0.5, 128 on the 8-bit scale, not passed by 128
// itself) become the full value, the others 0; alpha and the samples outside
// the dirty area stay as they were.

#include "document/Adjustment.h"

#include "TestLayers.h"

#include "datastorage/ChannelsDirty.h"

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace {

using namespace Testing;

TEST(AdjustmentThreshold, DirtyColourSamplesAboveTheMiddleBecomeFull)
{
    PixelPlane plane(rgba(), -1, ISize(4, 2), PixelPlane::ProfilePtr());
    const uint8_t values[4] = {127, 128, 129, 200};
    const uint8_t alpha = 100;
    const DataStorage::Channel colours[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (int x = 0; x < 4; ++x)
        for (DataStorage::Channel id : colours)
            plane.channelReadWrite(id)->fillRect(IRect(x, 0, x + 1, 2), &values[x]);
    plane.channelReadWrite(DataStorage::chAlpha)->fillRect(plane.rect(), &alpha);

    DataStorage::ChannelsDirty dirty;
    dirty.Include(rgba(), IRect(0, 0, 4, 1)); // the first row only
    Adjustment::BufferMgr buffers;
    Adjustment_Threshold().Apply(dirty, plane, buffers, nullptr);

    const uint8_t expected[4] = {0, 0, 255, 255};
    for (int x = 0; x < 4; ++x) {
        for (DataStorage::Channel id : colours) {
            EXPECT_EQ(sampleAt(*plane.channelReadOnly(id), x, 0), expected[x]) << "channel " << int(id) << " x " << x;
            EXPECT_EQ(sampleAt(*plane.channelReadOnly(id), x, 1), values[x]) << "outside the dirty area";
        }
        EXPECT_EQ(sampleAt(*plane.channelReadOnly(DataStorage::chAlpha), x, 0), alpha);
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel
