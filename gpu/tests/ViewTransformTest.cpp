// Pan and zoom rounding and clamping, the deferred view, fits, notifications
// and the mapping between image and viewport coordinates.

#include "gpu/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Named, not anonymous: the test files of a folder may share one unit.
namespace view_transform_tests {

using namespace Nuvel;
using namespace Nuvel::GPU;
using DRect = ViewTransform::DRect;
using DSize = ViewTransform::DSize;

// Records notifications as text, in order.
class Recorder : public ViewTransform::Observer {
public:
    // One list for the three callbacks, so that a test can compare their order as well as their
    // values.
    std::vector<std::string> events;
    void ViewportMoved(const DPoint& p) override
    {
        events.push_back("moved " + num(p.x) + "," + num(p.y));
    }
    void ImageZoomed(double z) override { events.push_back("zoomed " + num(z)); }
    void Repaint(int reason) override { events.push_back("repaint " + std::to_string(reason)); }

private:
    // %g keeps six significant digits and drops trailing zeros: 500.0 becomes 500 and 1.010000
    // becomes 1.01. Differences beyond the sixth digit don't show in the events.
    static std::string num(double v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

// Sets the class-wide outer-bounds flag for one scope.
class OuterBounds {
public:
    // The flag is static and affects each view in the process. The destructor puts the old value
    // back, also when a test leaves its scope early.
    explicit OuterBounds(bool on) : m_saved(ViewTransform::UseOuterBounds) { ViewTransform::UseOuterBounds = on; }
    ~OuterBounds() { ViewTransform::UseOuterBounds = m_saved; }

private:
    bool m_saved;
};

// Builds a view in a fixed order: sizes first, then the pan and zoom that are computed from them.
// The final false leaves the zoom unclamped, as later tests need 400 and 1e-6. No observer is
// attached yet, so the set-up leaves no events in a Recorder added afterwards.
ViewTransform makeView(ISize image, ISize view, double zoom, bool shown = true)
{
    ViewTransform t;
    t.SetViewSize(view);
    t.SetBaseImage(image, shown);
    t.SetImagePivotZoom(DPoint(), zoom, false);
    return t;
}

void expectPoint(const DPoint& got, const DPoint& want, const std::string& what, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// One pan: the set-up, the pivot asked for, and the origin and pivot that result. A special value
// of 1 frees the x axis, -1 the y axis, and 0 neither.
struct PanCase {
    const char* name;
    ISize image;
    ISize view;
    double zoom;
    int special;
    bool outer;
    DPoint pivot;
    DPoint origin;
    DPoint newPivot;
};

// Each axis starts from origin = round(pivot * zoom - view / 2). An image smaller than the view is
// centred, a larger one is clamped to 0 .. image * zoom - view. The pivot is then derived back as
// (origin + view / 2) / zoom. In "clamp right", 900 - 200 = 700 is cut to 1000 - 400 = 600, so the
// pivot becomes 800. In "small image centred", y is 37.5 - 200 = -162.5, rounded to -163, and the
// pivot is (-163 + 200) / 0.25 = 148.
const PanCase kPanCases[] = {
    // x clamped to the left edge, y centred (150 - 200).
    {"clamp left, centre y", {1000, 300}, {400, 400}, 1.0, 0, false, {0, 0}, {0, -50}, {200, 150}},
    // Both centred; -162.5 rounds away from zero.
    {"small image centred", {1000, 300}, {400, 400}, 0.25, 0, false, {0, 0}, {-75, -163}, {500, 148}},
    {"clamp right", {1000, 300}, {400, 400}, 1.0, 0, false, {900, 150}, {600, -50}, {800, 150}},
    {"inside", {1000, 300}, {400, 400}, 1.0, 0, false, {500, 100}, {300, -50}, {500, 150}},
    {"half rounds up", {1000, 300}, {400, 400}, 1.0, 0, false, {212.5, 0}, {13, -50}, {213, 150}},
    {"half rounds down", {1000, 300}, {400, 400}, 1.0, 0, false, {212.4, 0}, {12, -50}, {212, 150}},
    {"zoomed in", {1000, 300}, {400, 400}, 2.0, 0, false, {500, 150}, {800, 100}, {500, 150}},
    {"zoomed in clamp bottom", {1000, 300}, {400, 400}, 2.0, 0, false, {500, 300}, {800, 200}, {500, 200}},
    // Free axes follow the pivot beyond the image; the pivot is kept.
    {"free x", {1000, 300}, {400, 400}, 1.0, 1, false, {0, 0}, {-200, -50}, {0, 0}},
    {"free y", {1000, 300}, {400, 200}, 1.0, -1, false, {0, 0}, {0, -100}, {0, 0}},
    // Outer bounds: half a view beyond each edge; centred only within half.
    {"outer top left", {1000, 300}, {400, 400}, 1.0, 0, true, {0, 0}, {-200, -200}, {0, 0}},
    {"outer bottom right", {1000, 300}, {400, 400}, 1.0, 0, true, {2000, 900}, {800, 100}, {1000, 300}},
    {"outer small image centred", {100, 100}, {400, 400}, 1.0, 0, true, {0, 0}, {-150, -150}, {50, 50}},
    {"no image", {0, 0}, {400, 400}, 1.0, 0, false, {30, 40}, {0, 0}, {200, 200}},
};

TEST(ViewTransform, PanTable)
{
    for (const PanCase& c : kPanCases) {
        // Has to be set before the view is built and stay alive through the pan, since the bounds
        // flag is read from the class and not from the view.
        OuterBounds outer(c.outer);
        ViewTransform t = makeView(c.image, c.view, c.zoom);
        // Set before the pan, which decides by it whether an axis is clamped.
        t.SetSpecialPivot(c.special);
        t.SetImagePivot(c.pivot, false);
        expectPoint(t.Origin(), c.origin, std::string(c.name) + ": origin");
        expectPoint(t.Pivot(), c.newPivot, std::string(c.name) + ": pivot");
        // The deferred pivot takes the pivot after clamping and rounding, not the one asked for.
        // Otherwise the view would look as if a change were still pending.
        expectPoint(t.DefferedImagePivot(), c.newPivot, std::string(c.name) + ": deferred pivot");
        // Origins are whole pixels in each case, also where the pivot or the zoomed size is
        // fractional.
        EXPECT_EQ(t.Origin().x, std::round(t.Origin().x)) << c.name;
        EXPECT_EQ(t.Origin().y, std::round(t.Origin().y)) << c.name;
    }
}

TEST(ViewTransform, IntegerPivotPansLikeTheDoubleOne)
{
    ViewTransform a = makeView({1000, 300}, {400, 400}, 1.0);
    // A copy, so both overloads start from the same state.
    ViewTransform b = a;
    a.SetImagePivot(IPoint(700, 20), false);
    b.SetImagePivot(DPoint(700, 20), false);
    expectPoint(a.Origin(), b.Origin(), "origin");
    expectPoint(a.Pivot(), b.Pivot(), "pivot");
}

// A requested zoom and the two values it leaves behind, which can differ: the deferred scale takes
// the rounded or truncated request, while the view applies a lower bound and a tolerance on top.
struct ZoomCase {
    double requested;
    bool clamp;
    double zoom;      // what the view holds
    double deferred;  // what the deferred scale takes
};

// Clamped requests are rounded to three decimals within 0.05 .. 16: 0.12355 gives 0.124. Unclamped
// ones are truncated to millionths: 0.3333333 gives 0.333333. The view itself never goes below
// 0.000001, so 0 and -2 are held as that while the deferred scale keeps them. An unclamped
// 0.9999995 is deferred as 0.999999, but the view holds exactly 1.
const ZoomCase kZoomCases[] = {
    {0.3333333, true, 0.333, 0.333},
    {0.3333333, false, 0.333333, 0.333333},
    {0.9999995, false, 1.0, 0.999999},
    {0.9999995, true, 1.0, 1.0},
    {1.0000009, false, 1.0, 1.000000},
    {1.000002, false, 1.000002, 1.000002},
    {0.0, false, 0.000001, 0.0},
    {0.0, true, 0.05, 0.05},
    {-2.0, false, 0.000001, -2.0},
    {0.04, true, 0.05, 0.05},
    {20.0, true, 16.0, 16.0},
    {20.0, false, 20.0, 20.0},
    {2.5, true, 2.5, 2.5},
    {0.12345, true, 0.123, 0.123},
    {0.12355, true, 0.124, 0.124},
    // Zooms on the millionth grid keep their value through the truncation.
    {1.001, false, 1.001, 1.001},
    {0.000249, false, 0.000249, 0.000249},
    {0.289, false, 0.289, 0.289},
    // Beyond the 32-bit range of millionths: still truncated, not wrapped.
    {5000.0000017, false, 5000.000001, 5000.000001},
};

TEST(ViewTransform, ZoomRoundingAndClampingTable)
{
    for (const ZoomCase& c : kZoomCases) {
        // 7.0 is not an expected result in the table, so a request that was ignored would fail.
        ViewTransform t = makeView({1000, 300}, {400, 400}, 7.0);
        t.SetImageZoom(c.requested, c.clamp);
        const std::string what = std::to_string(c.requested) + (c.clamp ? " clamped" : " unclamped");
        EXPECT_DOUBLE_EQ(t.ImageZoom(), c.zoom) << what;
        // The zoom is read once as a number and once from the y scale, and the deferred one from
        // x, so both axes have to receive it.
        EXPECT_DOUBLE_EQ(t.ImageScale().y, c.zoom) << what;
        EXPECT_DOUBLE_EQ(t.DefferedImageScale().x, c.deferred) << what;
    }
}

TEST(ViewTransform, AxesZoomOnTheirOwn)
{
    ViewTransform t = makeView({1000, 300}, {400, 400}, 1.0);
    t.SetImagePivotScale(DPoint(500, 150), DPoint(2.0, 0.5), false);
    EXPECT_EQ(t.ImageScale(), DPoint(2.0, 0.5));
    // The virtual size is the image size times the scale of its own axis: 1000 * 2 and 300 * 0.5.
    EXPECT_EQ(t.VirtImageSize(), DSize(2000, 150));
    // x: 1000 - 200; y: 150 fits in 400 and is centred: 75 - 200.
    expectPoint(t.Origin(), DPoint(800, -125), "origin");
}

TEST(ViewTransform, NotificationsOnlyWhileShown)
{
    Recorder rec;
    // The last argument marks the image as not shown. That silences the observer but doesn't stop
    // the view from being computed.
    ViewTransform t = makeView({1000, 300}, {400, 400}, 1.0, false);
    t.SetObserver(&rec);
    t.SetImagePivotZoom(DPoint(500, 150), 0.25, false);
    t.SetImagePivot(DPoint(10, 10), false);
    EXPECT_TRUE(rec.events.empty());
    // Values and the deferred view follow all the same.
    EXPECT_EQ(t.ImageZoom(), 0.25);
    expectPoint(t.Origin(), DPoint(-75, -163), "origin");
    expectPoint(t.DefferedImagePivot(), t.Pivot(), "deferred pivot");
    EXPECT_EQ(t.DefferedImageScale(), DPoint(0.25, 0.25));
    // (-1, -1) means that no pivot has been reported yet.
    EXPECT_EQ(t.LastReportedPivot(), DPoint(-1, -1));
}

TEST(ViewTransform, NotificationOrder)
{
    Recorder rec;
    ViewTransform t = makeView({1000, 300}, {400, 400}, 1.0);
    // Attached after makeView, so the first event below comes from the first pan of the test.
    t.SetObserver(&rec);

    // The same point twice: moved once, repainted both times.
    t.SetImagePivot(DPoint(500, 150), false);
    // The second argument is false, which repaints even when nothing moved. The moved event is
    // left out because the pivot equals the last one reported.
    t.SetImagePivot(DPoint(500, 150), false);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"moved 500,150", "repaint 1", "repaint 1"}));
    EXPECT_EQ(t.LastReportedPivot(), DPoint(500, 150));

