// Pyramids connected to the image viewport as image sources: the base
// source sets the view's image size, its visible nodes are drawn through the
// texture grid with the main pass over the chessboard, and the frame matches
// a reference composed from the pyramid level chosen for the zoom.
#include "gpu/FastViewport.h"
#include "gpu/VirtualImage.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using namespace Nuvel::DataStorage;

namespace {

const std::vector<Channel> kRGBA = {chRed, chGreen, chBlue, chAlpha};

// Straight-alpha 8-bit R, G, B, A of a synthetic source pixel.
void sourcePixel(const std::string& kind, int x, int y, int w, int h, uint8_t* rgba)
{
    int r, g, b, a = 255;
    if (kind == "ramp") {
        r = (x * 255) / (w - 1);
        g = (y * 255) / (h - 1);
        b = ((x + y) * 7) & 255;
    } else if (kind == "checker") {
        const bool odd = (x + y) & 1;
        r = odd ? 250 : 10;
        g = 10;
        b = odd ? 10 : 250;
    } else { // alpha ramp
        r = 200;
        g = 40;
        b = 90;
        a = (x * 255) / (w - 1);
    }
    rgba[0] = uint8_t(r);
    rgba[1] = uint8_t(g);
    rgba[2] = uint8_t(b);
    rgba[3] = uint8_t(a);
}

PixelFormat formatOf(const std::vector<Channel>& ids, ChannelType type)
{
    PixelFormat f;
    for (Channel c : ids)
        f.addChannel(c, type);
    return f;
}

// An R, G, B, A pyramid of the kind in 8 or 16 bits (16-bit samples are the
// 8-bit ones times 257, so they show as the same bytes), no smoothing so the
// viewport samples the nearest texel.
std::unique_ptr<DataPyramid> makeSourcePyramid(const std::string& kind, ChannelType type, int w, int h)
{
    ChannelSet set;
    for (Channel c : kRGBA)
        set.add(c);
    auto p = std::make_unique<DataPyramid>(set, type, ISize(w, h), CMM::cProfile::ptr_t());
    const int bytes = type == ChannelType_u16 ? 2 : 1;
    std::vector<uint8_t> buf(size_t(w) * h * 4 * bytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t px[4];
            sourcePixel(kind, x, y, w, h, px);
            for (int c = 0; c < 4; ++c) {
                uint8_t* at = buf.data() + ((size_t(y) * w + x) * 4 + c) * bytes;
                if (bytes == 2) {
                    const uint16_t s = uint16_t(px[c] * 257);
                    std::memcpy(at, &s, 2);
                } else {
                    *at = px[c];
                }
            }
        }
    setData(*p, Detail::RectT<int>(0, 0, w, h), buf.data(), unsigned(w * 4 * bytes), formatOf(kRGBA, type));
    p->setSmooth(0);
    return p;
}

// The 8-bit R, G, B, A of a whole pyramid level.
std::vector<uint8_t> levelPixels(const DataPyramid& p, int level)
{
    const PyramidLevel& lv = p.levels[size_t(level)];
    std::vector<uint8_t> out(size_t(lv.width()) * lv.height() * 4);
    getData(lv, Detail::RectT<int>(0, 0, lv.width(), lv.height()), out.data(), unsigned(lv.width() * 4),
        formatOf(kRGBA, ChannelType_u8));
    return out;
}

QRgb chessboardAt(int x, int y, int ax, int ay)
{
    const int cx = int(std::floor((x - ax) / 8.0)), cy = int(std::floor((y - ay) / 8.0));
    return ((cx + cy) & 1) ? qRgb(255, 255, 255) : qRgb(214, 214, 214);
}

QRgb blendOver(const uint8_t* rgba, QRgb dst)
{
    const double a = rgba[3] / 255.0;
    auto ch = [a](int s, int d) { return int(std::lround(s * a + d * (1 - a))); };
    return qRgb(ch(rgba[0], qRed(dst)), ch(rgba[1], qGreen(dst)), ch(rgba[2], qBlue(dst)));
}

bool closeTo(QRgb a, QRgb b, int tol)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol
        && std::abs(qBlue(a) - qBlue(b)) <= tol;
}

// The texel indices a level coordinate may fall in (both when it lies on a
// texel edge).
std::set<int> levelTexels(double u, int extent)
{
    std::set<int> s;
    for (double d : {-1e-3, 1e-3})
        s.insert(std::min(std::max(int(std::floor(u + d)), 0), extent - 1));
    return s;
}

