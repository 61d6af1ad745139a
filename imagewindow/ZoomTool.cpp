/*
 * Turns mouse and key events into zoom steps, a rectangle fit or a pan of the image window. A
 * press records the start, moves shift the pivot or stretch the band, and the release decides by
 * state: a pan ends, a visible band is fitted, otherwise the click zooms one step. The flags
 * pressed, panning, controlDown and zoomOutMode carry that state between the handlers and also
 * pick the cursor. The band is a member of the tool but is connected to a viewport, so it must be
 * disconnected before the tool goes away.
 */
#include "imagewindow/ZoomTool.h"

#include "gpu/ImageScale.h"
#include "imagewindow/MoveTool.h"
#include "imagewindow/ToolCursors.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataView {

namespace {
// A drag shorter than this in both directions is a click.
constexpr double kBandThreshold = 20.0;

// Whole pixels as the window's integer mappings give them.
int roundHalfAway(double v) { return int(v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5)); }
} // namespace

ZoomTool::ZoomTool()
    : zoomNoneCursor(LoadToolCursor("ZoomNone.png", 6, 6))
    , zoomInCursor(LoadToolCursor("ZoomIn.png", 6, 6))
    , zoomOutCursor(LoadToolCursor("ZoomOut.png", 6, 6))
    , handOpenCursor(LoadToolCursor("HandOpen.png", -1, -1))
    , handCloseCursor(LoadToolCursor("HandClose.png", -1, -1))
{
    bandDecoration.BeginConstruct(DrawEffectAnts, 1.0f, false, GPU::Decoration::PriorityCursor);
    bandDecoration.SetLineColor(Qt::white);
    // The area starts inverted (right and bottom at -1), as there is no band yet; OnMouseMove
    // gives it real corners before making it visible.
    bandDecoration.DrawArea(0, 0, -1, -1, false, true, 1);
    bandDecoration.EndConstruct();
}

ZoomTool::~ZoomTool()
{
    // The decoration dies with the tool, so the viewport must let go of it first.
    if (bandViewport && bandViewport->IsDecorationConnected(&bandDecoration))
        bandViewport->DisconnectDecoration(&bandDecoration);
}

void ZoomTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (window && window->ActiveViewport())
        UpdateCursor(CursorRefresh);
}

void ZoomTool::OnDisconnectImageWindow()
{
    // The band is taken off while bandViewport still names its view; clearing the pointer then
    // keeps the destructor and the next drag from using a view of the old window.
    panning = controlDown = zoomOutMode = false;
    if (bandViewport && bandViewport->IsDecorationConnected(&bandDecoration))
        bandViewport->DisconnectDecoration(&bandDecoration);
    bandViewport = nullptr;
    AbstractTool::OnDisconnectImageWindow();
}

void ZoomTool::DoZoomIn(const IPoint& point, bool deferred)
{
    // The cursor depends on the zoom, so it is refreshed only when the step reports success; a
    // step that reaches the limit switches it to the zoom-none cursor.
    if (Window() && ZoomStepAbout(*Window(), point, true, deferred))
        UpdateCursor(CursorRefresh);
}

void ZoomTool::DoZoomOut(const IPoint& point, bool deferred)
{
    if (Window() && ZoomStepAbout(*Window(), point, false, deferred))
        UpdateCursor(CursorRefresh);
}

void ZoomTool::UpdateCursor(eCursorUpdateMode mode)
{
    // Only a refresh is subject to the visibility test; CursorHide must get through to put the
    // arrow back.
    if (mode == CursorRefresh && !IsToolCursorVisible())
        return;
    ViewSurface* view = ImageWindowActiveViewport();
    if (!view || !view->Widget())
        return;
    QWidget* w = view->Widget();
    if (mode == CursorHide) {
        w->setCursor(Qt::ArrowCursor);
        return;
    }
    const double z = Window()->ImageZoom();
    // Panning outranks zooming out, which outranks zooming in. The zoom-none cursor appears only
    // at the limit of the current direction: at the largest zoom a click can do nothing, but with
    // Alt held the zoom-out cursor still shows.
    if (panning || controlDown)
        w->setCursor(pressed ? handCloseCursor : handOpenCursor);
    else if (zoomOutMode)
        w->setCursor(ImageScale::MaxZoomOut().zoom() >= z ? zoomNoneCursor : zoomOutCursor);
    else
        w->setCursor(z >= ImageScale::MaxZoomIn().zoom() ? zoomNoneCursor : zoomInCursor);
}

