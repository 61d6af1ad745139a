/*
 * Checks how the assistant pulls a point, a rectangle or a set of points onto nearby targets such
 * as guides, grid lines, image edges, layers and the selection. A call takes the wanted modes,
 * returns the shift to add to the input and sets hit to 1 for an axis that snapped. It also
 * updates the snap highlight, whose lines the tests read back as pairs of points. Targets have to
 * be set on the assistant or the viewport before the call.
 */
#include "TestWindow.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

typedef Detail::PointT<double> P;
typedef Detail::PointT<int> Hit;

// The member a refers to an object owned by window, so window has to be declared, and thus built,
// first.
struct SnapFixture {
    // The viewport gets the size of the zoomed image, 800 x 800 for a 400 x 400 image at zoom 2,
    // so the whole image fits.
    explicit SnapFixture(double zoom = 1.0, ISize image = ISize(400, 400))
        : window(ISize(int(image.width * zoom), int(image.height * zoom)), image, zoom)
        , a(*window.assistant)
    {
    }
    TestWindow window;
    Assistant& a;
};

} // namespace

// The reach is measured on the screen while the distances are in image pixels: at zoom 2 it is 5 /
// 2 = 2.5, at zoom 0.5 it is 10. A distance of exactly 2.5 at zoom 2 no longer snaps.
TEST(Snapping, ReachIsStrictlyFivePixels)
{
    struct Case {
        double zoom, distance;
        bool snaps;
    } cases[] = {{1.0, 4.9, true}, {1.0, 5.0, false}, {2.0, 2.4, true}, {2.0, 2.5, false}, {0.5, 9.9, true}};
    for (const Case& c : cases) {
        SnapFixture f(c.zoom);
        f.a.SetGuidelinesEnabled(true);
        f.a.SetGuidelines({{100.0, Qt::Vertical}});
        Hit hit;
        const P shift = f.a.SnapToGuides(P(100 + c.distance, 200), hit, SnapModes(SnapGuides));
        EXPECT_EQ(hit.x, c.snaps ? 1 : 0) << c.zoom << " " << c.distance;
        EXPECT_NEAR(shift.x, c.snaps ? -c.distance : 0.0, 1e-9);
        // A vertical guide acts on x alone.
        EXPECT_EQ(hit.y, 0);
    }
}

TEST(Snapping, TiesGoToTheFirstTargetAndMergeNoMark)
{
    SnapFixture f;
    f.a.SetGuidelinesEnabled(true);
    f.a.SetGuidelines({{106.0, Qt::Vertical}, {100.0, Qt::Vertical}});
    Hit hit;
    SnapEdge ex, ey;
    // 103 is 3 away from both guides. The shift follows the order of the list, while the edge
    // range spans both tied targets, 100 to 106.
    const P shift = f.a.SnapToGuides_hl(P(103, 200), hit, ex, ey, SnapModes(SnapGuides), nullptr);
    EXPECT_EQ(shift.x, 3.0); // to 106, first in the list
    EXPECT_EQ(ex.x1, 100.0);
    EXPECT_EQ(ex.x2, 106.0); // 6 wide: no vertical line
    // The same snap through the call that fills the highlight: it becomes visible but holds no
    // line, because the range is too wide for one.
    f.a.SnapToGuides(P(103, 200), hit, SnapModes(SnapGuides));
    EXPECT_TRUE(DecorationLines(f.a.SnapHighlight(), 1).empty());
    EXPECT_TRUE(f.a.SnapHighlight().IsVisible());
}

TEST(Snapping, GuideOnTheImageEdgeMarksTheWholeEdge)
{
    SnapFixture f;
    f.a.SetGuidelinesEnabled(true);
    f.a.SetGuidelines({{0.0, Qt::Vertical}});
    Hit hit;
    const P shift = f.a.SnapToGuides(P(2, 150), hit, SnapModes(SnapImage | SnapGuides));
    EXPECT_EQ(shift, P(-2, 0));
    // Two points make one line. Guide and image edge coincide at 0, so they share a single mark
    // over the image's full height.
    const auto lines = DecorationLines(f.a.SnapHighlight(), 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], P(0, 0));
    EXPECT_EQ(lines[1], P(0, 400));
}

TEST(Snapping, GridCellAroundThePoint)
{
    struct Case {
        double y, expected;
        int hitY;
    } cases[] = {{123, 125, 1}, {-3, 0, 1}, {98, 100, 1}, {112, 112, 0}}; // lines every 25
    for (const Case& c : cases) {
        SnapFixture f;
        GridScheme g;
        g.subdivisions = 4;
        f.a.SetSchemeGrid(g);
        f.a.SetGridEnabled(true);
        Hit hit;
        const P shift = f.a.SnapToGuides(P(312, c.y), hit, SnapModes(SnapGrid | SnapNoX));
        EXPECT_EQ(c.y + shift.y, c.expected) << c.y;
        EXPECT_EQ(hit, Hit(0, c.hitY)) << c.y;
        EXPECT_EQ(shift.x, 0.0);
    }
}

