// The free-transform controller: what the pointer would do at each place
// around the frame, drags that rotate, scale and skew, numeric commands,
// the pivot and its undo item, corner marks; and the raster layer tool
// through the real workspace, driven by synthetic pointer events: moves
// that shift the pixels exactly, scale and rotation against the document's
// own resampling of the same transform, cancel and undo giving back the
// opening state bit for bit.
#include "base/tests/Settle.h"
#include "workspace/FreeTransformTool.h"
#include "workspace/LayerTransformTool.h"

#include "imagewindow/tests/TestWindow.h"

#include "document/LayerCombiner.h"

#include <QCryptographicHash>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nuvel {
namespace Document {

// A controller that only records what it is asked to do.
class XFormProbe : public XFormUtils::Transform {
    Q_OBJECT
public:
    XFormProbe(WorkSpace* ws, shared_ptr<DocumentData>& doc, const XFormUtils::sXFromLParam& p, bool marks)
        : Transform(ws, doc, p, marks)
    {
    }
    // Returning false lets events pass on to the widget; the tests set the mode and the drag by
    // direct calls instead.
    bool eventFilter(QObject*, QEvent*) override { return false; }
    // Keeps the flag of each call in order: true for a final result, false for a preview from the
    // refresh timer. Comparing the whole vector therefore checks how often and in which way the
    // state was handed on.
    void ApplyXForm(bool final) override { applied.push_back(final); }
    void UndoXForm(XFormUtils::XFormUndoItem*, bool) override { ++undone; }
    // Takes ownership of the raw pointer, so recorded items live as long as the probe and can
    // still be undone and redone by a test.
    void AddUndoItem(XFormUtils::XFormUndoItem* item) override { items.emplace_back(item); }
    void BeginCommand(bool) override { ++commands; }
    // The tool's own operations; the controller never calls them.
    void BeginGesture(const XFormUtils::IPt&) override { ++toolOwn; }
    void EndGesture(const XFormUtils::IPt&) override { ++toolOwn; }
    void CancelGesture() override { ++toolOwn; }
    void UpdateAutoScroll(const XFormUtils::IPt&) override { ++toolOwn; }
    // The comma operator counts the call and then returns false, meaning the key was not used.
    bool KeyCommand(int, Qt::KeyboardModifiers) override { return ++toolOwn, false; }
    void ResetXForm() override { ++toolOwn; }
    bool IsActive() const override { return true; }
    void Finish(bool) override { ++toolOwn; }
    // Lets a test choose the answer; with cut set, the inside of the frame gives mode 0x8001
    // instead of 0x1.
    bool CanCutMode(const XFormUtils::IPt&) const override { return cut; }
    bool cut = false;
    std::vector<bool> applied;
    int toolOwn = 0;
    std::vector<std::unique_ptr<XFormUtils::XFormUndoItem>> items;
    int undone = 0, commands = 0;
};

namespace {

using namespace XFormUtils;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataView::testing::TestWindow;
using Doc = shared_ptr<DocumentData>;

// A 100 x 60 frame placed at image (50, 40), shown at zoom 1 in a window
// whose view shows image pixel (0, 0) at viewport (0, 0).
struct ProbeFixture : ::testing::Test {
    Doc doc;
    TestWindow window{ISize(400, 300), ISize(400, 300)};
    std::unique_ptr<XFormProbe> probe;

