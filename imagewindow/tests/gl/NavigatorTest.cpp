// The navigator panel steering an image window and following it, guides
// dragged out of the window's rulers, and a picture of the whole window.
#include "base/tests/Settle.h"
#include "WindowFixture.h"

#include "gpu/DecoShapes.h"
#include "gpu/ImageScale.h"
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelToolButtonStyle.h"
#include "gui/SkinnedSlider.h"
#include "imagewindow/Assistant.h"
#include "imagewindow/GuideTool.h"
#include "imagewindow/ImageWindowLayout.h"
#include "imagewindow/NavigatorPanel.h"
#include "imagewindow/Rulers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::gltest;

namespace {

// A window with an 800 x 600 picture and a navigator showing the same
// picture at half size (scale 2 both ways).
struct NavigatorFixture : WindowFixture {
    // The base fixture, and with it the window, exists before this body runs. The panel is shown
    // and exposed first, then gets its picture, then is linked, so the zoom and pivot set last
    // already reach a linked navigator.
    NavigatorFixture()
    {
        nav.resize(220, 200);
        nav.move(700, 0);
        nav.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&nav));
        nav.NavigatorViewport()->SetBaseImage(TestPicture(400, 300));
        window->SetNavigator(&nav);
        window->SetImagePivotZoom(DPoint(200, 150), 1.0, true);
        settle();
    }
    // The body runs while both the panel and the window are alive. The member nav is destroyed
    // right after it and the base fixture later still, so without this unlinking the window would
    // keep a pointer to a destroyed panel.
    ~NavigatorFixture() { window->SetNavigator(nullptr); }
    GPU::FastViewport* small() const { return nav.NavigatorViewport(); }
    // The frame's rectangle in navigator viewport pixels (inclusive edges
    // widened by one pixel around the visible part).
    Detail::RectT<double> frame() const { return nav.Frame().ScreenBounds(); }
    // QLineEdit::setText does not emit editingFinished, which Qt sends on Return or loss of focus.
    // The signal is emitted by hand so that the panel handles the text as typed input.
    void typeZoom(const QString& text)
    {
        nav.ZoomBox()->lineEdit()->setText(text);
        emit nav.ZoomBox()->lineEdit()->editingFinished();
        settle();
    }

    NavigatorPanel nav;
};

TEST(NavigatorGL, LinksAndShowsTheWindowsView)
{
    NavigatorFixture f;
    EXPECT_EQ(f.nav.objectName(), QStringLiteral("Navigator"));
    EXPECT_EQ(f.small()->objectName(), QStringLiteral("NavigatorViewport"));
    EXPECT_EQ(f.nav.SyncViewport(), f.multi());
    EXPECT_EQ(f.window->LinkedNavigator(), &f.nav);
    EXPECT_DOUBLE_EQ(f.nav.Scale().x, 2.0);
    EXPECT_DOUBLE_EQ(f.nav.Scale().y, 2.0);
    EXPECT_TRUE(f.nav.IsFitted());
    EXPECT_TRUE(f.nav.ZoomBox()->isEnabled());
    EXPECT_EQ(f.nav.ZoomBox()->currentText(), QStringLiteral("100%"));
    // The slider runs from 0 to 160000 and 100% sits exactly half way.
    EXPECT_EQ(f.nav.ZoomSlider()->value(), 80000);
    // The frame surrounds the visible part, mapped into the small view.
    ASSERT_TRUE(f.nav.Frame().IsVisible());
    // The visible part comes in pixels of the 800 x 600 picture. Halving it gives pixels of the
    // 400 x 300 one, which the small view then maps to its viewport: a left edge at 100 becomes 50
    // before the mapping.
    const auto r = f.multi()->ImageViewRect(true);
    const auto v = f.small()->View().Image2Viewport(
        Detail::RectT<double>(r.left / 2, r.top / 2, r.right / 2, r.bottom / 2));
    const auto b = f.frame();
    EXPECT_NEAR(b.left, v.left - 1, 2.0);
    EXPECT_NEAR(b.top, v.top - 1, 2.0);
    EXPECT_NEAR(b.right, v.right + 1, 2.0);
    EXPECT_NEAR(b.bottom, v.bottom + 1, 2.0);
    // The shade covers the rest of the small image.
    EXPECT_TRUE(f.nav.Shade().IsVisible());
    // Rectangles 1 to 4 are counted, each visible one adding 1. A minimum is enough here, as how
    // many are needed depends on which image edges the window's view already reaches.
    int shown = 0;
    for (int id = 1; id <= 4; ++id)
        shown += f.nav.Shade().IsVisible(id);
    EXPECT_GE(shown, 2);
}

