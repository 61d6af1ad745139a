// The brush cursor (two viewport overlays) and the context panel's common
// pattern: creation, placement at the pointer, the accept/cancel filter.
#include "painting/BrushTool.h"

#include "gui/ContextUiEvent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Nuvel {

namespace {

// These ids tie the parts built in CreateCursor to the updates in MakeCursor. The cross lives in
// crossDecoration_ and the other four in outlineDecoration_, so an id must be used with the
// decoration that built it.
constexpr int kShapeCross = 1;
constexpr int kShapeInnerEllipse = 2;
constexpr int kShapeOuterEllipse = 3;
constexpr int kShapeInnerRect = 4;
constexpr int kShapeOuterRect = 5;

} // namespace

// Builds each shape once with placeholder sizes. MakeCursor later sets the real sizes and picks
// the visible parts, and both overlays stay hidden until UpdateCursor shows them.
void BrushTool::CreateCursor()
{
    // Taken in pairs, the points give two horizontal arms with a gap between 0 and 1, and one
    // unbroken vertical line from -3 to 4.
    const GPU::Decoration::Point cross[6] = {{-3, 0}, {0, 0}, {1, 0}, {4, 0}, {0, -3}, {0, 4}};
    crossDecoration_.BeginConstruct(DataView::DrawEffectContrast, 1.0f, true, GPU::Decoration::PriorityCursor);
    crossDecoration_.DrawLines(cross, 6, false, kShapeCross);
    crossDecoration_.EndConstruct();
    crossDecoration_.SetVisible(false);

    outlineDecoration_.BeginConstruct(DataView::DrawEffectContrast, 1.0f, true, GPU::Decoration::PriorityCursor);
    outlineDecoration_.DrawPie(GPU::Decoration::Point(0, 0), 20, aspectY_, 0, 2 * M_PI, false, false, kShapeInnerEllipse);
    outlineDecoration_.DrawPie(GPU::Decoration::Point(0, 0), 20, aspectY_, 0, 2 * M_PI, false, false, kShapeOuterEllipse);
    outlineDecoration_.DrawArea(0, 0, 19, 19, false, false, kShapeInnerRect);
    outlineDecoration_.DrawArea(0, 0, 19, 19, false, false, kShapeOuterRect);
    outlineDecoration_.EndConstruct();
    outlineDecoration_.SetVisible(false);
}

