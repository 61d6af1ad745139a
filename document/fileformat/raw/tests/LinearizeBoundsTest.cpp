// Linearization and white balance at their bounds: each colour channel with
// its own black level and factor, a sample at the black level, one below and
// one above it, the table's last entry and the one past, as many black
// levels as colour channels (one fewer refused), and the white-balance hold
// exactly at 1.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"

#include "datastorage/ChannelSet.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

namespace {

const DataStorage::Channel kChannels[3] = { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue };

PixelPlane plane16(const std::vector<unsigned short>& row)
{
    PixelPlane p(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
        DataStorage::ChannelType_u16, ISize(int(row.size()), 1), PixelPlane::ProfilePtr());
    for (auto id : kChannels)
        DataStorage::setData(*p.channelReadWrite(id), p.rect(), row.data(), unsigned(row.size() * 2));
    return p;
}

std::vector<float> floats(const PixelPlane& p, DataStorage::Channel id)
{
    std::vector<float> v(std::size_t(p.width()));
    DataStorage::getData(*p.channelReadOnly(id), p.rect(), v.data(), unsigned(v.size() * 4));
    return v;
}

} // namespace

TEST(LinearizeBounds, EachChannelItsOwnBlackLevel)
{
    CameraSensor s;
    s.WhiteLevel = 4095;
    s.BuildLinearizationTable();
    s.BlackLevel = { 100, 200, 300 };
    // each channel's black, one below and one above; the last entry and past it
    PixelPlane p = plane16({ 99, 100, 101, 199, 200, 201, 299, 300, 301, 4095, 4096, 65535 });
    s.Linearize(p, nullptr);
    const float white = 4095.0f;
    for (int k = 0; k < 3; ++k) {
        const std::vector<float> v = floats(p, kChannels[k]);
        const float black = float(s.BlackLevel[std::size_t(k)]);
        const unsigned short samples[12] = { 99, 100, 101, 199, 200, 201, 299, 300, 301, 4095, 4096, 65535 };
        for (int i = 0; i < 12; ++i) {
            const float raw = std::min<float>(samples[i], 4095.0f); // the table ends at the white level
            const float expected = std::max(0.0f, raw / white - black / white);
            EXPECT_NEAR(v[std::size_t(i)], expected, 1e-6f) << "channel " << k << " sample " << samples[i];
        }
        EXPECT_EQ(v[std::size_t(3 * k + 1)], 0.0f) << k; // exactly at its black
        EXPECT_GT(v[std::size_t(3 * k + 2)], 0.0f) << k; // one above
    }
}

TEST(LinearizeBounds, AsManyBlackLevelsAsColourChannels)
{
    for (std::size_t count : { 0u, 1u, 2u, 3u, 4u }) {
        CameraSensor s;
        s.WhiteLevel = 255;
        s.BuildLinearizationTable();
        s.BlackLevel.assign(count, 0);
        PixelPlane p = plane16({ 0, 128, 255 });
        bool refused = false;
        try {
            s.Linearize(p, nullptr);
        } catch (const FileFormatError&) {
            refused = true;
        }
        EXPECT_EQ(refused, count < 3) << count;
    }
}

// v * factor held at 1: a product of exactly 1 and one above give 1; each
// channel takes its own factor.
TEST(WhiteBalanceBounds, HeldAtOneAndEachChannelItsFactor)
{
    PixelPlane p(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
        DataStorage::ChannelType_float, ISize(4, 1), PixelPlane::ProfilePtr());
    const std::vector<float> row = { 0.25f, 0.5f, 0.5001f, 0.4999f };
    for (auto id : kChannels)
        DataStorage::setData(*p.channelReadWrite(id), p.rect(), row.data(), 16);
    const float factors[4] = { 2.0f, 1.5f, 3.0f, 9.0f };
    CameraSensor::SetWhiteBalance(p, factors, nullptr);
    for (int k = 0; k < 3; ++k) {
        const std::vector<float> v = floats(p, kChannels[k]);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(v[std::size_t(i)], std::min(row[std::size_t(i)] * factors[k], 1.0f))
                << k << " " << i;
    }
    EXPECT_EQ(floats(p, DataStorage::chRed)[1], 1.0f); // 0.5 * 2 exactly
    EXPECT_EQ(floats(p, DataStorage::chRed)[2], 1.0f); // just above
    EXPECT_LT(floats(p, DataStorage::chRed)[3], 1.0f); // just below
}