    // Builds a new controller in the state a tool would have after opening. The viewport has to be
    // connected before state.Set, which takes probe->viewport. Tests call this again in loops, so
    // each case starts without the angle, scale, pivot offset or records of the one before.
    void make(uint32_t restrict = 0, bool marks = false, const IPt& pos = IPt(50, 40), const ISize& size = ISize(100, 60))
    {
        XFormUtils::sXFromLParam p;
        p.mode = restrict;
        probe.reset(new XFormProbe(nullptr, doc, p, marks));
        probe->InitContentViewport(&window);
        probe->state.Set(probe->viewport, pos, size);
        // The contents rectangle starts at (0, 0), so contents coordinates are local to the frame:
        // contents (100, 60) is the bottom right corner, at screen (150, 100).
        probe->UpdateContentRect(Transform::DRect(0, 0, size.width, size.height));
    }
    // Screen position of a contents point, rounded.
    IPt screen(double x, double y) const
    {
        const DPt s = probe->state.ContentsToScreen(DPt(x, y));
        return IPt(int(std::round(s.x)), int(std::round(s.y)));
    }
    // Besides returning the mode it leaves it set in the probe, together with the viewport's
    // cursor, and that is what the cursor tests read afterwards.
    uint32_t hit(const IPt& p)
    {
        probe->UpdateTransformModeByMouse(p);
        return probe->mode;
    }
    // Does by hand what a tool does on a button press: the mode is chosen first, then the state
    // and position are kept as the base a later UpdateShapeByMouse measures from. It does not set
    // pressImagePos, which the auto-scroll tests add themselves.
    void press(const IPt& p)
    {
        probe->UpdateTransformModeByMouse(p);
        probe->pressState = probe->state;
        probe->pressPos = p;
    }
};

// The other probe tests write screen positions as plain numbers, so they depend on the mapping
// checked here: image and viewport pixels coincide.
TEST_F(ProbeFixture, ViewMapsImageOneToOne)
{
    make();
    EXPECT_EQ(screen(0, 0), IPt(50, 40));
    EXPECT_EQ(screen(100, 60), IPt(150, 100));
    EXPECT_TRUE(window.master->IsDecorationConnected(&probe->FrameDecoration()));
    EXPECT_TRUE(window.master->IsDecorationConnected(&probe->PivotDecoration()));
    // A null window disconnects the decorations from the old one and clears the viewport.
    probe->InitContentViewport(nullptr);
    EXPECT_FALSE(window.master->IsDecorationConnected(&probe->FrameDecoration()));
    EXPECT_EQ(probe->viewport, nullptr);
}

TEST_F(ProbeFixture, HitTestTable)
{
    struct Case {
        uint32_t restrict;
        bool showPivot;
        IPt at;
        // The low four bits are the operation: 1 move, 2 rotate, 4 scale, 8 skew. Above them
        // 0x100, 0x200 and 0x400 are the left, middle and right column, 0x800, 0x1000 and 0x2000
        // the top, middle and bottom row, and 0x4000 the pivot. So 0x2404 is scaling by the bottom
        // right handle and 0xA08 skewing by the top side.
        uint32_t mode;
        const char* what;
    };
    // Handles sit on the corners and side middles of x 50 to 150, y 40 to 100, with the pivot at
    // (100, 70). Distances are Euclidean: (46, 37) is 4 and 3 away from the top left handle, so 5
    // and inside its reach, while (45, 38) is 5 and 2 away, so 5.39 and just beyond. Such pairs on
    // both sides of a bound are what catches a changed threshold or a < turned into <=.
    const Case cases[] = {
        {0, true, IPt(150, 100), 0x2404, "bottom right handle scales"},
        {0, true, IPt(46, 37), 0x904, "5 px from the top left handle"},
        {0, true, IPt(45, 38), 0x902, "5.39 px from the handle, outside: rotate about it"},
        {0, true, IPt(80, 38), 0xA08, "2 px above the top side skews"},
        {0, true, IPt(80, 70), 0x1, "inside moves"},
        {0, true, IPt(100, 72), 0x4001, "near the pivot moves the pivot"},
        {0, true, IPt(300, 250), 0x2402, "far outside rotates about the nearest handle"},
        {XF_Rotate, true, IPt(150, 40), 0xC02, "restricted to rotate: every handle rotates"},
        {XF_Rotate, true, IPt(80, 70), 0x1, "restricted: inside still moves"},
        {XF_Rotate, true, IPt(152, 70), 0x1402, "restricted: near the right side"},
        {0, false, IPt(80, 70), 0x0, "no pivot: inside does nothing"},
        {0, false, IPt(80, 38), 0xA04, "no pivot: near a side scales"},
        {0, false, IPt(300, 250), 0x1, "no pivot: far outside moves"},
        // Each bound exactly and one pixel beyond.
        {0, true, IPt(105, 70), 0x4001, "5 px from the pivot takes the pivot"},
        {0, true, IPt(105, 72), 0x1, "5.39 px from the pivot, no handle near: beyond the 5.38 reach, inside moves"},
        {0, true, IPt(80, 37), 0xA08, "3 px above the top side skews"},
        {0, true, IPt(80, 36), 0xA02, "4 px above the top side rotates about the top middle handle"},
        {XF_Rotate, true, IPt(80, 40), 0x1, "restricted: on the top side is inside"},
        {XF_Rotate, true, IPt(80, 39), 0xA02, "restricted: one above the top side is outside"},
        {0, false, IPt(150, 80), 0x0, "no pivot: on the right side is inside"},
        {0, false, IPt(151, 80), 0x1404, "no pivot: one right of the right side scales"},
        {0, false, IPt(100, 100), 0x2204, "no pivot: the bottom middle handle"},
        {0, false, IPt(50, 70), 0x1104, "no pivot: the left middle handle"},
    };
    for (const Case& c : cases) {
        // The restriction goes in through the constructor's parameter, while showPivot is a flag
        // that has to be set before the pointer is tested.
        make(c.restrict);
        probe->showPivot = c.showPivot;
        EXPECT_EQ(hit(c.at), c.mode) << c.what;
    }
}

TEST_F(ProbeFixture, PivotWinsOverANearerHandle)
{
    // On a frame this small the reaches of pivot and handles overlap. With a handle also in reach
    // the pivot still wins at 5.39 px, a distance at which it is not taken in the table above,
    // where no handle is near; at 5.66 px it loses.
    make(0, false, IPt(50, 40), ISize(8, 8));
    // Pivot (54, 44), handle 0 at (50, 40): at (52, 42) both are 2.83 away.
    EXPECT_EQ(hit(IPt(52, 42)), 0x4001u);
    EXPECT_EQ(hit(IPt(51, 41)), 0x4001u) << "nearer to the handle, still within 5.5 of the pivot";
    EXPECT_EQ(hit(IPt(49, 42)), 0x4001u) << "5.39 from the pivot, 2.24 from two handles";
    EXPECT_EQ(hit(IPt(50, 40)), 0x904u) << "on the handle, 5.66 from the pivot";
    // Hiding the pivot removes it from the contest, so the same point now goes to the handle 1.41
    // px away.
    probe->showPivot = false;
    EXPECT_EQ(hit(IPt(51, 41)), 0x904u);
    // (52, 42) is 2.83 from the top left, top middle and left middle
    // handles: the last of them in their order wins the tie.
    EXPECT_EQ(hit(IPt(52, 42)), 0x1104u);
}

// A key is a direction sector times 16 plus the operation bits. Scaling uses four sectors, since a
// double arrow looks the same after half a turn; rotating uses sectors of 45 degrees round the
// whole circle.
TEST_F(ProbeFixture, CursorKeysFollowTheMode)
{
    make();
    hit(IPt(80, 70));
    EXPECT_EQ(probe->CursorKey(), 1);
    hit(IPt(150, 100));
    EXPECT_EQ(probe->CursorKey(), 1 * 16 + 4) << "bottom right corner: falling diagonal";
    hit(IPt(150, 70));
    EXPECT_EQ(probe->CursorKey(), 0 * 16 + 4) << "right side: horizontal";
    hit(IPt(100, 40));
    EXPECT_EQ(probe->CursorKey(), 2 * 16 + 4) << "top side: vertical";
    hit(IPt(300, 70));
    EXPECT_EQ(probe->CursorKey(), 0 * 16 + 2) << "rotate, pointer right of the pivot: sector 0";
    hit(IPt(100, 250));
    EXPECT_EQ(probe->CursorKey(), 2 * 16 + 2) << "rotate below the pivot: sector 2";
}

// The picture of a cursor the viewport shows, with its hot spot.
struct ShownCursor {
    QImage image;
    QPoint hot;
};

// Both pictures of a comparison are brought to ARGB32, because QImage treats images of different
// formats as different even when they look the same.
ShownCursor shownCursor(const QWidget* w)
{
    const QCursor c = w->cursor();
    return ShownCursor{c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), c.hotSpot()};
}

// A name missing from the resources gives a null image, so callers check for that before
// comparing.
QImage cursorPicture(const char* name)
{
    return QImage(QStringLiteral(":/cursors/") + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(ProbeFixture, CursorPicturesTable)
{
    // The frame spans screen (50, 40)-(150, 100) around the pivot (100, 70)
    // (a mirrored or turned frame turns about it and covers the same box).
    struct Case {
        const char* what;
        DPt scale;
        float angle;
        bool cut;
        // A function and not a point, because where a handle of a turned frame lies on screen is
        // known only after the case's state has been set; it is called just before the hit test.
        std::function<IPt(ProbeFixture&)> at;
        uint32_t mode;
        const char* picture; // null: the rotate picture of the key's sector
        // Plain moves have no direction, so their key is the mode itself, and the pivot and cut
        // bits stay in it: 0x4001 and 0x8001 are keys of their own with pictures of their own.
        int key;
    };
    auto fixed = [](int x, int y) { return [x, y](ProbeFixture&) { return IPt(x, y); }; };
    // 2 px outside a contents point, along the contents' y axis.
    auto aboveTop = [](double x) { return [x](ProbeFixture& f) { return f.screen(x, -2); }; };
    // The mode names the handle in the contents, the picture the direction on screen, and mirrored
    // or turned frames tell the two apart. Turned by 45, the top middle handle keeps mode 0xA04
    // but takes the rising diagonal instead of the vertical arrow. The pivot case has cut set to
    // show that the pivot comes before cutting.
    const Case cases[] = {
        {"inside moves", DPt(1, 1), 0, false, fixed(80, 70), 0x1, "move_cursor.png", 0x1},
        {"inside, cutting", DPt(1, 1), 0, true, fixed(80, 70), 0x8001, "move_cursor_cut.png", 0x8001},
        {"on the pivot", DPt(1, 1), 0, true, fixed(100, 72), 0x4001, "move_pivot_cursor.png", 0x4001},
        {"top left corner", DPt(1, 1), 0, false, fixed(50, 40), 0x904, "size_fdiag_cursor.png", 1 * 16 + 4},
        {"top middle", DPt(1, 1), 0, false, fixed(100, 40), 0xA04, "size_ver_cursor.png", 2 * 16 + 4},
        {"top right corner", DPt(1, 1), 0, false, fixed(150, 40), 0xC04, "size_bdiag_cursor.png", 3 * 16 + 4},
        {"right middle", DPt(1, 1), 0, false, fixed(150, 70), 0x1404, "size_hor_cursor.png", 0 * 16 + 4},
        {"bottom right corner", DPt(1, 1), 0, false, fixed(150, 100), 0x2404, "size_fdiag_cursor.png", 1 * 16 + 4},
        {"bottom middle", DPt(1, 1), 0, false, fixed(100, 100), 0x2204, "size_ver_cursor.png", 2 * 16 + 4},
        {"bottom left corner", DPt(1, 1), 0, false, fixed(50, 100), 0x2104, "size_bdiag_cursor.png", 3 * 16 + 4},
        {"left middle", DPt(1, 1), 0, false, fixed(50, 70), 0x1104, "size_hor_cursor.png", 0 * 16 + 4},
        // Mirrored left to right: the screen's bottom right is the contents'
        // bottom left, still on the falling diagonal.
        {"mirrored, bottom right", DPt(-1, 1), 0, false, fixed(150, 100), 0x2104, "size_fdiag_cursor.png",
            1 * 16 + 4},
        {"mirrored, top right", DPt(-1, 1), 0, false, fixed(150, 40), 0x904, "size_bdiag_cursor.png", 3 * 16 + 4},
        {"turned half round, bottom right", DPt(-1, -1), 0, false, fixed(150, 100), 0x904, "size_fdiag_cursor.png",
            1 * 16 + 4},
        // Turned clockwise by 45: the top middle handle pulls up and right.
        {"turned by 45, top middle", DPt(1, 1), 45, false, [](ProbeFixture& f) { return f.screen(50, 0); }, 0xA04,
            "size_bdiag_cursor.png", 3 * 16 + 4},
        {"turned by 45, right middle", DPt(1, 1), 45, false, [](ProbeFixture& f) { return f.screen(100, 30); },
            0x1404, "size_fdiag_cursor.png", 1 * 16 + 4},
        {"near the top side skews", DPt(1, 1), 0, false, fixed(80, 38), 0xA08, "skew_hor_cursor.png", 0 * 16 + 8},
        {"near the bottom side", DPt(1, 1), 0, false, fixed(80, 102), 0x2208, "skew_hor_cursor.png", 0 * 16 + 8},
        {"near the right side", DPt(1, 1), 0, false, fixed(152, 80), 0x1408, "skew_ver_cursor.png", 2 * 16 + 8},
        {"near the left side", DPt(1, 1), 0, false, fixed(48, 60), 0x1108, "skew_ver_cursor.png", 2 * 16 + 8},
        {"turned by 45, near the top side", DPt(1, 1), 45, false, aboveTop(30), 0xA08, "skew_fdiag_cursor.png",
            1 * 16 + 8},
        {"turned by -45, near the top side", DPt(1, 1), -45, false, aboveTop(30), 0xA08, "skew_bdiag_cursor.png",
            3 * 16 + 8},
        {"rotate, right of the pivot", DPt(1, 1), 0, false, fixed(300, 70), 0x1402, nullptr, 0 * 16 + 2},
        {"rotate, below", DPt(1, 1), 0, false, fixed(100, 250), 0x2202, nullptr, 2 * 16 + 2},
        {"rotate, up and left", DPt(1, 1), 0, false, fixed(0, -30), 0x902, nullptr, 5 * 16 + 2},
        {"rotate, just above the right", DPt(1, 1), 0, false, fixed(300, 35), 0xC02, nullptr, 8 * 16 + 2},
    };
    const QPixmap rotate(QStringLiteral(":/cursors/rotate_cursor.png"));
    // Without this check a missing picture would give null images on the expected side.
    ASSERT_FALSE(rotate.isNull());
    for (const Case& c : cases) {
        make();
        probe->cut = c.cut;
        // The fields are written directly, so the matrices and decorations that depend on them are
        // brought up to date before the position is worked out and tested.
        probe->state.scale = c.scale;
        probe->state.angle = c.angle;
        probe->state.UpdateMatrices();
        probe->UpdateDecorations();
        EXPECT_EQ(hit(c.at(*this)), c.mode) << c.what;
        EXPECT_EQ(probe->CursorKey(), c.key) << c.what;
        const ShownCursor shown = shownCursor(window.master->widget);
        if (c.picture) {
            const QImage want = cursorPicture(c.picture);
            ASSERT_FALSE(want.isNull()) << c.picture;
            EXPECT_TRUE(shown.image == want) << c.what << ": not " << c.picture;
            // Move, cut and pivot all have operation bits 1 and share the pointer's tip at (6, 5);
            // the arrows for scaling and skewing act at their centre.
            const bool pointer = (c.mode & 0xF) == XF_Move;
            EXPECT_EQ(shown.hot, pointer ? QPoint(6, 5) : QPoint(want.width() / 2, want.height() / 2)) << c.what;
        } else {
            QTransform t;
            // The division drops the operation bits and leaves the sector. Key 5 * 16 + 2 gives
            // sector 5 and a turn of 5 * 45 + 90 = 315 degrees. Sector 8, for a pointer just above
            // the right, gives 450, which is the same turn as the 90 of sector 0.
            t.rotate((c.key / 16) * 45 + 90);
            // The pixels are compared exactly, so the expected picture has to be turned with the
            // same smooth transformation as the shown one.
            const QImage want =
                rotate.transformed(t, Qt::SmoothTransformation).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_TRUE(shown.image == want) << c.what << ": the rotate picture turned for sector " << c.key / 16;
            EXPECT_EQ(shown.hot, QPoint(want.width() / 2, want.height() / 2)) << c.what;
        }
    }
    // No operation shows the move pointer under the key -1; connecting
    // sets it outright over whatever the viewport showed before.
    make();
    EXPECT_TRUE(shownCursor(window.master->widget).image == cursorPicture("move_cursor.png"));
    probe->showPivot = false;
    EXPECT_EQ(hit(IPt(80, 70)), 0u);
    EXPECT_EQ(probe->CursorKey(), -1);
    EXPECT_TRUE(shownCursor(window.master->widget).image == cursorPicture("move_cursor.png"));
}

// Counts the cursor changes a widget is told of.
struct CursorChanges : QObject {
    int count = 0;
    // Qt sends CursorChange for each setCursor call, even one with the same picture, so a needless
    // set is counted too. Returning false still lets the widget handle the event.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::CursorChange)
            ++count;
        return false;
    }
};

TEST_F(ProbeFixture, ViewportCursorIsSetOnlyWhenTheKeyChanges)
{
    make();
    CursorChanges changes;
    // Installed after make, so the cursor set while connecting is not counted.
    window.master->widget->installEventFilter(&changes);
    // The first step counts although the picture stays the move pointer, because the key goes from
    // -1 to 1. Sectors are rounded to the nearest 45 degrees: from the pivot (100, 70), (300, 110)
    // lies at 11 degrees and stays in sector 0, while (300, 250) lies at 42 degrees and falls into
    // sector 1.
    const std::pair<IPt, int> walk[] = {
        {IPt(80, 70), 1},   // move: set
        {IPt(82, 71), 1},   // still moving: kept
        {IPt(120, 90), 1},  // kept
        {IPt(300, 70), 2},  // rotate, sector 0: set
        {IPt(300, 80), 2},  // same sector: kept
        {IPt(300, 110), 2}, // 11 degrees: still sector 0
        {IPt(300, 250), 3}, // sector 1: a new picture
        {IPt(150, 100), 4}, // the corner: set
        {IPt(151, 101), 4}, // kept
        {IPt(50, 40), 4},   // the opposite corner has the same key: kept
        {IPt(80, 70), 5},   // move again: set
    };
    for (const auto& step : walk) {
        hit(step.first);
        EXPECT_EQ(changes.count, step.second) << step.first.x << "," << step.first.y;
    }
    window.master->widget->removeEventFilter(&changes);
}

TEST_F(ProbeFixture, RotateDragWrapsAndSteps)
{
    make();
    // The pivot is at (100, 70). A press right of it and a drag to below
    // it turn by 90 degrees (screen y points down).
    press(IPt(300, 70));
    ASSERT_EQ(probe->mode & 0xF, uint32_t(XF_Rotate));
    // The angle is taken between the directions from the pivot to the press and to the pointer:
    // from 0 degrees at (300, 70) to 90 at (100, 270). The lengths, 200 px both, do not matter.
    probe->UpdateShapeByMouse(IPt(100, 270));
    EXPECT_FLOAT_EQ(probe->state.angle, 90.0f);

    // Past 180 the angle continues from -180.
    probe->state.angle = 179.0f;
    probe->state.UpdateMatrices();
    // Pressed again so that the drag starts from 179 degrees; the earlier press still holds the
    // unturned state.
    press(IPt(300, 70));
    // 179 + 1.43 = 180.43, which wraps to about -179.57.
    probe->UpdateShapeByMouse(IPt(300, 75)); // +1.43 degrees
    EXPECT_LT(probe->state.angle, -178.0f);
    EXPECT_GT(probe->state.angle, -180.0f);
    // The angle is kept to hundredths of a degree, so a hundred times its value is a whole number.
    EXPECT_FLOAT_EQ(probe->state.angle * 100, std::round(probe->state.angle * 100));

    probe->rotateSteps = true;
    probe->state.angle = 0;
    probe->state.UpdateMatrices();
    // The raw turns are about 0.3, 2.9, 7.1, 16.7 and 33 degrees, none a multiple of 5. The angle
    // is not reset between rounds, so each drag starts from the stepped angle the last one left.
    for (int y : {71, 80, 95, 130, 200}) {
        press(IPt(300, 70));
        probe->UpdateShapeByMouse(IPt(300, y));
        EXPECT_EQ(std::fmod(double(probe->state.angle), 5.0), 0.0) << y;
    }
}

TEST_F(ProbeFixture, ScaleDragOfTheTopSide)
{
    make();
    // Top middle handle at (100, 40), pivot (100, 70): dragging it up by
    // 30 doubles the height only.
    press(IPt(100, 40));
    ASSERT_EQ(probe->mode, 0xA04u);
    // The factor is the pointer's distance from the pivot over that of the press: (10 - 70) / (40
    // - 70) = 2. The pointer also strays 10 px sideways, which a top side drag has to ignore.
    probe->UpdateShapeByMouse(IPt(110, 10));
    EXPECT_DOUBLE_EQ(probe->state.scale.x, 1.0);
    EXPECT_DOUBLE_EQ(probe->state.scale.y, 2.0);

    make();
    probe->keepProportions = true;
    press(IPt(100, 40));
    // (55 - 70) / (40 - 70) = 0.5 vertically. The press has no horizontal distance from the pivot,
    // so with proportions kept the vertical factor has to serve both axes.
    probe->UpdateShapeByMouse(IPt(100, 55)); // half the height
    EXPECT_DOUBLE_EQ(probe->state.scale.y, 0.5);
    EXPECT_DOUBLE_EQ(probe->state.scale.x, 0.5) << "both follow the vertical factor";

    // A pointer on the pivot's line gives a zero factor: nothing changes.
    make();
    press(IPt(150, 100));
    // The horizontal factor is (100 - 100) / (150 - 100) = 0, which would flatten the frame and
    // leave it without an inverse. The vertical one, 50 / 30, would be usable, yet the whole step
    // is dropped and not just the zero axis.
    probe->UpdateShapeByMouse(IPt(100, 120));
    EXPECT_DOUBLE_EQ(probe->state.scale.x, 1.0);
    EXPECT_DOUBLE_EQ(probe->state.scale.y, 1.0);
}

TEST_F(ProbeFixture, ScalePressOnThePivotLineStaysFinite)
{
    make();
    // The right side's middle handle lies on the pivot's horizontal line:
    // its y factor would divide by zero.
    probe->keepProportions = true;
    press(IPt(150, 70));
    ASSERT_EQ(probe->mode, 0x1404u);
    // Horizontally (200 - 100) / (150 - 100) = 2. Vertically the pointer is 10 px off the pivot's
    // line but the press was 0 off it, so that quotient is not finite and both axes take the
    // horizontal factor.
    probe->UpdateShapeByMouse(IPt(200, 80));
    EXPECT_TRUE(std::isfinite(probe->state.scale.x));
    EXPECT_TRUE(std::isfinite(probe->state.scale.y));
    EXPECT_DOUBLE_EQ(probe->state.scale.x, 2.0);
    EXPECT_DOUBLE_EQ(probe->state.scale.y, 2.0);
    EXPECT_TRUE(probe->state.IsInvertible());
}

TEST_F(ProbeFixture, SkewDragStopsAt89Degrees)
{
    make();
    press(IPt(150, 70)); // hovering over the right middle handle scales...
    // The mode is overwritten because a press right on the handle gives scaling; 0x1400 is the
    // right side, so the shear runs along y and x stays 0.
    probe->mode = XF_Skew | 0x1400; // ...a side drag skews
    probe->pressState = probe->state;
    // Unclamped this would be atan(99930 / 50), about 89.97 degrees. At 90 the tangent has no
    // finite value, so the limit keeps the shear bounded.
    probe->UpdateShapeByMouse(IPt(150, 100000));
    // Angles go through the single-precision degree factor.
    EXPECT_NEAR(std::atan(probe->state.shear.y) * 57.295780181884766, 89.0, 1e-9);
    EXPECT_DOUBLE_EQ(probe->state.shear.x, 0.0);
}

TEST_F(ProbeFixture, NumericCommands)
{
    struct Case {
        uint32_t mode;
        // Its meaning follows the mode: degrees in x for a rotation, one factor per axis for
        // scaling, an offset in image pixels for a move. As a scale factor, 0 leaves its axis
        // alone, so (-1, 0) mirrors x and keeps y at 1.
        DPt value;
        float angle;
        DPt scale;
        DPt pivot;
    };
    // Rotations wrap into the half turns around 0: 370 becomes 10 and -200 becomes 160. With the
    // pivot bit set a move leaves imagePivot at (100, 70), because only the pivot mark is shifted
    // and not the frame.
    const Case cases[] = {
        {XF_Rotate, DPt(370, 0), 10.0f, DPt(1, 1), DPt(100, 70)},
        {XF_Rotate, DPt(-200, 0), 160.0f, DPt(1, 1), DPt(100, 70)},
        {XF_Scale, DPt(-1, 0), 0.0f, DPt(-1, 1), DPt(100, 70)},
        {XF_Scale, DPt(0, -1), 0.0f, DPt(1, -1), DPt(100, 70)},
        {XF_Scale, DPt(2, 0.5), 0.0f, DPt(2, 0.5), DPt(100, 70)},
        {XF_Move, DPt(7, -3), 0.0f, DPt(1, 1), DPt(107, 67)},
        {XF_Move | XF_Pivot, DPt(7, -3), 0.0f, DPt(1, 1), DPt(100, 70)},
    };
    for (const Case& c : cases) {
        make();
        XFormUtils::sXFromLParam p;
        p.mode = c.mode;
        p.value = c.value;
        probe->RunCommand(p, true);
        EXPECT_FLOAT_EQ(probe->state.angle, c.angle) << c.mode;
        EXPECT_DOUBLE_EQ(probe->state.scale.x, c.scale.x) << c.mode;
        EXPECT_DOUBLE_EQ(probe->state.scale.y, c.scale.y) << c.mode;
        EXPECT_DOUBLE_EQ(probe->state.imagePivot.x, c.pivot.x) << c.mode;
        EXPECT_DOUBLE_EQ(probe->state.imagePivot.y, c.pivot.y) << c.mode;
        EXPECT_EQ(probe->commands, 1);
        // One command announces itself once and hands on one final result, with no preview before
        // it.
        EXPECT_EQ(probe->applied, (std::vector<bool>{true}));
        EXPECT_FALSE(probe->inCommand);
    }

    // A flip mirrors and negates the angle.
    make();
    // Mirroring after a turn by 30 degrees equals a turn by -30 after mirroring. The scale acts
    // before the angle in the state, so the angle has to change its sign for the flip to run along
    // the screen's axis.
    probe->state.angle = 30;
    probe->state.UpdateMatrices();
    XFormUtils::sXFromLParam flip;
    flip.mode = XF_Scale;
    flip.value = DPt(-1, 0);
    probe->RunCommand(flip, true);
    EXPECT_FLOAT_EQ(probe->state.angle, -30.0f);
    EXPECT_DOUBLE_EQ(probe->state.scale.x, -1.0);

    // Skew commands: nothing for zero, clamped at 89 degrees.
    make();
    XFormUtils::sXFromLParam skew;
    skew.mode = XF_Skew;
    probe->RunCommand(skew, true);
    EXPECT_DOUBLE_EQ(probe->state.shear.x, 0.0);
    // Skew values are degrees; 200 is beyond the limit and ends at 89, as a drag does.
    skew.value = DPt(200, 0);
    probe->RunCommand(skew, true);
    EXPECT_NEAR(std::atan(probe->state.shear.x) * 57.295780181884766, 89.0, 1e-9);
}

TEST_F(ProbeFixture, PivotDragAndReset)
{
    make();
    // With the offset already zero there is nothing to give back, so no empty undo step may
    // appear.
    probe->ResetPivot();
    EXPECT_TRUE(probe->items.empty()) << "a pivot at the centre records nothing";

    press(IPt(100, 70));
    ASSERT_EQ(probe->mode, 0x4001u);
    probe->UpdateShapeByMouse(IPt(120, 80));
    EXPECT_DOUBLE_EQ(probe->pivotOffset.x, 20.0);
    EXPECT_DOUBLE_EQ(probe->pivotOffset.y, 10.0);
    // Kind 4 marks a change of the pivot. It stays pending while the drag runs and becomes an item
    // when LocalCommit is called, so one drag gives one undo step.
    EXPECT_EQ(probe->pendingUndo.kind, 4u);
    EXPECT_DOUBLE_EQ(probe->state.imagePivot.x, 100.0) << "the transform keeps its pivot until applied";
    probe->LocalCommit();
    ASSERT_EQ(probe->items.size(), 1u);
    EXPECT_EQ(probe->pendingUndo.kind, 0u);

    probe->ResetPivot();
    ASSERT_EQ(probe->items.size(), 2u);
    EXPECT_EQ(probe->items[1]->kind, 4u);
    // The item holds the offset from before the reset, in the last two of its values, ready to be
    // exchanged with the current one.
    EXPECT_DOUBLE_EQ(probe->items[1]->values[4], 20.0);
    EXPECT_DOUBLE_EQ(probe->items[1]->values[5], 10.0);
    EXPECT_DOUBLE_EQ(probe->pivotOffset.x, 0.0);
    // The probe only counts these calls and swaps nothing, so pivotOffset is still zero
    // afterwards.
    probe->items[1]->undo();
    probe->items[1]->redo();
    EXPECT_EQ(probe->undone, 2) << "undo and redo both ask the owner to swap";
}

TEST_F(ProbeFixture, CornerMarksNeedTwoPixels)
{
    for (int width : {1, 2, 40}) {
        make(0, true, IPt(50, 40), ISize(width, 60));
        // Handles and pivot are switched off so that the corner marks are the only thing left that
        // could make the frame decoration visible.
        probe->showHandles = false;
        probe->showPivot = false;
        probe->UpdateDecorations();
        const bool marks = width >= 2;
        EXPECT_EQ(probe->FrameDecoration().IsVisible(), marks) << width;
        EXPECT_EQ(probe->FrameDecoration().IsVisible(-2), marks) << width;
        EXPECT_FALSE(probe->PivotDecoration().IsVisible());
        EXPECT_FALSE(probe->HandleDecoration(0).IsVisible());
    }
}

TEST_F(ProbeFixture, RefreshTimerHandsOnlyChangedStates)
{
    make();
    // The timer compares the state with the last one handed on, so making them equal gives it
    // nothing to do at the start.
    probe->appliedState = probe->state;
    probe->SetUpdateXFormTimer(true);
    EXPECT_TRUE(probe->IsUpdateTimerActive());
    CorvantaTest::settle(400);
    EXPECT_TRUE(probe->applied.empty()) << "an unchanged state is not handed on";
    press(IPt(80, 70));
    probe->UpdateShapeByMouse(IPt(90, 75));
    // Waits in short rounds until the first preview arrives instead of for one fixed time, so a
    // slow machine does not fail the test and a fast one does not wait long.
    for (int i = 0; i < 40 && probe->applied.empty(); ++i)
        CorvantaTest::settle(50);
    ASSERT_EQ(probe->applied, (std::vector<bool>{false})) << "a preview, not the result";
    // Handing a state on also records it as applied; otherwise the next ticks would send the same
    // state again.
    EXPECT_TRUE(probe->appliedState == probe->state);
    CorvantaTest::settle(400);
    EXPECT_EQ(probe->applied.size(), 1u) << "nothing new to hand on";
    probe->SetUpdateXFormTimer(false);
    EXPECT_FALSE(probe->IsUpdateTimerActive());
}

TEST_F(ProbeFixture, AutoScrollStopsWhenTheViewCannotMove)
{
    make(); // the whole image is in view: there is nowhere to scroll
    press(IPt(80, 70));
    // The image point under the press is what the drag is tied to while the view moves, so it has
    // to be known before the timer starts.
    probe->pressImagePos = probe->state.ScreenToImage(IPt(80, 70));
    probe->scrollStep = DPt(10, 0);
    probe->SetAutoScrollTimer(true);
    for (int i = 0; i < 40 && probe->IsAutoScrollActive(); ++i)
        CorvantaTest::settle(50);
    EXPECT_FALSE(probe->IsAutoScrollActive());
    // One pan is tried, the view stays where it is, and the timer then stops and clears its step
    // instead of ticking on for the rest of the drag.
    EXPECT_EQ(window.pans, 1);
    EXPECT_DOUBLE_EQ(probe->scrollStep.x, 0.0);
    EXPECT_EQ(probe->pressPos, IPt(80, 70));
}

TEST(XFormAutoScroll, PansTheViewAndTheDragFollows)
{
    // An 800 x 600 image in a 400 x 300 view at zoom 1.
    TestWindow big(ISize(400, 300), ISize(800, 600));
    Doc doc;
    XFormProbe probe(nullptr, doc, XFormUtils::sXFromLParam(), false);
    probe.InitContentViewport(&big);
    // The view need not start at the image's corner, so the frame is placed relative to where the
    // image origin appears. It thus shows at screen (50, 40) as in the fixture, with (80, 70)
    // inside it.
    const DPoint origin = big.master->Image2Viewport(DPoint(0, 0));
    probe.state.Set(probe.viewport, IPt(int(-origin.x) + 50, int(-origin.y) + 40), ISize(100, 60));
    probe.UpdateContentRect(Transform::DRect(0, 0, 100, 60));
    const IPt at(80, 70);
    probe.UpdateTransformModeByMouse(at);
    ASSERT_EQ(probe.mode, uint32_t(XF_Move));
    probe.pressState = probe.state;
    probe.pressPos = at;
    // A tick comes without a mouse event, so the drag is continued from the last known pointer
    // position.
    probe.lastMousePos = at;
    probe.pressImagePos = probe.state.ScreenToImage(at);
    const double pivotX = probe.state.imagePivot.x;
    probe.scrollStep = DPt(10, 0);
    probe.SetAutoScrollTimer(true);
    // Two pans at least are needed to show that the press position is carried on from tick to tick
    // and not just shifted once.
    for (int i = 0; i < 40 && big.pans < 2; ++i)
        CorvantaTest::settle(50);
    probe.SetAutoScrollTimer(false);
    // Ticks are timed, so the number reached may vary; the expectations below are computed from
    // it. After 2 pans the press is at x = 60 and the pivot 20 image pixels further right.
    const int pans = big.pans;
    ASSERT_GE(pans, 2);
    // Each tick moves the view 10 image pixels right: the pressed image
    // point moves 10 screen pixels left, and the press follows it; the drag
    // under the still pointer carries the frame 10 image pixels on.
    EXPECT_EQ(probe.pressPos, IPt(80 - 10 * pans, 70));
    EXPECT_EQ(probe.state.ImageToScreen(probe.pressImagePos), probe.pressPos);
    EXPECT_DOUBLE_EQ(probe.state.imagePivot.x, pivotX + 10 * pans);
    probe.InitContentViewport(nullptr);
}

TEST_F(ProbeFixture, RestrictModeChangeReevaluatesOrClears)
{
    make();
    probe->UpdateTransformModeByMouse(IPt(80, 70));
    // Disconnected on purpose: without a viewport there is no pointer position against which the
    // mode could be tested again.
    probe->InitContentViewport(nullptr);
    probe->ChangeRestrictMode(XF_Rotate);
    EXPECT_EQ(probe->param.mode, uint32_t(XF_Rotate));
    EXPECT_EQ(probe->mode, 0u) << "without a window the mode is cleared";
    probe->ChangeRestrictMode(XF_Rotate);
    EXPECT_EQ(probe->mode, 0u);
}

TEST(XFormHandles, IndexFromBits)
{
    // Handles are numbered clockwise from the top left: 0 is that corner, 3 the right middle, 5
    // the bottom middle, 7 the left middle. A single side bit gives the middle handle of that
    // side, so 0x400 gives 3. The pivot, no bits at all, or a column pair that names no handle,
    // such as 0x300, give 8.
    const std::pair<uint32_t, int> cases[] = {{0x900, 0}, {0xA00, 1}, {0x1400, 3}, {0x2100, 6}, {0x100, 7},
        {0x400, 3}, {0x800, 1}, {0x2000, 5}, {0x4000, 8}, {0x0, 8}, {0x300, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(HandleIndex(c.first), c.second) << std::hex << c.first;
}

// ---- the raster layer tool through the workspace

const ISize kXfDocSize(160, 120);

// The order of these four channels is also the order of the data in LayerPixels, where alpha comes
// last, at index 3.
ChannelSet rgbaXf() { return ChannelSet::standardChannels(DataStorage::csRGB, true); }

// One opaque raster layer of 40 x 30 at (30, 20) in a 160 x 120 document, so its centre is at (50,
// 35). The space around it leaves room for the moves and turns the tests make.
Doc makeDocXf()
{
    Doc doc(new DocumentData);
    doc->SetSize(kXfDocSize);
    doc->SetChannelSet(rgbaXf());
    doc->SetChannelType(-1);
    RasterLayer* layer = new RasterLayer;
    const ISize size(40, 30);
    PlanePtr plane(new PixelPlane(rgbaXf(), -1, size, PixelPlane::ProfilePtr()));
    int k = 0;
    for (DataStorage::Channel c : rgbaXf()) {
        std::vector<uint8_t> data(size_t(size.width) * size_t(size.height));
        // Each channel gets a slope in x and y and its own shift, so a move by one pixel, a
        // swapped axis or a swapped channel changes the values. At (1, 2) channel 1 holds 5 + 6 +
        // 40 = 51; larger sums wrap at 256. Alpha is 255 throughout, so no colour is hidden from
        // the comparisons.
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                data[size_t(y * size.width + x)] = c == DataStorage::chAlpha ? 255 : uint8_t((x * 5 + y * 3 + k * 40) & 0xFF);
        DataStorage::setData(*plane.data()->channelReadWrite(c), IRect(size), data.data(), unsigned(size.width));
        ++k;
    }
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgbaXf());
    LayerCombiner* combiner = new LayerCombiner;
    combiner->SetMode(LayerCombiner::Normal);
    layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
    layer->SetOffset(IPoint(30, 20));
    // From here the shared pointer owns the layer; it is still set up through its RasterLayer
    // pointer up to this point.
    shared_ptr<Layer> l(layer);
    l->SetName(QStringLiteral("Photo"));
    doc->internalAddLayer(l, 0, 0, 0);
    return doc;
}

struct LayerPixels {
    IPoint offset;
    ISize size;
    std::vector<uint8_t> data; // channel after channel
    // The strict comparison: it also sees colour under zero alpha and a changed plane size, so it
    // is used where the very same raster is expected back.
    bool operator==(const LayerPixels& o) const { return offset == o.offset && size == o.size && data == o.data; }
};

LayerPixels pixelsOf(const Layer& layer)
{
    LayerPixels p;
    // The cast to a reference throws for a layer of another kind, so a wrong layer fails the test
    // instead of giving empty pixels.
    const RasterLayer& raster = dynamic_cast<const RasterLayer&>(layer);
    p.offset = raster.Offset();
    p.size = raster.Plane()->size();
    for (DataStorage::Channel c : rgbaXf()) {
        std::vector<uint8_t> ch(size_t(p.size.width) * size_t(p.size.height));
        DataStorage::getData(*raster.Plane()->channelReadOnly(c), IRect(p.size), ch.data(), unsigned(p.size.width));
        p.data.insert(p.data.end(), ch.begin(), ch.end());
    }
    return p;
}

// Same placement, same alpha, and the same colour wherever alpha is not 0
// (a reused raster keeps whatever colour it held under zero alpha).
bool sameVisible(const LayerPixels& a, const LayerPixels& b)
{
    // Sizes are compared first, since the loop below uses the indices of one plane for both.
    if (!(a.offset == b.offset) || !(a.size == b.size) || a.data.size() != b.data.size())
        return false;
    const size_t n = size_t(a.size.width) * size_t(a.size.height);
    for (size_t k = 0; k < n; ++k) {
        // The channels lie one after another, n values each, so 3 * n + k is the alpha of pixel k.
        if (a.data[3 * n + k] != b.data[3 * n + k])
            return false;
        if (a.data[3 * n + k] == 0)
            continue;
        for (size_t c = 0; c < 3; ++c)
            if (a.data[c * n + k] != b.data[c * n + k])
                return false;
    }
    return true;
}

// Value of channel c at document point (x, y); 0 outside the layer.
int valueAt(const LayerPixels& p, int c, int x, int y)
{
    // Document to layer coordinates: with the offset (30, 20), document point (31, 30) is layer
    // pixel (1, 10), at index 10 * 40 + 1 = 401 of its channel.
    const int lx = x - p.offset.x, ly = y - p.offset.y;
    if (lx < 0 || ly < 0 || lx >= p.size.width || ly >= p.size.height)
        return 0;
    return p.data[size_t(c) * size_t(p.size.width) * size_t(p.size.height) + size_t(ly * p.size.width + lx)];
}

// The same picture at every document point (alpha, and colour where alpha
// is not 0), whatever the planes' sizes and offsets.
bool sameInDocument(const LayerPixels& a, const LayerPixels& b)
{
    // Walks the document and not the planes, so a raster with an added transparent border equals
    // the tight one. What lies outside the document is not compared.
    for (int y = 0; y < kXfDocSize.height; ++y)
        for (int x = 0; x < kXfDocSize.width; ++x) {
            const int alpha = valueAt(a, 3, x, y);
            if (alpha != valueAt(b, 3, x, y))
                return false;
            // The test of alpha in the loop condition skips the colours of fully transparent
            // points.
            for (int c = 0; c < 3 && alpha != 0; ++c)
                if (valueAt(a, c, x, y) != valueAt(b, c, x, y))
                    return false;
        }
    return true;
}

struct LayerToolFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    Doc handle;
    // At zoom 2 the 160 x 120 document fills the 320 x 240 view, so one image pixel is two screen
    // pixels and each document point can be reached by the pointer.
    TestWindow window{ISize(320, 240), kXfDocSize, 2.0};
    std::unique_ptr<LayerTransformTool> tool;
    unsigned id = 0;

    void SetUp() override
    {
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{makeDocXf(), QString()});
        ws->SetDocuments(s, QStringLiteral("Transform"), true);
        ws->SetImageWindow(&window);
        // Image viewports track the pointer; hover moves reach tools.
        view()->setMouseTracking(true);
        window.show();
        // The tests keep the id and not the layer, because the workspace's current document, and
        // the layer in it, can be another object after an edit, an undo or a redo.
        id = ws->Document()->Root()->Children().front()->Id();
        tool.reset(new LayerTransformTool(ws.get(), handle));
    }
    void TearDown() override
    {
        // The tool goes first, while window and workspace still exist. The workspace is declared
        // before the window and so outlives it, which is why it has to let go of the window here.
        tool.reset();
        ws->SetImageWindow(nullptr);
    }
    QWidget* view() const { return window.master->widget; }
    LayerPixels current() const { return pixelsOf(*ws->Document()->GetLayer(id)); }
    IPt toScreen(double x, double y) const
    {
        const DPoint v = window.master->Image2Viewport(DPoint(x, y));
        return IPt(int(std::round(v.x)), int(std::round(v.y)));
    }
    void drag(IPt from, IPt to)
    {
        // The hover comes before the press, as with a real pointer, so the mode can be chosen for
        // the starting point.
        QTest::mouseMove(view(), QPoint(from.x, from.y));
        QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
        // The moves are built by hand so that they carry the held left button. Intermediate points
        // are rounded by integer division, but the fourth step is exactly the target, as the
        // difference times 4 is divided by 4.
        for (int step = 1; step <= 4; ++step) {
            const QPoint at(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view()->mapToGlobal(at)), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view(), &move);
        }
        QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
    }
    // The same transform through the document's own resampling, on a copy.
    LayerPixels reference(const sDocXForm& xform, const Doc& opened) const
    {
        // Reads from the document as it was before the tool started, so the expected pixels are
        // resampled once from the original and not from a result of the tool.
        const Layer* source = opened->GetLayer(id).get();
        std::unique_ptr<RasterLayer> copy(new RasterLayer(dynamic_cast<const RasterLayer&>(*source)));
        // Uses the tool's own strategy, since another way of resampling would give other pixels
        // for the same transform.
        copy->Transform(source, xform, kXfDocSize, tool->Strategy(), nullptr);
        return pixelsOf(*copy);
    }
};