// Converts the brush size from image pixels to view pixels and chooses between outline, inner
// outline and cross. Only the CursorRefresh mode of UpdateCursor gets here, so a changed size,
// zoom or shape setting shows after such a refresh.
void BrushTool::MakeCursor()
{
    const DataView::ViewSurface* vp = ImageWindowMasterViewport();
    if (!vp)
        return;
    const double z = vp->ImageZoom();
    const double D = brushSize_ * z;
    // Still in image pixels, unlike D; the zoom is applied where ri is computed. Size 100,
    // innerSize_ 50 and zoom 0.5 give D = 50, Di = 50 and ri = 12.5.
    const double Di = brushSize_ * innerSize_ / 100.0;
    const double aspect = aspectY_;
    bool cross = false;
    GPU::Decoration& o = outlineDecoration_;
    o.BeginUpdate();
    if (isEllipse_) {
        o.UpdateVisible(kShapeInnerRect, false);
        o.UpdateVisible(kShapeOuterRect, false);
        const double R = D / 2;
        // An outline this small would be hard to see, so the cross replaces it: size 20 at zoom
        // 0.5 gives R = 5 and shows the cross alone.
        if (R <= 5) {
            o.UpdateVisible(kShapeInnerEllipse, false);
            o.UpdateVisible(kShapeOuterEllipse, false);
            cross = true;
        } else {
            const double Rv = aspect * R;
            o.UpdatePie(kShapeOuterEllipse, GPU::Decoration::Point(0, 0), R, aspect, 0, 2 * M_PI, false);
            o.UpdateVisible(kShapeOuterEllipse, true);
            if (showHardness_) {
                const double ri = Di * z / 2;
                if (ri > 5 && Rv > 4) {
                    const double riv = aspect * ri;
                    // Keeps the inner ellipse at least 2 pixels inside the outer one on both axes.
                    // With R = 25, aspect 0.5 and ri = 25, r is 23 and rv is 10.5, so the ratio
                    // passed on is about 0.457 rather than 0.5. R and ri both exceed 5 here, so r
                    // cannot reach zero in the division.
                    const double r = std::min(R - 2, ri), rv = std::min(Rv - 2, riv);
                    o.UpdatePie(kShapeInnerEllipse, GPU::Decoration::Point(0, 0), r, rv / r, 0, 2 * M_PI, false);
                    o.UpdateVisible(kShapeInnerEllipse, true);
                    // The cross is drawn only when the inner outline leaves enough room around it.
                    cross = ri > 32 && riv > 4;
                } else {
                    o.UpdateVisible(kShapeInnerEllipse, false);
                    cross = Rv > 4;
                }
            } else {
                o.UpdateVisible(kShapeInnerEllipse, false);
                cross = R > 32 && Rv > 4;
            }
        }
    } else {
        o.UpdateVisible(kShapeInnerEllipse, false);
        o.UpdateVisible(kShapeOuterEllipse, false);
        if (D / 2 <= 5) {
            o.UpdateVisible(kShapeInnerRect, false);
            o.UpdateVisible(kShapeOuterRect, false);
            cross = true;
        } else {
            // Hc keeps a very flat rectangle at least 3 pixels high on screen, while the size
            // tests below still use the true height H.
            const double H = aspect * D, Hc = std::max(3.0, H);
            o.UpdateArea(kShapeOuterRect, -D / 2, -Hc / 2, D / 2 - 1, Hc / 2 - 1, false);
            o.UpdateVisible(kShapeOuterRect, true);
            if (showHardness_) {
                const double ri = Di * z / 2;
                if (ri > 5 && H / 2 > 4) {
                    const double riv = aspect * ri;
                    // One inset serves all four sides and is taken from the vertical distance,
                    // with a minimum of 2 pixels. For D = 100, aspect 0.5 and ri = 25, H / 2 is 25
                    // and riv is 12.5, so g = 12.5 and the inner area runs from -37.5 to 36.5
                    // across.
                    const double g = std::max(2.0, H / 2 - riv);
                    o.UpdateArea(kShapeInnerRect, g - D / 2, g - Hc / 2, D / 2 - g - 1, Hc / 2 - g - 1, false);
                    o.UpdateVisible(kShapeInnerRect, true);
                    cross = ri > 32 && riv > 4;
                } else {
                    o.UpdateVisible(kShapeInnerRect, false);
                    cross = H / 2 > 4;
                }
            } else {
                o.UpdateVisible(kShapeInnerRect, false);
                cross = H / 2 > 4 && D / 2 > 32;
            }
        }
    }
    o.EndUpdate();
    crossDecoration_.BeginUpdate();
    crossDecoration_.UpdateVisible(kShapeCross, cross);
    crossDecoration_.EndUpdate();
}

// The cross is only moved, while the outline is also rotated. With strokeAngle_ and rotate_ at 0
// and no fixed angle, a is 90 degrees, so the outline's x axis points along view y.
void BrushTool::SetCursorPos(const IPt& p)
{
    crossDecoration_.SetTransform(DAffineTransform::translation(p.x, p.y));
    const double a = (fixedAngle_ ? -double(rotate_) : strokeAngle_ + 90.0 - rotate_) * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // x' = x cos a - y sin a + p.x, y' = x sin a + y cos a + p.y
    outlineDecoration_.SetTransform(DAffineTransform(c, s, -s, c, p.x, p.y));
}

BrushTool::IPt BrushTool::pointerPos() const
{
    if (pointerKnown_)
        return pointer_;
    if (const DataView::ViewSurface* vp = ImageWindowMasterViewport())
        if (QWidget* w = vp->Widget()) {
            const QPoint q = w->mapFromGlobal(QCursor::pos());
            return IPt(q.x(), q.y());
        }
    // Without a viewport widget to map the system pointer into, the last stored position is
    // returned even though pointerKnown_ is false.
    return pointer_;
}

