// Pyramids connected to the image viewport as image sources: the base
// source sets the view's image size, its visible nodes are drawn through the
// texture grid with the main pass over the chessboard, and the frame matches
// a reference composed from the pyramid level chosen for the zoom.
#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "gpu/GLCaps.h"
#include "gpu/SelectionOutline.h"
#include "gpu/Texture.h"
#include "gpu/VirtualImage.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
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

// The transparency chessboard of the main pass (cells of 8, fixed to the
// first node's corner): the second colour where the cell indices add up even.
QRgb chessboardAt(int x, int y, int ax, int ay)
{
    const int cx = int(std::floor((x - ax) / 8.0)), cy = int(std::floor((y - ay) / 8.0));
    return ((cx + cy) & 1) ? qRgb(214, 214, 214) : qRgb(255, 255, 255);
}

// A 64 x 64 pattern chessboard at a position from its anchor: cells of the
// largest power of two not above cell (at most 32), first where exactly
// one of the cell indices is odd.
QRgb patternChessAt(int dx, int dy, int cell, QRgb first, QRgb second)
{
    int k = 1;
    while (k * 2 <= std::min(cell, 32))
        k *= 2;
    const int cx = ((dx % 64) + 64) % 64 / k, cy = ((dy % 64) + 64) % 64 / k;
    return ((cx ^ cy) & 1) ? first : second;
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
    // A QImage set while the pyramid is the base waits behind it.
    v.SetBaseImage(plain);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(200, 100));
    v.View().SetImagePivotZoom(DPoint(100, 50), 1, false);
    const QImage frame = settledFrame(v);
    // The pyramid, not the red QImage, is drawn: its first pixel lies under
    // the overlay (drawn above the base by its effect), a pixel beyond the
    // overlay shows the ramp.
    const DPoint tl = v.View().Image2Viewport(DPoint(0, 0));
    const QRgb first = frame.pixel(int(std::lround(tl.x)), int(std::lround(tl.y)));
    uint8_t overlayFirst[4];
    sourcePixel("checker", 0, 0, 40, 30, overlayFirst);
    EXPECT_TRUE(closeTo(first, qRgb(overlayFirst[0], overlayFirst[1], overlayFirst[2]), 1)) << std::hex << first;
    uint8_t ramp[4];
    sourcePixel("ramp", 100, 60, 200, 100, ramp);
    const QRgb beyond = frame.pixel(int(std::lround(tl.x)) + 100, int(std::lround(tl.y)) + 60);
    EXPECT_TRUE(closeTo(beyond, qRgb(ramp[0], ramp[1], ramp[2]), 1)) << std::hex << beyond;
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
// shows the transparency chessboard with that weight.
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
                uint8_t tint[4] = {uint8_t(c.colour.red()), uint8_t(c.colour.green()), uint8_t(c.colour.blue()),
                                   uint8_t(std::lround(c.colour.alpha() * weight))};
                if (c.colour.alpha() == 0) {
                    // A transparent mask colour shows the transparency
                    // chessboard, fixed to the image's corner, instead.
                    const QRgb chess = patternChessAt(x, y, 8, qRgb(214, 214, 214), qRgb(255, 255, 255));
                    tint[0] = uint8_t(qRed(chess));
                    tint[1] = uint8_t(qGreen(chess));
                    tint[2] = uint8_t(qBlue(chess));
                    tint[3] = uint8_t(std::lround(255 * weight));
                }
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

// ---- grey, CMYK, 16-bit and float sources ------------------------------------

// One synthetic sample in 0..1 of a kind at (x, y): a ramp, a checker, or
// a ramp that crosses the 8-bit rounding points of the deep types.
double deepSample(const std::string& kind, int x, int y, int w, int h)
{
    if (kind == "checker")
        return ((x + y) & 1) ? 0.9 : 0.1;
    if (kind == "fine")
        return double((x * 131 + y * 17) % 1000) / 999.0;
    return (double(x) / (w - 1) + double(y) / (h - 1)) / 2;
}

// The 8-bit value a sample shows: 16-bit samples (v + 127) / 257 rounded
// down, float samples v x 255 rounded; inks inverted, 16-bit ones as
// (65535 - v) / 257 rounded, float ones as (1 - v) x 255 rounded.
int shownValue(const uint8_t* sample, ChannelType type, bool ink)
{
    if (type == ChannelType_u16) {
        uint16_t v;
        std::memcpy(&v, sample, 2);
        return ink ? int((65535u - v + 128u) / 257u) : int((uint32_t(v) + 127u) / 257u);
    }
    if (type == ChannelType_float) {
        float v;
        std::memcpy(&v, sample, 4);
        const long r = std::lround((ink ? 1.0f - v : v) * 255.0f);
        return int(std::min(255L, std::max(0L, r)));
    }
    return ink ? 255 - sample[0] : sample[0];
}

int sampleBytes(ChannelType type) { return type == ChannelType_u16 ? 2 : type == ChannelType_float ? 4 : 1; }

void storeSample(uint8_t* at, ChannelType type, double v)
{
    if (type == ChannelType_u16) {
        const uint16_t s = uint16_t(std::lround(v * 65535));
        std::memcpy(at, &s, 2);
    } else if (type == ChannelType_float) {
        const float f = float(v);
        std::memcpy(at, &f, 4);
    } else {
        *at = uint8_t(std::lround(v * 255));
    }
}

struct DeepCase {
    const char* name;
    std::vector<Channel> channels; // the pyramid's channels
    Channel shown;                 // the one shown (chNone: all)
    ChannelType type;
    const char* kind;
    double zoom;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name << " " << c.kind << " @" << c.zoom; }

