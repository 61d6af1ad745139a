// Scaling a developed plane to the sensor's pixel aspect at its bounds: each
// factor from 1/16 to 16 on its own side, the new sides rounded half up, and
// a side below one pixel or of 65536 and more refused.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"

#include "datastorage/ChannelSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

namespace {

struct ScaleRow {
    int width, height;
    float scaleH, scaleV;
    int newWidth, newHeight; // 0: refused
};

class AdjustToScaleRows : public ::testing::TestWithParam<ScaleRow>
{
};

} // namespace

TEST_P(AdjustToScaleRows, SidesOrRefusal)
{
    const ScaleRow& r = GetParam();
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
        DataStorage::ChannelType_u16, ISize(r.width, r.height), PixelPlane::ProfilePtr());
    const unsigned short grey = 1000;
    for (auto id : { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue })
        plane.channelReadWrite(id)->fillRect(plane.rect(), &grey);
    bool refused = false;
    try {
        CameraSensor::AdjustToScale(plane, r.scaleH, r.scaleV);
    } catch (const FileFormatError& e) {
        refused = true;
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(refused, r.newWidth == 0)
        << r.width << "x" << r.height << " by " << r.scaleH << ", " << r.scaleV;
    if (!refused) {
        EXPECT_EQ(plane.width(), r.newWidth) << r.scaleH;
        EXPECT_EQ(plane.height(), r.newHeight) << r.scaleV;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, AdjustToScaleRows,
    ::testing::Values(
        // the factors' range, each side alone
        ScaleRow { 64, 64, 1.0f / 16, 1, 4, 64 }, ScaleRow { 64, 64, 16, 1, 1024, 64 },
        ScaleRow { 64, 64, 1, 1.0f / 16, 64, 4 }, ScaleRow { 64, 64, 1, 16, 64, 1024 },
        ScaleRow { 64, 64, std::nextafter(1.0f / 16, 0.0f), 1, 0, 0 },
        ScaleRow { 64, 64, std::nextafter(16.0f, 32.0f), 1, 0, 0 },
        ScaleRow { 64, 64, 1, std::nextafter(1.0f / 16, 0.0f), 0, 0 },
        ScaleRow { 64, 64, 1, std::nextafter(16.0f, 32.0f), 0, 0 },
        ScaleRow { 64, 64, std::numeric_limits<float>::quiet_NaN(), 1, 0, 0 },
        ScaleRow { 64, 64, 1, std::numeric_limits<float>::quiet_NaN(), 0, 0 },
        // rounded half up: 2.5 -> 3, 2.25 -> 2, 1.5 -> 2; the pair each from its own factor
        ScaleRow { 10, 9, 0.25f, 1, 3, 9 }, ScaleRow { 9, 10, 1, 0.25f, 9, 3 },
        ScaleRow { 9, 9, 0.25f, 0.25f, 2, 2 }, ScaleRow { 3, 4, 0.5f, 2, 2, 8 },
        ScaleRow { 4, 3, 2, 0.5f, 8, 2 },
        // a side of less than one pixel, exactly one, and 65536
        ScaleRow { 8, 8, 1.0f / 16, 1, 1, 8 }, ScaleRow { 7, 8, 1.0f / 16, 1, 0, 0 },
        ScaleRow { 8, 7, 1, 1.0f / 16, 0, 0 }, ScaleRow { 4095, 1, 16, 1, 65520, 1 },
        ScaleRow { 4096, 1, 16, 1, 0, 0 }, ScaleRow { 1, 4096, 1, 16, 0, 0 },
        // 65535.5 rounds to 65536 exactly: refused; 65534.5 to 65535
        ScaleRow { 131071, 1, 0.5f, 1, 0, 0 }, ScaleRow { 131069, 1, 0.5f, 1, 65535, 1 },
        ScaleRow { 1, 131071, 1, 0.5f, 0, 0 }));

// The scaled plane keeps its values (a flat plane stays flat).
TEST(AdjustToScale, FlatPlaneStaysFlat)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
        DataStorage::ChannelType_u16, ISize(20, 10), PixelPlane::ProfilePtr());
    const unsigned short grey = 1234;
    for (auto id : { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue })
        plane.channelReadWrite(id)->fillRect(plane.rect(), &grey);
    CameraSensor::AdjustToScale(plane, 1, 2);
    ASSERT_EQ(plane.height(), 20);
    std::vector<unsigned short> v(20 * 20);
    DataStorage::getData(*plane.channelReadOnly(DataStorage::chGreen), plane.rect(), v.data(), 40);
    for (unsigned short s : v)
        EXPECT_EQ(s, 1234);
}
