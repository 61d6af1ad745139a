/*
 * Small images and channels with values worked out by hand go through the scaling, profile
 * conversion, channel rendering and thumbnail functions, and the results are compared pixel by
 * pixel. Each test builds its own input. The channel tests write samples straight into tiles of 64
 * x 64, with type code -2 holding uint16_t and -3 holding float, and let go of the tile before
 * they render. Rendering a channel yields either 8-bit indexes with a colour ramp as table or
 * 32-bit pixels, as the last argument asks.
 */
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/QImageBridge.h"

#include "cmm/cGammaTable.h"
#include "datastorage/DataChannel.h"

#include <gtest/gtest.h>

using namespace Nuvel::DataStorage;

// At a reduction by two the quarter points fall on all four pixels. Each step of averaging
// truncates: the rows give (0 + 1) / 2 = 0 and (2 + 3) / 2 = 2, then (0 + 2) / 2 = 1 in every
// byte, alpha included. Rounding up would give 2.
TEST(CheatScaled, QuarterPointAverage)
{
    QImage src(2, 2, QImage::Format_ARGB32);
    src.setPixel(0, 0, 0x00000000u);
    src.setPixel(1, 0, 0x01010101u);
    src.setPixel(0, 1, 0x02020202u);
    src.setPixel(1, 1, 0x03030303u);
    QImage r = CheatScaled(src, 1, 1);
    ASSERT_EQ(r.size(), QSize(1, 1));
    EXPECT_EQ(r.pixel(0, 0), 0x01010101u);
    // A target size of zero is raised to 1 x 1, while a null source gives a null image.
    EXPECT_EQ(CheatScaled(src, 0, 0).size(), QSize(1, 1));
    EXPECT_TRUE(CheatScaled(QImage(), 4, 4).isNull());
}