// The level coordinate shown at a screen coordinate: the grid places each
// 128-texel node between its corners rounded half away from zero, and the
// node's texels spread evenly between them.
double levelCoordinate(double screen, double origin, double scale, int extent)
{
    auto roundAway = [](double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); };
    for (int n = 0; 128 * n < extent; ++n) {
        const int t0 = 128 * n, t1 = std::min(128 * (n + 1), extent);
        const double l = roundAway(origin + t0 * scale), r = roundAway(origin + t1 * scale);
        if (screen >= l && screen < r)
            return t0 + (screen - l) / (r - l) * (t1 - t0);
    }
    return screen < origin ? 0.0 : double(extent) - 0.5;
}

// Draws frames until the texture grid has filled every visible node.
QImage settledFrame(FastViewport& v)
{
    QImage frame;
    for (int i = 0; i < 4; ++i)
        frame = v.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    return frame;
}

struct SourceCase {
    const char* kind;
    ChannelType type;
    double zoom;
};

class ViewportSourceFrames : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ViewportSourceFrames, MainPassMatchesTheLevelComposite)
{
    const SourceCase c = GetParam();
    // Wider than one 128-texel node so several nodes meet at zoom >= 1.
    const int iw = 300, ih = 140, W = 360, H = 240;
    auto pyramid = makeSourcePyramid(c.kind, c.type, iw, ih);
    FastViewport v;
    v.resize(W, H);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_TRUE(v.IsValidGPU());
    VirtualImage* item = v.ConnectImage(pyramid.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(v.ConnectImage(pyramid.get()), item);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(iw, ih));
    v.View().SetImagePivotZoom(DPoint(iw / 2.0, ih / 2.0), c.zoom, false);
    const QImage frame = settledFrame(v);
    ASSERT_EQ(frame.size(), QSize(W, H));

    double z = c.zoom;
    const int level = pyramid->GetLevelForScale(z);
    const int f = 1 << level;
    const std::vector<uint8_t> texelsOfLevel = levelPixels(*pyramid, level);
    const int lw = pyramid->levels[size_t(level)].width(), lh = pyramid->levels[size_t(level)].height();

    const DPoint tl = v.View().Image2Viewport(DPoint(0, 0));
    const DPoint br = v.View().Image2Viewport(DPoint(iw, ih));
    const int x0 = std::max(0, int(std::lround(tl.x))), y0 = std::max(0, int(std::lround(tl.y)));
    const int x1 = std::min(W, int(std::lround(br.x))), y1 = std::min(H, int(std::lround(br.y)));
    const int ax = int(std::floor(tl.x + 0.5)), ay = int(std::floor(tl.y + 0.5));
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    int bad = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double u = levelCoordinate(x + 0.5, tl.x, c.zoom * f, lw);
            const double w = levelCoordinate(y + 0.5, tl.y, c.zoom * f, lh);
            bool ok = false;
            for (int ty : levelTexels(w, lh))
                for (int tx : levelTexels(u, lw)) {
                    const uint8_t* t = texelsOfLevel.data() + (size_t(ty) * lw + tx) * 4;
                    ok = ok || closeTo(frame.pixel(x, y), blendOver(t, chessboardAt(x, y, ax, ay)), 1);
                }
            if (!ok && ++bad <= 3)
                ADD_FAILURE() << c.kind << " zoom " << c.zoom << " at " << x << "," << y << ": " << std::hex
                              << frame.pixel(x, y);
        }
    EXPECT_EQ(bad, 0);
    // Outside the image: the frame line, then the background.
    if (x0 >= 2 && y0 >= 2) {
        EXPECT_EQ(frame.pixel(x0 - 1, (y0 + y1) / 2) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.pixel(x0 - 2, y0 - 2), qRgb(136, 136, 136));
    }
    EXPECT_TRUE(v.DisconnectImage(pyramid.get()));
}

INSTANTIATE_TEST_SUITE_P(Sources, ViewportSourceFrames,
    ::testing::Values(SourceCase{"ramp", ChannelType_u8, 1}, SourceCase{"ramp", ChannelType_u8, 2},
        SourceCase{"ramp", ChannelType_u8, 0.25}, SourceCase{"ramp", ChannelType_u8, 3.7},
        SourceCase{"checker", ChannelType_u8, 1}, SourceCase{"checker", ChannelType_u8, 2},
        SourceCase{"checker", ChannelType_u8, 0.25}, SourceCase{"checker", ChannelType_u8, 3.7},
        SourceCase{"alpha", ChannelType_u8, 1}, SourceCase{"alpha", ChannelType_u8, 0.25},
        SourceCase{"alpha", ChannelType_u8, 3.7}, SourceCase{"ramp", ChannelType_u16, 1},
        SourceCase{"alpha", ChannelType_u16, 2}));

