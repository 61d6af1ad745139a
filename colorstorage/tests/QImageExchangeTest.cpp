// Exchange between pixel planes and QImage: format choice, sample
// conversion, gray remapping of indexed images, safe reads of damaged ones.

#include "colorstorage/GetProcessingCMM.h"
#include "datastorage/PixelPlane.h"
#include "colorstorage/QImageExchange.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// Makes a plane without a profile from a list of channel ids. The type is one of the negative
// codes: -1 is filled with unsigned char below and -2 with unsigned short.
PixelPlane exchangePlane(std::initializer_list<int> ids, int type, int w, int h)
{
    ChannelSet set;
    for (int id : ids)
        set.add(Channel(id));
    return PixelPlane(set, type, ISize(w, h), PixelPlane::ProfilePtr());
}

} // namespace

class QImageExchange : public Testing::StorageTest {};

TEST_F(QImageExchange, GrayPlaneRendersIndexedWithPaddedRows)
{
    // Three pixels per row do not fill a multiple of four bytes, and QImage aligns its rows to 32
    // bits. The second row therefore starts at byte 4, not 3, and the check of pixel (2, 1) would
    // fail if the rows were written without the padding.
    PixelPlane p = exchangePlane({chGray}, -1, 3, 2);
    fillChannel<unsigned char>(*p.channelReadWrite(chGray), {10, 20, 30, 40, 50, 60});
    QImage img;
    EXPECT_TRUE(DataStorage2QImage(img, p, false));
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.bytesPerLine(), 4);
    EXPECT_EQ(img.colorCount(), 256);
    EXPECT_EQ(img.color(77), qRgb(77, 77, 77));
    EXPECT_EQ(img.pixelIndex(2, 1), 60);
    // Forced to 32 bits, gray is shown in the default RGB profile: the
    // engine's conversion from the default gray profile, a neutral gray.
    EXPECT_TRUE(DataStorage2QImage(img, p, true));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    const PixelFormat gray(ChannelSet(1u, int(chGray)), ChannelType_u8);
    // The reference converts a single gray level by itself, with null for both profiles so that
    // each side takes its default.
    const auto toRgb = GetProcessingCMM(gray, nullptr, PixelFormat::qrgbaFormat(), nullptr,
        CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1), CMM::XFormFlags(CMM::NoDeviceLink));
    ASSERT_TRUE(toRgb);
    const unsigned char level = 20;
    QRgb expected = 0;
    toRgb->Do(&level, &expected, 1);
    // An RGB32 pixel reads back with alpha 255, so the opaque byte is set on the engine's result
    // before comparing.
    EXPECT_EQ(img.pixel(1, 0), expected | 0xFF000000u);
    EXPECT_EQ(qRed(expected), qBlue(expected));
    // Makes sure the comparison means something: if the level stayed at 20, a plain copy would
    // pass as well.
    EXPECT_NE(qRed(expected), 20) << "the gray profile's curve differs from sRGB's";
}

TEST_F(QImageExchange, UniformAlphaIsDroppedVaryingAlphaKept)
{
    // The alpha channel exists but is not written, so it reads 0 everywhere. Being uniform, it is
    // left out.
    PixelPlane p = exchangePlane({chGray, chAlpha}, -1, 4, 4);
    fillChannel(*p.channelReadWrite(chGray), picture<unsigned char>(4, 4));
    QImage img;
    DataStorage2QImage(img, p, false);
    EXPECT_EQ(img.format(), QImage::Format_Indexed8) << "alpha 0 everywhere still renders opaque gray";
    const unsigned char a = 99;
    // The patch covers (1, 1) but not (0, 0), so alpha now varies between 99 and 0 and has to be
    // kept.
    p.channelReadWrite(chAlpha)->fillRect(IRect(1, 1, 2, 2), &a);
    DataStorage2QImage(img, p, false);
    ASSERT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 99);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
}