// Shows or hides the overlays and swaps the widget's own pointer to match. It does not place them;
// their transforms come from SetCursorPos.
void BrushTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    // This test applies to refreshes only, so CursorHide still restores the arrow when the tool
    // cursor is not visible.
    if (mode == DataView::CursorRefresh && Window() && !IsToolCursorVisible())
        return;
    DataView::ViewSurface* vp = ImageWindowMasterViewport();
    if (!vp)
        return;
    QWidget* w = vp->Widget();
    if (mode == DataView::CursorHide) {
        outlineDecoration_.SetVisible(false);
        crossDecoration_.SetVisible(false);
        if (w)
            w->setCursor(Qt::ArrowCursor);
        return;
    }
    if (mode == DataView::CursorRefresh)
        MakeCursor();
    const IPt p = pointerPos();
    const ISize view = vp->ViewSize();
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < view.width && p.y < view.height;
    outlineDecoration_.SetVisible(inside);
    crossDecoration_.SetVisible(inside);
    if (w)
        w->setCursor(Qt::BlankCursor);
}

// ---------------------------------------------------------------- panel

QWidget* BrushTool::MakeContextUI()
{
    return contextPanel_;
}

void BrushTool::ExecContextUI()
{
    QWidget* panel = MakeContextUI();
    if (!panel)
        return;
    const QPoint start = QCursor::pos() - QPoint(2, 2);
    const QSize hint = panel->sizeHint(), least = panel->minimumSize();
    // The size hint does not include the minimum width set on the panel, so the larger of the two
    // is needed to keep it on screen.
    const int w = std::max(hint.width(), least.width()), h = std::max(hint.height(), least.height());
    // No screen is found when the point lies outside all of them, which the 2 pixel offset can
    // cause at an edge.
    QScreen* screen = QGuiApplication::screenAt(start);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    int x = start.x(), y = start.y();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        x = std::min(x, avail.right() - w - 1);
        y = std::min(y, avail.bottom() - h - 1);
    }
    panel->move(x, y);
    panel->show();
    panel->activateWindow();
}

// Returns the existing panel on repeated calls, with whatever it already holds, and null while no
// window is connected. Fill it through contextLayout, then call installContextEvent before showing
// it.
QWidget* BrushTool::createContextPanel()
{
    if (contextPanel_)
        return contextPanel_;
    if (!Window())
        return nullptr;
    auto* panel = new QWidget(Window()->WindowWidget(), Qt::Popup | Qt::FramelessWindowHint);
    panel->setMinimumWidth(200);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    contextPanel_ = panel;
    return panel;
}

QVBoxLayout* BrushTool::contextLayout() const
{
    return contextPanel_ ? qobject_cast<QVBoxLayout*>(contextPanel_->layout()) : nullptr;
}

void BrushTool::installContextEvent()
{
    if (!contextPanel_)
        return;
    if (!contextEvent_) {
        contextEvent_ = new GUI::ContextUiEvent(Window() ? Window()->WindowWidget() : nullptr);
        // Connected only when the filter is created, so repeated installs do not deliver accept
        // twice. The string form is resolved at run time, so renaming the slot would not fail the
        // build.
        connect(contextEvent_.data(), SIGNAL(accept(bool)), this, SLOT(AcceptContextUI(bool)));
    }
    // The filter is reused between showings, so its finished state has to be cleared each time.
    contextEvent_->setFinished(false);
    contextPanel_->removeEventFilter(contextEvent_);
    contextPanel_->installEventFilter(contextEvent_);
}

// Deletion is deferred because this may run while the panel or the filter is still handling an
// event. Clearing both pointers lets createContextPanel and installContextEvent build new ones.
void BrushTool::closeContextPanel()
{
    if (contextEvent_) {
        if (contextPanel_)
            contextPanel_->removeEventFilter(contextEvent_);
        contextEvent_->setParent(nullptr);
        contextEvent_->deleteLater();
        contextEvent_ = nullptr;
    }
    if (contextPanel_) {
        contextPanel_->hide();
        contextPanel_->deleteLater();
        contextPanel_ = nullptr;
    }
}

QString BrushTool::statusTip(const char* context, const char* key, const char* disambiguation)
{
    // The key arrives as a variable, so Qt's string extraction cannot find it here; the literal
    // has to be marked at the caller. Without a translation the key itself is returned.
    return QCoreApplication::translate(context, key, disambiguation);
}

} // namespace Nuvel
