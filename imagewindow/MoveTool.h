#pragma once
// The hand tool: a left drag pans the image window's view pixel for pixel;
// with Control held a click zooms in one step, with Alt held one step out,
// both about the clicked point. The cursor shows an open or closed hand or
// a magnifier (the no-zoom one at the ends of the zoom ladder).
//
// The window keeps one as its local tool (Space); the main window has its
// own. Owned by its creator; GUI thread only.

#include "imagewindow/AbstractTool.h"

#include <QCursor>

namespace Nuvel {
namespace DataView {

// One step of the zoom ladder about a viewport point of the window, keeping
// the image point under it in place, then the deferred update; false (and
// nothing changed) at the ladder's end.
bool ZoomStepAbout(ImageWindow& window, const IPoint& point, bool zoomIn, bool deferred);
// The visible image rectangle of the window with its edges truncated.
IRect TruncatedViewRect(const ImageWindow& window);

class MoveTool : public AbstractTool {
public:
    MoveTool();
    ~MoveTool() override;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    int SupportedViewports() const override { return 3; }
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseDblClick(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         Qt::MouseButton button, bool& handled, unsigned long time,
                         const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;
    void OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                      Qt::Orientation orientation, bool& handled, unsigned long time) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;

    void DoZoomIn(const IPoint& point, bool deferred);
    void DoZoomOut(const IPoint& point, bool deferred);

    // 0 pan, +1 zoom in (Control held), -1 zoom out (Alt held).
    int ZoomMode() const { return zoomMode; }
    bool IsDragging() const { return dragging; }
    const QCursor& HandOpenCursor() const { return handOpenCursor; }
    const QCursor& HandCloseCursor() const { return handCloseCursor; }
    const QCursor& ZoomNoneCursor() const { return zoomNoneCursor; }
    const QCursor& ZoomInCursor() const { return zoomInCursor; }
    const QCursor& ZoomOutCursor() const { return zoomOutCursor; }

private:
    int zoomMode = 0;
    bool dragging = false;
    IPoint lastPos;
    IRect pressViewRect;
    QCursor handOpenCursor;
    QCursor handCloseCursor;
    QCursor zoomNoneCursor;
    QCursor zoomInCursor;
    QCursor zoomOutCursor;
};

} // namespace DataView
} // namespace Nuvel