    // Only if changed: an unchanged origin does nothing at all.
    rec.events.clear();
    // x gives 500.2 - 200 = 300.2, which rounds to the old origin of 300, and y is centred
    // whatever the pivot. The comparison is made on the rounded origin, not on the pivot.
    t.SetImagePivot(DPoint(500.2, 150.3), true);
    EXPECT_TRUE(rec.events.empty());

    // A zoom pans first, then reports the zoom.
    rec.events.clear();
    // At zoom 2 the origin becomes (600 * 2 - 200, 100 * 2 - 200) = (1000, 0), inside the bounds,
    // so the reported pivot is the one asked for. The pan and the zoom each cause a repaint.
    t.SetImagePivotZoom(DPoint(600, 100), 2.0, false);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"moved 600,100", "repaint 1", "zoomed 2", "repaint 1"}));

    // About the point already at the centre: no move to report.
    rec.events.clear();
    // The origin does change, to (1600, 100), hence the first repaint. The pivot stays (600, 100),
    // as last reported, hence no moved event.
    t.SetImagePivotZoom(DPoint(600, 100), 3.0, false);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"repaint 1", "zoomed 3", "repaint 1"}));

    // Within the tolerance of the zoom: a pan only, and here an unchanged one.
    rec.events.clear();
    t.SetImagePivotZoom(DPoint(600, 100), 3.0000005, false);
    EXPECT_TRUE(rec.events.empty());

    // A new zoom that leaves the origin where it is (the image centred on
    // that axis) still reports the zoom.
    ViewTransform small = makeView({100, 100}, {400, 400}, 1.0);
    small.SetObserver(&rec);
    rec.events.clear();
    // The image grows to 101 pixels and stays centred, with the same rounded origin as before. The
    // pan part therefore reports nothing, and the zoom still has to.
    small.SetImageZoom(1.01, false);
    EXPECT_EQ(small.Origin(), DPoint(-150, -150));  // -149.5 rounds away from zero
    EXPECT_EQ(rec.events, (std::vector<std::string>{"zoomed 1.01", "repaint 1"}));
}

