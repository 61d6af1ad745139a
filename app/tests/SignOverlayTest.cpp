// The signature's overlay: built from the signature stage's decor, following
// its placement and its opacity as the stage's view.

#include "app/SignOverlay.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/Transfer.h"
#include "gpu/DecoShapes.h"
#include "gpu/ViewportHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Signature;

namespace {

const Channel kRgba[4] = {chRed, chGreen, chBlue, chAlpha};

// Bytes per sample; a type other than the 8-bit and 16-bit ones counts as 4 bytes.
int sampleSize(ChannelType t) { return t == ChannelType_u8 ? 1 : t == ChannelType_u16 ? 2 : 4; }

// Random samples in every channel; an opaque alpha when varyAlpha is false.
void fillRandom(PixelPlane& p, unsigned seed, bool varyAlpha)
{
    // The fixed seed gives the same picture on every run.
    std::mt19937 rng(seed);
    const int n = p.width() * p.height();
    for (Channel c : kRgba) {
        // Lets the same function fill planes without alpha.
        if (!p.hasChannel(c))
            continue;
        std::vector<unsigned char> buf(size_t(n) * sampleSize(p.channelType(c)));
        for (int i = 0; i < n; ++i)
            buf[i] = c == chAlpha && !varyAlpha ? 255 : uint8_t(rng());
        setData(*p.channelWriteOnly(c), p.rect(), buf.data(), unsigned(p.width() * sampleSize(p.channelType(c))));
    }
}

// An 8-bit plane without a colour profile; despite the name, alpha is there only on request.
PixelPlane rgbaPlane(int w, int h, bool alpha)
{
    ChannelSet cs(3, chRed, chGreen, chBlue);
    if (alpha)
        cs.add(chAlpha);
    return PixelPlane(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
}

// Copies a whole channel with one byte per sample and no row padding, so sample (x, y) is at y *
// width + x. It suits 8-bit channels only.
std::vector<unsigned char> samples(const DataChannel& ch)
{
    std::vector<unsigned char> buf(size_t(ch.width()) * ch.height());
    getData(ch, IRect(0, 0, ch.width(), ch.height()), buf.data(), unsigned(ch.width()));
    return buf;
}

// The two digits of location are split into side and alignment: 42 gives side 40 and alignment 2.
ArtsignOption optionAt(int location, bool image, int opacity = 100)
{
    ArtsignOption o;
    o.enabled = true;
    o.useImage = image;
    o.side = location / 10 * 10;
    o.alignment = location % 10;
    o.opacity = opacity;
    return o;
}

// A viewport stand-in for the view mapping hooks.
struct FakeView {
    double zoom;
    DPoint origin;
};

// The result is only a handle. It must not be used as a real viewport; the hooks installed by
// WithHooks cast it back to FakeView before reading it.
GPU::FastViewport* asViewport(FakeView& v) { return reinterpret_cast<GPU::FastViewport*>(&v); }

// Replaces the global viewport hooks during a test and puts the old ones back afterwards, so that
// other tests do not get a FakeView reading.
class WithHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = GPU::viewportHooks();
        GPU::ViewportHooks h;
        h.imageZoom = [](const GPU::FastViewport* v) { return reinterpret_cast<const FakeView*>(v)->zoom; };
        // Scales first, then shifts: with zoom 2 and origin (10, 20) the image point (5, 5) lands
        // at (20, 30).
        h.image2Viewport = [](const GPU::FastViewport* v, const DPoint& p) {
            const FakeView* f = reinterpret_cast<const FakeView*>(v);
            return DPoint(p.x * f->zoom + f->origin.x, p.y * f->zoom + f->origin.y);
        };
        GPU::setViewportHooks(h);
    }
    void TearDown() override { GPU::setViewportHooks(saved_); }

private:
    GPU::ViewportHooks saved_;
};

} // namespace

// The decoration as a whole starts hidden while its single shape is already visible, so showing
// the decoration is enough to show the signature.
TEST(SignOverlay, CreateBuildsOneHiddenImageShape)
{
    ArtSign s;
    s.decor() = rgbaPlane(30, 12, true);
    fillRandom(s.decor(), 1, true);
    SignOverlay overlay;
    overlay.create(s);
    s.view = &overlay;
    const GPU::Decoration& d = overlay.decoration;
    EXPECT_FALSE(d.IsVisible());
    EXPECT_EQ(d.Priority(), GPU::Decoration::PriorityTitle);
    ASSERT_EQ(d.Shapes().size(), 1u);
    // The other tests look the shape up by this id.
    EXPECT_EQ(d.Shapes()[0]->id, 2);
    EXPECT_EQ(d.Shapes()[0]->Type(), GPU::cDecoShape::KindImage);
    EXPECT_TRUE(d.IsVisible(2));
    EXPECT_EQ(d.DrawEffect(2), DataView::DrawEffectOverlay);
    EXPECT_FLOAT_EQ(d.Opacity(2), 1.0f);
    EXPECT_EQ(d.LocalBounds(), GPU::Decoration::DRect(0, 0, 30, 12));
    EXPECT_TRUE(d.internalGetPyramid(2)->fastIsClone(DataPyramid(s.decor()), true));
}

