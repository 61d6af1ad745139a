// Images and thumbnails of planes and pyramids, colour managed.
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/QImageBridge.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"

#include "colorstorage/GetProcessingCMM.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

// A w x h pyramid of `cs` with 16-bit samples that vary over the image.
void FillRamp(DataPyramid& pyr, const PixelFormat& f, int w, int h)
{
    // Samples are interleaved, so channel c of pixel (x, y) sits at (y * w + x) * n + c. The large
    // steps wrap at 65536 to give neighbouring pixels unlike values: in row 0, channel 0 goes from
    // 61485 at x = 15 to 65584 % 65536 = 48 at x = 16.
    const int n = f.count();
    std::vector<uint16_t> buf(size_t(w) * h * n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < n; ++c)
                buf[(size_t(y) * w + x) * n + c] = uint16_t((x * 4099 + y * 7919 + c * 21011) % 65536);
    // The stride is in bytes: w pixels of n channels at two bytes each, 560 for 70 CMYK pixels.
    // The buffer holds uint16_t, so f has to be a 16-bit format.
    setData(pyr.levels[0], IRect(0, 0, w, h), buf.data(), unsigned(w * n * 2), f);
}

} // namespace

// A CMYK pyramid rendered to RGB32 equals its pixels converted one by one to
// 16-bit RGB through the engine and rounded to 8 bits.
TEST(PyramidImage, ColourManagedEqualsPixelConversion)
{
    // A width of 70 goes past the first 64-sample tile, so the rendering has to join two tiles in
    // each row.
    const int w = 70, h = 5;
    CMM::cProfile::ptr_t cmyk = ManagerCMM_Profile()->Get(QStringLiteral("*CMYK"));
    ASSERT_TRUE(cmyk);
    const ChannelSet set = ChannelSet::standardChannels(csCMYK, false);
    DataPyramid pyr(set, ChannelType_u16, ISize(w, h), cmyk);
    const PixelFormat src(set, ChannelType_u16);
    FillRamp(pyr, src, w, h);

    QImage img;
    ASSERT_TRUE(DataStorage2QImage(img, pyr, false));
    ASSERT_EQ(img.format(), QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(w, h));

    // The null profile on the output side asks for the default of the RGB format, which is what
    // the rendered image is expected to be in as well.
    const PixelFormat rgb16(ChannelSet::standardChannels(csRGB, false), ChannelType_u16);
    const auto one = GetProcessingCMM(src, cmyk, rgb16, nullptr);
    ASSERT_TRUE(one);
    std::vector<uint16_t> in(size_t(w) * h * 4);
    getData(pyr.levels[0], IRect(0, 0, w, h), in.data(), unsigned(w * 8), src);
    // The largest difference is gathered over all pixels and channels and checked once at the end,
    // so a failure reports the worst case instead of the first one.
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The 16-bit result is brought to 8 bits by a rounded integer division: 32896 * 255 +
            // 32767 over 65535 gives 128, and 65535 gives 255. The largest product, about 16.7
            // million, fits an int.
            uint16_t out[3];
            one->Do(&in[(size_t(y) * w + x) * 4], out, 1);
            const QRgb p = img.pixel(x, y);
            const int got[3] = { qRed(p), qGreen(p), qBlue(p) };
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(got[c] - (out[c] * 255 + 32767) / 65535));
            // CMYK without an alpha channel has to come out opaque.
            ASSERT_EQ(qAlpha(p), 255);
        }
    // One level of difference is allowed, because the reference goes through 16 bits before it is
    // rounded, and a rendering straight to 8 bits may round the other way.
    EXPECT_LE(worst, 1);
}

// Same profile on both sides: the samples are copied, 16 bits to 8.
TEST(PyramidImage, SameProfileCopiesSamples)
{
    const ChannelSet set = ChannelSet::standardChannels(csRGB, true);
    DataPyramid pyr(set, ChannelType_u8, ISize(3, 1), CMM::cProfile::ptr_t());
    // Three RGBA pixels of four bytes, hence the stride of 12. Pixel 2 starts at byte 8, which is
    // why it is expected to read 90, 100, 110, 120.
    const uint8_t px[12] = { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120 };
    setData(pyr.levels[0], IRect(0, 0, 3, 1), px, 12, PixelFormat(set, ChannelType_u8));
    QImage img;
    DataStorage2QImage(img, pyr, false);
    ASSERT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(img.pixel(0, 0), qRgba(10, 20, 30, 40));
    EXPECT_EQ(img.pixel(2, 0), qRgba(90, 100, 110, 120));
}