TEST(CheatScaled, SizesAndSharing)
{
    QImage src(300, 100, QImage::Format_RGB32);
    src.fill(Qt::red);
    EXPECT_EQ(CheatScaled_FitToSize(src, 128).size(), QSize(128, 43));
    QImage same = CheatScaled_FitToSize(src, 300);
    // Equal data pointers show that an image already at the wanted size is returned sharing its
    // pixels, not copied. constBits is needed here, as bits would detach the image and change the
    // pointer.
    EXPECT_EQ(same.constBits(), src.constBits());
    QImage tall(10, 1000, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    EXPECT_EQ(CheatScaled_FitToSize(tall, 100).size(), QSize(1, 100));
    QImage gray(4, 4, QImage::Format_Grayscale8);
    gray.fill(200);
    QImage g = CheatScaled(gray, 2, 2);
    // A grayscale image comes back as RGB32, with its level kept in the colour channels.
    EXPECT_EQ(g.format(), QImage::Format_RGB32);
    EXPECT_EQ(qRed(g.pixel(1, 1)), 200);
}

TEST(QImageConversion, sRGBToProfile)
{
    QImage img(4, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 255, 255, 10));
    img.setPixel(1, 0, qRgba(0, 0, 255, 255));
    img.setPixel(2, 0, qRgba(128, 128, 128, 200));
    img.setPixel(3, 0, qRgba(0, 0, 0, 255));
    // The copy shares its pixels with img until it is written to, and Qt then detaches it, so img
    // stays the reference for all three conversions. The first two leave the copy equal to img, so
    // the third still starts from the original pixels.
    QImage copy = img;
    ConvertQImage_sRGBtoProfile(copy, ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
    EXPECT_EQ(copy, img);
    ConvertQImage_sRGBtoProfile(copy, ManagerCMM_Profile()->Get(QStringLiteral("*Gray22")));
    EXPECT_EQ(copy, img); // another colour space: no conversion of 32-bit pixels
    // A wide-gamut RGB profile changes saturated colours, keeps alpha.
    Nuvel::CMM::sCIExyY white(0.3127f, 0.3290f, 1.f);
    Nuvel::CMM::sCIExyYTriple prim = { Nuvel::CMM::sCIExyY(0.7347f, 0.2653f, 1), Nuvel::CMM::sCIExyY(0.1152f, 0.8264f, 1),
        Nuvel::CMM::sCIExyY(0.1566f, 0.0177f, 1) };
    const float g = 2.2f;
    // One curve of gamma 2.2 serves all three channels.
    Nuvel::CMM::cGammaTable c[3];
    c[0].Build(1024, 1, &g);
    c[1] = c[2] = c[0];
    ConvertQImage_sRGBtoProfile(copy, Nuvel::CMM::cProfile::CreateRGB(&white, &prim, c));
    // Pure blue lies at the edge of sRGB and has to move in the wider gamut. Black has to stay
    // black to within one level, and the alpha values 200 and 10 must come through untouched.
    EXPECT_NE(copy.pixel(1, 0), img.pixel(1, 0));
    EXPECT_EQ(qAlpha(copy.pixel(2, 0)), 200);
    EXPECT_EQ(qAlpha(copy.pixel(0, 0)), 10);
    EXPECT_NEAR(qRed(copy.pixel(3, 0)), 0, 1);
}

TEST(ChannelImage, RampAndIndices)
{
    using Nuvel::DataStorage::DataChannel;
    // 70 columns take two tiles per row. Only the first tile is written, so the pixel at (69, 2),
    // in the second tile, checks that untouched samples render as 0.
    Nuvel::SmartPtr<DataChannel> ch(new DataChannel(Nuvel::ISize(70, 3), -2));
    {
        // The braces end the tile access before the channel is rendered.
        DataChannel::TileReadWrite w(ch.get(), 0);
        static_cast<uint16_t*>(w.data())[0] = 65535;
        // 257 * 10 is the 16-bit form of level 10, as 65535 = 257 * 255.
        static_cast<uint16_t*>(w.data())[1] = 257 * 10;
    }
    QImage img;
    ASSERT_TRUE(DataChannel2QImage(img, ch.get(), QColor(255, 0, 0), false));
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.size(), QSize(70, 3));
    EXPECT_EQ(img.pixelIndex(0, 0), 255);
    EXPECT_EQ(img.pixelIndex(1, 0), 10);
    EXPECT_EQ(img.pixelIndex(69, 2), 0);
    // The table runs from black at index 0 to the given colour at 255; in the 32-bit form below,
    // the same ramp is applied to the pixels themselves.
    EXPECT_EQ(img.color(255), qRgb(255, 0, 0));
    EXPECT_EQ(img.color(0), qRgb(0, 0, 0));
    ASSERT_TRUE(DataChannel2QImage(img, ch.get(), QColor(0, 255, 0), true));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 0));

    Nuvel::SmartPtr<DataChannel> f(new DataChannel(Nuvel::ISize(2, 1), -3));
    {
        DataChannel::TileReadWrite w(f.get(), 0);
        // 0.5 * 255 = 127.5 is rounded up to 128, and a value above 1 is clamped to 255.
        static_cast<float*>(w.data())[0] = 0.5f;
        static_cast<float*>(w.data())[1] = 7.f;
    }
    ASSERT_TRUE(DataChannel2QImage(img, f.get(), QColor(255, 255, 255), false));
    EXPECT_EQ(img.pixelIndex(0, 0), 128);
    EXPECT_EQ(img.pixelIndex(1, 0), 255);
    // One column is a picture as one row is.
    Nuvel::SmartPtr<DataChannel> column(new DataChannel(Nuvel::ISize(1, 2), -3));
    {
        DataChannel::TileReadWrite w(column.get(), 0);
        static_cast<float*>(w.data())[0] = 0.5f;
        // A tile row is 64 samples long even where the channel is one column wide, so element 64
        // is the first sample of the second row.
        static_cast<float*>(w.data())[64] = 1.f;
    }
    ASSERT_TRUE(DataChannel2QImage(img, column.get(), QColor(255, 255, 255), false));
    ASSERT_EQ(img.size(), QSize(1, 2));
    EXPECT_EQ(img.pixelIndex(0, 0), 128);
    EXPECT_EQ(img.pixelIndex(0, 1), 255);
    // A channel without size succeeds and replaces the earlier picture with a null image.
    Nuvel::SmartPtr<DataChannel> empty(new DataChannel);
    ASSERT_TRUE(DataChannel2QImage(img, empty.get(), QColor(255, 255, 255), false));
    EXPECT_TRUE(img.isNull());
}

TEST(Thumbnail, ChannelSizes)
{
    using Nuvel::DataStorage::DataChannel;
    struct Case {
        int w, h, size, tw, th;
    } cases[] = { { 300, 100, 128, 128, 43 }, { 1000, 10, 100, 100, 1 }, { 64, 64, 128, 64, 64 }, { 200, 150, 128, 128, 96 } };
    for (const Case& c : cases) {
        Nuvel::SmartPtr<DataChannel> ch(new DataChannel(Nuvel::ISize(c.w, c.h), -1));
        QImage img;
        ASSERT_TRUE(ThumbnailToQImage(img, ch.get(), QColor(255, 255, 255), c.size));
        EXPECT_EQ(img.size(), QSize(c.tw, c.th)) << c.w << "x" << c.h;
        // Nothing was written to the channel, so its samples read as zero and show as black.
        EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    }
    EXPECT_EQ(ThumbnailSize(300, 100, 128), QSize(128, 43));
}

