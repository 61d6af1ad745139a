// Colour management of the exchange between planes and QImage: rendering
// into the default profiles, the plain copy as its fallback, import into a
// plane's profile, and one rendering for planes, levels and pyramids.

#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/QImageBridge.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "colorstorage/QImageExchange.h"

#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

CMM::cProfile::ptr_t Adobe()
{
    static CMM::cProfile::ptr_t p = [] {
        CMM::cProfile::ptr_t q(new CMM::cProfile);
        return q->Load(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"))
            ? q
            : CMM::cProfile::ptr_t();
    }();
    return p;
}

CMM::cProfile::ptr_t namedExchangeProfile(const char* n) { return ManagerCMM_Profile()->Get(QString::fromLatin1(n)); }

SmartPtr<CMM::cProcessing> Exact(const PixelFormat& in, const CMM::cProfile::ptr_t& inProfile, const PixelFormat& out,
    const CMM::cProfile::ptr_t& outProfile)
{
    return GetProcessingCMM(in, inProfile, out, outProfile, CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
        CMM::XFormFlags(CMM::NoDeviceLink));
}

PixelFormat Format(const std::vector<Channel>& ids, ChannelType type)
{
    PixelFormat f;
    for (Channel c : ids)
        f.addChannel(c, type);
    return f;
}

// A plane of the format with random samples and a uniform corner tile.
PixelPlane Random(const PixelFormat& f, const ISize& size, const CMM::cProfile::ptr_t& profile, unsigned seed)
{
    PixelPlane p(f, size, profile);
    std::vector<uint8_t> buf(size_t(f.pixelSize()) * size.width * size.height);
    std::mt19937 rng(seed);
    for (auto& b : buf)
        b = uint8_t(rng());
    setData(p, p.rect(), buf.data(), f.pixelSize() * unsigned(size.width), f);
    std::vector<uint8_t> one(f.pixelSize(), 0x5A);
    fill(p, IRect(0, 0, 64, 64) & p.rect(), one.data(), f);
    return p;
}

// Each pixel of the plane read in format S and converted alone into a Qt
// pixel; opaque when `opaque`.
std::vector<QRgb> Expected(const PixelPlane& p, const PixelFormat& S, const CMM::cProcessing& t, bool opaque)
{
    std::vector<uint8_t> in(size_t(S.pixelSize()) * p.width() * p.height());
    getData(p, p.rect(), in.data(), S.pixelSize() * unsigned(p.width()), S);
    std::vector<QRgb> out(size_t(p.width()) * p.height());
    for (size_t i = 0; i < out.size(); ++i) {
        t.Do(&in[i * S.pixelSize()], &out[i], 1);
        if (opaque)
            out[i] |= 0xFF000000u;
    }
    return out;
}

std::vector<QRgb> colourPixels(const QImage& img)
{
    std::vector<QRgb> v;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            v.push_back(img.pixel(x, y));
    return v;
}

struct RenderCase {
    const char* name;
    std::vector<Channel> channels;
    ChannelType type;
    const char* profile; // null: Adobe RGB, "" none
    QImage::Format format;
};

class QImageColour : public Nuvel::DataStorage::Testing::StorageTest,
                     public ::testing::WithParamInterface<RenderCase> {};

} // namespace

// Planes with a profile or colour space other than the image's default are
// rendered through the engine: each pixel as its own conversion would give.
TEST_P(QImageColour, RenderedThroughTheEngine)
{
    const RenderCase& c = GetParam();
    ASSERT_TRUE(Adobe());
    const CMM::cProfile::ptr_t profile = c.profile ? (*c.profile ? namedExchangeProfile(c.profile) : CMM::cProfile::ptr_t()) : Adobe();
    const PixelFormat S = Format(c.channels, c.type);
    const PixelPlane p = Random(S, ISize(150, 70), profile, 3);
    QImage img;
    ASSERT_TRUE(DataStorage2QImage(img, p, false));
    ASSERT_EQ(img.format(), c.format);
    const auto t = Exact(S, profile, PixelFormat::qrgbaFormat(), CMM::cProfile::ptr_t());
    ASSERT_TRUE(t);
    EXPECT_TRUE(colourPixels(img) == Expected(p, S, *t, c.format == QImage::Format_RGB32));

    // A level of a pyramid holding the plane renders the same, by both entries.
    DataPyramid pyr(p);
    QImage viaTemplate, viaBridge;
    DataStorage2QImage<PyramidLevel>(viaTemplate, pyr.levels[0], false);
    DataStorage2QImage(viaBridge, pyr, false);
    EXPECT_TRUE(viaTemplate == img);
    EXPECT_TRUE(viaBridge == img);
}

