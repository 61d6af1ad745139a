// What decorations, their shapes and clip items draw through the viewport's
// primitives: every call in order, with its arguments.

#include "RecordingHooks.h"

#include "gpu/ClipperItem.h"
#include "gpu/DecoShapes.h"
#include "gpu/Decoration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using Nuvel::GPU::testing::DrawCall;
using Nuvel::GPU::testing::RecordingHooks;

namespace {

using DrawPt = Decoration::Point;
using DrawIRect = Detail::RectT<int>;

// Serves as the clip of the passes below; the shapes lie well inside it, so clipping does not
// alter the expected points.
const DrawIRect kDrawView(0, 0, 400, 300);

// One pass of the viewport over a decoration: its dirty area, then paint.
void drawPass(Decoration& d)
{
    Detail::tRegion<int> dirty;
    int ants = 0;
    // The order matters: the dirty area is collected first, and painting follows only if the
    // decoration reports something to show and accepts that same region. The viewport is null, so
    // drawing has to go through the installed hooks.
    if (d.AddDirtyBackgroundGPU(nullptr, dirty, kDrawView, false, ants) && d.CanPaintGPU(dirty))
        d.PaintGPU(nullptr, dirty);
}

// What one call must look like; negative alpha and width are not checked.
struct ExpectCall {
    std::string what;
    // Left empty to skip the point check, as the pie cases do; their points are checked in a test
    // of their own.
    std::vector<FPoint> points;
    // True for a line strip, false for separate segments, fills and dots.
    bool connected;
    int alpha;
    DataView::LineStyle style;
    double width;
};

struct ShapeDrawCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(Decoration&)> build; // after BeginConstruct, before EndConstruct
    std::vector<ExpectCall> calls;
};

// Lets GoogleTest print the case by name in its messages instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const ShapeDrawCase& c)
{
    return os << c.name;
}

class ShapeDraw : public ::testing::TestWithParam<ShapeDrawCase>
{
};

// The outline of an area given as (0, 0) to (9, 9), both corners included. The first point is
// repeated at the end to close the strip.
const std::vector<FPoint> kBox5 = { { 0, 0 }, { 9, 0 }, { 9, 9 }, { 0, 9 }, { 0, 0 } };

} // namespace