TEST_F(LayerToolFixture, DragInsideMovesThePixelsExactly)
{
    // Keeps the opening document alive and lets the test check by pointer that undo returns that
    // object itself and not an equal copy.
    const Doc opened = ws->Document();
    const LayerPixels before = current();
    ASSERT_TRUE(tool->Start(id, &window));
    EXPECT_TRUE(ws->IsInTransaction());
    const IPt inside = toScreen(40, 28);
    drag(inside, IPt(inside.x + 14, inside.y + 10)); // zoom 2: 7, 5 image pixels
    ASSERT_EQ(window.master->ImageZoom(), 2.0);
    EXPECT_DOUBLE_EQ(tool->state.imagePivot.x, 30 + 20 + 7.0);
    EXPECT_DOUBLE_EQ(tool->state.imagePivot.y, 20 + 15 + 5.0);
    ASSERT_EQ(tool->UndoItems().size(), 1u);

    const LayerPixels moved = current();
    // Each document point has to show what was 7 to the left and 5 above it. Points outside a
    // layer read as 0, so the strip the layer has left is checked as well.
    int wrong = 0;
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < kXfDocSize.height; ++y)
            for (int x = 0; x < kXfDocSize.width; ++x)
                wrong += valueAt(moved, c, x, y) != valueAt(before, c, x - 7, y - 5);
    EXPECT_EQ(wrong, 0);

    tool->Finish(true);
    EXPECT_FALSE(ws->IsInTransaction());
    // One undo of the workspace takes back the whole session with the tool, and one redo brings it
    // back, whatever items the tool recorded meanwhile.
    ws->Undo();
    EXPECT_EQ(ws->Document(), opened);
    EXPECT_TRUE(current() == before);
    ws->Redo();
    EXPECT_TRUE(current() == moved);
}