// A placement, the decor's size and the rotation in degrees that the stage should choose for it.
struct FollowCase {
    int location;
    bool image;
    int decorW, decorH;
    int rotation;
};

// WithHooks already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SignOverlayFollows : public WithHooks, public ::testing::WithParamInterface<FollowCase> {};

// The overlay shows each decor pixel where the blend puts it.
TEST_P(SignOverlayFollows, OverlayPixelsLandWhereTheBlendPutsThem)
{
    const FollowCase c = GetParam();
    FakeView view{2.0, DPoint(10, 20)};
    ArtSign s;
    s.area = IRect(0, 0, 160, 120);
    s.decor() = rgbaPlane(c.decorW, c.decorH, true);
    fillRandom(s.decor(), 7, false); // opaque decor: the blend copies it
    SignOverlay overlay;
    overlay.create(s);
    s.view = &overlay;
    overlay.viewport = asViewport(view);
    // The last argument asks for a refresh of the shape's picture, not only of its transform.
    s.signUpdateDecor(optionAt(c.location, c.image), true, true);
    ASSERT_EQ(s.rotation(), c.rotation);

    // The decoration covers the target rectangle on screen (the quarter
    // turn's angle is single precision: its cosine is not quite 0).
    const IRect t = s.targetRect();
    // Expected edges are the target rectangle put through the view: a left edge of 30 in the image
    // would be at 2 * 30 + 10 = 70 on screen.
    const GPU::Decoration::DRect sb = overlay.decoration.ScreenBounds();
    EXPECT_NEAR(sb.left, 2.0 * t.left + 10, 1e-4);
    EXPECT_NEAR(sb.top, 2.0 * t.top + 20, 1e-4);
    EXPECT_NEAR(sb.right, 2.0 * t.right + 10, 1e-4);
    EXPECT_NEAR(sb.bottom, 2.0 * t.bottom + 20, 1e-4);

    // The shape holds the visible part of the decor at its decor coordinates.
    const IRect src = s.sourceRect();
    const DataPyramid* shown = overlay.decoration.internalGetPyramid(2);
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(shown->levels.empty());
    // Only the visible part is held, so the size is that of the source rectangle, which can be
    // smaller than the decor.
    EXPECT_EQ(shown->levels[0].size, ISize(src.width(), src.height()));

    // The blend's output serves as the reference for the overlay's placement.
    PixelPlane target = rgbaPlane(160, 120, false);
    fillRandom(target, 9, false);
    s.signApplyTo(target);
    const auto decorRed = samples(*s.decor().channelReadOnly(chRed));
    const auto shownRed = samples(*shown->channelReadOnly(chRed));
    const auto targetRed = samples(*target.channelReadOnly(chRed));
    const DAffineTransform& m = overlay.decoration.Transform();
    // The uneven steps visit a spread of pixels in both directions without checking each one.
    for (int v = src.top; v < src.bottom; v += 3)
        for (int u = src.left; u < src.right; u += 5) {
            // Maps the pixel's centre, not its corner. A corner lies on the border between two
            // pixels, where the slight error of the quarter turn could tip floor() to the wrong
            // side.
            const double X = m.mapX(u + 0.5, v + 0.5), Y = m.mapY(u + 0.5, v + 0.5);
            // Undoes the view to get back to picture pixels: a screen X of 31 gives (31 - 10) / 2
            // = 10.5, so column 10.
            const int x = int(std::floor((X - 10) / 2)), y = int(std::floor((Y - 20) / 2));
            // Stops before a point outside the target could be used as an index into targetRed.
            ASSERT_TRUE(t.contains(IPoint(x, y))) << u << "," << v;
            const uint8_t want = decorRed[size_t(v) * c.decorW + u];
            // The shown picture starts at the source rectangle's corner, so its index is relative
            // to src, while the decor's index above uses the full width.
            EXPECT_EQ(shownRed[size_t(v - src.top) * src.width() + (u - src.left)], want);
            // Exact equality holds because the decor is opaque and the option's opacity is 100.
            EXPECT_EQ(targetRed[size_t(y) * 160 + x], want) << u << "," << v;
        }
}