INSTANTIATE_TEST_SUITE_P(Planes, QImageColour,
    ::testing::Values(RenderCase { "AdobeRgb8", { chRed, chGreen, chBlue }, ChannelType_u8, nullptr, QImage::Format_RGB32 },
        RenderCase { "AdobeRgba16", { chRed, chGreen, chBlue, chAlpha }, ChannelType_u16, nullptr, QImage::Format_ARGB32 },
        RenderCase { "CmykNoProfile", { chCyan, chMagenta, chYellow, chBlack }, ChannelType_u8, "", QImage::Format_RGB32 },
        RenderCase { "LabFloat", { chL, chA, chB }, ChannelType_float, "*Lab", QImage::Format_RGB32 },
        RenderCase { "AdobeRgbaMask8", { chRed, chGreen, chBlue, chAlpha, chMask }, ChannelType_u8, nullptr,
            QImage::Format_ARGB32 },
        RenderCase { "GrayVaryingAlpha", { chGray, chAlpha }, ChannelType_u8, "", QImage::Format_ARGB32 }),
    [](const ::testing::TestParamInfo<RenderCase>& i) { return std::string(i.param.name); });

class QImageColourPlain : public Nuvel::DataStorage::Testing::StorageTest {};

// Without a conversion the samples are copied: RGB in the default profile,
// and a format the engine has no code for (mixed sample types).
TEST_F(QImageColourPlain, CopiedWithoutConversion)
{
    const PixelFormat rgb = Format({ chRed, chGreen, chBlue }, ChannelType_u8);
    for (const CMM::cProfile::ptr_t& profile : { CMM::cProfile::ptr_t(), namedExchangeProfile("*sRGB") }) {
        const PixelPlane p = Random(rgb, ISize(70, 70), profile, 4);
        QImage img;
        DataStorage2QImage(img, p, false);
        std::vector<uint8_t> px(size_t(3) * 70 * 70);
        getData(p, p.rect(), px.data(), 3 * 70, rgb);
        EXPECT_EQ(img.pixel(65, 3), qRgb(px[(3 * 70 + 65) * 3], px[(3 * 70 + 65) * 3 + 1], px[(3 * 70 + 65) * 3 + 2]));
    }
    PixelPlane mixed(Format({ chRed, chGreen, chBlue }, ChannelType_u8), ISize(10, 10), Adobe());
    mixed.addChannel(chAlpha, ChannelType_u16);
    const uint8_t red[3] = { 200, 10, 20 };
    fill(mixed, mixed.rect(), red, Format({ chRed, chGreen, chBlue }, ChannelType_u8));
    const uint16_t half = 128 * 257;
    mixed.channelReadWrite(chAlpha)->fillRect(mixed.rect(), &half);
    QImage img;
    DataStorage2QImage(img, mixed, false);
    ASSERT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(img.pixel(4, 4), qRgba(200, 10, 20, 128));
}

// keepFormat writes a 32-bit image ("*sRGB") into a plane of another
// profile through the engine; addAlpha has no effect there.
TEST_F(QImageColourPlain, KeepFormatImportsIntoThePlanesProfile)
{
    ASSERT_TRUE(Adobe());
    QImage src(90, 70, QImage::Format_ARGB32);
    std::mt19937 rng(8);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgba(int(rng() & 255), int(rng() & 255), int(rng() & 255), int(rng() & 255)));
    const PixelFormat D = Format({ chRed, chGreen, chBlue, chAlpha }, ChannelType_u16);
    PixelPlane plane(D, ISize(10, 10), Adobe());
    ASSERT_TRUE(QImage2DataStorage(plane, src, true, true));
    ASSERT_EQ(plane.size(), ISize(90, 70));
    EXPECT_EQ(plane.profile(), Adobe());
    const auto t = Exact(PixelFormat::qrgbaFormat(), CMM::cProfile::ptr_t(), D, Adobe());
    ASSERT_TRUE(t);
    std::vector<uint16_t> got(size_t(4) * 90 * 70), want(got.size());
    getData(plane, plane.rect(), got.data(), 8 * 90, D);
    for (int y = 0; y < 70; ++y)
        t->Do(src.constScanLine(y), &want[size_t(y) * 90 * 4], 90);
    EXPECT_TRUE(got == want);
    // The green of sRGB is less saturated in Adobe RGB: red grows.
    QImage green(1, 1, QImage::Format_RGB32);
    green.setPixel(0, 0, qRgb(0, 255, 0));
    QImage2DataStorage(plane, green, true, false);
    uint16_t g[4];
    getData(plane, plane.rect(), g, 8, D);
    EXPECT_GT(g[0], 10000);
    EXPECT_GT(g[1], 60000);
}