TEST_F(LayerToolFixture, ScaleAndRotateMatchTheReferenceResampling)
{
    const Doc opened = ws->Document();
    ASSERT_TRUE(tool->Start(id, &window));
    XFormUtils::sXFromLParam scale;
    scale.mode = XF_Scale;
    scale.value = DPt(1.5, 0.75);
    tool->RunCommand(scale, true);
    XFormUtils::sXFromLParam rotate;
    rotate.mode = XF_Rotate;
    rotate.value = DPt(30, 0);
    // The second command starts from the state the first one left, so the result has to equal one
    // resampling with both the scale and the angle.
    tool->RunCommand(rotate, true);
    EXPECT_EQ(tool->UndoItems().size(), 2u);

    // Built from the numbers alone, not from the tool's state.
    sDocXForm want;
    want.Set(IPoint(30, 20), ISize(40, 30));
    want.scale = DPoint(1.5, 0.75);
    want.angle = 30;
    want.UpdateMatrices();
    const LayerPixels expected = reference(want, opened);
    const LayerPixels got = current();
    EXPECT_EQ(got.offset, expected.offset);
    EXPECT_EQ(got.size, expected.size);
    EXPECT_TRUE(sameVisible(got, expected));
    // The scaled frame is 60 x 22.5; turned by 30 degrees its box is 60 * 0.866 + 22.5 * 0.5,
    // about 63 pixels wide.
    EXPECT_GT(got.size.width, 60) << "the rotated, widened layer needs a larger raster";

    // Undoing the rotation item takes the state back to the scaled one.
    tool->UndoItems()[1]->undo();
    sDocXForm scaledOnly;
    scaledOnly.Set(IPoint(30, 20), ISize(40, 30));
    scaledOnly.scale = DPoint(1.5, 0.75);
    scaledOnly.UpdateMatrices();
    EXPECT_TRUE(sameVisible(current(), reference(scaledOnly, opened)));
    tool->UndoItems()[1]->redo();
    EXPECT_TRUE(sameVisible(current(), expected));

    tool->Finish(true);
    ws->Undo();
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(LayerToolFixture, CancelRestoresExactly)
{
    const Doc opened = ws->Document();
    const LayerPixels before = current();
    // Counted before the start, so an entry left behind by the cancelled transaction would show.
    const size_t states = ws->UndoTree().ActiveState().tree->entries.size();
    ASSERT_TRUE(tool->Start(id, &window));
    XFormUtils::sXFromLParam rotate;
    rotate.mode = XF_Rotate;
    rotate.value = DPt(45, 0);
    tool->RunCommand(rotate, true);
    const IPt inside = toScreen(40, 28);
    // Still inside after the turn by 45: (40, 28) is (-10, -7) from the centre, about (-12, 2) in
    // the frame's own axes, within 20 and 15. The drag thus moves the layer, and cancel has to
    // take back two steps.
    drag(inside, IPt(inside.x + 20, inside.y - 6));
    // Makes sure there is a change to cancel; otherwise the checks below would hold even if cancel
    // did nothing.
    EXPECT_FALSE(current() == before);
    tool->Finish(false);
    EXPECT_EQ(ws->Document(), opened);
    EXPECT_TRUE(current() == before);
    EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.size(), states);
    EXPECT_FALSE(window.master->IsDecorationConnected(&tool->FrameDecoration()));
}

