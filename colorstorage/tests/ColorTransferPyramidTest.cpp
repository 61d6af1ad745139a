// Colour-transformed transfers between pyramid levels, pyramids and planes,
// and the tile-parallel transform copy.

#include "colorstorage/ColorTransfer.h"

#include "StorageFixture.h"

#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
namespace C = Nuvel::CMM;

namespace {

PixelPlane::ProfilePtr defaultProfile(ColorSpace cs) { return ManagerCMM_Profile()->GetDefault(cs); }

typedef std::vector<uint8_t> Bytes;

// Random pixels of the format with a uniform block in the top-left corner
// (whole tiles there) so both conversion paths run.
Bytes Pixels(const PixelFormat& f, const ISize& size, unsigned seed)
{
    Bytes buf(size_t(f.pixelSize()) * size.width * size.height);
    std::mt19937 rng(seed);
    for (auto& b : buf)
        b = uint8_t(rng());
    for (int y = 0; y < std::min(size.height, 128); ++y)
        for (int x = 0; x < std::min(size.width, 128); ++x)
            for (unsigned k = 0; k < f.pixelSize(); ++k)
                buf[(size_t(y) * size.width + x) * f.pixelSize() + k] = uint8_t(0x40 + 9 * k);
    return buf;
}

template <class Image>
Bytes readPyramid(const Image& image, const IRect& r, const PixelFormat& f)
{
    Bytes out(size_t(f.pixelSize()) * r.width() * r.height());
    getData(image, r, out.data(), f.pixelSize() * r.width(), f);
    return out;
}

// Each pixel converted alone by the transform, landing at `at` in an image of
// `size` whose other pixels stay `background`.
Bytes PixelByPixel(const C::cProcessing& t, const Bytes& in, const PixelFormat& inF, const PixelFormat& outF,
    const ISize& size, const IPoint& at, const Bytes& background)
{
    Bytes out = background;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int dx = x + at.x, dy = y + at.y;
            if (dx < size.width && dy < size.height)
                t.Do(&in[(size_t(y) * size.width + x) * inF.pixelSize()],
                    &out[(size_t(dy) * size.width + dx) * outF.pixelSize()], 1);
        }
    return out;
}

enum class Kind { Plane, Level, Pyramid };
const char* Name(Kind k) { return k == Kind::Plane ? "Plane" : k == Kind::Level ? "Level" : "Pyramid"; }

struct PyramidPair {
    Kind dst, src;
};

class ColorTransferContainers : public Testing::StorageTest, public ::testing::WithParamInterface<PyramidPair> {};

} // namespace

