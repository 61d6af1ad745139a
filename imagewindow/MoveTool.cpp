#include "imagewindow/MoveTool.h"

#include "gpu/ImageScale.h"
#include "imagewindow/ToolCursors.h"

#include <QWidget>

namespace Nuvel {
namespace DataView {

bool ZoomStepAbout(ImageWindow& window, const IPoint& point, bool zoomIn, bool deferred)
{
    const double z = window.ImageZoom();
    const double n = zoomIn ? ImageScale(z).ZoomIn().zoom() : ImageScale(z).ZoomOut().zoom();
    if (n == z)
        return false;
    const DPoint p = window.Viewport2Image(DPoint(point.x, point.y));
    const DPoint c = window.ImagePivot();
    const DPoint pivot(p.x + (c.x - p.x) * z / n, p.y + (c.y - p.y) * z / n);
    window.SetImagePivotZoom(pivot, n, true);
    window.EmitDefferedUpdate(deferred);
    return true;
}

IRect TruncatedViewRect(const ImageWindow& window)
{
    const Detail::RectT<double> r = window.ImageViewRect(true);
    return IRect(int(r.left), int(r.top), int(r.right), int(r.bottom));
}

MoveTool::MoveTool()
    : handOpenCursor(LoadToolCursor("HandOpen.png", -1, -1))
    , handCloseCursor(LoadToolCursor("HandClose.png", -1, -1))
    , zoomNoneCursor(LoadToolCursor("ZoomNone.png", 6, 6))
    , zoomInCursor(LoadToolCursor("ZoomIn.png", 6, 6))
    , zoomOutCursor(LoadToolCursor("ZoomOut.png", 6, 6))
{
}

MoveTool::~MoveTool() = default;

void MoveTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    UpdateCursor(CursorRefresh);
}

void MoveTool::OnDisconnectImageWindow()
{
    dragging = false;
    zoomMode = 0;
    AbstractTool::OnDisconnectImageWindow();
}

void MoveTool::DoZoomIn(const IPoint& point, bool deferred)
{
    if (Window() && ZoomStepAbout(*Window(), point, true, deferred))
        UpdateCursor(CursorRefresh);
}

void MoveTool::DoZoomOut(const IPoint& point, bool deferred)
{
    if (Window() && ZoomStepAbout(*Window(), point, false, deferred))
        UpdateCursor(CursorRefresh);
}

void MoveTool::UpdateCursor(eCursorUpdateMode mode)
{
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
    if (zoomMode == 0)
        w->setCursor(dragging ? handCloseCursor : handOpenCursor);
    else if (zoomMode < 0)
        w->setCursor(ImageScale::MaxZoomOut().zoom() >= z ? zoomNoneCursor : zoomOutCursor);
    else
        w->setCursor(z >= ImageScale::MaxZoomIn().zoom() ? zoomNoneCursor : zoomInCursor);
}

void MoveTool::OnImageZoom(double)
{
    if (zoomMode != 0)
        UpdateCursor(CursorRefresh);
}

void MoveTool::OnMousePress(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                            bool& handled, unsigned long, const TabletInfo*)
{
    ImageWindow* window = Window();
    if (!window || button != Qt::LeftButton || !window->BaseImageExist())
        return;
    dragging = true;
    handled = true;
    if (zoomMode == 0) {
        lastPos = pos;
        pressViewRect = TruncatedViewRect(*window);
        UpdateCursor(CursorRefresh);
    }
}

void MoveTool::OnMouseDblClick(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void MoveTool::OnMouseMove(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool& handled, unsigned long,
                           const TabletInfo*)
{
    ImageWindow* window = Window();
    if (!window || !dragging || zoomMode != 0)
        return;
    handled = true;
    const DPoint s = window->ImageScale();
    const DPoint c = window->ImagePivot();
    window->SetImagePivot(DPoint(c.x + (lastPos.x - pos.x) / s.x, c.y + (lastPos.y - pos.y) / s.y), true);
    lastPos = pos;
}

void MoveTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet)
{
    ImageWindow* window = Window();
    if (!window || button != Qt::LeftButton || !dragging)
        return;
    OnMouseMove(pos, Qt::LeftButton, modifiers, handled, time, tablet);
    dragging = false;
    handled = true;
    if (zoomMode < 0) {
        DoZoomOut(pos, false);
    } else if (zoomMode > 0) {
        DoZoomIn(pos, false);
    } else {
        if (TruncatedViewRect(*window) != pressViewRect) {
            window->EmitDefferedUpdate(false);
            pressViewRect = IRect();
        }
        UpdateCursor(CursorRefresh);
    }
}

void MoveTool::OnMouseWheel(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation,
                            bool& handled, unsigned long)
{
    if (dragging)
        handled = true;
}

void MoveTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat)
        return;
    if (key == Qt::Key_Escape) {
        handled = true;
        zoomMode = 0;
        dragging = false;
        UpdateCursor(CursorRefresh);
    } else if ((key == Qt::Key_Control || key == Qt::Key_Alt) && !dragging) {
        handled = true;
        zoomMode = key == Qt::Key_Alt ? -1 : 1;
        UpdateCursor(CursorRefresh);
    }
}

void MoveTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat)
        return;
    if (key == Qt::Key_Escape) {
        handled = true;
    } else if ((key == Qt::Key_Control || key == Qt::Key_Alt) && zoomMode != 0) {
        handled = true;
        zoomMode = 0;
        UpdateCursor(CursorRefresh);
    }
}

} // namespace DataView
} // namespace Nuvel