// The first source with the main effect decides the image size; removing
// it hands the size to the QImage base image, or clears it.
TEST(ViewportSources, BaseSourceDecidesTheImageSize)
{
    auto big = makeSourcePyramid("ramp", ChannelType_u8, 200, 100);
    auto small = makeSourcePyramid("checker", ChannelType_u8, 40, 30);
    FastViewport v;
    v.resize(240, 160);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QImage plain(64, 48, QImage::Format_ARGB32);
    plain.fill(Qt::red);
    v.SetBaseImage(plain);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(64, 48));
    ASSERT_NE(v.ConnectImage(small.get(), DataView::DrawEffectOverlay), nullptr);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(64, 48)); // an overlay is not the base
    ASSERT_NE(v.ConnectImage(big.get()), nullptr);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(200, 100));
    EXPECT_EQ(v.ImageCount(), 2);
    v.View().SetImagePivotZoom(DPoint(100, 50), 1, false);
    const QImage frame = settledFrame(v);
    // The pyramid, not the red QImage, is drawn at the image's first pixel.
    const DPoint tl = v.View().Image2Viewport(DPoint(0, 0));
    const QRgb first = frame.pixel(int(std::lround(tl.x)), int(std::lround(tl.y)));
    EXPECT_TRUE(closeTo(first, qRgb(0, 0, 0), 1)) << std::hex << first;
    EXPECT_FALSE(v.DisconnectImage(nullptr));
    EXPECT_TRUE(v.DisconnectImage(big.get()));
    EXPECT_FALSE(v.DisconnectImage(big.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(64, 48));
    EXPECT_TRUE(v.DisconnectImage(small.get()));
    v.SetBaseImage(QImage());
    EXPECT_EQ(v.ImageCount(), 0);
    EXPECT_EQ(v.ConnectImage(nullptr), nullptr);
}

// A viewport of 240 x 160 showing a base ramp of 200 x 100 at zoom 1.
struct SourceView {
    std::unique_ptr<DataPyramid> base = makeSourcePyramid("ramp", ChannelType_u8, 200, 100);
    FastViewport view;
    SourceView()
    {
        view.resize(240, 160);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ConnectImage(base.get());
        view.View().SetImagePivotZoom(DPoint(100, 50), 1, false);
    }
    IPoint origin() const
    {
        const DPoint tl = view.View().Image2Viewport(DPoint(0, 0));
        return IPoint(int(std::lround(tl.x)), int(std::lround(tl.y)));
    }
};

// The overlay pass blends the source with its alpha times the opacity over
// the base; an opacity below 0.00001 draws nothing; above 1 counts as 1.
TEST(ViewportSourcePasses, OverlayBlendsWithOpacity)
{
    const double opacities[] = {1.0, 0.5, 0.3, 2.0, 0.0};
    for (double o : opacities) {
        SourceView s;
        auto top = makeSourcePyramid("alpha", ChannelType_u8, 200, 100);
        ASSERT_NE(s.view.ConnectImage(top.get(), DataView::DrawEffectOverlay, float(o)), nullptr);
        const QImage frame = settledFrame(s.view);
        const IPoint at = s.origin();
        const double eff = std::min(o, 1.0);
        int bad = 0;
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 200; x += 3) {
                uint8_t b[4], t[4];
                sourcePixel("ramp", x, y, 200, 100, b);
                sourcePixel("alpha", x, y, 200, 100, t);
                t[3] = uint8_t(std::lround(t[3] * eff));
                const QRgb want = blendOver(t, qRgb(b[0], b[1], b[2]));
                const QRgb got = frame.pixel(at.x + x, at.y + y);
                if (!closeTo(got, want, 2) && ++bad <= 3)
                    ADD_FAILURE() << "opacity " << o << " at " << x << "," << y << ": " << std::hex << got
                                  << " want " << want;
            }
        EXPECT_EQ(bad, 0) << "opacity " << o;
        s.view.DisconnectImage(top.get());
    }
}