TEST_P(ColorTransferContainers, AllChannelCopyConvertsColoursAndCopiesAlpha)
{
    const PyramidPair p = GetParam();
    const ISize size(150, 140);
    const PixelFormat rgba = CMM_PF2PixelFormat(C::RGBA_8);
    const PixelFormat laba = CMM_PF2PixelFormat(C::LabA_8);
    const PixelFormat lab = CMM_PF2PixelFormat(C::Lab_8);
    const PixelFormat rgb = CMM_PF2PixelFormat(C::RGB_8);
    const PixelFormat alpha(ChannelSet(1u, int(chAlpha)), ChannelType_u8);
    const Bytes pixels = Pixels(rgba, size, 7);

    // The source in the pair's container, holding `pixels`. A level source
    // is level 1 of a pyramid of twice the size whose base holds 2 x 2
    // blocks of each pixel, so it halves to exactly the pixels and the copy
    // has to derive it first.
    PixelPlane srcPlane(rgba, size, defaultProfile(csRGB));
    setData(srcPlane, srcPlane.rect(), pixels.data(), rgba.pixelSize() * size.width, rgba);
    const ISize twiceSize(2 * size.width, 2 * size.height);
    DataPyramid srcPyramid(rgba, p.src == Kind::Level ? twiceSize : size, defaultProfile(csRGB));
    if (p.src == Kind::Level) {
        Bytes twice(size_t(4) * twiceSize.width * twiceSize.height);
        for (int y = 0; y < twiceSize.height; ++y)
            for (int x = 0; x < twiceSize.width; ++x)
                std::memcpy(&twice[(size_t(y) * twiceSize.width + x) * 4],
                    &pixels[(size_t(y / 2) * size.width + x / 2) * 4], 4);
        setData(srcPyramid, IRect(twiceSize), twice.data(), 4 * twiceSize.width, rgba);
    } else if (p.src == Kind::Pyramid) {
        setData(srcPyramid, IRect(size), pixels.data(), 4 * size.width, rgba);
    }

    PixelPlane dstPlane(laba, size, defaultProfile(csLab));
    DataPyramid dstPyramid(laba, size, defaultProfile(csLab));
    const auto t = tGetProcessingCMM(srcPlane, dstPlane);
    ASSERT_TRUE(t);
    const IPoint at(32, 5);
    const IRect all(size);
    if (p.dst == Kind::Plane) {
        if (p.src == Kind::Plane)
            copyColorMatched(dstPlane, srcPlane, all, at);
        else if (p.src == Kind::Level)
            copyColorMatched(dstPlane, srcPyramid.levels[1], all, at);
        else
            copyColorMatched(dstPlane, srcPyramid, all, at);
    } else if (p.dst == Kind::Level) {
        if (p.src == Kind::Plane)
            copyColorMatched(dstPyramid.levels[0], srcPlane, all, at);
        else
            copyColorMatched(dstPyramid.levels[0], srcPyramid.levels[1], all, at);
    } else {
        if (p.src == Kind::Plane)
            copyColorMatched(dstPyramid, srcPlane, all, at);
        else if (p.src == Kind::Level)
            copyColorMatched(dstPyramid, srcPyramid.levels[1], all, at);
        else
            copyColorMatched(dstPyramid, srcPyramid, all, at);
    }

    const Bytes expectedLab
        = PixelByPixel(*t, readPyramid(srcPlane, all, rgb), rgb, lab, size, at, readPyramid(PixelPlane(lab, size, nullptr), all, lab));
    Bytes expectedAlpha(size_t(size.width) * size.height, 0);
    const Bytes srcAlpha = readPyramid(srcPlane, all, alpha);
    for (int y = 0; y + at.y < size.height; ++y)
        for (int x = 0; x + at.x < size.width; ++x)
            expectedAlpha[size_t(y + at.y) * size.width + x + at.x] = srcAlpha[size_t(y) * size.width + x];
    if (p.dst == Kind::Plane) {
        EXPECT_TRUE(readPyramid(dstPlane, all, lab) == expectedLab);
        EXPECT_TRUE(readPyramid(dstPlane, all, alpha) == expectedAlpha);
    } else {
        EXPECT_TRUE(readPyramid(dstPyramid, all, lab) == expectedLab);
        EXPECT_TRUE(readPyramid(dstPyramid, all, alpha) == expectedAlpha);
        // The written area is recorded and the coarser level follows it.
        EXPECT_FALSE(dstPyramid.changeRegion.isEmpty());
        const PixelFormat l8(ChannelSet(1u, int(chL)), ChannelType_u8);
        const Bytes coarse = readPyramid(dstPyramid.levels[1], IRect(40, 40, 41, 41), l8);
        const Bytes fine = readPyramid(dstPyramid, IRect(80, 80, 82, 82), l8);
        EXPECT_NEAR(int(coarse[0]), (int(fine[0]) + fine[1] + fine[2] + fine[3]) / 4, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, ColorTransferContainers,
    ::testing::Values(PyramidPair { Kind::Plane, Kind::Plane }, PyramidPair { Kind::Plane, Kind::Level },
        PyramidPair { Kind::Plane, Kind::Pyramid }, PyramidPair { Kind::Level, Kind::Plane }, PyramidPair { Kind::Level, Kind::Level },
        PyramidPair { Kind::Pyramid, Kind::Plane }, PyramidPair { Kind::Pyramid, Kind::Level },
        PyramidPair { Kind::Pyramid, Kind::Pyramid }),
    [](const ::testing::TestParamInfo<PyramidPair>& i) {
        return std::string(Name(i.param.dst)) + "From" + Name(i.param.src);
    });

class ColorTransferPyramid : public Testing::StorageTest {};

TEST_F(ColorTransferPyramid, SameProfileNeedsNoTransformAndSharesWholeImage)
{
    const ISize size(130, 70);
    const PixelFormat rgba = CMM_PF2PixelFormat(C::RGBA_8);
    PixelPlane src(rgba, size, nullptr);
    const Bytes px = Pixels(rgba, size, 3);
    setData(src, src.rect(), px.data(), 4 * size.width, rgba);
    DataPyramid dst(rgba, size, defaultProfile(csRGB));
    // No profile stands for the default profile of the colour space.
    EXPECT_FALSE(tGetProcessingCMM(src, dst));
    EXPECT_FALSE(tGetProcessingCMM(dst, dst));
    copyColorMatched(dst, src, src.rect(), IPoint(0, 0));
    EXPECT_TRUE(readPyramid(dst, dst.levels[0].rect(), rgba) == px);
}

TEST_F(ColorTransferPyramid, ReadWriteAndFillThroughTransform)
{
    const ISize size(100, 90);
    DataPyramid pyr(CMM_PF2PixelFormat(C::Lab_16), size, defaultProfile(csLab));
    const PixelFormat rgb16 = CMM_PF2PixelFormat(C::RGB_16), lab16 = CMM_PF2PixelFormat(C::Lab_16);
    const auto toLab = GetProcessingCMM(rgb16, defaultProfile(csRGB), lab16, defaultProfile(csLab));
    const auto toRgb = GetProcessingCMM(lab16, defaultProfile(csLab), rgb16, defaultProfile(csRGB));
    ASSERT_TRUE(toLab && toRgb);

    // setData through the transform, then getData back through the reverse.
    const Bytes rows = Pixels(rgb16, size, 9);
    setData(pyr, IRect(size), rows.data(), 6 * size.width, toLab.get());
    Bytes labRows(rows.size());
    toLab->Do(rows.data(), labRows.data(), size.width * size.height);
    EXPECT_TRUE(readPyramid(pyr, IRect(size), lab16) == labRows);
    const IRect part(10, 20, 95, 80);
    Bytes got(size_t(6) * part.width() * part.height());
    getData(pyr.levels[0], part, got.data(), 6 * part.width(), toRgb.get());
    Bytes want(got.size());
    for (int y = 0; y < part.height(); ++y)
        toRgb->Do(&labRows[(size_t(y + part.top) * size.width + part.left) * 6], &want[size_t(y) * part.width() * 6],
            part.width());
    EXPECT_TRUE(got == want);

    // A fill reaches the coarser levels too.
    const uint16_t red[3] = { 65535, 0, 0 };
    uint16_t redLab[3];
    toLab->Do(red, redLab, 1);
    fill(pyr, IRect(size), red, toLab.get());
    const Bytes coarse = readPyramid(pyr.levels[1], pyr.levels[1].rect(), lab16);
    for (size_t i = 0; i < coarse.size(); i += 6)
        ASSERT_EQ(0, std::memcmp(&coarse[i], redLab, 6)) << i;
}

// The tile-parallel transform copy gives the same samples on any number of
// threads, aligned or not, and equals each pixel converted alone.
TEST_F(ColorTransferPyramid, ThreadCountDoesNotChangeResult)
{
    const ISize size(400, 330);
    const PixelFormat rgba = CMM_PF2PixelFormat(C::RGBA_8), cmyk = CMM_PF2PixelFormat(C::CMYK_8);
    const PixelFormat rgb = CMM_PF2PixelFormat(C::RGB_8);
    PixelPlane src(rgba, size, defaultProfile(csRGB));
    const Bytes px = Pixels(rgba, size, 21);
    setData(src, src.rect(), px.data(), 4 * size.width, rgba);
    const PixelPlane proto(cmyk, size, defaultProfile(csCMYK));
    const auto t = tGetProcessingCMM(src, proto);
    ASSERT_TRUE(t);
    const struct {
        IRect rect;
        IPoint to;
    } cases[] = { { IRect(size), IPoint(0, 0) }, { IRect(size), IPoint(32, 5) }, { IRect(7, 0, 400, 330), IPoint(0, 64) },
        { IRect(64, 128, 300, 300), IPoint(128, 0) } };
    const Bytes in = readPyramid(src, IRect(size), rgb);
    for (const auto& c : cases) {
        std::vector<Bytes> results;
        for (int threads : { 1, 3, 8 }) {
            PixelPlane dst(cmyk, size, defaultProfile(csCMYK));
            copyWithThreads(dst, src, t.get(), c.rect, c.to, threads);
            results.push_back(readPyramid(dst, IRect(size), cmyk));
        }
        EXPECT_TRUE(results[0] == results[1]) << c.to.x << "," << c.to.y;
        EXPECT_TRUE(results[0] == results[2]) << c.to.x << "," << c.to.y;
        // Every pixel against its own conversion; zero outside the copy.
        uint8_t one[4];
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int sx = x - c.to.x + c.rect.left, sy = y - c.to.y + c.rect.top;
                const uint8_t* got = &results[0][(size_t(y) * size.width + x) * 4];
                if (c.rect.contains(IPoint(sx, sy)))
                    t->Do(&in[(size_t(sy) * size.width + sx) * 3], one, 1);
                else
                    std::memset(one, 0, 4);
                ASSERT_EQ(0, std::memcmp(one, got, 4)) << x << "," << y;
            }
    }
}

// The region forms move each rectangle by the offset: colour channels
// through the transform, alpha sample for sample, nothing else touched.
TEST_F(ColorTransferPyramid, RegionFormMovesEachRectangleByTheOffset)
{
    const ISize size(200, 150);
    const PixelFormat rgba = CMM_PF2PixelFormat(C::RGBA_8), laba = CMM_PF2PixelFormat(C::LabA_8);
    const PixelFormat rgb = CMM_PF2PixelFormat(C::RGB_8), lab = CMM_PF2PixelFormat(C::Lab_8);
    PixelPlane src(rgba, size, defaultProfile(csRGB));
    const Bytes px = Pixels(rgba, size, 31);
    setData(src, src.rect(), px.data(), 4 * size.width, rgba);
    DataPyramid dst(laba, size, defaultProfile(csLab));
    Nuvel::Detail::tRegion<int> region(IRect(0, 0, 70, 40));
    region.Include(IRect(100, 64, 190, 130));
    const IPoint offset(5, 10);
    copyColorMatched(dst, src, region, offset);

    const auto t = tGetProcessingCMM(src, dst);
    ASSERT_TRUE(t);
    const Bytes in = readPyramid(src, IRect(size), rgb);
    const Bytes gotLab = readPyramid(dst, IRect(size), lab), gotRgba = readPyramid(dst, IRect(size), laba);
    uint8_t one[3];
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const size_t at = size_t(y) * size.width + x;
            const IPoint from(x - offset.x, y - offset.y);
            if (region.contains(from)) {
                const size_t s = size_t(from.y) * size.width + from.x;
                t->Do(&in[s * 3], one, 1);
                ASSERT_EQ(0, std::memcmp(one, &gotLab[at * 3], 3)) << x << "," << y;
                ASSERT_EQ(gotRgba[at * 4 + 3], px[s * 4 + 3]) << x << "," << y;
            } else {
                ASSERT_EQ(0, gotRgba[at * 4] | gotRgba[at * 4 + 1] | gotRgba[at * 4 + 2] | gotRgba[at * 4 + 3])
                    << x << "," << y;
            }
        }
}