// The alpha of two gray pixels, whether 32 bits are forced, and the format expected. Equal alpha
// values carry no picture and are dropped for an indexed image; differing values or the force flag
// lead to ARGB32.
struct GrayAlphaCase {
    int alpha0, alpha1;
    bool force32;
    QImage::Format format;
};
class GrayAlphaFormat : public ::testing::TestWithParam<GrayAlphaCase> {};

TEST_P(GrayAlphaFormat, ChoosesFormat)
{
    const GrayAlphaCase& c = GetParam();
    const ChannelSet set = ChannelSet::standardChannels(csGray, true);
    DataPyramid pyr(set, ChannelType_u8, ISize(2, 1), CMM::cProfile::ptr_t());
    const uint8_t px[4] = { 100, uint8_t(c.alpha0), 200, uint8_t(c.alpha1) };
    setData(pyr.levels[0], IRect(0, 0, 2, 1), px, 4, PixelFormat(set, ChannelType_u8));
    QImage img;
    DataStorage2QImage(img, pyr, c.force32);
    ASSERT_EQ(img.format(), c.format);
    // The two formats need different checks. An indexed image stores the gray level itself as
    // index, with a table that maps 7 to gray 7. In 32 bits the level passes through the
    // conversion from gray to RGB and may change, so that branch checks for a neutral colour and
    // the original alpha, not for the value 100.
    if (c.format == QImage::Format_Indexed8) {
        // Gray to the default gray profile: no conversion.
        EXPECT_EQ(img.pixelIndex(0, 0), 100);
        EXPECT_EQ(img.pixelIndex(1, 0), 200);
        EXPECT_EQ(img.color(7), qRgb(7, 7, 7));
    } else {
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), c.alpha0);
        EXPECT_EQ(qRed(img.pixel(0, 0)), qBlue(img.pixel(0, 0)));
    }
}

// The second case is uniform but fully transparent: it still becomes an indexed image, so being
// uniform is what counts, not being opaque. The last case repeats the first with the force flag,
// which alone changes the format.
INSTANTIATE_TEST_SUITE_P(Cases, GrayAlphaFormat,
    ::testing::Values(GrayAlphaCase{ 255, 255, false, QImage::Format_Indexed8 },
        GrayAlphaCase{ 0, 0, false, QImage::Format_Indexed8 },
        GrayAlphaCase{ 0, 255, false, QImage::Format_ARGB32 },
        GrayAlphaCase{ 255, 255, true, QImage::Format_ARGB32 }));

// A palette image: indexes with the palette as table, or forced to 32 bits,
// the palette colours.
TEST(PyramidImage, PaletteIndexesOrColours)
{
    // The palette is filled through the raw pointer first; pal then takes it over, so nothing here
    // deletes it.
    DataPalette* colours = new DataPalette();
    colours->count = 2;
    colours->colors[0] = qRgb(255, 0, 0);
    colours->colors[1] = qRgb(0, 0, 255);
    DataPalette::shared_ptr_t pal(colours);
    DataPyramid pyr(pal, ISize(2, 1), CMM::cProfile::ptr_t());
    const uint8_t idx[2] = { 1, 0 };
    // The indexes are written to the indexed channel directly, in reverse order: pixel 0 is entry
    // 1 (blue) and pixel 1 is entry 0 (red). A rendering that ignored the indexes would swap the
    // colours.
    setData(*pyr.levels[0].channelWriteOnly(IRect(0, 0, 2, 1), chIndexed), IRect(0, 0, 2, 1), idx, 2);
    QImage img;
    DataStorage2QImage(img, pyr, false);
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.pixelIndex(0, 0), 1);
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 0, 0));
    DataStorage2QImage(img, pyr, true);
    ASSERT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 0, 0));
}

TEST(PyramidImage, EmptyGivesNull)
{
    // The image starts out as 4 x 4, so a null result shows that the old picture was replaced and
    // not just left alone. An empty pyramid counts as success.
    QImage img(4, 4, QImage::Format_RGB32);
    DataPyramid empty;
    EXPECT_TRUE(DataStorage2QImage(img, empty, false));
    EXPECT_TRUE(img.isNull());
}