void ZoomTool::OnImageZoom(double)
{
    UpdateCursor(CursorRefresh);
}

DPoint ZoomTool::snappedPointer(const IPt& pos)
{
    DPoint p(pos.x, pos.y);
    ImageWindow* window = Window();
    if (!window || !CanSnap())
        return p;
    // Guides are matched in image coordinates, so the pointer is converted, shifted and converted
    // back. At a scale of 2, an image shift of -1 moves the pointer 2 viewport pixels.
    const DPoint image = window->Viewport2Image(p);
    const DPt shift = SnapToGuides(DPt(image.x, image.y));
    return window->Image2Viewport(DPoint(image.x + shift.x, image.y + shift.y));
}

void ZoomTool::OnMousePress(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                            bool& handled, unsigned long, const TabletInfo*)
{
    ImageWindow* window = Window();
    if (!window || button != Qt::LeftButton || !window->BaseImageExist())
        return;
    pressed = true;
    handled = true;
    // A finished pan clears panning but leaves controlDown, so a second press with Control still
    // held starts another pan.
    if (!panning)
        panning = controlDown;
    if (panning) {
        lastPos = pos;
        // Kept so that the release can tell whether the pan changed the visible part at all.
        pressViewRect = TruncatedViewRect(*window);
    } else {
        BeginSnapping();
        const DPoint p = snappedPointer(pos);
        // The anchor is cut to whole pixels, while the moving corner keeps its fraction.
        anchor = DPoint(std::trunc(p.x), std::trunc(p.y));
    }
    UpdateCursor(CursorRefresh);
}

void ZoomTool::OnMouseDblClick(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    // The second press of a quick pair arrives as a double click; handling it as a press makes two
    // fast clicks zoom two steps.
    OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void ZoomTool::OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool& handled,
                           unsigned long, const TabletInfo*)
{
    ImageWindow* window = Window();
    // The left button must be the only one down. With Alt held no band is drawn, so a drag ends as
    // a zoom-out click.
    if (!window || buttons != Qt::LeftButton || !pressed || zoomOutMode)
        return;
    handled = true;
    if (panning) {
        const DPoint s = window->ImageScale();
        const DPoint c = window->ImagePivot();
        // The pivot moves against the drag so the image follows the pointer: 10 pixels to the
        // right at scale 2 moves it 5 image pixels left. lastPos then advances, so each move adds
        // only its own step.
        window->SetImagePivot(DPoint(c.x + (lastPos.x - pos.x) / s.x, c.y + (lastPos.y - pos.y) / s.y), true);
        lastPos = pos;
        return;
    }
    const DPoint p = snappedPointer(pos);
    const DPoint d(std::abs(anchor.x - p.x), std::abs(anchor.y - p.y));
    // Either direction is enough to start: a 25 by 3 drag shows the band, 19 by 19 does not. Once
    // visible, the band keeps following even when it shrinks below the threshold.
    if (!bandDecoration.IsVisible() && d.x < kBandThreshold && d.y < kBandThreshold)
        return;
    ViewSurface* v = window->ActiveViewport();
    // The band is connected to one viewport at a time, so it leaves the previous one before
    // joining the active one.
    if (v != bandViewport) {
        if (bandViewport && bandViewport->IsDecorationConnected(&bandDecoration))
            bandViewport->DisconnectDecoration(&bandDecoration);
        bandViewport = v;
        if (v)
            v->ConnectDecoration(&bandDecoration);
    }
    const double left = std::min(p.x, anchor.x), top = std::min(p.y, anchor.y);
    bandDecoration.BeginUpdate();
    // The far edges are one less than the distance suggests: anchor 10 and pointer 40 give 10 to
    // 39, whichever of the two is on the left.
    bandDecoration.UpdateArea(1, left, top, left + d.x - 1, top + d.y - 1, false);
    bandDecoration.EndUpdate();
    bandDecoration.SetVisible(true);
}

void ZoomTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    ImageWindow* window = Window();
    if (!window || button != Qt::LeftButton || !pressed)
        return;
    // Replays the release position as a last move so the band or pan ends exactly there. The left
    // button is passed explicitly because OnMouseMove requires it, and pressed must still be true
    // or the move would be ignored.
    OnMouseMove(pos, Qt::LeftButton, modifiers, handled, time, tablet);
    pressed = false;
    handled = true;
    if (panning) {
        panning = false;
        // A pan that left the visible part as it was at the press needs no deferred update.
        if (TruncatedViewRect(*window) != pressViewRect) {
            window->EmitDefferedUpdate(false);
            pressViewRect = IRect();
        }
        UpdateCursor(CursorRefresh);
        EndSnapping();
        return;
    }
    if (bandDecoration.IsVisible()) {
        const Detail::RectT<double> b = bandDecoration.ScreenBounds();
        if (!b.isEmpty()) {
            const IRect image = window->BaseImageRect();
            const DPoint i1 = window->Image2Viewport(DPoint(image.left, image.top));
            const DPoint i2 = window->Image2Viewport(DPoint(image.right, image.bottom));
            // The band is clipped to the image's edges in viewport pixels. With an image right
            // edge at 149.6, rounded to 150, a band ending at 200 is cut to 150.
            const Detail::RectT<double> c(std::max(b.left, double(roundHalfAway(i1.x))),
                                          std::max(b.top, double(roundHalfAway(i1.y))),
                                          std::min(b.right, double(roundHalfAway(i2.x))),
                                          std::min(b.bottom, double(roundHalfAway(i2.y))));
            // A band that misses the image has nothing to fit.
            if (!c.isEmpty()) {
                // Floor and ceil widen the band to whole viewport pixels before the conversion, so
                // partly covered ones count.
                const DPoint a = window->Viewport2Image(DPoint(std::floor(c.left), std::floor(c.top)));
                const DPoint e = window->Viewport2Image(DPoint(std::ceil(c.right), std::ceil(c.bottom)));
                window->FitRect2Viewport(
                    IRect(roundHalfAway(a.x), roundHalfAway(a.y), roundHalfAway(e.x), roundHalfAway(e.y)), true);
                window->EmitDefferedUpdate(false);
            }
        }
        // A visible band always ends the gesture here, even when nothing was fitted, so a drag
        // never also counts as a click.
        bandDecoration.SetVisible(false);
        EndSnapping();
        return;
    }
    EndSnapping();
    // The click zooms about the raw position; snapping applies only to the band.
    if (zoomOutMode)
        DoZoomOut(pos, false);
    else
        DoZoomIn(pos, false);
}

void ZoomTool::OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                            Qt::Orientation, bool& handled, unsigned long time)
{
    // The wheel is taken only during a band gesture, where it nudges the snapped corner; otherwise
    // the event stays unhandled.
    if (!pressed || panning || !CanSnap())
        return;
    CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
    // Repeating the move at the same position applies the new nudge to the band at once.
    OnMouseMove(pos, buttons, modifiers, handled, time, nullptr);
    handled = true;
}

void ZoomTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat)
        return;
    if (pressed) {
        // While the button is down only Escape is taken, so pressing Alt or Control cannot switch
        // the mode in mid-gesture.
        if (key != Qt::Key_Escape)
            return;
        handled = true;
        EndSnapping();
        bandDecoration.SetVisible(false);
        // Clearing pressed makes the coming button release a no-op. The key modes are dropped too,
        // and as auto-repeat is ignored, a key still held must be pressed anew.
        panning = controlDown = zoomOutMode = pressed = false;
        UpdateCursor(CursorRefresh);
        return;
    }
    // Alt and Control exclude each other: whichever goes down first wins until it is released.
    if (key == Qt::Key_Alt && !panning && !controlDown) {
        handled = true;
        zoomOutMode = true;
        UpdateCursor(CursorRefresh);
    } else if (key == Qt::Key_Control && !zoomOutMode) {
        handled = true;
        panning = controlDown = true;
        UpdateCursor(CursorRefresh);
    }
}

void ZoomTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat)
        return;
    if (key == Qt::Key_Alt && zoomOutMode) {
        handled = true;
        zoomOutMode = false;
        UpdateCursor(CursorRefresh);
    } else if (key == Qt::Key_Control && (controlDown || panning)) {
        handled = true;
        controlDown = false;
        // Letting go of Control during a drag does not end the pan; the button release does.
        if (!pressed)
            panning = false;
        UpdateCursor(CursorRefresh);
    }
}

} // namespace DataView
} // namespace Nuvel