// A pyramid of the case's channels: the shown (or every colour) channel
// carries the kind, the others a fixed pattern; alpha ramps across.
std::unique_ptr<DataPyramid> makeDeepPyramid(const DeepCase& c, int w, int h)
{
    ChannelSet set;
    for (Channel ch : c.channels)
        set.add(ch);
    auto p = std::make_unique<DataPyramid>(set, c.type, ISize(w, h), CMM::cProfile::ptr_t());
    const int bytes = sampleBytes(c.type), n = int(c.channels.size());
    std::vector<uint8_t> buf(size_t(w) * h * n * bytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < n; ++i) {
                const Channel ch = c.channels[size_t(i)];
                double v = deepSample(c.kind, x, y, w, h);
                if (ch == chAlpha)
                    v = double(x) / (w - 1);
                else if (c.shown != chNone && ch != c.shown)
                    v = double((x * 7 + y * 3) % 11) / 10.0;
                storeSample(buf.data() + ((size_t(y) * w + x) * n + i) * bytes, c.type, v);
            }
    setData(*p, Detail::RectT<int>(0, 0, w, h), buf.data(), unsigned(w * n * bytes), formatOf(c.channels, c.type));
    p->setSmooth(0);
    return p;
}

class ViewportDeepFrames : public ::testing::TestWithParam<DeepCase> {};

// A grey, CMYK (one ink shown), 16-bit or float source drawn as the base
// image: every pixel is the grey of its level texel by the display rules,
// over the chessboard where the source has alpha.
TEST_P(ViewportDeepFrames, ShowTheLevelTexelsAsGrey)
{
    const DeepCase c = GetParam();
    const int iw = 300, ih = 140, W = 360, H = 240;
    auto pyramid = makeDeepPyramid(c, iw, ih);
    FastViewport v;
    v.resize(W, H);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_TRUE(v.IsValidGPU());
    ASSERT_NE(v.ConnectImage(pyramid.get()), nullptr);
    if (c.shown != chNone) {
        ChannelSet only;
        only.add(c.shown);
        if (std::find(c.channels.begin(), c.channels.end(), chAlpha) != c.channels.end())
            only.add(chAlpha);
        v.SetChannelsFilter(pyramid.get(), only);
        EXPECT_EQ(v.ChannelsFilter(pyramid.get()), only);
    }
    v.View().SetImagePivotZoom(DPoint(iw / 2.0, ih / 2.0), c.zoom, false);
    const QImage frame = settledFrame(v);

    double z = c.zoom;
    const int level = pyramid->GetLevelForScale(z);
    const int f = 1 << level;
    const PyramidLevel& lv = pyramid->levels[size_t(level)];
    const int lw = lv.width(), lh = lv.height();
    const Channel grey = c.shown != chNone ? c.shown : chGray;
    const bool ink = grey >= chCyan && grey <= chBlack;
    const bool hasAlpha = std::find(c.channels.begin(), c.channels.end(), chAlpha) != c.channels.end();
    const int bytes = sampleBytes(c.type);
    std::vector<uint8_t> greys(size_t(lw) * lh * bytes), alphas(size_t(lw) * lh * bytes);
    getData(lv, Detail::RectT<int>(0, 0, lw, lh), greys.data(), unsigned(lw * bytes), formatOf({grey}, c.type));
    if (hasAlpha)
        getData(lv, Detail::RectT<int>(0, 0, lw, lh), alphas.data(), unsigned(lw * bytes), formatOf({chAlpha}, c.type));

    const DPoint tl = v.View().Image2Viewport(DPoint(0, 0));
    const DPoint br = v.View().Image2Viewport(DPoint(iw, ih));
    const int x0 = std::max(0, int(std::lround(tl.x))), y0 = std::max(0, int(std::lround(tl.y)));
    const int x1 = std::min(W, int(std::lround(br.x))), y1 = std::min(H, int(std::lround(br.y)));
    const int ax = int(std::floor(tl.x + 0.5)), ay = int(std::floor(tl.y + 0.5));
    // Opaque texels come out exactly; blending with alpha may round by one.
    const int tol = hasAlpha ? 1 : 0;
    int bad = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double u = levelCoordinate(x + 0.5, tl.x, c.zoom * f, lw);
            const double w = levelCoordinate(y + 0.5, tl.y, c.zoom * f, lh);
            bool ok = false;
            for (int ty : levelTexels(w, lh))
                for (int tx : levelTexels(u, lw)) {
                    const size_t at = (size_t(ty) * lw + tx) * bytes;
                    const int g = shownValue(greys.data() + at, c.type, ink);
                    const int a = hasAlpha ? shownValue(alphas.data() + at, c.type, false) : 255;
                    const uint8_t t[4] = {uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(a)};
                    ok = ok || closeTo(frame.pixel(x, y), blendOver(t, chessboardAt(x, y, ax, ay)), tol);
                }
            if (!ok && ++bad <= 3)
                ADD_FAILURE() << c.name << " " << c.kind << " zoom " << c.zoom << " at " << x << "," << y << ": "
                              << std::hex << frame.pixel(x, y);
        }
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(v.DisconnectImage(pyramid.get()));
}

const std::vector<Channel> kGreyOnly = {chGray};
const std::vector<Channel> kGreyAndAlpha = {chGray, chAlpha};
const std::vector<Channel> kCMYK = {chCyan, chMagenta, chYellow, chBlack};
const std::vector<Channel> kRGBDeep = {chRed, chGreen, chBlue};