// A view may be asked for before the viewport and the image are known. It is kept as the deferred
// view and applied by RefreshImageTransform, which needs both sizes set first.
TEST(ViewTransform, DeferredViewAppliedWhenShown)
{
    Recorder rec;
    ViewTransform t;
    t.SetObserver(&rec);
    t.SetDefferedImagePivotScale(DPoint(500, 150), DPoint(0.25, 0.25));
    EXPECT_TRUE(t.HasDefferedTransform());

    t.SetViewSize({400, 400});
    t.SetBaseImage({1000, 300}, true);
    t.RefreshImageTransform();
    EXPECT_EQ(t.ImageZoom(), 0.25);
    expectPoint(t.Origin(), DPoint(-75, -163), "origin");
    EXPECT_FALSE(t.HasDefferedTransform());
    // The reported pivot has y = 148 rather than the requested 150, because the origin was rounded
    // from -162.5 to -163.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"moved 500,148", "repaint 1", "zoomed 0.25", "repaint 1"}));

    // A resize keeps the image point at the centre: a pan only.
    t.SetImageZoom(1.0, false);
    // Leaves the view at origin (400, -50). The deferred view follows, and it is what the refresh
    // after the resize restores.
    t.SetImagePivot(DPoint(600, 150), false);
    rec.events.clear();
    // Changing the size alone doesn't pan; the refresh below does. Half the new width is 100, so
    // the origin becomes 600 - 100 = 500. The pivot is the one last reported, so just a repaint
    // follows.
    t.SetViewSize({200, 400});
    t.RefreshImageTransform();
    expectPoint(t.Origin(), DPoint(500, -50), "origin after resize");
    expectPoint(t.Pivot(), DPoint(600, 150), "pivot after resize");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"repaint 1"}));
}