// A uniform source tile under a whole destination tile is converted once and
// leaves a uniform destination tile (shared, no samples written); under part
// of one it is filled into that part.
TEST_F(ColorTransferPyramid, UniformTilesStayUniform)
{
    const ISize size(256, 128);
    const PixelFormat rgb = CMM_PF2PixelFormat(C::RGB_8), lab = CMM_PF2PixelFormat(C::Lab_8);
    PixelPlane src(rgb, size, defaultProfile(csRGB));
    const uint8_t orange[3] = { 250, 140, 20 };
    fill(src, src.rect(), orange, rgb);
    for (const IPoint at : { IPoint(0, 0), IPoint(32, 0) }) {
        PixelPlane dst(lab, size, defaultProfile(csLab));
        copyColorMatched(dst, src, src.rect(), at);
        const DataChannel* L = dst.channelReadOnly(chL);
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(L->isTileMonotone(L->tileIndex(1, 1)), true) << at.x;
        const auto t = tGetProcessingCMM(src, dst);
        uint8_t want[3];
        t->Do(orange, want, 1);
        const Bytes got = readPyramid(dst, IRect(size), lab);
        for (int y = 0; y < size.height; y += 7)
            for (int x = at.x; x < size.width; x += 5)
                ASSERT_EQ(0, std::memcmp(want, &got[(size_t(y) * size.width + x) * 3], 3)) << x << "," << y;
    }
}