TEST_F(LayerToolFixture, HoverSetsTheModeAndAClickRecordsNothing)
{
    ASSERT_TRUE(tool->Start(id, &window));
    const IPt corner = toScreen(70, 50); // bottom right handle
    QTest::mouseMove(view(), QPoint(corner.x, corner.y));
    // Sent directly, with no button held, so the mode comes from a plain hover whatever the
    // platform does with the simulated pointer.
    QMouseEvent hover(QEvent::MouseMove, QPointF(corner.x, corner.y),
        QPointF(view()->mapToGlobal(QPoint(corner.x, corner.y))), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view(), &hover);
    EXPECT_EQ(tool->mode, 0x2404u);
    // A press and release without a move leave the state as it was, so there is neither an undo
    // item nor a resampling.
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(corner.x, corner.y));
    EXPECT_TRUE(tool->UndoItems().empty());
    EXPECT_EQ(tool->Applied(), 0);
    tool->Finish(true);
}

TEST_F(LayerToolFixture, KeysNudgeFinishAndCancel)
{
    const Doc opened = ws->Document();
    const LayerPixels before = current();
    ASSERT_TRUE(tool->Start(id, &window));
    EXPECT_TRUE(window.ignoreKeys) << "the window leaves the keys to the tool";
    const DPt pivot = tool->state.imagePivot;
    QTest::keyClick(view(), Qt::Key_Right);
    // An arrow key moves by one image pixel, with Shift by ten, independent of the zoom of 2.
    QTest::keyClick(view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(tool->state.imagePivot.x, pivot.x + 1);
    EXPECT_DOUBLE_EQ(tool->state.imagePivot.y, pivot.y + 10);
    EXPECT_EQ(tool->UndoItems().size(), 2u) << "one undo item per nudge";
    // The layer's first pixel has red 0. Had the raster stayed in place, this point would show
    // layer pixel (1, 10) with 5 + 30 = 35.
    EXPECT_EQ(valueAt(current(), 0, 30 + 1, 20 + 10), valueAt(before, 0, 30, 20)) << "the pixels moved";
    QTest::keyClick(view(), Qt::Key_A);
    EXPECT_TRUE(tool->IsActive()) << "other keys are not the tool's";

    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_FALSE(tool->IsActive());
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_FALSE(window.ignoreKeys);
    ASSERT_NE(ws->Document(), opened) << "Return committed";
    ws->Undo();
    EXPECT_EQ(ws->Document(), opened);

    // The same tool object is started a second time, so finishing has to leave it ready for a new
    // session.
    ASSERT_TRUE(tool->Start(id, &window));
    QTest::keyClick(view(), Qt::Key_Left);
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_FALSE(tool->IsActive());
    EXPECT_EQ(ws->Document(), opened) << "Escape rolled back";
    EXPECT_TRUE(current() == before);
}

TEST_F(LayerToolFixture, EscapeDuringADragGivesThePressStateBack)
{
    const LayerPixels before = current();
    ASSERT_TRUE(tool->Start(id, &window));
    // A copy of the whole state, since cancelling the drag has to give back each part of it and
    // not just the position.
    const XFormUtils::sXFromState start = tool->state;
    const IPt inside = toScreen(40, 28);
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, QPoint(inside.x, inside.y));
    // The press alone begins the drag, before the pointer has moved.
    ASSERT_TRUE(tool->IsDragging());
    QMouseEvent move(QEvent::MouseMove, QPointF(inside.x + 30, inside.y + 10),
        QPointF(view()->mapToGlobal(QPoint(inside.x + 30, inside.y + 10))), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
    // Puts the half-done drag into the pixels, so Escape has both the state and the raster to
    // restore. It is called directly to avoid waiting for the timer.
    tool->ApplyXForm(false); // as the refresh timer would
    EXPECT_FALSE(current() == before);
    QTest::keyClick(view(), Qt::Key_Escape);
    // The same key ends the whole session when no drag is running, as the test before this one
    // shows.
    EXPECT_TRUE(tool->IsActive()) << "only the drag is abandoned";
    EXPECT_FALSE(tool->IsDragging());
    EXPECT_FALSE(tool->IsUpdateTimerActive());
    EXPECT_TRUE(tool->state == start);
    // Compared by what the document shows, because the raster after the cancel may have another
    // size or offset than the opening one.
    EXPECT_TRUE(sameInDocument(current(), before));
    EXPECT_TRUE(tool->UndoItems().empty());
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, QPoint(inside.x + 30, inside.y + 10));
    EXPECT_TRUE(tool->state == start) << "the release after the cancel does nothing";
    tool->Finish(true);
}