// A difference of 0.0000005 in pivot or scale counts as equal, one of 0.00001 does not. Without a
// tolerance, rounding noise would keep a view pending for good.
TEST(ViewTransform, DeferredViewComparesWithinTolerance)
{
    ViewTransform t = makeView({1000, 300}, {400, 400}, 1.0);
    // With this pivot the origin is exactly (300, -50), so the pivot isn't shifted by rounding and
    // the differences in the table are the ones compared.
    t.SetImagePivot(DPoint(500, 150), false);
    struct {
        DPoint pivot;
        DPoint scale;
        bool differs;
    } cases[] = {
        {{500, 150}, {1, 1}, false},
        {{500, 150}, {1.0000005, 1}, false},
        {{500.0000005, 150}, {1, 1}, false},
        {{500, 150}, {1, 1.00001}, true},
        {{500, 150.00001}, {1, 1}, true},
        {{0, 0}, {2, 2}, true},
    };
    for (const auto& c : cases) {
        // Replaces both deferred values, and nothing applies them to the view, so the cases don't
        // affect each other.
        t.SetDefferedImagePivotScale(c.pivot, c.scale);
        EXPECT_EQ(t.HasDefferedTransform(), c.differs) << c.pivot.x << "," << c.pivot.y << " at " << c.scale.y;
    }
}

enum class Fit { Height, Width, Rect, Whole, Reset };