TEST(NavigatorGL, FollowsTheWindowsZoomAndPan)
{
    NavigatorFixture f;
    const auto before = f.frame();
    f.window->SetImageZoom(2.0, true);
    NavigatorFixture::settle();
    EXPECT_EQ(f.nav.ZoomBox()->currentText(), QStringLiteral("200%"));
    // Expected by the same rule the slider uses: the zoom's position between 0 and 1, times
    // 160000, cut down to an integer.
    EXPECT_EQ(f.nav.ZoomSlider()->value(),
              int(160000 * Nuvel::ImageScale(2.0).AsPos()));
    const auto zoomed = f.frame();
    EXPECT_LT(zoomed.width(), before.width()); // the window shows less
    // The pivot moves from (200, 150) to (600, 400), to the right and down, so both frame edges
    // must grow. The zoom stays the same, which leaves the pan as the cause.
    f.window->SetImagePivot(DPoint(600, 400), true);
    NavigatorFixture::settle();
    EXPECT_GT(f.frame().left, zoomed.left);
    EXPECT_GT(f.frame().top, zoomed.top);
}

TEST(NavigatorGL, PressOutsideTheFrameCentresTheWindowThere)
{
    NavigatorFixture f;
    // A higher zoom shrinks the frame and leaves more of the small image outside it to press on.
    f.window->SetImageZoom(2.0, true);
    NavigatorFixture::settle();
    // A point of the small image far from the frame: small-view image point
    // (300, 200) centres the window on (600, 400).
    const DPoint at = f.small()->View().Image2Viewport(DPoint(300, 200));
    // Guards the premise: inside the frame the press would be a grab, which leaves the pivot where
    // it is.
    ASSERT_TRUE(f.nav.Frame().HitTest(at, GPU::Decoration::HitInside).empty());
    const QPoint q(int(std::lround(at.x)), int(std::lround(at.y)));
    // The mouse takes whole pixels, so the expected point is computed back from the rounded one.
    // At a navigator zoom of 0.5, half a pixel of rounding is 1 pixel of the small image and 2 of
    // the window's, more than the tolerance of 1.0.
    const DPoint img = f.small()->View().Viewport2Image(DPoint(q.x(), q.y()));
    QTest::mousePress(f.small(), Qt::LeftButton, Qt::NoModifier, q);
    NavigatorFixture::settle();
    // The press alone both centres the window and starts a drag, so the pivot is checked before
    // the button is released.
    EXPECT_TRUE(f.nav.IsDragging());
    EXPECT_NEAR(f.window->ImagePivot().x, img.x * 2, 1.0);
    EXPECT_NEAR(f.window->ImagePivot().y, img.y * 2, 1.0);
    QTest::mouseRelease(f.small(), Qt::LeftButton, Qt::NoModifier, q);
    NavigatorFixture::settle();
    EXPECT_FALSE(f.nav.IsDragging());
    EXPECT_TRUE(f.nav.Frame().IsVisible());
    EXPECT_EQ(f.nav.Frame().LineColor(-1), QColor(190, 60, 60));
}

