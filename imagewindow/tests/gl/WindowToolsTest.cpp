// The image window as the view tools see it: its own hand tool behind
// Space, the view commands and schemes reached through the tools' window
// interface, image sources connected through a viewport's surface.

#include "WindowFixture.h"

#include "datastorage/DataPyramid.h"
#include "imagewindow/ImageWindowLayout.h"
#include "imagewindow/MoveTool.h"
#include "imagewindow/ViewportSurface.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace Nuvel {
namespace DataView {
namespace gltest {
namespace {

// Calls the window's event filter directly, as if Qt had passed it an event meant for vp, and
// returns the filter's answer. button is the one that changed and buttons are those held
// afterwards: left and left for a press, none and left for a move, left and none for a release.
bool sendWindowToolsMouse(ImageWindowWidget& window, QWidget* vp, QEvent::Type type, QPoint at,
                          Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    return window.eventFilter(vp, &e);
}

} // namespace

// Holds Space to make the hand tool the local tool, drags with it, and checks that releasing Space
// ends it and that the pivot has moved by the whole drag.
TEST(ImageWindowToolsGL, SpaceDragPansWithTheWindowsOwnHandTool)
{
    WindowFixture f;
    ASSERT_NE(dynamic_cast<MoveTool*>(f.window->HandTool()), nullptr);
    GPU::FastViewport* vp = f.master();
    // At zoom 1 a viewport pixel is an image pixel, so the drag distance can be compared with the
    // pivot directly.
    f.window->SetImagePivotZoom(DPoint(400, 300), 1.0, true);
    WindowFixture::settle();
    // Read back after settling, so the check below measures the drag and not a rounding of the
    // requested pivot.
    const DPoint before = f.window->ImagePivot();

    // The key events go to the viewport, so it takes the focus first.
    vp->setFocus();
    QTest::keyPress(vp, Qt::Key_Space);
    ASSERT_TRUE(f.window->IsLocalToolActive());
    ASSERT_EQ(f.window->LocalTool(), f.window->HandTool());
    // The drag goes from (200, 150) to (170, 130), 30 left and 20 up. The move covers just half of
    // it, so the expected pivot is reached only if the release position counts too.
    sendWindowToolsMouse(*f.window, vp, QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    sendWindowToolsMouse(*f.window, vp, QEvent::MouseMove, QPoint(185, 140), Qt::NoButton, Qt::LeftButton);
    sendWindowToolsMouse(*f.window, vp, QEvent::MouseButtonRelease, QPoint(170, 130), Qt::LeftButton, Qt::NoButton);
    QTest::keyRelease(vp, Qt::Key_Space);
    EXPECT_FALSE(f.window->IsLocalToolActive());

    // Dragging the picture 30 px left and 20 px up at zoom 1 shows what lay
    // 30 px right and 20 px below.
    EXPECT_NEAR(f.window->ImagePivot().x, before.x + 30, 0.51);
    // From a pivot of (400, 300) the drag should end near (430, 320); the tolerance leaves room
    // for half a pixel of rounding.
    EXPECT_NEAR(f.window->ImagePivot().y, before.y + 20, 0.51);

    // Without a hand tool Space starts nothing.
    f.window->SetHandTool(nullptr);
    QTest::keyPress(vp, Qt::Key_Space);
    EXPECT_FALSE(f.window->IsLocalToolActive());
    QTest::keyRelease(vp, Qt::Key_Space);
}

// Drives the window through the ImageWindow interface that tools hold, and compares what the
// interface reports with what the widget reports.
TEST(ImageWindowToolsGL, ViewCommandsThroughTheToolsInterfaceMoveTheWindow)
{
    WindowFixture f;
    // The same object seen through its base class, so a difference between the two views would
    // come from the interface's own methods.
    ImageWindow& port = *f.window;
    ASSERT_TRUE(port.BaseImageExist());
    // The right and bottom edges are exclusive: an 800 pixel wide picture starting at 0 has its
    // right edge at 800.
    EXPECT_EQ(port.BaseImageRect(), IRect(0, 0, 800, 600));

    port.SetImagePivotZoom(DPoint(250, 200), 2.0, true);
    WindowFixture::settle();
    EXPECT_DOUBLE_EQ(port.ImageZoom(), 2.0);
    EXPECT_DOUBLE_EQ(f.window->ImageZoom(), 2.0);
    EXPECT_NEAR(port.ImagePivot().x, 250, 0.51);
    EXPECT_NEAR(port.ImagePivot().y, 200, 0.51);
    // The mapping of the interface is the window's: the pivot's image point
    // lands where the window puts it.
    const DPoint v = port.Image2Viewport(DPoint(250, 200));
    const DPoint w = f.window->Image2Viewport(DPoint(250, 200), true);
    EXPECT_NEAR(v.x, w.x, 1e-9);
    EXPECT_NEAR(v.y, w.y, 1e-9);
    // Mapping back has to give the point that went in, which catches an error the two forward
    // mappings might share.
    const DPoint back = port.Viewport2Image(v);
    EXPECT_NEAR(back.x, 250, 1e-6);
    EXPECT_NEAR(back.y, 200, 1e-6);

    // The picture is larger than the window, 640 / 800 = 0.8 and 480 / 600 = 0.8, so fitting it
    // has to bring the zoom below 1.
    port.FitRect2Viewport(IRect(0, 0, 800, 600), true);
    WindowFixture::settle();
    EXPECT_LT(port.ImageZoom(), 1.0);
    // After the fit the visible part of the image should span the full 800 pixels, give or take
    // one.
    const auto seen = port.ImageViewRect(true);
    EXPECT_NEAR(seen.width(), 800, 1.0);
}

// Sets the two selection schemes on the window and looks for them in both viewports, then connects
// and removes a mask source through a surface, counting the viewport's images before and after.
TEST(ImageWindowToolsGL, SchemesAndMaskSourcesReachTheViewports)
{
    WindowFixture f;
    // The split comes first so that there is a slave viewport to check beside the master.
    f.window->SetSplitMode(SplitModeSideBySide, SplitLeftRight);
    // The two schemes share no colour and differ in size, so a viewport that mixed them up would
    // fail the comparisons.
    const SpecialScheme ants(QColor(10, 20, 30), QColor(200, 210, 220), 6);
    const SpecialScheme protect(QColor(1, 2, 3), QColor(4, 5, 6), 8);
    f.window->SetSchemeAnts(ants);
    f.window->SetSchemeProtect(protect);
    for (GPU::FastViewport* v : {f.master(), f.window->SlaveViewport()}) {
        ASSERT_NE(v, nullptr);
        SpecialScheme got;
        v->Schemes().GetSchemeAnts(got);
        EXPECT_EQ(got.first, ants.first);
        EXPECT_EQ(got.second, ants.second);
        EXPECT_EQ(got.size, ants.size);
        // Reuses got, so the values read for the other scheme have to be overwritten for the
        // checks to pass.
        v->Schemes().GetSchemeProtect(got);
        EXPECT_EQ(got.first, protect.first);
        EXPECT_EQ(got.size, protect.size);
    }

    ViewportSurface surface(f.master());
    // The scheme was set on the window, and the surface has to read the same size back from its
    // viewport.
    EXPECT_EQ(surface.AntsScheme().size, 6);
    surface.SetMaskColor(QColor(0, 255, 0, 90));
    EXPECT_EQ(f.master()->MaskColour(), QColor(0, 255, 0, 90));

    DataStorage::ChannelSet grey;
    grey.add(DataStorage::chGray);
    // A local object that the surface knows by its address. It is destroyed before the surface and
    // the window, being declared after them, so it is disconnected within the test.
    DataStorage::DataPyramid mask(grey, DataStorage::ChannelType_u8, ISize(800, 600), nullptr);
    // The viewport already shows the picture, so the count is compared with its value from before
    // and not with a fixed number.
    const int before = f.master()->ImageCount();
    EXPECT_FALSE(surface.IsImageSourceConnected(&mask));
    ASSERT_TRUE(surface.ConnectImageSource(&mask, DrawEffectMask, 1.f));
    EXPECT_TRUE(surface.IsImageSourceConnected(&mask));
    EXPECT_EQ(f.master()->ImageCount(), before + 1);
    // The source is hidden before it is disconnected, so the removal has to work for an invisible
    // source as well.
    surface.SetImageSourceVisible(&mask, false);
    surface.DisconnectImageSource(&mask);
    EXPECT_FALSE(surface.IsImageSourceConnected(&mask));
    EXPECT_EQ(f.master()->ImageCount(), before);
    // A null source is refused with false rather than connected.
    EXPECT_FALSE(surface.ConnectImageSource(nullptr, DrawEffectMask, 1.f));
}

// Sets the titles while the view is still single, then walks through the split modes, directions
// and orders, and checks that a title follows its viewport and sits in that viewport's outer
// corner.
TEST(ImageWindowToolsGL, SplitTitlesGoToTheViewportsOuterCorners)
{
    WindowFixture f;
    f.window->SetSplitTitles(SplitIndexMaster, QStringLiteral("Before"));
    f.window->SetSplitTitles(SplitIndexSlave, QStringLiteral("After"));
    EXPECT_TRUE(f.master()->Schemes().Title().isEmpty()); // single view: no titles

    // One row of the table: the state to set and the corner expected for the title of either
    // viewport.
    struct Case {
        eSplitMode mode;
        eSplitDirection direction;
        bool swapped;
        int masterAlignment, slaveAlignment;
    };
    // Side by side, the titles go to the bottom outer corners: the right view takes RB, the left
    // one LB. One above the other, the upper view takes LT and the lower one LB.
    const int LB = Qt::AlignLeft | Qt::AlignBottom, RB = Qt::AlignRight | Qt::AlignBottom;
    const int LT = Qt::AlignLeft | Qt::AlignTop;
    // Unswapped, the slave view comes first (left or on top).
    const Case cases[] = {
        {SplitModeSideBySide, SplitLeftRight, false, RB, LB},
        {SplitModeSideBySide, SplitLeftRight, true, LB, RB},
        {SplitModeSplit, SplitTopBottom, false, LB, LT},
        {SplitModeSplit, SplitTopBottom, true, LT, LB},
        // Each mode in each direction.
        {SplitModeSplit, SplitLeftRight, false, RB, LB},
        {SplitModeSplit, SplitLeftRight, true, LB, RB},
        {SplitModeSideBySide, SplitTopBottom, false, LB, LT},
        {SplitModeSideBySide, SplitTopBottom, true, LT, LB},
    };
    for (const Case& c : cases) {
        // Packs the row into one number, so that a failure shows which combination it belongs to.
        SCOPED_TRACE(int(c.mode) * 10 + int(c.direction) * 2 + int(c.swapped));
        // Both the mode and the order are set on every row, because the window keeps the state of
        // the row before.
        f.window->SetSplitMode(c.mode, c.direction);
        f.window->SetSplitSwapped(c.swapped);
        WindowFixture::settle();
        EXPECT_EQ(f.window->SplitSwapped(), c.swapped);
        // Asked for again on each row, after the mode is set, so no pointer from an earlier row is
        // used.
        GPU::FastViewport* slave = f.window->SlaveViewport();
        ASSERT_NE(slave, nullptr);
        // The corners are the outer ones of where the views really are.
        if (c.direction == SplitLeftRight)
            EXPECT_EQ(f.master()->x() > slave->x(), !c.swapped);
        else
            EXPECT_EQ(f.master()->y() > slave->y(), !c.swapped);
        // The titles belong to the viewports and not to the sides: after a swap "Before" is still
        // the master's.
        EXPECT_EQ(f.master()->Schemes().Title(), QStringLiteral("Before"));
        EXPECT_EQ(slave->Schemes().Title(), QStringLiteral("After"));
        TitleScheme m, s;
        f.master()->Schemes().GetTitleScheme(m);
        slave->Schemes().GetTitleScheme(s);
        EXPECT_EQ(m.alignment, c.masterAlignment);
        EXPECT_EQ(s.alignment, c.slaveAlignment);
    }
    // A new title reaches the split view at once; the tabbed and single
    // views show none.
    f.window->SetSplitTitles(SplitIndexSlave, QStringLiteral("Painting"));
    // Nothing settles in between, so the title has to arrive within the call itself.
    EXPECT_EQ(f.window->SlaveViewport()->Schemes().Title(), QStringLiteral("Painting"));
    // The slave viewport is still there in the tabbed mode, so both titles are checked for having
    // been cleared.
    f.window->SetSplitMode(SplitModeTabbed, SplitLeftRight);
    EXPECT_TRUE(f.master()->Schemes().Title().isEmpty());
    EXPECT_TRUE(f.window->SlaveViewport()->Schemes().Title().isEmpty());
    f.window->SetSplitMode(SplitModeSingle, SplitLeftRight);
    EXPECT_TRUE(f.master()->Schemes().Title().isEmpty());
    // Asking for titles outside the split modes shows none either.
    for (eSplitMode mode : {SplitModeSingle, SplitModeTabbed}) {
        // Even an explicit request for titles on the layout has to have no effect in these two
        // modes.
        f.window->SetSplitMode(mode, SplitLeftRight);
        f.window->Layout()->SetSplitTitled(true);
        EXPECT_FALSE(f.window->Layout()->IsNeedTitles()) << int(mode);
        EXPECT_TRUE(f.master()->Schemes().Title().isEmpty()) << int(mode);
    }
}

} // namespace gltest
} // namespace DataView
} // namespace Nuvel