TEST_F(LayerToolFixture, DraggingOutsideTheViewportScrollsIt)
{
    ASSERT_TRUE(tool->Start(id, &window));
    const IPt inside = toScreen(40, 28);
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, QPoint(inside.x, inside.y));
    // Positions outside the widget are passed as they are, negative or beyond its width, which is
    // how a held drag reports a pointer that has left the viewport.
    auto moveTo = [&](int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(view()->mapToGlobal(QPoint(x, y))), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
    };
    moveTo(200, 100);
    EXPECT_FALSE(tool->IsAutoScrollActive());
    // The last column is 319, so x = 339 lies 20 screen pixels beyond it; at zoom 2 that is a step
    // of 10 image pixels. The step is in image pixels and grows with the distance.
    moveTo(320 + 19, 100); // 20 px right of the viewport, zoom 2
    EXPECT_TRUE(tool->IsAutoScrollActive());
    EXPECT_DOUBLE_EQ(tool->scrollStep.x, 10.0);
    EXPECT_DOUBLE_EQ(tool->scrollStep.y, 0.0);
    // The limit is applied on screen and then divided by the zoom: 64 / 2 = 32, negative because
    // the view goes up.
    moveTo(100, -500); // far above: at most 64 px a tick
    EXPECT_DOUBLE_EQ(tool->scrollStep.x, 0.0);
    EXPECT_DOUBLE_EQ(tool->scrollStep.y, -32.0);
    moveTo(100, 100);
    EXPECT_FALSE(tool->IsAutoScrollActive()) << "back inside";
    // Goes outside again so that the release happens with the timer running.
    moveTo(320 + 19, 100);
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, QPoint(320 + 19, 100));
    EXPECT_FALSE(tool->IsAutoScrollActive()) << "the release stops it";
    tool->Finish(true);
}