// The direct pass shows a one-channel source's value as an opaque grey.
TEST(ViewportSourcePasses, DirectShowsTheValueAsGrey)
{
    SourceView s;
    DataPyramid mask(ChannelType_u8, ISize(200, 100));
    std::vector<uint8_t> values(200 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            values[size_t(y) * 200 + x] = uint8_t((x * 3 + y) & 255);
    setData(mask, Detail::RectT<int>(0, 0, 200, 100), values.data(), 200, formatOf({chAlpha}, ChannelType_u8));
    mask.setSmooth(0);
    ASSERT_NE(s.view.ConnectImage(&mask, DataView::DrawEffectDirect), nullptr);
    const QImage frame = settledFrame(s.view);
    const IPoint at = s.origin();
    int bad = 0;
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; x += 2) {
            const int g = values[size_t(y) * 200 + x];
            const QRgb got = frame.pixel(at.x + x, at.y + y);
            if (!closeTo(got, qRgb(g, g, g), 1) && ++bad <= 3)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got << " want grey " << std::dec << g;
        }
    EXPECT_EQ(bad, 0);
    s.view.DisconnectImage(&mask);
}

// The three-value map: 0 black, 255 white, anything else dark grey.
TEST(ViewportSourcePasses, ThreeValueMapOfAMask)
{
    SourceView s;
    DataPyramid mask(ChannelType_u8, ISize(200, 100));
    const uint8_t bands[4] = {0, 1, 128, 255}; // 50-pixel columns
    std::vector<uint8_t> values(200 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            values[size_t(y) * 200 + x] = bands[x / 50];
    setData(mask, Detail::RectT<int>(0, 0, 200, 100), values.data(), 200, formatOf({chAlpha}, ChannelType_u8));
    mask.setSmooth(0);
    ASSERT_NE(s.view.ConnectImage(&mask, DataView::DrawEffectMap3), nullptr);
    const QImage frame = settledFrame(s.view);
    const IPoint at = s.origin();
    const QRgb want[4] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(255, 255, 255)};
    for (int band = 0; band < 4; ++band)
        for (int y : {0, 50, 99})
            for (int x : {band * 50, band * 50 + 25, band * 50 + 49})
                EXPECT_EQ(frame.pixel(at.x + x, at.y + y), want[band]) << "value " << int(bands[band]) << " at " << x
                                                                       << "," << y;
    s.view.DisconnectImage(&mask);
}

// Effect 5 tints where the mask is empty, 6 where it is set, with the
// mask colour's alpha times the (inverted) value; a transparent mask colour
// draws no tint.
TEST(ViewportSourcePasses, MaskTintsByValue)
{
    struct Case { DataView::DrawEffect effect; QColor colour; bool inverted; } cases[] = {
        {DataView::DrawEffectMask, QColor(255, 0, 0, 128), false},
        {DataView::DrawEffectInvMask, QColor(255, 0, 0, 128), true},
        {DataView::DrawEffectInvMask, QColor(0, 0, 255, 255), true},
        {DataView::DrawEffectMask, QColor(0, 255, 0, 0), false},
    };
    for (const Case& c : cases) {
        SourceView s;
        s.view.SetMaskColour(c.colour);
        DataPyramid mask(ChannelType_u8, ISize(200, 100));
        std::vector<uint8_t> values(200 * 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                values[size_t(y) * 200 + x] = uint8_t(std::min(255, x * 2));
        setData(mask, Detail::RectT<int>(0, 0, 200, 100), values.data(), 200, formatOf({chAlpha}, ChannelType_u8));
        mask.setSmooth(0);
        ASSERT_NE(s.view.ConnectImage(&mask, c.effect), nullptr);
        const QImage frame = settledFrame(s.view);
        const IPoint at = s.origin();
        int bad = 0;
        for (int y = 0; y < 100; y += 9)
            for (int x = 0; x < 200; x += 3) {
                uint8_t b[4];
                sourcePixel("ramp", x, y, 200, 100, b);
                const int v = values[size_t(y) * 200 + x];
                const double weight = c.inverted ? v / 255.0 : 1.0 - v / 255.0;
                const uint8_t tint[4] = {uint8_t(c.colour.red()), uint8_t(c.colour.green()), uint8_t(c.colour.blue()),
                                         uint8_t(std::lround(c.colour.alpha() * weight))};
                const QRgb want = blendOver(tint, qRgb(b[0], b[1], b[2]));
                const QRgb got = frame.pixel(at.x + x, at.y + y);
                if (!closeTo(got, want, 2) && ++bad <= 3)
                    ADD_FAILURE() << "effect " << int(c.effect) << " at " << x << "," << y << ": " << std::hex << got
                                  << " want " << want;
            }
        EXPECT_EQ(bad, 0) << "effect " << int(c.effect);
        s.view.DisconnectImage(&mask);
    }
}

} // namespace