// The thumbnail's shorter side rounds half away from zero and is at least
// 1; landscape and portrait are the same sizes turned; a square takes the
// size on both sides.
TEST(Thumbnail, SizesRoundAtTheHalfAndTurnWithThePicture)
{
    // 400 x 100 at 130 gives 32.5, so 33, and at 126 it gives 31.5, so 32; rounding halves to even
    // would give 32 both times. 3 x 2 at 5 shows that ThumbnailSize by itself does enlarge, unlike
    // ThumbnailToQImage, which keeps 64 x 64 at a limit of 128.
    struct Case {
        int w, h, size, tw, th;
    } const cases[] = {
        {400, 100, 130, 130, 33}, {100, 400, 130, 33, 130}, {400, 100, 126, 126, 32}, {100, 400, 126, 32, 126},
        {100, 100, 50, 50, 50},   {101, 100, 50, 50, 50},   {100, 101, 50, 50, 50},   {10000, 10, 100, 100, 1},
        {10, 10000, 100, 1, 100}, {3, 2, 5, 5, 3},          {2, 3, 5, 3, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailSize(c.w, c.h, c.size), QSize(c.tw, c.th)) << c.w << "x" << c.h << " at " << c.size;
}

// A reduction by four samples each output pixel at the quarter points of its
// 4 x 4 source cell: columns 1 and 3 (x · step + step/4 and
// x · step + 3 · step/4 in 24.8 fixed point), rows 1 and 3.
TEST(CheatScaled, SamplesTheQuarterAndThreeQuarterPointsOfEachCell)
{
    QImage src(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The mask makes the values wrap in the second cell: (5, 3) is 80 + 192 = 272, stored
            // as 16.
            const uint v = uint(x * 16 + y * 64) & 0xFF;
            src.setPixel(x, y, 0xFF000000u | (v << 16) | (v << 8) | v);
        }
    const QImage r = CheatScaled(src, 2, 1);
    ASSERT_EQ(r.size(), QSize(2, 1));
    // Works out an output pixel as the scaler does, first along each row and then between the
    // rows, truncating each time. Cell 1 gives (144 + 176) / 2 = 160 and (16 + 48) / 2 = 32, so
    // 96.
    auto expected = [&](int cell) {
        auto byte = [&](int x, int y) { return int(qBlue(src.pixel(cell * 4 + x, y))); };
        const int top = (byte(1, 1) + byte(3, 1)) / 2, bottom = (byte(1, 3) + byte(3, 3)) / 2;
        return (top + bottom) / 2;
    };
    EXPECT_EQ(qBlue(r.pixel(0, 0)), expected(0)); // (96 + 224) / 2 = 160
    EXPECT_EQ(qBlue(r.pixel(0, 0)), 160);
    EXPECT_EQ(qBlue(r.pixel(1, 0)), expected(1));
    EXPECT_EQ(qRed(r.pixel(1, 0)), expected(1));
}

// Every 16-bit sample maps to the index v / 257 (integer division): 65280
// gives 254, not 255 as a shift by 8 would.
TEST(ChannelImage, EverySixteenBitSampleGivesItsIndex)
{
    using Nuvel::DataStorage::DataChannel;
    // 256 x 256 samples hold each 16-bit value exactly once, in 16 tiles of 4096.
    Nuvel::SmartPtr<DataChannel> ch(new DataChannel(Nuvel::ISize(256, 256), -2));
    for (int t = 0; t < 16; ++t) {
        DataChannel::TileReadWrite w(ch.get(), t);
        uint16_t* s = static_cast<uint16_t*>(w.data());
        for (int i = 0; i < 4096; ++i) {
            // Turns tile t and element i into picture coordinates, with four tiles to a row: t = 5
            // and i = 65 give x = 64 + 1 and y = 64 + 1. The sample is then 65 * 256 + 65 = 16705,
            // and its index 65.
            const int x = (t % 4) * 64 + i % 64, y = (t / 4) * 64 + i / 64;
            s[i] = uint16_t(y * 256 + x);
        }
    }
    QImage img;
    ASSERT_TRUE(DataChannel2QImage(img, ch.get(), QColor(255, 255, 255), false));
    ASSERT_EQ(img.size(), QSize(256, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(img.pixelIndex(x, y), (y * 256 + x) / 257) << "sample " << y * 256 + x;
    EXPECT_EQ(img.pixelIndex(0, 255), 254); // 65280
}
