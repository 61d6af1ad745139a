// The brush base: pointer input to stroke nodes, the job protocol with its
// reports, and the stroke transactions with undo.
#include "BrushRig.h"

#include "datastorage/Transfer.h"

#include "effect/surface/PostFilter.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace Nuvel {
namespace {

using brushtest::Rig;

// A brush that stamps a 3 x 3 square of one colour at every node it draws
// and records what it was asked to do.
class StampBrush : public BrushTool {
public:
    StampBrush() = default;
    // The worker calls the draw overrides, which write nodes and events under m, so it must stop
    // while this part of the object still exists. A derived brush needs the same call in its own
    // destructor, which runs first.
    ~StampBrush() override { StopJobContext(); }

    // Paints for a press only; a node of any other kind that comes here is logged as a release and
    // leaves the pixels alone.
    void DrawOne(const NodeInfo& node) override
    {
        record(node.kind == NodeInfo::Press ? "draw-press" : "draw-release", node);
        if (node.kind == NodeInfo::Press)
            stamp(node.pos);
    }
    // Records current alone, because previous was recorded when it arrived itself. That gives
    // nodes one entry per node of a stroke, the form in which NodeCase lists them.
    void DrawPair(const NodeInfo& previous, const NodeInfo& current) override
    {
        record("pair", current);
        // The count moves only while disableAtPair is above 0. With 3, two pairs pass and the
        // third switches the job context off from inside the drawing; the two stamps below still
        // run, so the rollback has pixels to take back.
        if (disableAtPair > 0 && ++pairs == disableAtPair)
            SetEnableJobContext(false);
        stamp(previous.pos);
        stamp(current.pos);
    }
    void Apply() override { ++applies; }
    void TransactionBegin() override
    {
        // Logged before the base call, so the entry stands ahead of anything logged while the base
        // runs.
        log("begin");
        BrushTool::TransactionBegin();
    }
    void TransactionCommit() override
    {
        log("commit");
        BrushTool::TransactionCommit();
    }
    void TransactionRollback() override
    {
        log("rollback");
        BrushTool::TransactionRollback();
    }

    // Queues a node as FillJobData does; the caller holds the job mutex.
    void queueLocked(const NodeInfo& node) { DoFillJobData(&node); }

    // Cuts the fraction off the node and centres the square there, right and bottom exclusive:
    // (10, 10) gives the rectangle 9, 9, 12, 12, so pixels 9 to 11 both ways. At (0, 0) the
    // clipping leaves 2 x 2 pixels.
    void stamp(const DPoint& p)
    {
        const IRect r = IRect(int(p.x) - 1, int(p.y) - 1, int(p.x) + 2, int(p.y) + 2).intersected(work_.rect());
        if (r.isEmpty())
            return;
        const uint8_t px[4] = {10, 20, 250, 255}; // B, G, R, A
        DataStorage::fill(work_, r, px, DataStorage::PixelFormat::qrgbaFormat());
        // The pixels go straight into work_, so this region is the brush's record of where it
        // painted.
        strokeRegion_.Include(alignedTo64(r, work_.size()));
    }
    // Node and event go in under one lock, so their orders agree. Transactions add to events
    // alone, so an index into nodes does not fit events.
    void record(const char* what, const NodeInfo& node)
    {
        std::lock_guard<std::mutex> lock(m);
        nodes.push_back(node);
        events.push_back(what);
    }
    void log(const char* what)
    {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(what);
    }