// The plane's size, the limit for its longer side, and the thumbnail size expected.
struct ThumbCase {
    int w, h, size;
    QSize expected;
};
class PlaneThumbnail : public ::testing::TestWithParam<ThumbCase> {};

// Thumbnails of a uniform plane: the right size and the plane's colour.
TEST_P(PlaneThumbnail, SizeAndContent)
{
    const ThumbCase& c = GetParam();
    const ChannelSet set = ChannelSet::standardChannels(csRGB, false);
    PixelPlane plane(set, ChannelType_u8, ISize(c.w, c.h), PixelPlane::ProfilePtr());
    const uint8_t rgb[3] = { 200, 100, 50 };
    // Stepping from chRed relies on the ids of green and blue following it in that order.
    for (int i = 0; i < 3; ++i)
        plane.channelReadWrite(Channel(chRed + i))->fillRect(plane.rect(), &rgb[i]);
    QImage img;
    EXPECT_TRUE(ThumbnailToQImage(img, plane, c.size));
    ASSERT_EQ(img.size(), c.expected);
    // The first and last pixels are compared with the alpha byte masked off, so an error at the
    // far edge of the scaling shows up too.
    for (QPoint p : { QPoint(0, 0), QPoint(img.width() - 1, img.height() - 1) })
        EXPECT_EQ(img.pixel(p) & 0xFFFFFFu, qRgb(200, 100, 50) & 0xFFFFFFu);
}

// The shorter side follows the longer one: 300 x 100 at 128 gives 100 * 128 / 300 = 42.67, so 43.
// 1000 x 10 at 100 gives exactly 1. The 64 x 64 plane is below the limit and is not enlarged.
INSTANTIATE_TEST_SUITE_P(Cases, PlaneThumbnail,
    ::testing::Values(ThumbCase{ 300, 100, 128, QSize(128, 43) }, ThumbCase{ 1000, 10, 100, QSize(100, 1) },
        ThumbCase{ 64, 64, 128, QSize(64, 64) }, ThumbCase{ 150, 200, 128, QSize(96, 128) }));

// A plane of one channel is shown as a white ramp.
TEST(PlaneThumbnailOneChannel, WhiteRamp)
{
    PixelPlane plane(ChannelSet::standardChannels(csGray, false), ChannelType_u8, ISize(10, 10),
        PixelPlane::ProfilePtr());
    // The plane is uniform, so averaging cannot change the value and 77 has to arrive unaltered as
    // gray 77, with no colour conversion on the way.
    const uint8_t v = 77;
    plane.channelReadWrite(chGray)->fillRect(plane.rect(), &v);
    QImage img;
    ThumbnailToQImage(img, plane, 5);
    ASSERT_EQ(img.size(), QSize(5, 5));
    EXPECT_EQ(img.pixel(2, 2), qRgb(77, 77, 77));
}

namespace {
// Qt's message handler is a plain function without a user pointer, so the messages have to be
// gathered in a global. The test clears it before it installs Collect.
QStringList g_messages;
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; }
} // namespace

// The arrow and a message for a missing image; a test image that exists only
// under the application's folder is found on the second try, silently.
TEST(LoadResourceCursor, SearchesBothFolders)
{
    // Qt picks its platform plugin while the application object is built, so the variable has to
    // be set before that. With "offscreen" the test needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // locals declared before app. The name is an array because argv needs writable characters.
    int argc = 1;
    char name[] = "cmm_tests";
    char* argv[] = { name, nullptr };
    QGuiApplication app(argc, argv);
    g_messages.clear();
    // The handler goes in after the application is built, so start-up messages are not counted,
    // and comes out before the checks.
    const QtMessageHandler old = qInstallMessageHandler(Collect);
    const QCursor missing = LoadResourceCursor("no-such-cursor.png", 1, 2);
    const QCursor found = LoadResourceCursor("TestCursor.png", 1, 2);
    qInstallMessageHandler(old);
    EXPECT_EQ(missing.shape(), Qt::ArrowCursor);
    // One message for two loads proves both halves: the missing file reports once and the file
    // that is found reports nothing. It is an ASSERT because the next line reads element 0.
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_TRUE(g_messages[0].startsWith(QStringLiteral("Resource no-such-cursor.png not found")));
    EXPECT_EQ(found.shape(), Qt::BitmapCursor);
    EXPECT_EQ(found.pixmap().size(), QSize(4, 4));
    EXPECT_EQ(found.hotSpot(), QPoint(1, 2));
}