// Sides 30 and 40 turn the decor by 90 and -90 degrees; sides 10 and 20 leave it upright. Turned,
// the 150 wide decor is 150 high in a picture of 120, so only part of it can show.
INSTANTIATE_TEST_SUITE_P(Table, SignOverlayFollows,
                         ::testing::Values(FollowCase{22, true, 40, 16, 0}, FollowCase{13, false, 40, 16, 0},
                                           FollowCase{31, false, 40, 16, 90}, FollowCase{42, false, 40, 16, -90},
                                           FollowCase{33, false, 150, 30, 90},  // taller than the picture
                                           FollowCase{22, true, 200, 130, 0})); // larger than the picture

// The shape's Transaction() value tells whether its picture was taken anew: it must stay the same
// over a scroll and differ after a refresh.
TEST_F(WithHooks, SignOverlayRefreshesTheShapeOnlyWhenItsPartChanges)
{
    FakeView view{1.0, DPoint(0, 0)};
    ArtSign s;
    s.area = IRect(0, 0, 100, 80);
    s.decor() = rgbaPlane(30, 10, true);
    fillRandom(s.decor(), 3, true);
    SignOverlay overlay;
    overlay.create(s);
    s.view = &overlay;
    overlay.viewport = asViewport(view);
    overlay.decoration.SetVisible(true);
    overlay.decoration.SetConnected(true);
    std::vector<bool> repaints;
    QObject::connect(&overlay.decoration, &GPU::Decoration::Repaint, [&](bool f) { repaints.push_back(f); });
    s.signUpdateDecor(optionAt(22, true, 60), true, true);
    // The cast holds because FindShape() is asked for an image shape; id 2 is the one create()
    // gives it.
    auto* img = static_cast<GPU::cShapeImage*>(overlay.decoration.FindShape(GPU::cDecoShape::KindImage, 2));
    const uint32_t first = img->Transaction();
    EXPECT_FLOAT_EQ(overlay.decoration.Opacity(2), 0.6f);
    EXPECT_EQ(s.opacity(), 60);

    // A scroll: new transform, same part, no refresh.
    view.origin = DPoint(-30, 5);
    // Drops the signals of the first update, so that the check below sees the scroll's alone.
    repaints.clear();
    s.signUpdateDecor(optionAt(22, true, 90), true, false);
    EXPECT_EQ(img->Transaction(), first);
    EXPECT_EQ(s.opacity(), 60); // the option's opacity is not taken
    // The picture is 100 wide and the decor 30, so the signature starts at 70; the scrolled origin
    // of -30 puts it at 40 on screen.
    EXPECT_DOUBLE_EQ(overlay.decoration.Transform().mapX(0, 0), 70 - 30);
    EXPECT_EQ(repaints, std::vector<bool>{false}); // the transform alone
    // Refresh: the shape takes the part again.
    s.signUpdateDecor(optionAt(22, true, 90), true, true);
    EXPECT_NE(img->Transaction(), first);
    // The 90 that the scroll ignored is taken now, because this update refreshes.
    EXPECT_FLOAT_EQ(overlay.decoration.Opacity(2), 0.9f);
}

TEST(SignOverlay, WithoutAViewportOnlyTheOpacityReachesTheDecoration)
{
    ArtSign s;
    s.area = IRect(0, 0, 100, 80);
    s.decor() = rgbaPlane(30, 10, true);
    SignOverlay overlay;
    overlay.create(s);
    s.view = &overlay;
    overlay.decoration.SetConnected(true);
    int repaints = 0;
    QObject::connect(&overlay.decoration, &GPU::Decoration::Repaint, [&](bool) { ++repaints; });
    s.signUpdateDecor(optionAt(22, true), true, true);
    // The transform still maps 0 to 0. With a viewport at zoom 1 this placement would have moved
    // it to 70.
    EXPECT_DOUBLE_EQ(overlay.decoration.Transform().mapX(0, 0), 0);
    // The option's opacity of 100 is what the shape shows after create() anyway, and no repaint is
    // sent.
    EXPECT_EQ(repaints, 0);
    // Changes the opacity alone: 40 percent reaches the shape as 0.4, with a single repaint and no
    // viewport needed.
    s.signUpdateAlpha(40);
    EXPECT_EQ(s.opacity(), 40);
    EXPECT_FLOAT_EQ(overlay.decoration.Opacity(2), 0.4f);
    EXPECT_EQ(repaints, 1);
}