TEST_P(ShapeDraw, CallsAndArguments)
{
    // Declared before the decoration, so the decoration is destroyed first, while the recorder
    // still exists.
    RecordingHooks hooks;
    Decoration d;
    // Each case starts from a visible overlay at full opacity; its build function changes only
    // what it is about.
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    GetParam().build(d);
    d.EndConstruct();
    d.SetConnected(true);
    drawPass(d);

    const std::vector<DrawCall>& got = hooks.recorder.calls;
    const std::vector<ExpectCall>& want = GetParam().calls;
    // Must be an ASSERT, because the loop indexes both lists by the expected size. The recorded
    // names are printed to show which call is missing or extra.
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(hooks.recorder.names());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(got[i].what, want[i].what);
        if (!want[i].points.empty()) {
            // Also fatal, as the points are indexed next.
            ASSERT_EQ(got[i].points.size(), want[i].points.size());
            for (size_t k = 0; k < want[i].points.size(); ++k) {
                EXPECT_FLOAT_EQ(got[i].points[k].x, want[i].points[k].x) << "point " << k;
                EXPECT_FLOAT_EQ(got[i].points[k].y, want[i].points[k].y) << "point " << k;
            }
        }
        EXPECT_EQ(got[i].connected, want[i].connected);
        // Contrast cases pass -1 here, so the colour recorded for them is left unchecked.
        if (want[i].alpha >= 0) {
            EXPECT_EQ(got[i].colour.alpha(), want[i].alpha);
        }
        EXPECT_EQ(got[i].style, want[i].style);
        if (want[i].width >= 0) {
            EXPECT_DOUBLE_EQ(got[i].width, want[i].width);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeDraw,
    ::testing::Values(
        // Overlay lines take colour x opacity, their stipple style and width.
        ShapeDrawCase { "PolylineOverlayStipple",
            [](Decoration& d) {
                // Opacity 0.5 times the line's alpha of 200 gives the expected alpha of 100.
                d.SetOpacity(0.5f);
                d.SetLineColor(QColor(255, 0, 0, 200));
                d.SetLineStyle(0x30F0Fu); // pattern 0x0F0F, factor 3
                d.SetLineWidth(2.5);
                const DrawPt p[3] = { { 1, 2 }, { 11, 2 }, { 11, 12 } };
                d.DrawPolyline(p, 3, true, 0);
            },
            { { "LineOverlay", { { 1, 2 }, { 11, 2 }, { 11, 12 } }, true, 100, 0x30F0Fu, 2.5 } } },
        ShapeDrawCase { "LinesOverlayTopAreSeparate",
            [](Decoration& d) {
                // Replaces the overlay effect set before the build; the same LineOverlay primitive
                // is expected. Four points make two separate segments in one call, hence connected
                // is false.
                d.SetDrawEffect(DataView::DrawEffectOverlayTop);
                d.SetLineStyle(0xFFFFu); // solid, factor 0
                const DrawPt p[4] = { { 0, 0 }, { 5, 0 }, { 0, 5 }, { 5, 5 } };
                d.DrawLines(p, 4, true, 0);
            },
            { { "LineOverlay", { { 0, 0 }, { 5, 0 }, { 0, 5 }, { 5, 5 } }, false, 255, 0xFFFFu, 1.0 } } },
        // A style whose pattern is 0 is handed on: the primitive draws nothing.
        ShapeDrawCase { "LineContrastKeepsStyleAndWidth",
            [](Decoration& d) {
                d.SetDrawEffect(DataView::DrawEffectContrast);
                // The low 16 bits, the pattern, are 0 and the factor above them is 5. The value
                // must arrive whole, with the width of 3.
                d.SetLineStyle(0x50000u);
                d.SetLineWidth(3);
                d.DrawLine(1, 1, 20, 1, true, 0);
            },
            { { "LineContrast", { { 1, 1 }, { 20, 1 } }, true, -1, 0x50000u, 3.0 } } },
        ShapeDrawCase { "LineAntsTakeTheColourUnchanged",
            [](Decoration& d) {
                d.SetDrawEffect(DataView::DrawEffectAnts);
                // An opacity of 0.25 would turn alpha 200 into 50; the expected 200 shows that
                // ants ignore it.
                d.SetOpacity(0.25f);
                d.SetLineColor(QColor(0, 255, 0, 200));
                d.DrawLine(1, 1, 20, 1, true, 0);
            },
            { { "LineAnts", { { 1, 1 }, { 20, 1 } }, true, 200, 0, -1 } } },
        // Outline areas: five points pulled inside, always one pixel wide.
        ShapeDrawCase { "AreaOutlineOnePixelWide",
            [](Decoration& d) {
                // The width of 4 is set to prove that it is ignored: the outline is expected at
                // 1.0, while the stipple style still comes through.
                d.SetLineWidth(4);
                d.SetLineStyle(0x10F0Fu);
                d.DrawArea(0, 0, 9, 9, false, true, 0);
            },
            { { "LineOverlay", kBox5, true, 255, 0x10F0Fu, 1.0 } } },
        ShapeDrawCase { "AreaFilledCoversTheExclusiveCorners",
            [](Decoration& d) {
                // Inclusive corners 0 to 9 cover ten pixels, so the fill reaches to 10. At full
                // opacity the alpha of 128 stays as it is.
                d.SetLineColor(QColor(10, 20, 30, 128));
                d.DrawArea(0, 0, 9, 9, true, true, 0);
            },
            { { "RectOverlay", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, false, 128, 0, -1 } } },
        ShapeDrawCase { "AreaAnts",
            [](Decoration& d) {
                d.SetDrawEffect(DataView::DrawEffectAnts);
                // Ants have no fill, so both areas are expected as closed lines. They differ in
                // the far corner alone: 9 for the outline, 10 for the filled area.
                d.DrawArea(0, 0, 9, 9, false, true, 0);
                d.DrawArea(0, 0, 9, 9, true, true, 0); // filled: corners stay exclusive
            },
            { { "LineAnts", kBox5, true, 255, 0, -1 },
                { "LineAnts", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } }, true, 255, 0,
                    -1 } } },
        ShapeDrawCase { "AreaContrast",
            [](Decoration& d) {
                d.SetDrawEffect(DataView::DrawEffectContrast);
                // As with the overlay outline, the width set here must not reach the call, which
                // expects 1.0.
                d.SetLineWidth(5);
                d.DrawArea(0, 0, 9, 9, false, true, 0);
            },
            { { "LineContrast", kBox5, true, -1, DataView::SolidLine, 1.0 } } },
        // A quarter pie of radius 10: 33 arc points plus the closing one;
        // the fan starts at the centre.
        ShapeDrawCase { "PieFilledIsAFanFromTheCentre",
            [](Decoration& d) { d.DrawPie(DrawPt(50, 50), 10, 1, 0, M_PI / 2, true, true, 0); },
            { { "PieOverlay", {}, false, 255, 0, -1 } } },
        ShapeDrawCase { "PieOutline",
            [](Decoration& d) {
                // The pie outline also ignores the line width: 7 is set and 1.0 expected.
                d.SetLineWidth(7);
                d.DrawPie(DrawPt(50, 50), 10, 1, 0, M_PI / 2, false, true, 0);
            },
            { { "LineOverlay", {}, true, 255, DataView::SolidLine, 1.0 } } },
        ShapeDrawCase { "PieAnts",
            [](Decoration& d) {
                // The pie asks for a fill, yet under ants it must arrive as a closed line rather
                // than a PieOverlay fan.
                d.SetDrawEffect(DataView::DrawEffectAnts);
                d.DrawPie(DrawPt(50, 50), 10, 1, 0, 2 * M_PI, true, true, 0);
            },
            { { "LineAnts", {}, true, 255, 0, -1 } } },
        ShapeDrawCase { "DotsTakeTheWidthAsSize",
            [](Decoration& d) {
                d.SetLineWidth(4);
                const DrawPt p[2] = { { 3, 4 }, { 8, 9 } };
                d.DrawDots(p, 2, true, 0);
                // A shape keeps the effect that was set when it was created, so one decoration can
                // mix them: the first dots stay overlay after this change.
                d.SetDrawEffect(DataView::DrawEffectContrast);
                d.DrawDots(p, 2, true, 0);
                d.SetDrawEffect(DataView::DrawEffectAnts); // dots have no ants
                d.DrawDots(p, 2, true, 0);
            },
            { { "DotsOverlay", { { 3, 4 }, { 8, 9 } }, false, 255, 0, 4.0 },
                { "DotsContrast", { { 3, 4 }, { 8, 9 } }, false, -1, 0, 4.0 } } },
        // Vector shapes draw nothing under the image effects or when hidden;
        // the order of the calls is the order of creation.
        ShapeDrawCase { "ImageEffectsAndHiddenShapesDrawNothing",
            [](Decoration& d) {
                const DrawPt p[2] = { { 0, 0 }, { 5, 5 } };
                // Five effects with two shapes each make ten shapes that must leave no call.
                for (DataView::DrawEffect e : { 1, 3, 4, 5, 6 }) {
                    d.SetDrawEffect(e);
                    d.DrawPolyline(p, 2, true, 0);
                    d.DrawArea(0, 0, 4, 4, true, true, 0);
                }
                d.SetDrawEffect(DataView::DrawEffectOverlay);
                // Hidden by its visible argument, so the first recorded call has to be the line
                // after it.
                d.DrawArea(0, 0, 4, 4, true, false, 0);
                d.DrawLine(0, 0, 5, 5, true, 0);
                d.SetDrawEffect(DataView::DrawEffectContrast);
                d.DrawLine(0, 0, 5, 0, true, 0);
            },
            { { "LineOverlay", { { 0, 0 }, { 5, 5 } }, true, 255, DataView::SolidLine, 1.0 },
                { "LineContrast", { { 0, 0 }, { 5, 0 } }, true, -1, DataView::SolidLine, 1.0 } } }),
    [](const ::testing::TestParamInfo<ShapeDrawCase>& info) { return std::string(info.param.name); });