// The rectangle counts only for Fit::Rect, and Reset ignores the clamp flag. The pivot is the
// point the fit asks for, which need not be the pivot the view ends with.
struct FitCase {
    const char* name;
    ISize image;
    ISize view;
    Fit fit;
    IRect rect;
    bool clamp;
    double zoom;
    DPoint pivot;
};

const FitCase kFitCases[] = {
    {"height", {1000, 300}, {400, 400}, Fit::Height, {}, false, 1.333333, {500, 150}},
    {"height clamped", {1000, 300}, {400, 400}, Fit::Height, {}, true, 1.333, {500, 150}},
    {"width", {1000, 300}, {400, 400}, Fit::Width, {}, false, 0.4, {500, 150}},
    {"whole", {1000, 300}, {400, 400}, Fit::Whole, {}, true, 0.4, {500, 150}},
    {"rect", {1000, 300}, {400, 400}, Fit::Rect, {100, 100, 300, 200}, false, 2.0, {200, 150}},
    {"rect too small clamped", {1000, 300}, {400, 400}, Fit::Rect, {10, 10, 11, 11}, true, 16.0, {10.5, 10.5}},
    {"rect too small", {1000, 300}, {400, 400}, Fit::Rect, {10, 10, 11, 11}, false, 400.0, {10.5, 10.5}},
    {"large image clamped", {24000, 16000}, {400, 400}, Fit::Whole, {}, true, 0.05, {12000, 8000}},
    {"large image", {24000, 16000}, {400, 400}, Fit::Whole, {}, false, 0.016666, {12000, 8000}},
    {"on the grid", {1000, 1000}, {1001, 1001}, Fit::Width, {}, false, 1.001, {500, 500}},
    {"reset", {1000, 300}, {400, 400}, Fit::Reset, {}, false, 1.0, {500, 150}},
    {"reset without image", {0, 0}, {400, 400}, Fit::Reset, {}, false, 1.0, {200, 200}},
    // Larger than the view both ways: the centre is shown, nothing clamps.
    {"reset square", {1000, 1000}, {400, 400}, Fit::Reset, {}, false, 1.0, {500, 500}},
    // A rectangle without height in a view without height: the width alone.
    {"rect line in flat view", {1000, 300}, {400, 0}, Fit::Rect, {0, 0, 100, 0}, false, 4.0, {50, 0}},
};

// Maps the table's choice to the method under test. It reads just the kind of fit, the rectangle
// and the clamp flag, so the expected values may be left empty.
void applyFit(ViewTransform& t, const FitCase& c)
{
    switch (c.fit) {
    case Fit::Height: t.FitHeight2Viewport(c.clamp); break;
    case Fit::Width: t.FitWidth2Viewport(c.clamp); break;
    case Fit::Rect: t.FitRect2Viewport(c.rect, c.clamp); break;
    case Fit::Whole: t.Fit2Viewport(c.clamp); break;
    case Fit::Reset: t.Reset(); break;
    }
}

TEST(ViewTransform, FitTable)
{
    for (const FitCase& c : kFitCases) {
        ViewTransform t = makeView(c.image, c.view, 7.0);
        // Together with zoom 7 this starts the view away from the results in the table, so a fit
        // that did nothing would be noticed.
        t.SetImagePivot(DPoint(3, 3), false);
        applyFit(t, c);
        EXPECT_DOUBLE_EQ(t.ImageZoom(), c.zoom) << c.name;
        EXPECT_DOUBLE_EQ(t.ImageScale().x, c.zoom) << c.name;
        EXPECT_DOUBLE_EQ(t.ImageScale().y, c.zoom) << c.name;
        // The pivot asked for; where the image is clamped the view shows its
        // nearest point, so compare through the origin.
        ViewTransform want = makeView(c.image, c.view, c.zoom);
        want.SetImagePivot(c.pivot, false);
        expectPoint(t.Origin(), want.Origin(), std::string(c.name) + ": origin");
    }
}

// Has no expected result, because the view must not change. A zero view side gives no usable zoom,
// a missing image or empty rectangle would mean dividing by zero, and an inverted rectangle has
// negative sides.
struct NoFitCase {
    const char* name;
    ISize image;
    ISize view;
    Fit fit;
    IRect rect;
};