std::vector<DeepCase> deepCases()
{
    std::vector<DeepCase> out;
    const double zooms[] = {0.25, 1, 2, 3.7};
    for (double z : zooms) {
        out.push_back({"grey8", kGreyOnly, chNone, ChannelType_u8, "ramp", z});
        out.push_back({"grey16", kGreyOnly, chNone, ChannelType_u16, "fine", z});
        out.push_back({"greyFloat", kGreyOnly, chNone, ChannelType_float, "fine", z});
        out.push_back({"greyAlpha8", kGreyAndAlpha, chNone, ChannelType_u8, "checker", z});
        out.push_back({"cmyk8Cyan", kCMYK, chCyan, ChannelType_u8, "ramp", z});
        out.push_back({"cmyk16Black", kCMYK, chBlack, ChannelType_u16, "fine", z});
        out.push_back({"cmykFloatMagenta", kCMYK, chMagenta, ChannelType_float, "checker", z});
        out.push_back({"rgb16Green", kRGBDeep, chGreen, ChannelType_u16, "fine", z});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Deep, ViewportDeepFrames, ::testing::ValuesIn(deepCases()));

// ---- protected and contrast passes -------------------------------------------

// A 200 x 100 mask of 50-pixel columns of the given values.
std::unique_ptr<DataPyramid> makeBandMask(const std::vector<uint8_t>& bands)
{
    auto mask = std::make_unique<DataPyramid>(ChannelType_u8, ISize(200, 100));
    std::vector<uint8_t> values(200 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            values[size_t(y) * 200 + x] = bands[size_t(x) * bands.size() / 200];
    setData(*mask, Detail::RectT<int>(0, 0, 200, 100), values.data(), 200, formatOf({chAlpha}, ChannelType_u8));
    mask->setSmooth(0);
    return mask;
}

// The protected pass lays the protection chessboard (cells of 4, fixed to
// the image's corner) over the base with the value times the opacity as
// alpha; an opacity below 0.00001 draws nothing.
TEST(ViewportSourcePasses, ProtectedShowsThePatternByValue)
{
    const std::vector<uint8_t> bands = {0, 64, 200, 255};
    for (double o : {1.0, 0.5, 0.0}) {
        SourceView s;
        auto mask = makeBandMask(bands);
        ASSERT_NE(s.view.ConnectImage(mask.get(), DataView::DrawEffectProtected, float(o)), nullptr);
        const QImage frame = settledFrame(s.view);
        const IPoint at = s.origin();
        int bad = 0;
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 200; x += 3) {
                uint8_t b[4];
                sourcePixel("ramp", x, y, 200, 100, b);
                const QRgb pattern = patternChessAt(x, y, 4, qRgb(240, 240, 200), qRgb(15, 15, 15));
                const int value = bands[size_t(x) * bands.size() / 200];
                const uint8_t t[4] = {uint8_t(qRed(pattern)), uint8_t(qGreen(pattern)), uint8_t(qBlue(pattern)),
                                      uint8_t(std::lround(value * o))};
                const QRgb want = blendOver(t, qRgb(b[0], b[1], b[2]));
                const QRgb got = frame.pixel(at.x + x, at.y + y);
                if (!closeTo(got, want, 2) && ++bad <= 3)
                    ADD_FAILURE() << "opacity " << o << " at " << x << "," << y << ": " << std::hex << got << " want "
                                  << want;
            }
        EXPECT_EQ(bad, 0) << "opacity " << o;
        s.view.DisconnectImage(mask.get());
    }
}

// The contrast pass inverts what lies below where the mask is set: with
// blend-square support a component the value pushes to full (d x (1 + v)
// at least 1) ends at 0 and the others at the value; without it the
// inversion alone: v x (1 - d). Value 0 leaves the base alone. Components
// close to the threshold are skipped (eight squarings of 8-bit values).
TEST(ViewportSourcePasses, ContrastInvertsUnderTheMask)
{
    const std::vector<uint8_t> bands = {0, 255, 128, 255};
    SourceView s;
    auto mask = makeBandMask(bands);
    ASSERT_NE(s.view.ConnectImage(mask.get(), DataView::DrawEffectContrast), nullptr);
    const QImage frame = settledFrame(s.view);
    const IPoint at = s.origin();
    const bool square = bool(s.view.getGPUCaps()->extensions & OGL::NV_blend_square);
    int bad = 0, checked = 0;
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; x += 2) {
            uint8_t b[4];
            sourcePixel("ramp", x, y, 200, 100, b);
            const double v = bands[size_t(x) * bands.size() / 200] / 255.0;
            const QRgb got = frame.pixel(at.x + x, at.y + y);
            const int gotc[3] = {qRed(got), qGreen(got), qBlue(got)};
            for (int k = 0; k < 3; ++k) {
                const double d = b[k] / 255.0;
                int want;
                if (v == 0) {
                    want = b[k];
                } else if (square) {
                    const double pushed = d * (1 + v);
                    if (std::abs(pushed - 1) < 0.12)
                        continue;
                    want = int(std::lround(v * 255 * (pushed >= 1 ? 0 : 1)));
                } else {
                    want = int(std::lround(v * (1 - d) * 255));
                }
                ++checked;
                if (std::abs(gotc[k] - want) > 2 && ++bad <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << " component " << k << ": " << gotc[k] << " want "
                                  << want << " (base " << int(b[k]) << ", value " << v << ")";
            }
        }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(bad, 0);
    s.view.DisconnectImage(mask.get());
}

// An inverting line follows the same rule over what lies below it: white
// drawn with blend-square support pushes each component to full or 0 and
// inverts it; without it the plain inversion.
TEST(ViewportSourcePasses, ContrastLineInvertsTheImage)
{
    SourceView s;
    const IPoint at = s.origin();
    Decoration line;
    line.BeginConstruct(DataView::DrawEffectContrast, 1.f, true, Decoration::PriorityGuides);
    line.SetLineStyle(0x1FFFF);
    line.DrawLine(at.x, at.y + 50, at.x + 200, at.y + 50, true, 1);
    line.EndConstruct();
    ASSERT_TRUE(s.view.ConnectDecoration(&line));
    const QImage frame = settledFrame(s.view);
    const bool square = bool(s.view.getGPUCaps()->extensions & OGL::NV_blend_square);
    int bad = 0, checked = 0;
    for (int x = 5; x < 195; ++x) {
        uint8_t b[4];
        sourcePixel("ramp", x, 50, 200, 100, b);
        const QRgb got = frame.pixel(at.x + x, at.y + 50);
        const int gotc[3] = {qRed(got), qGreen(got), qBlue(got)};
        for (int k = 0; k < 3; ++k) {
            int want = 255 - b[k];
            if (square) {
                if (std::abs(b[k] - 128) < 16)
                    continue;
                want = b[k] >= 128 ? 0 : 255;
            }
            ++checked;
            if (std::abs(gotc[k] - want) > 2 && ++bad <= 3)
                ADD_FAILURE() << "at " << x << " component " << k << ": " << gotc[k] << " want " << want;
        }
        // The rows beside the line keep the image.
        uint8_t above[4];
        sourcePixel("ramp", x, 48, 200, 100, above);
        EXPECT_EQ(frame.pixel(at.x + x, at.y + 48) & 0xFFFFFF, qRgb(above[0], above[1], above[2]) & 0xFFFFFF) << x;
    }
    EXPECT_GT(checked, 300);
    EXPECT_EQ(bad, 0);
    s.view.DisconnectDecoration(&line);
}

// The ants pass draws the moving diagonal stripes (white and black, 4
// pixels, fixed to the anchor and shifted by the animation clock) where
// the tile's value is set, and nothing where it is 0.
TEST(ViewportSourcePasses, AntsPassDrawsStripesWhereSet)
{
    FastViewport v;
    v.resize(200, 160);
    v.SetBackgroundColour(QColor(0, 0, 255));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    settledFrame(v);
    ASSERT_TRUE(v.MakeCurrentGPU());
    glViewport(0, 0, 200, 160);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 200, 160, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A 128 x 128 tile: set in its left half, empty in its right half.
    cTexture2D tile;
    tile.Init(128, 128, TEX_A8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    sTexLockInfo lock;
    ASSERT_TRUE(tile.Lock(lock, 0));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            lock.data[y * lock.pitch + x] = x < 64 ? 255 : 0;
    tile.Unlock(lock);
    const FPoint quad[4] = {FPoint(10, 20), FPoint(138, 20), FPoint(138, 148), FPoint(10, 148)};
    const FPoint anchor(10, 20);
    const uint64_t ticks = v.AnimationTicks();
    ASSERT_TRUE(v.Draw_Ants_Beg());
    v.Draw_Ants(quad, anchor, ISize(128, 128), static_cast<const cTexture2D*>(&tile));
    v.Draw_Ants_End();
    std::vector<uint8_t> pixels(200 * 160 * 4);
    glReadPixels(0, 0, 200, 160, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    tile.Release();
    v.DoneCurrentGPU();
    // OpenGL rows count from the bottom (the framebuffer object is upright).
    auto at = [&](int x, int y) {
        const uint8_t* p = pixels.data() + (size_t(159 - y) * 200 + x) * 4;
        return qRgb(p[0], p[1], p[2]);
    };
    const double shift = AntsShift(ticks) * 64.0;
    int bad = 0, white = 0, black = 0;
    for (int y = 20; y < 148; ++y)
        for (int x = 10; x < 138; ++x) {
            const QRgb got = at(x, y);
            if (x >= 74) {
                if (got != qRgb(0, 0, 255) && ++bad <= 3)
                    ADD_FAILURE() << "drawn where empty at " << x << "," << y;
                continue;
            }
            const double s = x + 0.5 - 10 + shift;
            if (std::abs(s - std::round(s)) < 0.01)
                continue;
            const int tx = ((int(std::floor(s)) % 64) + 64) % 64, ty = (y - 20) % 64;
            const QRgb want = (4 & (ty + 63 - tx)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            (want == qRgb(0, 0, 0) ? black : white) += 1;
            if (got != want && ++bad <= 3)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got << " want " << want;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(white, 1000);
    EXPECT_GT(black, 1000);
}

// ---- offsets, order and settings of sources ---------------------------------

// A source's offset moves it against the base image: the mapping, the seen
// area and the drawn pixels all follow it; the base image takes none.
TEST(ViewportSources, OffsetMovesTheSource)
{
    SourceView s;
    auto top = makeSourcePyramid("checker", ChannelType_u8, 40, 30);
    ASSERT_NE(s.view.ConnectImage(top.get(), DataView::DrawEffectOverlay, 1.f, DPoint(10, 5)), nullptr);
    // The image's top-left corner at the view's.
    s.view.View().SetImagePivotZoom(DPoint(0, 0), 2, false);
    EXPECT_EQ(s.view.BaseOffset(top.get()), DPoint(10, 5));
    const DPoint base0 = s.view.Image2Viewport(DPoint(0, 0), s.base.get());
    const DPoint top0 = s.view.Image2Viewport(DPoint(0, 0), top.get());
    EXPECT_DOUBLE_EQ(top0.x - base0.x, 20.0);
    EXPECT_DOUBLE_EQ(top0.y - base0.y, 10.0);
    const Detail::RectT<double> seen = s.view.ImageViewRect(top.get(), false);
    const Detail::RectT<double> baseSeen = s.view.ImageViewRect(nullptr, false);
    EXPECT_DOUBLE_EQ(seen.left, baseSeen.left - 10);
    EXPECT_DOUBLE_EQ(seen.top, baseSeen.top - 5);
    // Clipped to the source's own size.
    const Detail::RectT<double> clipped = s.view.ImageViewRect(top.get(), true);
    EXPECT_LE(clipped.right, 40.0);
    EXPECT_LE(clipped.bottom, 30.0);

    QImage frame = settledFrame(s.view);
    for (const IPoint p : {IPoint(0, 0), IPoint(1, 0), IPoint(39, 29), IPoint(20, 11)}) {
        uint8_t t[4];
        sourcePixel("checker", p.x, p.y, 40, 30, t);
        const DPoint at = s.view.View().Image2Viewport(DPoint(p.x + 10.5, p.y + 5.5));
        EXPECT_EQ(frame.pixel(int(at.x), int(at.y)) & 0xFFFFFF, qRgb(t[0], t[1], t[2]) & 0xFFFFFF)
            << p.x << "," << p.y;
    }
    // Moving it again repaints it at the new place.
    s.view.SetBaseOffset(top.get(), DPoint(0, 0));
    frame = settledFrame(s.view);
    uint8_t t[4];
    sourcePixel("checker", 0, 0, 40, 30, t);
    const DPoint at = s.view.View().Image2Viewport(DPoint(0.5, 0.5));
    EXPECT_EQ(frame.pixel(int(at.x), int(at.y)) & 0xFFFFFF, qRgb(t[0], t[1], t[2]) & 0xFFFFFF);

    // Not connected: the default; the base image refuses an offset.
    EXPECT_EQ(s.view.BaseOffset(nullptr), DPoint(0, 0));
    s.view.SetBaseOffset(s.base.get(), DPoint(5, 0));
    EXPECT_EQ(s.view.BaseOffset(s.base.get()), DPoint(0, 0));
    s.view.DisconnectImage(top.get());
}

// Sources are kept in the order of their effects' classes (direct, map,
// mask and inverted mask share one), in connection order within a class.
TEST(ViewportSources, DrawingOrderFollowsTheEffectClasses)
{
    FastViewport v;
    const DataView::DrawEffect effects[] = {DataView::DrawEffectContrast, DataView::DrawEffectBase,
        DataView::DrawEffectMask, DataView::DrawEffectOverlay, DataView::DrawEffectDirect,
        DataView::DrawEffectOverlayTop};
    std::vector<std::unique_ptr<DataPyramid>> pyramids;
    for (DataView::DrawEffect e : effects) {
        pyramids.push_back(makeBandMask({0, 255}));
        v.ConnectImage(pyramids.back().get(), e);
    }
    std::vector<int> order;
    for (const DataPyramid* p : v.Sources())
        order.push_back(int(v.DrawEffect(p)));
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5, 3, 7, 9}));
    // A change of class moves the source to the end of its new class.
    v.SetDrawEffect(pyramids[0].get(), DataView::DrawEffectMap3);
    order.clear();
    for (const DataPyramid* p : v.Sources())
        order.push_back(int(v.DrawEffect(p)));
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5, 3, 4, 7}));
    for (auto& p : pyramids)
        v.DisconnectImage(p.get());
}

