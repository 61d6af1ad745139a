/*
 * Turns gray and RGB planes with CameraSensor::Rotate, which works in place, and checks size,
 * samples and channel identity afterwards. grayPlane builds a plane from a row-by-row vector and
 * samplesOf reads it back, so results compare as plain vectors. Small cases use results written
 * out by hand; the typed test compares larger planes with reference(), a separate per-pixel
 * mapping. The sample type given to the helpers must match the plane's own.
 */
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/CheckMonotone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Any type other than the first three falls through to double, so a type added to OrientationTypes
// needs its own branch here.
template <typename T> constexpr DataStorage::ChannelType code()
{
    return std::is_same<T, std::uint8_t>::value    ? DataStorage::ChannelType_u8
           : std::is_same<T, std::uint16_t>::value ? DataStorage::ChannelType_u16
           : std::is_same<T, float>::value         ? DataStorage::ChannelType_float
                                                   : DataStorage::ChannelType_double;
}

// samples must hold at least w * h values, row after row without padding, because the stride
// passed on is exactly w * sizeof(T) bytes.
template <typename T> PixelPlane grayPlane(int w, int h, const std::vector<T>& samples)
{
    PixelPlane p(ChannelSet::standardChannels(DataStorage::csGray, false), code<T>(), ISize(w, h),
                 PixelPlane::ProfilePtr());
    DataStorage::setData(*p.channelReadWrite(DataStorage::chGray), IRect(0, 0, w, h), samples.data(),
                         unsigned(w * sizeof(T)));
    return p;
}

template <typename T> std::vector<T> samplesOf(const PixelPlane& p)
{
    // Sized from the plane as it is now, so after a quarter turn the rows have the new width.
    std::vector<T> out(size_t(p.width()) * p.height());
    DataStorage::getData(*p.channelReadOnly(DataStorage::chGray), p.rect(), out.data(), unsigned(p.width() * sizeof(T)));
    return out;
}

// The obvious per-pixel mapping of each orientation.
template <typename T> std::vector<T> reference(const std::vector<T>& s, int W, int H, int o)
{
    // fr and fc mirror the source row and column, and tr swaps the axes. For a 2 x 1 source and
    // orientation 8, the target is 1 x 2; its top pixel starts at c = 0, which fc turns into 2 - 1
    // - 0 = 1, the second source sample.
    const bool fr = o == 3 || o == 4 || o == 6 || o == 7;
    const bool fc = o == 2 || o == 3 || o == 7 || o == 8;
    const bool tr = o >= 5 && o <= 8;
    const int dw = tr ? H : W, dh = tr ? W : H;
    std::vector<T> out(size_t(dw) * dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // From here c and r are source coordinates, which is why the mirrors below use W and H
            // rather than dw and dh.
            int c = tr ? y : x, r = tr ? x : y;
            if (fc)
                c = W - 1 - c;
            if (fr)
                r = H - 1 - r;
            out[size_t(y) * dw + x] = s[size_t(r) * W + c];
        }
    return out;
}

} // namespace

TEST(Orientation, TwoPixelsTurned)
{
    // Both turns make a column of the two pixels; only the order from top to bottom tells 6 from
    // 8.
    PixelPlane p6 = grayPlane<std::uint8_t>(2, 1, {'A', 'B'});
    CameraSensor::Rotate(p6, 6);
    EXPECT_EQ(p6.size(), ISize(1, 2));
    EXPECT_EQ(samplesOf<std::uint8_t>(p6), (std::vector<std::uint8_t>{'A', 'B'}));
    PixelPlane p8 = grayPlane<std::uint8_t>(2, 1, {'A', 'B'});
    CameraSensor::Rotate(p8, 8);
    EXPECT_EQ(samplesOf<std::uint8_t>(p8), (std::vector<std::uint8_t>{'B', 'A'}));
    PixelPlane p3 = grayPlane<std::uint8_t>(3, 2, {1, 2, 3, 4, 5, 6});
    CameraSensor::Rotate(p3, 3);
    EXPECT_EQ(p3.size(), ISize(3, 2));
    EXPECT_EQ(samplesOf<std::uint8_t>(p3), (std::vector<std::uint8_t>{6, 5, 4, 3, 2, 1}));
}

TEST(Orientation, OneKeepsTheChannelsOtherValuesCopy)
{
    PixelPlane p = grayPlane<std::uint8_t>(3, 2, {1, 2, 3, 4, 5, 6});
    const DataChannel* before = p.channelReadOnly(DataStorage::chGray);
    CameraSensor::Rotate(p, 1);
    EXPECT_EQ(p.channelReadOnly(DataStorage::chGray), before);
    // Values outside 1 to 8 leave the picture unchanged but must still give the plane a new
    // channel, unlike 1, which keeps the existing one.
    for (unsigned short o : {0, 9, 65535}) {
        PixelPlane q = grayPlane<std::uint8_t>(3, 2, {1, 2, 3, 4, 5, 6});
        const DataChannel* old = q.channelReadOnly(DataStorage::chGray);
        CameraSensor::Rotate(q, o);
        EXPECT_NE(q.channelReadOnly(DataStorage::chGray), old);
        EXPECT_EQ(samplesOf<std::uint8_t>(q), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    }
}

TEST(Orientation, ConstantPlaneKeepsItsValue)
{
    for (unsigned short o = 2; o <= 8; ++o) {
        PixelPlane p(ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_u16,
                     ISize(100, 30), PixelPlane::ProfilePtr());
        const std::uint16_t v = 1234;
        p.channelReadWrite(DataStorage::chGreen)->fillRect(p.rect(), &v);
        CameraSensor::Rotate(p, o);
        EXPECT_EQ(p.size(), o >= 5 ? ISize(30, 100) : ISize(100, 30));
        std::uint16_t got = 0;
        // The turned channel must still report a single value, with no stray samples where 100 x
        // 30 becomes 30 x 100. Only green was filled, so only green is checked.
        EXPECT_TRUE(p.channelReadOnly(DataStorage::chGreen)->isMonotone(&got));
        EXPECT_EQ(got, v);
    }
}

// Empty because it only carries the sample type; the suite runs its test once for each type in the
// list.
template <typename T> class OrientationTyped : public ::testing::Test {};
using OrientationTypes = ::testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(OrientationTyped, OrientationTypes);

TYPED_TEST(OrientationTyped, EveryOrientationMatchesTheReferenceOnPartialTiles)
{
    using T = TypeParam;
    const int W = 130, H = 70; // edge tiles of 2 and 6 samples
    std::mt19937 rng(7);
    std::vector<T> s(size_t(W) * H);
    // Values stay below 250, so they fit 8 bits and are exact in float and double, which lets the
    // results be compared for equality.
    for (T& v : s)
        v = T(rng() % 250);
    // One uniform tile in the middle of the random data.
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            s[size_t(y) * W + x] = T(9);
    for (int o = 1; o <= 8; ++o) {
        // A fresh plane for each orientation, since Rotate changes its argument and turns would
        // otherwise add up.
        PixelPlane p = grayPlane<T>(W, H, s);
        // Runs before the turn, on data where columns 64 to 127 of rows 0 to 63 all hold 9, so
        // uniform and mixed tiles meet in one plane.
        CheckMonotone(p);
        CameraSensor::Rotate(p, static_cast<unsigned short>(o));
        EXPECT_EQ(samplesOf<T>(p), reference(s, W, H, o)) << "orientation " << o;
    }
}