// Fits without a ratio leave the view as it is.
const NoFitCase kNoFitCases[] = {
    {"height of a flat view", {1000, 300}, {400, 0}, Fit::Height, {}},
    {"height without image", {0, 0}, {400, 400}, Fit::Height, {}},
    {"width of a thin view", {1000, 300}, {0, 400}, Fit::Width, {}},
    {"width without image", {0, 0}, {400, 400}, Fit::Width, {}},
    {"empty view", {1000, 300}, {0, 0}, Fit::Rect, {0, 0, 100, 100}},
    {"empty rect", {1000, 300}, {400, 400}, Fit::Rect, {50, 50, 50, 50}},
    {"inverted rect", {1000, 300}, {400, 400}, Fit::Rect, {300, 200, 100, 100}},
    {"whole without image", {0, 0}, {400, 400}, Fit::Whole, {}},
};

TEST(ViewTransform, FitsWithoutRatioDoNothing)
{
    for (const NoFitCase& c : kNoFitCases) {
        Recorder rec;
        ViewTransform t = makeView(c.image, c.view, 3.0);
        t.SetObserver(&rec);
        // Taken after the set-up, as the comparison is with the view just before the fit.
        const DPoint origin = t.Origin();
        // The zoom of 0 and the empty pivot are fillers that applyFit doesn't read.
        applyFit(t, FitCase{c.name, c.image, c.view, c.fit, c.rect, false, 0, {}});
        EXPECT_EQ(t.ImageZoom(), 3.0) << c.name;
        EXPECT_EQ(t.Origin(), origin) << c.name;
        EXPECT_TRUE(rec.events.empty()) << c.name;
    }
}

// Besides the scale and origin, the last reported pivot goes back to (-1, -1), so the next image
// shown reports its pivot again, even if it is the same point.
TEST(ViewTransform, ClearBaseImageResetsTheView)
{
    ViewTransform t = makeView({1000, 300}, {400, 400}, 2.0);
    t.SetImagePivot(DPoint(600, 100), false);
    t.ClearBaseImage();
    EXPECT_FALSE(t.BaseImageShown());
    EXPECT_EQ(t.ImageScale(), DPoint(1, 1));
    EXPECT_EQ(t.Origin(), DPoint());
    EXPECT_EQ(t.Pivot(), DPoint());
    EXPECT_EQ(t.LastReportedPivot(), DPoint(-1, -1));
}

// A view at zoom 0.25 with origin (-75, -163), for the mapping tables.
ViewTransform quarterView() { return makeView({1000, 300}, {400, 400}, 0.25); }

// The viewport point is (image + offset) * zoom - origin, so the offset is in image pixels. For
// (0, 0) with offset (40, -20) that is 40 * 0.25 + 75 = 85 and -20 * 0.25 + 163 = 158. Each case
// is also mapped back, which has to undo the offset.
TEST(ViewTransform, PointMappingTable)
{
    const ViewTransform q = quarterView();
    struct {
        DPoint image;
        DPoint offset;
        DPoint view;
    } cases[] = {
        {{0, 0}, {}, {75, 163}},
        {{1000, 300}, {}, {325, 238}},
        {{3, 5}, {}, {75.75, 164.25}},
        {{0, 0}, {40, -20}, {85, 158}},
        {{-40, 20}, {40, -20}, {75, 163}},
    };
    for (const auto& c : cases) {
        expectPoint(q.Image2Viewport(c.image, c.offset), c.view, "image to viewport");
        expectPoint(q.Viewport2Image(c.view, c.offset), c.image, "viewport to image");
    }
}