// Placement against a reference: next to it within its class, else at the
// end of the new item's class nearest to it; without a reference at the
// start or the end of the class. Decorations follow the same rule by
// priority, and one placed among the sources is drawn in their order.
TEST(ViewportSources, PlacementAgainstAReference)
{
    FastViewport v;
    std::vector<std::unique_ptr<DataPyramid>> p;
    for (int i = 0; i < 6; ++i)
        p.push_back(makeBandMask({0, 255}));
    auto names = [&] {
        std::vector<int> out;
        for (const DataPyramid* s : v.Sources())
            for (size_t i = 0; i < p.size(); ++i)
                if (p[i].get() == s)
                    out.push_back(int(i));
        return out;
    };
    v.ConnectImage(p[0].get(), DataView::DrawEffectMask);
    v.ConnectImage(p[1].get(), DataView::DrawEffectDirect);
    v.ConnectImage(p[2].get(), DataView::DrawEffectMask, 1.f, DPoint(), FastViewport::InsertBefore, p[1].get());
    EXPECT_EQ(names(), (std::vector<int>{0, 2, 1}));
    v.ConnectImage(p[3].get(), DataView::DrawEffectMask, 1.f, DPoint(), FastViewport::InsertBefore);
    EXPECT_EQ(names(), (std::vector<int>{3, 0, 2, 1}));
    // A reference of another class: the end of the new class nearest it.
    v.ConnectImage(p[4].get(), DataView::DrawEffectOverlay, 1.f, DPoint(), FastViewport::InsertBefore, p[0].get());
    v.ConnectImage(p[5].get(), DataView::DrawEffectContrast, 1.f, DPoint(), FastViewport::InsertAfter, p[0].get());
    EXPECT_EQ(names(), (std::vector<int>{4, 3, 0, 2, 1, 5}));

    Decoration guides, title, cursor, among;
    guides.BeginConstruct(DataView::DrawEffectOverlay, 1.f, true, Decoration::PriorityGuides);
    guides.EndConstruct();
    title.BeginConstruct(DataView::DrawEffectOverlay, 1.f, true, Decoration::PriorityTitle);
    title.EndConstruct();
    cursor.BeginConstruct(DataView::DrawEffectOverlay, 1.f, true, Decoration::PriorityCursor);
    cursor.EndConstruct();
    among.BeginConstruct(DataView::DrawEffectOverlay, 1.f, true, Decoration::PriorityGuides);
    among.EndConstruct();
    EXPECT_TRUE(v.ConnectDecoration(&cursor));
    EXPECT_TRUE(v.ConnectDecoration(&guides));
    EXPECT_TRUE(v.ConnectDecoration(&title, FastViewport::InsertAfter, &cursor));
    EXPECT_EQ(v.Decorations(), (std::vector<Decoration*>{&title, &guides, &cursor}));
    const std::vector<FastViewport::sHitTestResult> none = v.HitTest(DPoint(5, 5), Decoration::HitInside);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(v.ConnectDecoration(&among, DataView::DrawEffectDirect, p[0].get(), FastViewport::InsertAfter));
    EXPECT_FALSE(v.ConnectDecoration(&among));
    EXPECT_TRUE(v.IsConnected(&title));
    EXPECT_TRUE(v.IsConnected(&among));
    EXPECT_EQ(v.DecorationCount(), 3); // among the sources, not an overlay
    EXPECT_EQ(v.ImageCount(), 7);
    EXPECT_TRUE(v.DisconnectDecoration(&among));
    EXPECT_EQ(v.ImageCount(), 6);
    for (Decoration* d : {&cursor, &guides, &title})
        EXPECT_TRUE(v.DisconnectDecoration(d));
    for (auto& q : p)
        v.DisconnectImage(q.get());
}