// The left side is 2 right of the guide at 100 and the right side 2 left of the one at 300. Both
// are equally near, and the left side decides, so the shift is -2 and not 2.
TEST(Snapping, RectangleLeftSideWinsTheTie)
{
    SnapFixture f;
    f.a.SetGuidelinesEnabled(true);
    f.a.SetGuidelines({{100.0, Qt::Vertical}, {300.0, Qt::Vertical}});
    Hit hit;
    const P shift = f.a.SnapToGuides(Detail::RectT<double>(102, 150, 298, 250), hit, SnapModes(SnapGuides));
    EXPECT_EQ(shift, P(-2, 0));
    EXPECT_EQ(hit.x, 1);
}

TEST(Snapping, CornerSnapsBothAxesWithTwoMarks)
{
    SnapFixture f;
    Hit hit;
    const P shift = f.a.SnapToGuides(P(397, 3), hit, SnapModes(SnapImage));
    // Each axis snaps by itself: 397 goes to the right edge at 400, 3 to the top edge at 0.
    EXPECT_EQ(shift, P(3, -3));
    EXPECT_EQ(hit, Hit(1, 1));
    const auto lines = DecorationLines(f.a.SnapHighlight(), 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].x, lines[1].x); // vertical along the right edge
    EXPECT_EQ(lines[2].y, lines[3].y); // horizontal along the top edge
}

TEST(Snapping, PointSetsAndTargets)
{
    SnapFixture f;
    f.a.SetSnapPoints({P(50, 60)});
    f.a.SetSnapLayers({Detail::RectT<double>(200, 200, 300, 260)});
    Hit hit;
    // The second point is nearer to the layer's left edge (1 against 3).
    const P shift =
        f.a.SnapToGuides(std::vector<P>{P(53, 120), P(201, 120)}, hit, SnapModes(SnapLayers | SnapPoints));
    EXPECT_EQ(shift.x, -1.0);
    EXPECT_EQ(hit.x, 1);
    // Centre lines only with 0x80.
    P s2 = f.a.SnapToGuides(P(252, 100), hit, SnapModes(SnapLayers));
    // 252 is far from the layer's edges at 200 and 300; its centre line at 250 counts only when
    // asked for.
    EXPECT_EQ(s2.x, 0.0);
    s2 = f.a.SnapToGuides(P(252, 100), hit, SnapModes(SnapLayers | SnapCentres));
    EXPECT_EQ(s2.x, -2.0);
    // Selection bounds.
    f.window.master->ants = Detail::RectT<double>(10, 10, 40, 40);
    s2 = f.a.SnapToGuides(P(42, 25), hit, SnapModes(SnapSelection));
    // x goes to the selection's right edge at 40; y is 15 away from the top and bottom edges and
    // stays.
    EXPECT_EQ(s2, P(-2, 0));
}

TEST(Snapping, CanSnapNeedsATarget)
{
    SnapFixture f;
    ViewSurface* vp = f.window.master.get();
    f.a.SetGuidelinesEnabled(true);
    // Guides are enabled but the list is still empty, and an enabled kind without a target is not
    // enough. The image needs no such setup.
    EXPECT_FALSE(f.a.CanSnap(SnapModes(SnapGuides), vp));
    EXPECT_FALSE(f.a.CanSnap(SnapModes(SnapSelection), vp));
    EXPECT_TRUE(f.a.CanSnap(SnapModes(SnapImage), vp));
    f.a.SetGuidelines({{5.0, Qt::Horizontal}});
    EXPECT_TRUE(f.a.CanSnap(SnapModes(SnapGuides), vp));
    f.window.master->ants = Detail::RectT<double>(1, 1, 2, 2);
    EXPECT_TRUE(f.a.CanSnap(SnapModes(SnapSelection), vp));
    f.a.SetSnapMode(SnapModes(SnapGrid));
    // The assistant's own mode limits the request: it now allows the grid only, so asking for
    // guides finds nothing although one exists.
    EXPECT_FALSE(f.a.CanSnap(SnapModes(SnapGuides), vp));
    // Widens the mode again, so that the refusal below can only come from switching snapping off.
    f.a.SetSnapMode(SnapModes(0xFF));
    f.a.SetSnapEnabled(false);
    EXPECT_FALSE(f.a.CanSnap(SnapModes(SnapImage), vp));
}

TEST(Snapping, DisablingHidesTheHighlight)
{
    SnapFixture f;
    Hit hit;
    // A point 2 pixels from the image's corner snaps and leaves a visible highlight. Switching
    // snapping off has to remove it at once, without waiting for another snap call.
    f.a.SnapToGuides(P(2, 2), hit, SnapModes(SnapImage));
    EXPECT_TRUE(f.a.SnapHighlight().IsVisible());
    f.a.SetSnapEnabled(false);
    EXPECT_FALSE(f.a.SnapHighlight().IsVisible());
}