// The two directions differ for integer points: to the image truncates toward zero, to the
// viewport rounds to nearest with halves away from zero. The pair is therefore not an exact
// inverse.
TEST(ViewTransform, IntegerPointRounding)
{
    ViewTransform t = makeView({1000, 1000}, {400, 400}, 4.0);
    // 50 * 4 - 200 = 0 on both axes, so the origin drops out and the first table shows nothing but
    // division by 4.
    t.SetImagePivot(DPoint(50, 50), false);
    ASSERT_EQ(t.Origin(), DPoint(0, 0));
    struct {
        IPoint view;
        IPoint image;
    } toImage[] = {
        {{-1, -1}, {0, 0}},  // -0.25 truncates toward zero
        {{-4, -5}, {-1, -1}},
        {{-7, 7}, {-1, 1}},
        {{3, 4}, {0, 1}},
    };
    for (const auto& c : toImage)
        EXPECT_EQ(t.Viewport2Image(c.view), c.image) << c.view.x << "," << c.view.y;

    const ViewTransform q = quarterView();
    struct {
        IPoint image;
        IPoint view;
    } toView[] = {
        {{3, 5}, {76, 164}},      // 75.75, 164.25
        {{2, 2}, {76, 164}},      // 75.5, 163.5 round up
        {{-302, -654}, {-1, -1}}, // -0.5, -0.5 round away from zero
        {{-306, -658}, {-2, -2}}, // -1.5
    };
    for (const auto& c : toView)
        EXPECT_EQ(q.Image2Viewport(c.image), c.view) << c.image.x << "," << c.image.y;
    // Far outside the int range the result saturates.
    ViewTransform big = makeView({1000, 1000}, {400, 400}, 1e-6);
    // 2000000000 / 1e-6 is 2e15. Converting such a double straight to int is undefined in C++, so
    // the value has to be limited before the cast.
    EXPECT_EQ(big.Viewport2Image(IPoint(2000000000, -2000000000)).x, 2147483647);
}

// Compares the point mappings with the matrices, for zooms where the image is smaller than the
// view (0.05) and larger, with clamped and free x axes. The odd pivot gives fractional products
// before the origin is rounded.
TEST(ViewTransform, RoundTripsAcrossZooms)
{
    for (double zoom : {0.05, 0.25, 0.333, 1.0, 2.0, 3.7, 16.0}) {
        for (int special : {0, 1}) {
            ViewTransform t = makeView({2400, 1600}, {640, 480}, zoom);
            t.SetSpecialPivot(special);
            t.SetImagePivot(DPoint(917.3, 411.9), false);
            // Both matrices get the same offset as the point calls below; with different offsets
            // their product would contain a translation.
            const DAffineTransform toView = t.Image2ViewportTransform(DPoint(12, -7));
            const DAffineTransform toImage = t.Viewport2ImageTransform(DPoint(12, -7));
            const DAffineTransform both = toView * toImage;
            // The nine entries form a 3 x 3 matrix, whose diagonal is at 0, 4 and 8, the indices
            // divisible by 4.
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(both.m[i], (i % 4 == 0) ? 1.0 : 0.0, 1e-9) << "zoom " << zoom << " entry " << i;
            for (DPoint p : {DPoint(0, 0), DPoint(2400, 1600), DPoint(-13.25, 777.5), DPoint(1e5, -1e5)}) {
                const DPoint v = t.Image2Viewport(p, DPoint(12, -7));
                // The tolerance grows with the coordinate, because the error of a double does: at
                // x = 1e5 it is about 1e-4.
                expectPoint(t.Viewport2Image(v, DPoint(12, -7)), p, "round trip", 1e-9 * (1 + std::abs(p.x)));
                expectPoint(DPoint(toView.mapX(p.x, p.y), toView.mapY(p.x, p.y)), v, "transform", 1e-7);
                expectPoint(DPoint(toImage.mapX(v.x, v.y), toImage.mapY(v.x, v.y)), p, "inverse", 1e-7);
            }
            // Integer viewport pixels come back to the image pixel they show
            // (non-negative image coordinates, where truncation is flooring).
            for (int vx = 0; vx < 640; vx += 37) {
                const IPoint ip = t.Viewport2Image(IPoint(vx, 100));
                const DPoint dp = t.Viewport2Image(DPoint(vx, 100));
                // Left or above the image the two roundings part: -0.25 truncates to 0 but floors
                // to -1. Such pixels occur when the image is centred or the x axis is free.
                if (dp.x >= 0 && dp.y >= 0) {
                    EXPECT_EQ(ip.x, int(std::floor(dp.x)));
                    EXPECT_EQ(ip.y, int(std::floor(dp.y)));
                }
            }
        }
    }
}

// The mapping is handed line types defined here, which the class can't know. They have to offer
// the fields x1, y1, x2, y2 and a constructor taking them in that order.
struct Line {
    double x1, y1, x2, y2;
    Line(double a, double b, double c, double d) : x1(a), y1(b), x2(c), y2(d) {}
};
// Integer fields select the rounding of integer points, which the double version doesn't do.
struct ILine {
    int x1, y1, x2, y2;
    ILine(int a, int b, int c, int d) : x1(a), y1(b), x2(c), y2(d) {}
};