// The short connection names take the offset, effect, opacity and place of
// a source, and a decoration among the sources or as an overlay.
TEST(ViewportSources, ShortConnectionNames)
{
    FastViewport v;
    auto first = makeBandMask({0, 255});
    auto second = makeBandMask({0, 255});
    v.Connect(first.get(), DPoint(3, 4), DataView::DrawEffectOverlay, 0.5f, FastViewport::InsertAfter, nullptr);
    v.Connect(second.get(), DPoint(), DataView::DrawEffectOverlay, 1.f, FastViewport::InsertBefore, first.get());
    EXPECT_EQ(v.Sources(), (std::vector<const DataPyramid*>{second.get(), first.get()}));
    EXPECT_EQ(v.BaseOffset(first.get()), DPoint(3, 4));
    EXPECT_FLOAT_EQ(v.Opacity(first.get()), 0.5f);
    EXPECT_EQ(v.DrawEffect(first.get()), DataView::DrawEffectOverlay);
    Decoration overlay, among;
    for (Decoration* d : {&overlay, &among}) {
        d->BeginConstruct(DataView::DrawEffectOverlay, 1.f, true, Decoration::PriorityGuides);
        d->EndConstruct();
    }
    v.Connect(&overlay, FastViewport::InsertAfter, nullptr);
    v.Connect(&among, DataView::DrawEffectDirect, first.get(), FastViewport::InsertAfter);
    EXPECT_TRUE(v.IsConnected(&overlay));
    EXPECT_TRUE(v.IsConnected(&among));
    EXPECT_EQ(v.DecorationCount(), 1);
    EXPECT_EQ(v.ImageCount(), 3);
    v.Disconnect(&among);
    v.Disconnect(&overlay);
    v.Disconnect(first.get());
    EXPECT_FALSE(v.IsConnected(&overlay));
    EXPECT_FALSE(v.IsConnected(first.get()));
    EXPECT_EQ(v.Sources(), (std::vector<const DataPyramid*>{second.get()}));
    v.Disconnect(second.get());
}