TEST(DecorationDrawing, PieArcPointsMatchTheSegmentCount)
{
    RecordingHooks hooks;
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // A quarter turn from angle 0, filled, so the centre comes before the arc points.
    d.DrawPie(DrawPt(50, 50), 10, 1, 0, M_PI / 2, true, true, 0);
    // A full turn that has passed through float is slightly larger than the double value of 2 pi.
    // It must still count as a full circle and get no extra closing point.
    d.DrawPie(DrawPt(50, 50), 10, 1, 0, double(float(2 * M_PI)), false, true, 0);
    d.EndConstruct();
    d.SetConnected(true);
    drawPass(d);
    // Fatal, since both calls are indexed below.
    ASSERT_EQ(hooks.recorder.calls.size(), 2u);
    // Quarter: 32 segments, 33 arc points, the first appended: the chord.
    const DrawCall& fan = hooks.recorder.calls[0];
    ASSERT_EQ(fan.points.size(), 1u + 34u);
    EXPECT_FLOAT_EQ(fan.points[0].x, 50);
    EXPECT_FLOAT_EQ(fan.points[0].y, 50);
    EXPECT_FLOAT_EQ(fan.points[1].x, 60); // angle 0
    EXPECT_FLOAT_EQ(fan.points[1].y, 50);
    // Compared with a tolerance because the cosine of the rounded pi/2 is not exactly 0. The y
    // value is 50 - 10 = 40, as screen y grows downwards.
    EXPECT_NEAR(fan.points[33].x, 50, 1e-4); // angle pi/2, up on screen
    EXPECT_NEAR(fan.points[33].y, 40, 1e-4);
    // Index 0 is the centre and 1 to 33 are the arc, so 34 is the appended copy of the first arc
    // point.
    EXPECT_FLOAT_EQ(fan.points[34].x, fan.points[1].x);
    // Full circle: no closing point.
    EXPECT_EQ(hooks.recorder.calls[1].points.size(), 33u);
}