TEST(ViewTransform, RectsLinesAndSizes)
{
    const ViewTransform q = quarterView();
    // Corners mapped on their own, an inverted rectangle stays inverted.
    EXPECT_EQ(q.Image2Viewport(DRect(1000, 300, 0, 0)), DRect(325, 238, 75, 163));
    // Mapping back keeps the inversion too; normalising the corners would swap them.
    EXPECT_EQ(q.Viewport2Image(DRect(325, 238, 75, 163)), DRect(1000, 300, 0, 0));
    EXPECT_EQ(q.Image2Viewport(IRect(2, 3, 6, 7)), IRect(76, 164, 77, 165));  // 75.5, 163.75, 76.5, 164.75
    // Relative to the origin the corners are (0, 0) and (2, 3), and dividing by 0.25 gives (8,
    // 12).
    EXPECT_EQ(q.Viewport2Image(IRect(75, 163, 77, 166)), IRect(0, 0, 8, 12));

    // The offset of 4 image pixels moves the line by 4 * 0.25 = 1 viewport pixel on each axis.
    const Line l = q.Image2Viewport(Line(0, 0, 1000, 300), DPoint(4, 4));
    expectPoint(DPoint(l.x1, l.y1), DPoint(76, 164), "line start");
    expectPoint(DPoint(l.x2, l.y2), DPoint(326, 239), "line end");
    const Line back = q.Viewport2Image(l, DPoint(4, 4));
    expectPoint(DPoint(back.x2, back.y2), DPoint(1000, 300), "line back");
    // 74 - 75 = -1 and 76 - 75 = 1 viewport pixels are -4 and 4 image pixels; 171 - 163 = 8 gives
    // 32.
    const ILine il = q.Viewport2Image(ILine(74, 163, 76, 171));
    EXPECT_EQ(il.x1, -4);
    EXPECT_EQ(il.x2, 4);
    EXPECT_EQ(il.y2, 32);

    // Sizes are scaled only: neither the origin nor an offset takes part.
    EXPECT_EQ(q.Image2Viewport(DSize(10, 6)), DSize(2.5, 1.5));
    EXPECT_EQ(q.Viewport2Image(DSize(2.5, 1.5)), DSize(10, 6));
    EXPECT_EQ(q.Image2Viewport(ISize(10, 6)), ISize(3, 2));  // 2.5, 1.5 away from zero
    EXPECT_EQ(q.Image2Viewport(ISize(9, 5)), ISize(2, 1));   // 2.25, 1.25
    ViewTransform two = makeView({100, 100}, {50, 50}, 3.0);
    // Integer sizes round to nearest in this direction as well, unlike integer points: 5 / 3 gives
    // 2, where truncation would give 1.
    EXPECT_EQ(two.Viewport2Image(ISize(4, 5)), ISize(1, 2));  // 1.33, 1.67
    EXPECT_EQ(two.Viewport2Image(ISize(-4, -5)), ISize(-1, -2));
}

// Without arguments the result is the viewport in image coordinates, including what lies beyond
// the image. With an offset and a size it is clipped to that source and expressed in the source's
// own coordinates.
TEST(ViewTransform, SeenArea)
{
    ViewTransform t = makeView({1000, 300}, {400, 400}, 1.0);
    t.SetImagePivot(DPoint(0, 0), false);
    EXPECT_EQ(t.ImageViewRect(), DRect(0, -50, 400, 350));
    EXPECT_EQ(t.ImageViewRect(DPoint(), ISize(1000, 300)), DRect(0, 0, 400, 300));
    // The view covers x from 0 to 400. The source starts at 100, so in its own coordinates that is
    // -100 to 300, clipped to 0 to 300.
    EXPECT_EQ(t.ImageViewRect(DPoint(100, 0), ISize(1000, 300)), DRect(0, 0, 300, 300));
    // Nothing of the source in view, or a source without pixels: empty.
    EXPECT_TRUE(t.ImageViewRect(DPoint(2000, 0), ISize(1000, 300)).isEmpty());
    EXPECT_TRUE(t.ImageViewRect(DPoint(), ISize()).isEmpty());
    // An empty view stays as it is.
    ViewTransform flat = makeView({1000, 300}, {0, 0}, 1.0);
    // With a viewport of no size there is nothing to clip, so both overloads have to agree.
    EXPECT_EQ(flat.ImageViewRect(DPoint(), ISize(1000, 300)), flat.ImageViewRect());
}

} // namespace view_transform_tests