    // Guards nodes and events while the worker may add to them. The tests read both without it,
    // but after rig.finish() or rig.stroke().
    std::mutex m;
    std::vector<NodeInfo> nodes;
    std::vector<std::string> events;
    // Atomic because Apply counts without taking m.
    std::atomic<int> applies{0};
    // The pair, counted from 1, at which the job context is switched off; 0 leaves it on.
    int disableAtPair = 0;
    int pairs = 0;
};

// Tallies the changes reported to the filter. The commit test asks for at least one call and not
// for a fixed number, so it does not depend on how a stroke is cut into reports.
class CountingPostFilter : public Surface::BasePostFilter {
public:
    void SourceChanged(Detail::tRegion<int> const& g) override
    {
        ++calls;
        area += g.area();
    }
    int calls = 0;
    int64_t area = 0;
};

// One gesture script with the nodes it must give. The first number in expected is the node kind: 1
// press, 2 move, 3 release. The position is the one after any axis lock.
struct NodeCase {
    const char* name;
    // Gestures: 'p' press, 'm' move, 'r' release, with Shift when upper case.
    std::vector<std::pair<char, IPoint>> gestures;
    std::vector<std::pair<int, DPoint>> expected;
};

class BrushNodes : public ::testing::TestWithParam<NodeCase> {};

TEST_P(BrushNodes, PointerGesturesBecomeStrokeNodes)
{
    const NodeCase& c = GetParam();
    Rig rig;
    StampBrush brush;
    rig.attach(brush);
    for (const auto& g : c.gestures) {
        const Qt::KeyboardModifiers m = std::isupper(g.first) ? Qt::ShiftModifier : Qt::NoModifier;
        switch (std::tolower(g.first)) {
        case 'p':
            rig.press(g.second.x, g.second.y, m);
            break;
        case 'm':
            rig.move(g.second.x, g.second.y, m);
            break;
        // Any other letter counts as a release, so a new kind of gesture needs its own case above.
        default:
            rig.release(g.second.x, g.second.y, m);
            break;
        }
    }
    // The worker draws the nodes, so the list is complete only after this wait.
    rig.finish();
    // Stops the test on a wrong count, since the loop below could otherwise read past the end of
    // nodes.
    ASSERT_EQ(brush.nodes.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(brush.nodes[i].kind, c.expected[i].first) << c.name << " node " << i;
        EXPECT_DOUBLE_EQ(brush.nodes[i].pos.x, c.expected[i].second.x) << c.name << " node " << i;
        EXPECT_DOUBLE_EQ(brush.nodes[i].pos.y, c.expected[i].second.y) << c.name << " node " << i;
    }
}

// In the first case (12, 10) and (13, 12) lie 2 and about 3.6 pixels from the press and are
// dropped, while (14, 10) is exactly 4 away and counts. The lock is chosen once: 10 across against
// 3 down fixes y at 30, and the release at (55, 60) still gives (55, 30) although it is farther
// down than across. The Shift+click press yields two nodes, a press at the old end and a move to
// the click.
INSTANTIATE_TEST_SUITE_P(Gestures, BrushNodes,
    ::testing::Values(
        // Moves closer than 4 pixels to the last accepted sample send nothing.
        NodeCase{"threshold",
            {{'m', {10, 10}}, {'p', {10, 10}}, {'m', {12, 10}}, {'m', {13, 12}}, {'m', {14, 10}}, {'r', {14, 10}}},
            {{1, {10, 10}}, {2, {14, 10}}, {3, {14, 10}}}},
        // Shift+click after a stroke: a straight segment from its end.
        NodeCase{"shift-click line",
            {{'p', {10, 10}}, {'m', {20, 10}}, {'r', {20, 10}}, {'P', {40, 50}}, {'R', {40, 50}}},
            {{1, {10, 10}}, {2, {20, 10}}, {3, {20, 10}}, {1, {20, 10}}, {2, {40, 50}}, {3, {40, 50}}}},
        // Shift from the start locks to the axis of the larger first
        // distance; equal distances lock to vertical.
        NodeCase{"lock horizontal",
            {{'P', {30, 30}}, {'M', {40, 33}}, {'M', {50, 45}}, {'R', {55, 60}}},
            {{1, {30, 30}}, {2, {40, 30}}, {2, {50, 30}}, {3, {55, 30}}}},
        NodeCase{"lock tie is vertical",
            {{'P', {30, 30}}, {'M', {36, 36}}, {'M', {50, 45}}, {'R', {50, 45}}},
            {{1, {30, 30}}, {2, {30, 36}}, {2, {30, 45}}, {3, {30, 45}}}},
        // A release with the lock on but Shift up is not constrained.
        NodeCase{"release without shift",
            {{'P', {30, 30}}, {'M', {40, 33}}, {'r', {44, 50}}},
            {{1, {30, 30}}, {2, {40, 30}}, {3, {44, 50}}}}),
    [](const ::testing::TestParamInfo<NodeCase>& info) {
        // Test names must be valid identifiers and differ within the suite, so shift-click line
        // becomes shift_click_line. The cast below is needed because isalnum is undefined for a
        // negative char.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

TEST(BrushInput, SmallMovesKeepTheAngleButMoveTheCursor)
{
    Rig rig;
    StampBrush brush;
    rig.attach(brush);
    rig.move(20, 20);
    const double angle = brush.strokeAngle();
    // About 2.2 pixels from the last sample, under the threshold of 4, so no new direction is
    // taken.
    rig.move(22, 21);
    EXPECT_EQ(brush.strokeAngle(), angle);
    // Elements 6 and 7 of the matrix hold the translation, here the pointer's position.
    EXPECT_DOUBLE_EQ(brush.crossDecoration().Transform().m[6], 22.0);
    EXPECT_DOUBLE_EQ(brush.crossDecoration().Transform().m[7], 21.0);
}

TEST(BrushInput, ReversingTheDragTurnsTheAngleAtOnce)
{
    Rig rig;
    StampBrush brush;
    rig.attach(brush);
    // Steps of 5 pixels, over the threshold, give a settled direction to the right; the single
    // step back must then be enough to turn it.
    for (int x = 10; x <= 50; x += 5)
        rig.move(x, 40);
    EXPECT_NEAR(brush.strokeAngle(), 0.0, 1e-9);
    rig.move(45, 40);
    // Pointing left may come out as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::fabs(brush.strokeAngle()), 180.0, 1e-9);
}

TEST(BrushInput, ShiftWheelTurnsFifteenDegreesPerNotch)
{
    Rig rig;
    StampBrush brush;
    bool ignored = false;
    brush.OnMouseWheel(IPoint(40, 40), Qt::NoButton, Qt::ShiftModifier, 120, Qt::Vertical, ignored, 0);
    EXPECT_FALSE(ignored);
    EXPECT_EQ(brush.strokeAngle(), 0.0) << "a fixed-angle brush ignores the wheel";
    // Clears fixedAngle_, so that the wheel may turn this brush.
    struct Turning : StampBrush {
        Turning() { fixedAngle_ = false; }
        ~Turning() override { StopJobContext(); }
    } turning;
    rig.attach(turning);
    bool handled = false;
    turning.OnMouseWheel(IPoint(40, 40), Qt::NoButton, Qt::ShiftModifier, 120, Qt::Vertical, handled, 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(turning.strokeAngle(), -15.0);
    // The trail steps back from the pointer along the new direction.
    const IPoint* trail = turning.directionTrail();
    EXPECT_EQ(trail[3], IPoint(40, 40));
    // Three steps of (4, -1) back from the pointer give (28, 43).
    EXPECT_EQ(trail[0], IPoint(40 - 3 * 4, 40 - 3 * -1));
    // Eleven more notches go from -15 to -180, which is kept as it is; the next would reach -195
    // and wraps by 360 to 165.
    for (int i = 0; i < 11; ++i)
        turning.OnMouseWheel(IPoint(40, 40), Qt::NoButton, Qt::ShiftModifier, 120, Qt::Vertical, handled, 0);
    EXPECT_EQ(turning.strokeAngle(), -180.0);
    turning.OnMouseWheel(IPoint(40, 40), Qt::NoButton, Qt::ShiftModifier, 120, Qt::Vertical, handled, 0);
    EXPECT_EQ(turning.strokeAngle(), 165.0);
}

// Values out of range move to the nearest limit: 1 to 500 for the size, 0 to 100 for the inner
// size.
TEST(BrushInput, SizeAndHardnessAreClamped)
{
    StampBrush brush;
    brush.setBrushSize(0);
    EXPECT_EQ(brush.brushSize(), 1);
    brush.setBrushSize(800);
    EXPECT_EQ(brush.brushSize(), 500);
    brush.setInnerSize(150);
    EXPECT_EQ(brush.innerSize(), 100);
    brush.setInnerSize(-3);
    EXPECT_EQ(brush.innerSize(), 0);
}

// The tip is made again whenever one of its settings changed since it was
// made, each alone: the size with a hard tip (whose inner size stays 0),
// the inner size at one size.
TEST(BrushInput, TheTipFollowsEachSettingChangedAlone)
{
    StampBrush brush;
    brush.setInnerSize(0);
    brush.setBrushSize(10);
    // Begun by hand, as this is the step that brings the tip up to date with the settings.
    brush.TransactionBegin();
    EXPECT_FLOAT_EQ(brush.tipMask().outerRadius, 5.0f);
    brush.setBrushSize(20);
    brush.TransactionBegin();
    EXPECT_FLOAT_EQ(brush.tipMask().outerRadius, 10.0f);
    EXPECT_FLOAT_EQ(brush.tipMask().innerRadius, 0.0f);
    brush.setInnerSize(50);
    brush.TransactionBegin();
    EXPECT_FLOAT_EQ(brush.tipMask().outerRadius, 10.0f);
    // The outer radius is half the size and the inner one a percentage of it: size 20 gives 10,
    // and 50 percent of that is 5.
    EXPECT_FLOAT_EQ(brush.tipMask().innerRadius, 5.0f);
}

TEST(BrushInput, RightClickOpensThePanelOnlyAlone)
{
    struct Paneled : StampBrush {
        ~Paneled() override { StopJobContext(); }
        QWidget* MakeContextUI() override
        {
            // Counts the request and returns no widget, so the test needs no real panel.
            ++asked;
            return nullptr;
        }
        int asked = 0;
    };
    struct Case {
        Qt::KeyboardModifiers mods;
        Qt::MouseButtons held;
        bool opens;
    };
    for (const Case& c : {Case{Qt::NoModifier, Qt::RightButton, true}, Case{Qt::ControlModifier, Qt::RightButton, false},
             Case{Qt::NoModifier, Qt::RightButton | Qt::LeftButton, false}}) {
        // A fresh rig and brush for each case, so that asked starts at 0.
        Rig rig;
        Paneled brush;
        rig.attach(brush);
        rig.press(20, 20, c.mods, Qt::RightButton, c.held);
        // Lets a panel request that waits in the event loop run before asked is read.
        QApplication::processEvents();
        EXPECT_EQ(brush.asked, c.opens ? 1 : 0) << int(c.mods) << " " << int(c.held);
    }
}

TEST(BrushJobs, ReleaseAndNextPressInOneJobCommitBeforeBeginning)
{
    Rig rig;
    StampBrush brush;
    rig.attach(brush);
    // Hold the worker while both strokes are queued, so one job takes them.
    std::unique_lock<std::mutex> hold(*brush.JobMutex());
    BrushTool::NodeInfo n;
    // Two strokes back to back: press, move and release, then a press and release at (30, 30)
    // without a move.
    for (auto k : {std::make_pair(1, DPoint(10, 10)), std::make_pair(2, DPoint(20, 10)),
             std::make_pair(3, DPoint(20, 10)), std::make_pair(1, DPoint(30, 30)), std::make_pair(3, DPoint(30, 30))}) {
        n.kind = k.first;
        n.pos = k.second;
        brush.queueLocked(n);
    }
    hold.unlock();
    n.kind = 0; // a node of no kind: skipped, but its hand-over wakes the worker
    brush.FillJobData(&n);
    rig.finish();
    std::vector<std::string> transactions;
    // Drawing entries are left out, as just the order of transactions matters: a second begin
    // before the first commit would mix the two strokes.
    for (const std::string& e : brush.events)
        if (e == "begin" || e == "commit" || e == "rollback")
            transactions.push_back(e);
    // Also keeps the range of four below inside the vector.
    ASSERT_GE(transactions.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(transactions.begin(), transactions.begin() + 4)),
        (std::vector<std::string>{"begin", "commit", "begin", "commit"}));
}

TEST(BrushTransactions, CommitUndoAndRedoRestoreExactPixels)
{
    Rig rig;
    StampBrush brush;
    CountingPostFilter post;
    brush.postFilter = &post;
    rig.attach(brush);
    rig.stroke(brushtest::line(IPoint(10, 10), IPoint(80, 60)));
    EXPECT_FALSE(brush.inTransaction());
    EXPECT_GT(brushtest::differingPixels(rig.target, rig.original), 0);
    EXPECT_GT(post.calls, 0);
    ASSERT_TRUE(rig.undo.canUndo());
    // Keep the painted state to compare after redo.
    DataStorage::PixelPlane after(rig.target.pixelFormat(DataStorage::cfAll), rig.target.size(),
        DataStorage::PixelPlane::ProfilePtr());
    // The pixels must be copied, since undo writes into rig.target itself.
    DataStorage::copy(after, rig.target, rig.target.channelSet(DataStorage::cfAll), rig.target.rect(), IPoint(0, 0));
    BrushUndoRedo::Region changed;
    ASSERT_TRUE(rig.undo.undo(rig.target, changed));
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
    ASSERT_TRUE(rig.undo.redo(rig.target, changed));
    EXPECT_EQ(brushtest::differingPixels(rig.target, after), 0);
}

TEST(BrushTransactions, DisablingDuringAStrokeRollsItBack)
{
    Rig rig;
    StampBrush brush;
    // The stroke has to yield at least three pairs, or the context stays on and there is no
    // rollback to find.
    brush.disableAtPair = 3;
    rig.attach(brush);
    rig.stroke(brushtest::line(IPoint(10, 10), IPoint(80, 10)));
    EXPECT_FALSE(brush.inTransaction());
    EXPECT_NE(std::find(brush.events.begin(), brush.events.end(), "rollback"), brush.events.end());
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST(BrushTransactions, StrokeOutsideTheImageCommitsNothing)
{
    Rig rig;
    // Stands for a stroke that paints no pixel: the empty overrides leave strokeRegion_ without a
    // rectangle.
    struct Nothing : StampBrush {
        ~Nothing() override { StopJobContext(); }
        void DrawOne(const NodeInfo&) override {}
        void DrawPair(const NodeInfo&, const NodeInfo&) override {}
    } brush;
    rig.attach(brush);
    rig.stroke(brushtest::line(IPoint(10, 10), IPoint(40, 10)));
    EXPECT_FALSE(rig.undo.canUndo());
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
}

TEST(BrushTransactions, StrokeSpanningJobsPairsAcrossThem)
{
    Rig rig;
    StampBrush brush;
    rig.attach(brush);
    rig.press(10, 10);
    // Waiting after the press and again after the first move puts them in separate jobs, so the
    // previous node of a pair has to outlive the job that brought it.
    rig.finish();
    rig.move(20, 10);
    rig.finish();
    rig.move(30, 10);
    rig.release(30, 10);
    rig.finish();
    ASSERT_EQ(brush.nodes.size(), 4u);
    // With begin first and commit last, the transaction spans the pauses between the jobs.
    EXPECT_EQ(brush.events.front(), "begin");
    EXPECT_EQ(brush.events.back(), "commit");
    EXPECT_TRUE(rig.undo.canUndo());
    EXPECT_GE(brush.applies.load(), 2);
}

} // namespace
} // namespace Nuvel

namespace Nuvel {
namespace {

TEST(BrushInput, ReleasingShiftEndsTheAxisLock)
{
    Rig rig;
    StampBrush brush;
    rig.attach(brush);
    rig.press(30, 30, Qt::ShiftModifier);
    rig.move(40, 33, Qt::ShiftModifier);
    // 10 across against 3 down locks to horizontal, which is the value 1.
    ASSERT_EQ(brush.axisLock(), 1);
    bool handled = false;
    brush.OnKeyRelease(Qt::Key_Shift, Qt::NoModifier, false, handled, 0);
    EXPECT_EQ(brush.axisLock(), 0);
    // Ending the lock leaves the last point where the lock had put it, at y 30 and not at the
    // pointer's 33.
    EXPECT_DOUBLE_EQ(brush.lastImagePos().x, 40.0);
    EXPECT_DOUBLE_EQ(brush.lastImagePos().y, 30.0);
    rig.move(50, 45);
    rig.release(50, 45);
    rig.finish();
    ASSERT_EQ(brush.nodes.size(), 4u);
    // Index 2 is the move to (50, 45); with the lock still on its y would be 30.
    EXPECT_DOUBLE_EQ(brush.nodes[2].pos.y, 45.0) << "later moves are free";
}

TEST(BrushInput, MenuKeyOpensThePanelOverTheImage)
{
    struct Case {
        unsigned key;
        Qt::KeyboardModifiers mods;
        IPoint pointer;
        bool opens;
    };
    for (const Case& c : {Case{Qt::Key_Menu, Qt::NoModifier, {20, 20}, true},
             Case{Qt::Key_F10, Qt::ShiftModifier, {20, 20}, true}, Case{Qt::Key_F10, Qt::NoModifier, {20, 20}, false},
             Case{Qt::Key_Menu, Qt::NoModifier, {120, 20}, false}}) {
        struct Paneled : StampBrush {
            // Stops the worker before the brush's own part goes (the
            // worker calls the brush's virtual functions).
            ~Paneled() override { StopJobContext(); }
            QWidget* MakeContextUI() override
            {
                ++asked;
                return nullptr;
            }
            int asked = 0;
        };
        Rig rig;
        Paneled brush;
        rig.attach(brush);
        // The key press carries no position, so the brush has to know the pointer from this move;
        // (120, 20) is the case off the image.
        rig.move(c.pointer.x, c.pointer.y);
        bool handled = false;
        brush.OnKeyPress(c.key, c.mods, false, handled, 0);
        QApplication::processEvents();
        // A key that opens nothing must stay unhandled.
        EXPECT_EQ(handled, c.opens) << c.key;
        EXPECT_EQ(brush.asked, c.opens ? 1 : 0) << c.key;
    }
}

} // namespace
} // namespace Nuvel