TEST(DecorationDrawing, TransformMapsTheDrawnPointsAndNoHooksDrawNothing)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // Quarter fractions are exact in binary, so the mapped values below hit or miss the half
    // exactly, with no rounding noise.
    const DrawPt p[2] = { { 1.25, 2 }, { 3, -0.25 } };
    d.DrawPolyline(p, 2, true, 0);
    d.EndConstruct();
    d.SetConnected(true);
    d.SetTransform(DAffineTransform(2, 0, 0, 2, 10.5, 20)); // zoom 2, half-pixel shift
    drawPass(d); // no hooks installed: geometry only, nothing drawn, no crash

    // Created only now, so the pass above ran without a recorder.
    RecordingHooks hooks;
    // Moves y by another quarter pixel: 2 x 2 + 20.25 = 24.25 rounds down to 24, and 2 x -0.25 +
    // 20.25 = 19.75 rounds up to 20.
    d.SetTransform(DAffineTransform(2, 0, 0, 2, 10.5, 20.25));
    drawPass(d);
    // Two passes have run but one call is expected: the shapes of the first pass are not replayed
    // once hooks exist.
    ASSERT_EQ(hooks.recorder.calls.size(), 1u);
    const DrawCall& c = hooks.recorder.calls[0];
    ASSERT_EQ(c.points.size(), 2u);
    // 2 x 1.25 + 10.5 = 13 exactly; 2 x 3 + 10.5 = 16.5 rounds away from zero.
    EXPECT_FLOAT_EQ(c.points[0].x, 13);
    EXPECT_FLOAT_EQ(c.points[0].y, 24); // 24.25
    EXPECT_FLOAT_EQ(c.points[1].x, 17);
    EXPECT_FLOAT_EQ(c.points[1].y, 20); // 19.75
}