TEST_F(QImageExchange, IndexedAndLoneChannelPlanes)
{
    // Three entries, the last one half transparent. The table of the image has to keep that alpha
    // byte and the count of 3, not be filled up to 256 entries.
    DataPalette::shared_ptr_t pal(new DataPalette);
    pal.data()->count = 3;
    pal.data()->colors[0] = 0xff112233;
    pal.data()->colors[1] = 0xff445566;
    pal.data()->colors[2] = 0x80778899;
    PixelPlane p(pal, ISize(2, 1), PixelPlane::ProfilePtr());
    fillChannel<unsigned char>(*p.channelReadWrite(chIndexed), {2, 1});
    // This alpha channel stays unwritten and thus uniform, so it does not keep the plane from
    // rendering as indexes.
    p.addChannel(chAlpha, -1);
    QImage img;
    DataStorage2QImage(img, p, false);
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.colorCount(), 3);
    EXPECT_EQ(img.color(2), 0x80778899u);
    EXPECT_EQ(img.pixelIndex(0, 0), 2);
    // 32-bit output shows the palette colours.
    DataStorage2QImage(img, p, true);
    EXPECT_EQ(img.format(), QImage::Format_ARGB32);
    // Pixel 1 has index 1, so it shows the second palette colour; the mask leaves alpha out of the
    // comparison.
    EXPECT_EQ(img.pixel(1, 0) & 0xffffff, 0x445566u);

    // A plane with nothing but alpha is shown as a picture of that channel, with 65535 reduced to
    // index 255.
    PixelPlane alphaOnly = exchangePlane({chAlpha}, -2, 2, 1);
    fillChannel<unsigned short>(*alphaOnly.channelReadWrite(chAlpha), {0, 65535});
    DataStorage2QImage(img, alphaOnly, false);
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.pixelIndex(1, 0), 255);
}