// Settings of sources: one visible base image, opacity only for the
// protected and overlay effects, the marching-ants effect swaps in a
// selection outline that keeps offset and visibility.
TEST(ViewportSources, SettingsFollowTheirRules)
{
    FastViewport v;
    auto first = makeSourcePyramid("ramp", ChannelType_u8, 200, 100);
    auto second = makeSourcePyramid("checker", ChannelType_u8, 40, 30);
    auto mask = makeBandMask({0, 255});
    v.ConnectImage(first.get());
    v.ConnectImage(second.get());
    EXPECT_TRUE(v.IsVisible(first.get()));
    EXPECT_FALSE(v.IsVisible(second.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(200, 100));
    v.SetVisible(first.get(), false);
    EXPECT_TRUE(v.IsVisible(second.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(40, 30));
    v.SetVisible(first.get(), true);
    EXPECT_FALSE(v.IsVisible(second.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(200, 100));

    v.SetOpacity(first.get(), 0.5f);
    EXPECT_EQ(v.Opacity(first.get()), 1.0f);
    v.ConnectImage(mask.get(), DataView::DrawEffectOverlay, 1.f, DPoint(3, 4));
    v.SetOpacity(mask.get(), 0.25f);
    EXPECT_EQ(v.Opacity(mask.get()), 0.25f);
    v.SetVisible(mask.get(), false);
    v.SetDrawEffect(mask.get(), DataView::DrawEffectAnts);
    ASSERT_NE(v.Selection(mask.get()), nullptr);
    EXPECT_EQ(v.Image(mask.get()), nullptr);
    EXPECT_EQ(v.BaseOffset(mask.get()), DPoint(3, 4));
    EXPECT_FALSE(v.IsVisible(mask.get()));
    v.SetDrawEffect(mask.get(), DataView::DrawEffectMask);
    EXPECT_NE(v.Image(mask.get()), nullptr);
    EXPECT_EQ(v.BaseOffset(mask.get()), DPoint(3, 4));
    EXPECT_EQ(v.ConnectImage(nullptr), nullptr);
    EXPECT_FALSE(v.IsVisible(nullptr));
    EXPECT_EQ(v.Opacity(nullptr), 1.0f);

    v.DisconnectAll();
    EXPECT_EQ(v.ImageCount(), 0);
    EXPECT_FALSE(v.IsConnected(first.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(0, 0));
}

// The marching ants of a selection source: its outline's bounds, moved by
// the source's offset and clipped to the base image; none without one.
// Of several main-effect images one is shown; when it goes (disconnected, or
// moved to another class of effect), the next one alone is shown.
TEST(ViewportSources, TheNextBaseImageAloneTakesTheShownOnesPlace)
{
    FastViewport v;
    auto first = makeSourcePyramid("ramp", ChannelType_u8, 200, 100);
    auto second = makeSourcePyramid("checker", ChannelType_u8, 40, 30);
    auto third = makeSourcePyramid("checker", ChannelType_u8, 60, 50);
    v.ConnectImage(first.get());
    v.ConnectImage(second.get());
    v.ConnectImage(third.get());
    v.DisconnectImage(first.get());
    EXPECT_TRUE(v.IsVisible(second.get()));
    EXPECT_FALSE(v.IsVisible(third.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(40, 30));
    v.ConnectImage(first.get());
    v.SetDrawEffect(second.get(), DataView::DrawEffectOverlay);
    EXPECT_TRUE(v.IsVisible(third.get()));
    EXPECT_FALSE(v.IsVisible(first.get()));
    EXPECT_EQ(v.View().BaseImageSize(), ISize(60, 50));
    v.DisconnectImage(first.get());
    v.DisconnectImage(second.get());
    v.DisconnectImage(third.get());
}

TEST(ViewportSources, AntsBoundsOfTheSelections)
{
    SourceView s;
    EXPECT_EQ(s.view.AntsBounds(), Detail::RectT<double>(0, 0, 0, 0));
    DataPyramid selection(ChannelType_u8, ISize(200, 100));
    std::vector<uint8_t> values(200 * 100, 0);
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 60; ++x)
            values[size_t(y) * 200 + x] = 255;
    setData(selection, Detail::RectT<int>(0, 0, 200, 100), values.data(), 200, formatOf({chAlpha}, ChannelType_u8));
    EXPECT_EQ(s.view.ConnectImage(&selection, DataView::DrawEffectAnts, 1.f, DPoint(150, 5)), nullptr);
    ASSERT_NE(s.view.Selection(&selection), nullptr);
    settledFrame(s.view);
    // (30, 20, 60, 40) moved by (150, 5), clipped to the 200 x 100 base.
    EXPECT_EQ(s.view.AntsBounds(), Detail::RectT<double>(180, 25, 200, 45));
    s.view.SetVisible(&selection, false);
    EXPECT_EQ(s.view.AntsBounds(), Detail::RectT<double>(0, 0, 0, 0));
    s.view.DisconnectImage(&selection);
    // Moved to the base's right edge the selection lies outside it: no
    // bounds; one pixel less, its last column.
    const struct {
        double offsetX;
        Detail::RectT<double> bounds;
    } moves[] = {{170, {0, 0, 0, 0}}, {169, {199, 20, 200, 40}}, {-60, {0, 0, 0, 0}}, {-59, {0, 20, 1, 40}}};
    for (const auto& m : moves) {
        s.view.ConnectImage(&selection, DataView::DrawEffectAnts, 1.f, DPoint(m.offsetX, 0));
        settledFrame(s.view);
        EXPECT_EQ(s.view.AntsBounds(), m.bounds) << m.offsetX;
        s.view.DisconnectImage(&selection);
    }
}

// A QImage base image larger than the driver's texture size is drawn from
// several textures, pixel for pixel.
TEST(ViewportBaseImage, SplitOverTheMaximumTextureSize)
{
    GPUCapsPtr caps = tGPUCaps::Get(-1);
    FastViewport v;
    v.resize(240, 160);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_TRUE(v.IsValidGPU());
    const int saved = caps->maxTextureSize;
    caps->maxTextureSize = 64;
    QImage image(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            uint8_t px[4];
            sourcePixel("ramp", x, y, 200, 100, px);
            image.setPixel(x, y, qRgb(px[0], px[1], px[2]));
        }
    for (double zoom : {1.0, 2.0}) {
        v.SetBaseImage(image);
        v.View().SetImagePivotZoom(DPoint(100, 50), zoom, false);
        const QImage frame = settledFrame(v);
        int bad = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const DPoint at = v.View().Image2Viewport(DPoint(x + 0.5, y + 0.5));
                if (at.x < 0 || at.y < 0 || at.x >= 240 || at.y >= 160)
                    continue;
                const QRgb got = frame.pixel(int(at.x), int(at.y));
                if ((got & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF) && ++bad <= 3)
                    ADD_FAILURE() << "zoom " << zoom << " at " << x << "," << y << ": " << std::hex << got;
            }
        EXPECT_EQ(bad, 0) << "zoom " << zoom;
    }
    caps->maxTextureSize = saved;
    v.SetBaseImage(QImage());
}

// A resize of the drawable while an image is shown is announced with the
// new size; without an image nothing is said.
TEST(ViewportSources, ResizeWithAnImageIsAnnounced)
{
    SourceView s;
    QSignalSpy sized(&s.view, &FastViewport::ViewportSized);
    s.view.resize(300, 180);
    settledFrame(s.view);
    ASSERT_GE(sized.count(), 1);
    EXPECT_EQ(sized.last().at(0).value<ISize>(), ISize(300, 180));
    s.view.DisconnectImage(s.base.get());
    sized.clear();
    s.view.resize(280, 170);
    settledFrame(s.view);
    EXPECT_EQ(sized.count(), 0);
}

// A base image connected while the viewport is hidden is announced when
// it is shown, with the deferred view applied then.
TEST(ViewportSources, BaseImageWhileHiddenWaitsForTheShow)
{
    auto base = makeSourcePyramid("ramp", ChannelType_u8, 200, 100);
    FastViewport v;
    v.resize(240, 160);
    QSignalSpy announced(&v, QOverload<>::of(&FastViewport::SetBaseImage));
    v.View().SetDefferedImagePivotScale(DPoint(100, 60), DPoint(2, 2));
    v.ConnectImage(base.get());
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(200, 100));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(v.BaseImageSize(), ISize(200, 100));
    EXPECT_DOUBLE_EQ(v.View().ImageZoom(), 2.0);
    const DPoint centre = v.View().Viewport2Image(DPoint(120, 80));
    EXPECT_NEAR(centre.x, 100, 0.5);
    EXPECT_NEAR(centre.y, 60, 0.5);
    // Shown again later: nothing new to announce.
    v.hide();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(announced.count(), 1);
    v.DisconnectImage(base.get());
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(v.View().BaseImageSize(), ISize(0, 0));
}

// A source that takes the main effect while another base image is shown
// waits hidden behind it: the base image stays and nothing is announced.
// When the shown base image takes another effect, the first other source
// of the main effect is shown and announced; a source that takes the main
// effect while none is shown becomes the base image.
TEST(ViewportSources, TakingTheMainEffectBehindAShownBase)
{
    auto base = makeSourcePyramid("ramp", ChannelType_u8, 200, 100);
    auto other = makeSourcePyramid("checker", ChannelType_u8, 40, 30);
    FastViewport v;
    v.resize(240, 160);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.ConnectImage(base.get());
    v.ConnectImage(other.get(), DataView::DrawEffectOverlay);
    QSignalSpy announced(&v, QOverload<>::of(&FastViewport::SetBaseImage));
    v.SetDrawEffect(other.get(), DataView::DrawEffectBase);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_FALSE(v.IsVisible(other.get()));
    EXPECT_TRUE(v.IsVisible(base.get()));
    EXPECT_EQ(v.BaseImageSize(), ISize(200, 100));
    v.SetDrawEffect(base.get(), DataView::DrawEffectOverlay);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(v.IsVisible(other.get()));
    EXPECT_EQ(v.BaseImageSize(), ISize(40, 30));
    v.DisconnectImage(other.get());
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(v.BaseImageSize(), ISize(0, 0));
    v.SetDrawEffect(base.get(), DataView::DrawEffectBase);
    EXPECT_EQ(announced.count(), 3);
    EXPECT_TRUE(v.IsVisible(base.get()));
    EXPECT_EQ(v.BaseImageSize(), ISize(200, 100));
    v.DisconnectImage(base.get());
}

// ---- the title -----------------------------------------------------------------

// The title is drawn as an overlay at the top, centred, in the title
// colour's opacity; an empty title hides it again.
TEST(ViewportTitle, DrawnAtTheTopCentre)
{
    FastViewport v;
    v.resize(400, 200);
    v.SetBackgroundColour(QColor(0, 0, 0));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QImage frame = settledFrame(v);
    EXPECT_EQ(frame.pixel(200, 15), qRgb(0, 0, 0));
    Decoration* title = v.Schemes().TitleDecoration();
    EXPECT_FALSE(v.IsConnected(title));
    v.SetTitle(QStringLiteral("Before"));
    EXPECT_TRUE(v.IsConnected(title));
    EXPECT_EQ(v.Title(), QStringLiteral("Before"));
    frame = settledFrame(v);
    // Text pixels: the title colour (255, 255, 255, 160) over black, at most
    // 160; none below the title's box; centred about the middle column.
    int lit = 0, brightest = 0, below = 0, left = 0, right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const int g = qGreen(frame.pixel(x, y));
            if (g <= 8)
                continue;
            if (y >= 60) {
                ++below;
                continue;
            }
            ++lit;
            brightest = std::max(brightest, g);
            (x < 200 ? left : right) += 1;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(below, 0);
    EXPECT_GE(brightest, 150);
    EXPECT_LE(brightest, 162);
    EXPECT_GT(left, lit / 4);
    EXPECT_GT(right, lit / 4);
    const double boxWidth = title->LocalBounds().right - title->LocalBounds().left;
    EXPECT_NEAR(title->Transform().m[7], 2.0, 1e-9);
    EXPECT_NEAR(title->Transform().m[6], 200 - int(boxWidth) / 2, 1.0);

    v.SetTitle(QString());
    frame = settledFrame(v);
    EXPECT_EQ(frame.pixel(200, 15), qRgb(0, 0, 0));
    // Disconnecting everything keeps the title connected.
    v.SetTitle(QStringLiteral("After"));
    v.DisconnectAll();
    EXPECT_TRUE(v.IsConnected(title));
}

} // namespace