TEST(DecorationDrawing, RegionOutsideTheDecorationPaintsNothing)
{
    RecordingHooks hooks;
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    d.DrawArea(100, 100, 109, 109, true, true, 0);
    d.EndConstruct();
    d.SetConnected(true);
    Detail::tRegion<int> dirty;
    int ants = 0;
    // Asked before CanPaintGPU, in the order of a real frame.
    ASSERT_TRUE(d.AddDirtyBackgroundGPU(nullptr, dirty, kDrawView, false, ants));
    // The area starts at 100 and, grown by one pixel, at 99. Regions are half-open: an end of 98
    // stops at pixel 97 and misses it, while an end of 100 includes pixel 99 and touches it.
    EXPECT_FALSE(d.CanPaintGPU(Detail::tRegion<int>(DrawIRect(0, 0, 98, 98))));
    EXPECT_TRUE(d.CanPaintGPU(Detail::tRegion<int>(DrawIRect(0, 0, 100, 100)))); // grown by one pixel
}

// ------------------------------------------------------------------ clip items

TEST(ClipItemDrawing, MaskShapesAreFilledInBlackInCreationOrder)
{
    RecordingHooks hooks;
    ClipperItem c;
    c.BeginConstruct(true);
    c.SetArea(0, 0, 9, 9);
    // The radius of 0 leaves nothing to draw, so two calls are expected from three shapes.
    c.SetPie(DPoint(50, 50), 0, 1, 0, M_PI); // no geometry: not drawn
    c.SetPie(DPoint(80, 50), 10, 1, 0, M_PI);
    c.EndConstruct();
    // A shift of half a pixel in x alone shows which points are rounded; y stays whole.
    c.SetTransform(DAffineTransform(1, 0, 0, 1, 0.5, 0));
    Detail::RectT<int> affected;
    c.GetDirtyBackground(affected, kDrawView); // computes the screen geometry
    c.PaintGPU(nullptr, Detail::tRegion<int>(kDrawView));

    const std::vector<DrawCall>& calls = hooks.recorder.calls;
    // Fatal on purpose: the checks below index both calls.
    ASSERT_EQ(hooks.recorder.names(), (std::vector<std::string> { "RectOverlay", "PieOverlay" }));
    // Stored corners (0, 0)-(10, 10) shifted by half a pixel, rounded away from zero.
    const std::vector<FPoint> corners = { { 1, 0 }, { 11, 0 }, { 11, 10 }, { 1, 10 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(calls[0].points[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(calls[0].points[i].y, corners[i].y);
    }
    // A clip shape marks an area in the mask, so its colour is fixed and no line colour is set in
    // this test.
    EXPECT_EQ(calls[0].colour, QColor(0, 0, 0));
    EXPECT_EQ(calls[1].colour, QColor(0, 0, 0));
    EXPECT_FLOAT_EQ(calls[1].points[0].x, 81); // centre 80.5 rounded
    // The arc starts at 80 + 10 + 0.5 = 90.5. If it were rounded like the centre, this would be
    // 91.
    EXPECT_FLOAT_EQ(calls[1].points[1].x, 90.5f); // arc points unrounded
}

// ------------------------------------------------------------------ image tiles

namespace {

// A texture grid with two filled nodes; counts the node requests.
struct TwoNodeGrid : ImageTiles {
    // Static because the decoration makes its own grid through the hook and the tests never hold
    // the instance. The values outlive a test, so each test sets the ones it depends on.
    static bool canPaint;
    static int nodeRequests;
    bool InitCache(FastViewport*, const DataStorage::DataPyramid&) override { return true; }
    bool UpdateTextures(const ImageTilePlan&) override { return false; }
    void MarkFullDirty(uint32_t) override { }
    bool DirectCopy() const override { return false; }
    bool IsResourcesGPU() const override { return true; }
    void CleanupGPU(FastViewport*) override { }
    bool CanPaint() const override { return canPaint; }
    // An arbitrary value that only has to turn up again at the begin of the overlay pass.
    int TextureFormat() const override { return 7; }
    void PaintedNodes(const Detail::tRegion<int>&, std::vector<TileNode>& nodes, FPoint& anchor) override
    {
        // Counts each request, so a test can prove that the nodes were not asked for at all.
        ++nodeRequests;
        TileNode a { { { 0, 0 }, { 128, 0 }, { 128, 128 }, { 0, 128 } }, { 128, 128 }, fakeTexture(1) };
        // The second tile is cut at the image's right edge: 200 - 128 = 72 texels are used.
        TileNode b { { { 128, 0 }, { 200, 0 }, { 200, 128 }, { 128, 128 } }, { 72, 128 }, fakeTexture(2) };
        nodes = { a, b };
        anchor = FPoint(0, 0);
    }
    // Distinct texture addresses; never dereferenced.
    static const cTexture2D* fakeTexture(int i) { return reinterpret_cast<const cTexture2D*>(&texSlots[i]); }
    // Slots 1 and 2 give the two tiles different addresses, which is enough to tell the textures
    // apart.
    static char texSlots[3];
};
// Static members that are not inline need a definition outside the class.
bool TwoNodeGrid::canPaint = true;
int TwoNodeGrid::nodeRequests = 0;
char TwoNodeGrid::texSlots[3];

struct ImagePassCase {
    DataView::DrawEffect effect;
    std::string pass; // "" for nothing drawn
    // Stays 0 for the passes whose begin takes no opacity.
    float opacity; // expected at the begin
    int format;
    // True only for the inverted mask, which shares its pass name with the plain mask.
    bool useValue;
};

std::ostream& operator<<(std::ostream& os, const ImagePassCase& c)
{
    return os << "effect " << c.effect;
}

// Also the fixture of the TEST_F tests below. Those may use draw() but not GetParam(), which has a
// value only in TEST_P tests.
class ImagePasses : public ::testing::TestWithParam<ImagePassCase>
{
protected:
    // A 200 x 100 RGBA image shape drawn with the effect at opacity 0.5.
    void draw(RecordingHooks& hooks, DataView::DrawEffect effect)
    {
        // Copies the hooks in force and replaces just the tile factory, so the recording hooks
        // stay active. The caller must therefore create its RecordingHooks before calling draw().
        ViewportHooks h = viewportHooks();
        h.makeImageTiles = []() -> std::unique_ptr<ImageTiles> { return std::make_unique<TwoNodeGrid>(); };
        setViewportHooks(h);
        using namespace DataStorage;
        // Four 8-bit channels and a null profile; the fake grid ignores the content, so the plane
        // only has to describe the image.
        const PixelPlane plane(ChannelSet(4, chRed, chGreen, chBlue, chAlpha), ChannelType_u8,
            ISize(200, 100), PixelPlane::ProfilePtr());
        Decoration d;
        d.BeginConstruct(effect, 0.5f, true, Decoration::PriorityTitle);
        d.DrawImage(plane, DrawIRect(0, 0, 200, 100), DrawPt(0, 0), true, 0);
        d.EndConstruct();
        d.SetConnected(true);
        drawPass(d);
        (void)hooks;
    }
};

} // namespace

TEST_P(ImagePasses, EffectChoosesThePass)
{
    const ImagePassCase& k = GetParam();
    RecordingHooks hooks;
    TwoNodeGrid::canPaint = true;
    draw(hooks, k.effect);
    // The base effect has no pass for a decoration image, so not even a begin may be recorded.
    if (k.pass.empty()) {
        EXPECT_TRUE(hooks.tiles.calls.empty());
        return;
    }
    // Exactly one begin and one end enclose the two tiles. Being fatal, it also guards the
    // indexing below.
    ASSERT_EQ(
        hooks.tiles.names(), (std::vector<std::string> { k.pass + "_Beg", k.pass, k.pass, k.pass + "_End" }));
    const auto& c = hooks.tiles.calls;
    EXPECT_FLOAT_EQ(c[0].opacity, k.opacity);
    EXPECT_EQ(c[0].format, k.format);
    // Index 0 is the begin and 1 the first tile, so index 2 is the second tile, whose size and
    // texture differ from the first.
    EXPECT_EQ(c[0].useValue, k.useValue);
    // Each tile with its quad, the grid's anchor, its used size and texture.
    EXPECT_EQ(c[2].texture, TwoNodeGrid::fakeTexture(2));
    EXPECT_EQ(c[2].used, ISize(72, 128));
    EXPECT_FLOAT_EQ(c[2].quad[1].x, 200);
    EXPECT_FLOAT_EQ(c[2].anchor.x, 0);
    EXPECT_TRUE(hooks.recorder.calls.empty()); // no vector primitives
}

// Opacity is expected only for the protected and overlay passes, and the texture format only for
// overlay. Both overlay effects share one pass.
INSTANTIATE_TEST_SUITE_P(Table, ImagePasses,
    ::testing::Values(ImagePassCase { DataView::DrawEffectBase, "", 0, 0, false },
        ImagePassCase { DataView::DrawEffectProtected, "Protected", 0.5f, 0, false },
        ImagePassCase { DataView::DrawEffectOverlay, "Overlay", 0.5f, 7, false },
        ImagePassCase { DataView::DrawEffectDirect, "Direct", 0, 0, false },
        ImagePassCase { DataView::DrawEffectMap3, "Direct3Map", 0, 0, false },
        ImagePassCase { DataView::DrawEffectMask, "Mask", 0, 0, false },
        ImagePassCase { DataView::DrawEffectInvMask, "Mask", 0, 0, true },
        ImagePassCase { DataView::DrawEffectOverlayTop, "Overlay", 0.5f, 7, false },
        ImagePassCase { DataView::DrawEffectContrast, "Contrast", 0, 0, false }),
    [](const ::testing::TestParamInfo<ImagePassCase>& info) {
        // Test names must be unique, which holds because each effect appears once in the table.
        return "Effect" + std::to_string(info.param.effect);
    });

TEST_F(ImagePasses, RefusedBeginDrawsNoTileAndMarksNoNode)
{
    RecordingHooks hooks;
    TwoNodeGrid::canPaint = true;
    // Reset because the counter is static and keeps the requests of tests that ran earlier.
    TwoNodeGrid::nodeRequests = 0;
    hooks.tiles.refuse = true;
    draw(hooks, DataView::DrawEffectOverlay);
    EXPECT_EQ(hooks.tiles.names(), std::vector<std::string> { "Overlay_Beg" });
    // The nodes may be requested only after a successful begin; asking sooner would mark nodes as
    // painted that never reached the screen.
    EXPECT_EQ(TwoNodeGrid::nodeRequests, 0);
}

TEST_F(ImagePasses, GridWithoutCacheOrNodesDrawsNothing)
{
    RecordingHooks hooks;
    // Stands for a grid that has nothing ready; the pass must then be skipped before its begin.
    TwoNodeGrid::canPaint = false;
    draw(hooks, DataView::DrawEffectOverlay);
    EXPECT_TRUE(hooks.tiles.calls.empty());
    // Restores the shared flag for later tests. The check above is not fatal, so this line runs
    // even when it fails.
    TwoNodeGrid::canPaint = true;
}
