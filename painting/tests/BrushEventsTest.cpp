// Every brush through real mouse events on the test window's viewport
// widget: a stroke, undone and redone.
#include "BrushRig.h"

#include "painting/BlurTool.h"
#include "painting/HistoryTool.h"
#include "painting/OilBrushTool.h"
#include "painting/RefBrushTool.h"
#include "painting/SmudgeTool.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Nuvel {
namespace {

using brushtest::Rig;

// Holds a factory and not a brush, because parameter values are created before any test runs. Each
// test makes its own brush and owns it.
struct BrushKind {
    const char* name;
    std::function<BrushTool*()> make;
};

class BrushEvents : public ::testing::TestWithParam<BrushKind> {};

TEST_P(BrushEvents, MouseStrokeUndoAndRedo)
{
    Rig rig;
    // Declared before the brush, which keeps a pointer to it in the history case, so the plane is
    // destroyed after its user.
    DataStorage::PixelPlane source = brushtest::makeUniform(96, 96, 0xFF10E010);
    std::unique_ptr<BrushTool> brush(GetParam().make());
    brush->setBrushSize(20);
    // Only the history brush needs a source picture, and it gets one before it is connected. The
    // plane's colour differs from the rig's picture, so restoring from it leaves visible changes.
    if (auto* history = dynamic_cast<HistoryTool*>(brush.get())) {
        history->sourceResult = &source;
        history->setSourceOne(false);
    }
    rig.attach(*brush);
    QWidget* view = rig.window->master->widget;
    // Moves with the button held go as plain mouse events (QTest's move
    // only places the system pointer, which the offscreen platform keeps).
    auto drag = [view](QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    // A move without a button brings the pointer to the starting point first, as a real mouse
    // would arrive there.
    drag(QPoint(10, 30), Qt::NoButton);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    // Runs from x = 16 to 76 in steps of 6, with y alternating between 34 and 40 (16 % 12 is 4, 22
    // % 12 is 10), so the stroke is a zigzag.
    for (int x = 16; x <= 80; x += 6)
        drag(QPoint(x, 30 + (x % 12)), Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(80, 40));
    // The worker may still be drawing after the release; reading the target before it is done
    // would compare a half-finished stroke.
    rig.finish();
    EXPECT_FALSE(brush->inTransaction());
    const std::vector<uint8_t> painted = brushtest::pixels8(rig.target);
    // Without this check a brush that painted nothing would pass the undo comparison below, since
    // the target would equal the original anyway.
    EXPECT_NE(painted, brushtest::pixels8(rig.original)) << GetParam().name;
    BrushUndoRedo::Region changed;
    ASSERT_TRUE(rig.undo.undo(rig.target, changed)) << GetParam().name;
    EXPECT_EQ(brushtest::pixels8(rig.target), brushtest::pixels8(rig.original));
    ASSERT_TRUE(rig.undo.redo(rig.target, changed));
    EXPECT_EQ(brushtest::pixels8(rig.target), painted);
    rig.detach();
}

INSTANTIATE_TEST_SUITE_P(Brushes, BrushEvents,
    ::testing::Values(BrushKind{"oil", [] { return static_cast<BrushTool*>(new OilBrushTool); }},
        BrushKind{"relief", [] { return static_cast<BrushTool*>(new RefBrushTool); }},
        BrushKind{"smudge", [] { return static_cast<BrushTool*>(new SmudgeTool); }},
        BrushKind{"blur", [] { return static_cast<BrushTool*>(new BlurTool); }},
        BrushKind{"history", [] { return static_cast<BrushTool*>(new HistoryTool); }}),
    [](const ::testing::TestParamInfo<BrushKind>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Nuvel