TEST_F(LayerToolFixture, ResetGivesTheStartBackAsOneStep)
{
    const LayerPixels before = current();
    ASSERT_TRUE(tool->Start(id, &window));
    const XFormUtils::sXFromState start = tool->state;
    tool->ResetXForm();
    EXPECT_TRUE(tool->UndoItems().empty()) << "nothing to reset";

    XFormUtils::sXFromLParam rotate;
    rotate.mode = XF_Rotate;
    rotate.value = DPt(30, 0);
    tool->RunCommand(rotate, true);
    const XFormUtils::sXFromState turned = tool->state;
    const LayerPixels turnedPixels = current();
    // A reset is recorded like any other step, so the rotation's item stays and a second one is
    // added instead of the list being cleared.
    tool->ResetXForm();
    ASSERT_EQ(tool->UndoItems().size(), 2u);
    EXPECT_TRUE(tool->state == start);
    EXPECT_TRUE(sameInDocument(current(), before));
    tool->UndoItems()[1]->undo();
    EXPECT_TRUE(tool->state == turned);
    // Undoing the reset has to bring back the turned pixels too, not just the numbers in the
    // state.
    EXPECT_TRUE(sameInDocument(current(), turnedPixels));
    tool->UndoItems()[1]->redo();
    EXPECT_TRUE(tool->state == start);
    tool->Finish(true);
}