TEST_F(QImageExchange, SixteenBitRgbIsReducedWithOpaqueAlpha)
{
    // Multiples of 257 are the exact 16-bit forms of 8-bit levels, so 257 * 10 has to reduce to 10
    // without any question of rounding.
    PixelPlane p = exchangePlane({chRed, chGreen, chBlue}, -2, 2, 1);
    fillChannel<unsigned short>(*p.channelReadWrite(chRed), {65535, 257 * 10});
    fillChannel<unsigned short>(*p.channelReadWrite(chGreen), {0, 257 * 20});
    fillChannel<unsigned short>(*p.channelReadWrite(chBlue), {32896, 257 * 30});
    QImage img;
    DataStorage2QImage(img, p, false);
    ASSERT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(1, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(qRed(img.pixel(0, 0)), 255);
}

TEST_F(QImageExchange, EmptyPlaneRendersNull)
{
    // A width of zero is enough to make the plane empty, even with a height of 5. The image starts
    // as 3 x 3 to show that it is reset.
    PixelPlane p = exchangePlane({chRed, chGreen, chBlue}, -1, 0, 5);
    QImage img(3, 3, QImage::Format_RGB32);
    EXPECT_TRUE(DataStorage2QImage(img, p, false));
    EXPECT_TRUE(img.isNull());
}

TEST_F(QImageExchange, InvertedGrayTableImportsDisplayedLevels)
{
    QImage img(3, 1, QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    // The table is reversed, so index 0 is displayed as white. The import has to store what is
    // seen and not the index: 0, 10 and 255 become 255, 245 and 0.
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(255 - i, 255 - i, 255 - i);
    img.setColorTable(table);
    img.setPixel(0, 0, 0);
    img.setPixel(1, 0, 10);
    img.setPixel(2, 0, 255);
    PixelPlane p;
    EXPECT_TRUE(QImage2DataStorage(p, img, false, true));
    EXPECT_TRUE(p.hasChannel(chGray));
    EXPECT_TRUE(p.hasChannel(chAlpha));
    EXPECT_EQ(readChannel<unsigned char>(*p.channelReadOnly(chGray)), (std::vector<unsigned char>{255, 245, 0}));
    // isMonotone puts the common value into a. Starting from 0 makes sure that the 255 checked
    // below came from the channel.
    unsigned char a = 0;
    EXPECT_TRUE(p.channelReadOnly(chAlpha)->isMonotone(&a));
    EXPECT_EQ(a, 255);
}

TEST_F(QImageExchange, IndicesBeyondTheTableAreReadSafely)
{
    // A gray table of four entries that needs the remap; pixels 4 and 200
    // have no entry: they keep their own value as level.
    QImage img(3, 1, QImage::Format_Indexed8);
    img.setColorTable({qRgb(9, 9, 9), qRgb(8, 8, 8), qRgb(7, 7, 7), qRgb(6, 6, 6)});
    // The bytes are written directly because setPixel refuses an index that the colour table does
    // not have. Index 1 is mapped to level 8; 4 is the first index past the end of the table.
    img.bits()[0] = 1;
    img.bits()[1] = 4;
    img.bits()[2] = 200;
    PixelPlane p;
    EXPECT_TRUE(QImage2DataStorage(p, img, false, false));
    EXPECT_EQ(readChannel<unsigned char>(*p.channelReadOnly(chGray)), (std::vector<unsigned char>{8, 4, 200}));
    EXPECT_FALSE(p.hasChannel(chAlpha));
}

TEST_F(QImageExchange, ColourImagesImportAsBgra)
{
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(1, 2, 3));
    rgb.setPixel(1, 0, qRgb(4, 5, 6));
    PixelPlane p;
    QImage2DataStorage(p, rgb, false, true);
    EXPECT_EQ(readChannel<unsigned char>(*p.channelReadOnly(chRed)), (std::vector<unsigned char>{1, 4}));
    EXPECT_EQ(readChannel<unsigned char>(*p.channelReadOnly(chBlue)), (std::vector<unsigned char>{3, 6}));
    EXPECT_EQ(readChannel<unsigned char>(*p.channelReadOnly(chAlpha)), (std::vector<unsigned char>{255, 255}));

    // Premultiplied: converted by Qt to straight alpha first.
    QImage pm(1, 1, QImage::Format_ARGB32_Premultiplied);
    // setPixel stores the value as given, so 50 is already multiplied by alpha. Straight alpha
    // gives 50 * 255 / 128 = 99.6, hence about 100 below, with one level allowed for rounding.
    pm.setPixel(0, 0, qRgba(50, 50, 50, 128)); // premultiplied values
    QImage2DataStorage(p, pm, false, true);
    EXPECT_EQ(readChannel<unsigned char>(*p.channelReadOnly(chAlpha))[0], 128);
    EXPECT_NEAR(readChannel<unsigned char>(*p.channelReadOnly(chRed))[0], 100, 1);

    // Round trip of an ARGB image.
    QImage argb(5, 3, QImage::Format_ARGB32);
    // Alpha runs from 50 to 130 across each row. It has to vary, as a uniform alpha could be
    // dropped on the way back and the formats would then differ.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            argb.setPixel(x, y, qRgba(x * 40, y * 70, 200, 50 + x * 20));
    QImage2DataStorage(p, argb, false, true);
    QImage back;
    DataStorage2QImage(back, p, false);
    EXPECT_EQ(back, argb);
}

TEST_F(QImageExchange, NullImageGivesAnEmptyBgraPlane)
{
    // The plane starts as a 4 x 4 gray one, so the checks show that both its size and its channels
    // are replaced, even though the image has no pixels.
    PixelPlane p = exchangePlane({chGray}, -1, 4, 4);
    QImage2DataStorage(p, QImage(), false, true);
    EXPECT_EQ(p.size(), ISize(0, 0));
    for (Channel c : {chBlue, chGreen, chRed, chAlpha})
        EXPECT_TRUE(p.hasChannel(c));
}

TEST_F(QImageExchange, KeepFormatWritesTheExistingChannels)
{
    // With keepFormat the plane is resized from 1 x 1 to the image but keeps its 16-bit RGB
    // channels, and the request for alpha is ignored. Level 20 is widened to 20 * 257 = 5140, the
    // scale on which 255 becomes 65535.
    PixelPlane p = exchangePlane({chRed, chGreen, chBlue}, -2, 1, 1);
    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    EXPECT_TRUE(QImage2DataStorage(p, rgb, true, true));
    EXPECT_EQ(p.size(), ISize(2, 2));
    EXPECT_FALSE(p.hasChannel(chAlpha));
    EXPECT_EQ(readChannel<unsigned short>(*p.channelReadOnly(chGreen)), std::vector<unsigned short>(4, 20 * 257));
}