TEST(NavigatorGL, DraggingTheFrameKeepsTheGrabPoint)
{
    NavigatorFixture f;
    f.window->SetImageZoom(2.0, true);
    f.window->SetImagePivot(DPoint(300, 250), true);
    NavigatorFixture::settle();
    const auto b = f.frame();
    // Four pixels in from the top left corner, to land inside the frame and not on its line. The
    // assertion below confirms it.
    const QPoint grab(int(b.left + 4), int(b.top + 4));
    ASSERT_FALSE(f.nav.Frame().HitTest(DPoint(grab.x(), grab.y()), GPU::Decoration::HitInside).empty());
    const DPoint pivot0 = f.window->ImagePivot();
    QTest::mousePress(f.small(), Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_EQ(f.nav.Frame().LineColor(-1), QColor(0, 255, 0)); // pressed colour
    EXPECT_NEAR(f.window->ImagePivot().x, pivot0.x, 1e-9);    // a grab alone moves nothing
    const QPoint to = grab + QPoint(20, 10);
    // As in a real drag, the move names no causing button but reports the left one as held.
    // sendEvent delivers it before returning, so the event can live on the stack.
    QMouseEvent move(QEvent::MouseMove, to, f.small()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.small(), &move);
    NavigatorFixture::settle();
    // 20 x 10 small-view pixels are 40 x 20 pixels of the window's image
    // (navigator zoom 0.5 of an image half the size).
    const double z = f.small()->View().ImageZoom();
    // Dividing by z turns viewport pixels into pixels of the small image, and the factor 2 turns
    // those into the window's. With z = 0.5, 20 gives 40 and then 80, and 10 gives 20 and then 40.
    EXPECT_NEAR(f.window->ImagePivot().x - pivot0.x, 20 / z * 2, 1.5);
    EXPECT_NEAR(f.window->ImagePivot().y - pivot0.y, 10 / z * 2, 1.5);
    // The frame followed the pointer.
    EXPECT_NEAR(f.frame().left - b.left, 20, 1.5);
    QTest::mouseRelease(f.small(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(f.nav.Frame().LineColor(-1), QColor(190, 60, 60));
}

TEST(NavigatorGL, ADisabledPanelDoesNotSteer)
{
    NavigatorFixture f;
    f.window->SetImageZoom(2.0, true);
    NavigatorFixture::settle();
    const DPoint pivot = f.window->ImagePivot();
    // Disabling the panel disables its child widgets too, and Qt drops mouse events for a disabled
    // widget, so the viewport inside does not act on the press.
    f.nav.setEnabled(false);
    QTest::mousePress(f.small(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(f.small(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(f.nav.IsDragging());
    EXPECT_NEAR(f.window->ImagePivot().x, pivot.x, 1e-9);
}

TEST(NavigatorGL, TypedZoomsAndTheFitEntry)
{
    NavigatorFixture f;
    // The percent sign is optional, and the number is kept to one decimal of a percent: 33.33
    // becomes 33.3, so the zoom is exactly 0.333 and not 0.3333.
    struct Case {
        const char* typed;
        double zoom;
        const char* shown;
    } table[] = {{"150", 1.5, "150%"}, {"33.33%", 0.333, "33.3%"}, {"400%", 4.0, "400%"}, {"1600", 16.0, "1600%"}};
    for (const Case& c : table) {
        f.typeZoom(QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(f.window->ImageZoom(), c.zoom) << c.typed;
        EXPECT_EQ(f.nav.ZoomBox()->currentText().toStdString(), c.shown) << c.typed;
    }
    // No number: nothing changes and the text stays.
    f.typeZoom(QStringLiteral("abc"));
    // 16.0 is what the last row of the table left behind, so the order of the rows matters here.
    EXPECT_DOUBLE_EQ(f.window->ImageZoom(), 16.0);
    EXPECT_EQ(f.nav.ZoomBox()->currentText(), QStringLiteral("abc"));
    // The fit entry fits the image into the window and shows the zoom.
    f.nav.ZoomBox()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test sends it itself.
    emit f.nav.ZoomBox()->activated(0);
    NavigatorFixture::settle(10);
    const ISize view = f.multi()->size();
    // The smaller ratio wins, so that the whole picture fits. A view of 400 x 450 would give 0.5
    // across and 0.75 down, and the fit is 0.5.
    const double fit = std::min(view.width / 800.0, view.height / 600.0);
    EXPECT_NEAR(f.window->ImageZoom(), fit, 1e-6);
    EXPECT_EQ(f.nav.ZoomBox()->currentText(), NavigatorPanel::ZoomText(f.window->ImageZoom()));
}

TEST(NavigatorGL, SliderAndButtonsZoomTheWindow)
{
    NavigatorFixture f;
    // Both ends and the middle of the slider. The scale is not linear, since half way is 1.0 and
    // not about 8. The row for 1.0 stands last because the button checks below start from that
    // zoom.
    struct Case {
        int value;
        double zoom;
    } table[] = {{0, 0.05}, {160000, 16.0}, {80000, 1.0}};
    for (const Case& c : table) {
        f.nav.ZoomSlider()->setValue(c.value);
        NavigatorFixture::settle();
        EXPECT_NEAR(f.window->ImageZoom(), c.zoom, 1e-9) << c.value;
        // The window's new zoom comes back to the slider, and this round trip must not shift the
        // value that was set.
        EXPECT_EQ(f.nav.ZoomSlider()->value(), c.value);
    }
    QTest::mouseClick(f.nav.ZoomInButton(), Qt::LeftButton);
    NavigatorFixture::settle();
    EXPECT_DOUBLE_EQ(f.window->ImageZoom(), Nuvel::ImageScale(1.0).ZoomIn().zoom());
    // The first click undoes the step in and the second goes one step below 1.0, so the expected
    // value also relies on the steps in and out retracing each other.
    QTest::mouseClick(f.nav.ZoomOutButton(), Qt::LeftButton);
    QTest::mouseClick(f.nav.ZoomOutButton(), Qt::LeftButton);
    NavigatorFixture::settle();
    EXPECT_DOUBLE_EQ(f.window->ImageZoom(), Nuvel::ImageScale(1.0).ZoomOut().zoom());
}

TEST(NavigatorGL, ShadeDependsOnTheOutColoursAlpha)
{
    NavigatorFixture f;
    f.window->SetImageZoom(2.0, true);
    NavigatorFixture::settle();
    // The shade is hidden when the colour is almost clear or almost opaque. The rows bracket the
    // limits, between 5 and 10 and between 240 and 250, without fixing them exactly.
    const std::pair<int, bool> table[] = {{5, false}, {10, true}, {240, true}, {250, false}};
    for (const auto& c : table) {
        f.nav.SetOutFrameColor(QColor(128, 128, 128, c.first));
        f.nav.UpdateDecoration();
        EXPECT_EQ(f.nav.Shade().IsVisible(), c.second) << c.first;
    }
    // The whole image visible: no shade rectangle.
    f.nav.SetOutFrameColor(QColor(128, 128, 128, 90));
    // At 0.25 the 800 x 600 picture takes 200 x 150 pixels and nothing of it lies outside the
    // window's view.
    f.window->SetImageZoom(0.25, true);
    NavigatorFixture::settle();
    f.nav.UpdateDecoration();
    for (int id = 1; id <= 4; ++id)
        EXPECT_FALSE(f.nav.Shade().IsVisible(id)) << id;
}

TEST(NavigatorGL, CopiesTheWindowsSchemesAtHalfTheCellSize)
{
    NavigatorFixture f;
    // Linked: the small view has the window's patterns with cells of 4.
    SpecialScheme s, master;
    f.small()->Schemes().GetSchemeProtect(s);
    f.master()->Schemes().GetSchemeProtect(master);
    EXPECT_EQ(s.first, master.first);
    EXPECT_EQ(s.second, master.second);
    EXPECT_EQ(s.size, 4);

    // Later changes of the window follow, each kind as it is sent.
    const SpecialScheme chess(QColor(30, 30, 30), QColor(90, 90, 90), 16);
    const SpecialScheme protect(QColor(250, 0, 0), QColor(0, 0, 250), 10);
    const SpecialScheme ants(QColor(0, 255, 0), QColor(0, 0, 0), 7);
    f.window->SetSchemeTransparent(chess);
    f.window->SetSchemeProtect(protect);
    f.window->SetSchemeAnts(ants);
    // Read without settling first, so the change has to arrive during the setter's own call.
    f.small()->Schemes().GetSchemeTransparent(s);
    EXPECT_EQ(s, SpecialScheme(chess.first, chess.second, 4));
    f.small()->Schemes().GetSchemeProtect(s);
    EXPECT_EQ(s, SpecialScheme(protect.first, protect.second, 4));
    f.small()->Schemes().GetSchemeAnts(s);
    EXPECT_EQ(s, ants); // the ants keep their size

    // A panel linked afterwards copies them at once.
    NavigatorPanel other;
    // Linked straight to the viewport and not through the window, whose navigator stays the
    // fixture's panel.
    other.SetSyncViewport(f.multi());
    other.NavigatorViewport()->Schemes().GetSchemeProtect(s);
    EXPECT_EQ(s, SpecialScheme(protect.first, protect.second, 4));
    other.NavigatorViewport()->Schemes().GetSchemeAnts(s);
    EXPECT_EQ(s, ants);
    other.SetSyncViewport(nullptr);
}

TEST(NavigatorGL, WithoutTheOwnStyleTheButtonsTakeTheToolButtonStyle)
{
    // The flag is static and shared by all tests in the process, so it is saved and put back. It
    // has to be set before a panel is constructed for that panel to pick it up.
    const bool saved = NVLProgressBarStyle::usingNuvelStyle;
    NVLProgressBarStyle::usingNuvelStyle = false;
    {
        NavigatorPanel plain;
        for (QToolButton* b : {plain.ZoomOutButton(), plain.ZoomInButton()}) {
            EXPECT_NE(dynamic_cast<NuvelToolButtonStyle*>(b->style()), nullptr);
            EXPECT_EQ(b->minimumSize(), QSize(16, 16));
            EXPECT_EQ(b->maximumSize(), QSize(16, 16));
        }
    }
    // Restored after the inner block has destroyed the plain panel. The last check expects the
    // saved value to be true.
    NVLProgressBarStyle::usingNuvelStyle = saved;
    NavigatorPanel own;
    EXPECT_EQ(dynamic_cast<NuvelToolButtonStyle*>(own.ZoomOutButton()->style()), nullptr);
}

TEST(NavigatorGL, UnlinkedPanelIsDisabledAndToolsHearOfIt)
{
    // Declared before the fixture and so destroyed after it, which keeps the tool valid as long as
    // the window may call it.
    RecordingTool tool;
    NavigatorFixture f;
    // The navigator is already linked at this point, so a tool set later must still be told about
    // it.
    f.window->SetTool(&tool);
    EXPECT_TRUE(tool.has("navigator"));
    EXPECT_EQ(tool.GetNavigator(), &f.nav);
    // Hiding the panel unlinks it and showing it links it again, which is why the tool has heard
    // "navigator" twice by then.
    f.nav.hide();
    EXPECT_TRUE(tool.has("no navigator"));
    EXPECT_EQ(f.window->LinkedNavigator(), nullptr);
    f.nav.show();
    EXPECT_EQ(tool.count("navigator"), 2);
    f.window->SetNavigator(nullptr);
    EXPECT_EQ(f.nav.SyncViewport(), nullptr);
    EXPECT_FALSE(f.nav.ZoomBox()->isEnabled());
    EXPECT_FALSE(f.nav.Frame().IsVisible());
    EXPECT_EQ(f.nav.ZoomBox()->currentText(), QStringLiteral("100%"));
    f.window->SetTool(nullptr);
}

// ---- guides and the picture -------------------------------------------------------

class CountingGuideTool : public GuideTool {
public:
    // Counts without calling the base class. The guide still reaches the assistant's list, as the
    // test below finds, so storing it does not depend on this method.
    void Commit() override { ++committed; }
    int committed = 0;
};

TEST(WindowGuidesGL, AGuideDragsOutOfTheRulerAndSnaps)
{
    CountingGuideTool guideTool; // outlives the window, which ends its drag
    WindowFixture f;
    Assistant* a = f.window->GetAssistant();
    a->SetRulersEnabled(true);
    a->SetGuidelinesEnabled(true);
    a->SetGuideTool(&guideTool);
    // Has the layout done again, so that the rulers just enabled take their space and the viewport
    // moves clear of them.
    f.window->InvalidateLayout();
    f.window->SetImagePivotZoom(DPoint(400, 300), 1.0, true);
    WindowFixture::settle();
    Ruler* ruler = a->HorizontalRuler();
    ASSERT_TRUE(ruler->isVisible());
    GPU::FastViewport* vp = f.master();
    // The viewport stands below and right of the rulers.
    EXPECT_GE(vp->geometry().top(), ruler->geometry().bottom());

    // Down from the top ruler to viewport y 123 (image y = 123 + origin).
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
    // Pressing on the ruler makes the guide tool the window's local tool until the button is
    // released.
    EXPECT_TRUE(f.window->IsLocalToolActive());
    EXPECT_EQ(f.window->LocalTool(), &guideTool);
    const QPoint to(150, 123);
    // The widget that was pressed keeps receiving the mouse until the release, even with the
    // pointer over the viewport. The target is therefore converted through global coordinates into
    // the ruler's own.
    const QPoint rel = ruler->mapFromGlobal(vp->mapToGlobal(to));
    QMouseEvent move(QEvent::MouseMove, rel, ruler->mapToGlobal(rel), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &move);
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, rel);
    WindowFixture::settle();
    EXPECT_FALSE(f.window->IsLocalToolActive());
    ASSERT_EQ(a->GetGuidelines().size(), 1u);
    const Guideline g = a->GetGuidelines()[0];
    EXPECT_EQ(g.orientation, Qt::Horizontal);
    EXPECT_NEAR(g.position, vp->View().Viewport2Image(DPoint(0, 123)).y, 1.0);
    // One commit for the whole drag, not one for each move.
    EXPECT_EQ(guideTool.committed, 1);

    // A second guide dropped 3 viewport pixels below the image's centre
    // line snaps onto it.
    const int centreY = int(std::lround(vp->View().Image2Viewport(DPoint(0, 300)).y));
    ASSERT_GT(centreY, 0);
    ASSERT_LT(centreY + 3, vp->height());
    // Elsewhere on the ruler and later, so that Qt makes no double click.
    CorvantaTest::settle(QApplication::doubleClickInterval() + 50);
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    const QPoint near = ruler->mapFromGlobal(vp->mapToGlobal(QPoint(150, centreY + 3)));
    QMouseEvent m2(QEvent::MouseMove, near, ruler->mapToGlobal(near), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &m2);
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, near);
    WindowFixture::settle(); // the ruler posts what it forwards
    ASSERT_EQ(a->GetGuidelines().size(), 2u);
    // At zoom 1.0 the drop lies at about y = 303. Exactly 300.0 means the guide took the line's
    // position and not the pointer's.
    EXPECT_DOUBLE_EQ(a->GetGuidelines()[1].position, 300.0);
    EXPECT_EQ(guideTool.committed, 2);
    a->SetGuideTool(nullptr);
}

// The window with rulers, guides, grid and the navigator, written to
// $CORVANTA_IMAGEWINDOW_SHOT when set (see imagewindow/README.md).
TEST(WindowPictureGL, RulersGuidesGridAndNavigator)
{
    QWidget top;
    top.resize(900, 520);
    auto* layout = new QHBoxLayout(&top);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new ImageWindowWidget;
    auto* nav = new NavigatorPanel;
    nav->setFixedWidth(230);
    // The layout gives both widgets to top as children, and top deletes them. The stretch of 1
    // lets the window take the width that the fixed 230 pixels of the panel leave.
    layout->addWidget(window, 1);
    layout->addWidget(nav);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const QImage picture = TestPicture(800, 600);
    window->MasterViewport()->SetBaseImage(picture);
    // Half the size in both directions, so the navigator again works at scale 2.
    nav->NavigatorViewport()->SetBaseImage(picture.scaled(400, 300));
    window->SetNavigator(nav);
    Assistant* a = window->GetAssistant();
    a->SetRulersEnabled(true);
    a->SetGridEnabled(true);
    a->SetGuidelinesEnabled(true);
    a->SetGuidelines({Guideline{150, Qt::Horizontal}, Guideline{420, Qt::Vertical}});
    window->InvalidateLayout();
    window->SetImagePivotZoom(DPoint(380, 260), 1.0, true);
    WindowFixture::settle(300);
    const QImage shot = top.grab().toImage();
    const QByteArray path = qgetenv("CORVANTA_IMAGEWINDOW_SHOT");
    if (!path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));
    // The navigator's frame colour shows on its viewport; the rulers are drawn.
    const QPoint navOrigin = nav->NavigatorViewport()->mapTo(&top, QPoint(0, 0));
    const auto b = nav->Frame().ScreenBounds();
    // The frame's bounds are relative to the navigator's viewport, so its origin within top is
    // added. The sample is taken on the left edge, half way down.
    const QColor frameColour = shot.pixelColor(navOrigin + QPoint(int(b.left), int((b.top + b.bottom) / 2)));
    // The idle frame colour is (190, 60, 60). The wide limits leave room for blending with the
    // picture beneath.
    EXPECT_GT(frameColour.red(), 150);
    EXPECT_LT(frameColour.green(), 100);
    const QPoint rulerAt = a->HorizontalRuler()->mapTo(&top, QPoint(40, 3));
    EXPECT_TRUE(top.rect().contains(rulerAt));
    // Unlinked while both widgets still exist, so it doesn't matter which of them top deletes
    // first.
    window->SetNavigator(nullptr);
}

} // namespace