TEST_F(LayerToolFixture, AMovedPivotIsWhatTheLayerTurnsAbout)
{
    ASSERT_TRUE(tool->Start(id, &window));
    // The pivot starts at the frame's centre, image (50, 35).
    const IPt centre = toScreen(50, 35);
    // The press lies on the pivot, which is taken before the frame's inside, so the drag moves the
    // mark and not the layer: (30, 20) - (50, 35) gives the offset (-20, -15).
    drag(centre, toScreen(30, 20));
    EXPECT_DOUBLE_EQ(tool->pivotOffset.x, -20.0);
    EXPECT_DOUBLE_EQ(tool->pivotOffset.y, -15.0);
    ASSERT_EQ(tool->UndoItems().size(), 1u);
    EXPECT_EQ(tool->UndoItems()[0]->kind, 4u);
    EXPECT_EQ(tool->Applied(), 0) << "moving the pivot leaves the pixels alone";
    // Point 8 is the pivot, after the eight handles. It is mapped through the state, so the check
    // covers the pivot the turn really uses and not just the stored offset.
    const DPt pivotImage = tool->state.ContentsToImage(tool->points[8]);
    EXPECT_NEAR(pivotImage.x, 30.0, 1e-9);
    EXPECT_NEAR(pivotImage.y, 20.0, 1e-9);

    XFormUtils::sXFromLParam rotate;
    rotate.mode = XF_Rotate;
    rotate.value = DPt(90, 0);
    tool->RunCommand(rotate, true);
    const DPt after = tool->state.ContentsToImage(tool->points[8]);
    EXPECT_NEAR(after.x, 30.0, 1e-9) << "the turn keeps the moved pivot in place";
    EXPECT_NEAR(after.y, 20.0, 1e-9);
    // In this tool the contents coordinates start out as document coordinates, so (70, 50) is the
    // layer's bottom right corner, unlike the probe's frame, which starts at (0, 0).
    const DPt farCorner = tool->state.ContentsToImage(DPt(70, 50));
    EXPECT_NEAR(farCorner.x, 30.0 - 30.0, 1e-5) << "(40, 30) from the pivot turns to (-30, 40)";
    EXPECT_NEAR(farCorner.y, 20.0 + 40.0, 1e-5);

    // A second pivot drag, undone, goes back to the first place, not to
    // the centre.
    drag(toScreen(30, 20), toScreen(40, 30));
    // Two pivot drags and the rotation between them make three items; the last one holds the
    // offset (-20, -15) from before the second drag.
    ASSERT_EQ(tool->UndoItems().size(), 3u);
    tool->UndoItems()[2]->undo();
    EXPECT_DOUBLE_EQ(tool->pivotOffset.x, -20.0);
    EXPECT_DOUBLE_EQ(tool->pivotOffset.y, -15.0);
    tool->Finish(true);
}

TEST_F(LayerToolFixture, RefusesWhatItCannotTransform)
{
    ws->BeginTransaction(QStringLiteral("Other"), QString(), BusyEdit);
    EXPECT_FALSE(tool->Start(id, &window)) << "a transaction is open";
    // Closed before the next check, so that the refusal there is due to the unknown layer and not
    // to the open transaction.
    ws->Rollback();
    EXPECT_FALSE(tool->Start(9999, &window)) << "no such layer";
    // A refused start has to leave no transaction behind, or the workspace would stay blocked for
    // other edits.
    EXPECT_FALSE(ws->IsInTransaction());
}

} // namespace
} // namespace Document
} // namespace Nuvel

#include "FreeTransformToolTest.moc"
