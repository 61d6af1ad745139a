#pragma once
// The magnifier: a left click zooms in one step about the clicked point,
// with Alt held one step out; a left drag of 20 pixels or more draws a
// marching-ants band (snapped like the other view tools) and fits the part
// of the image under it into the view; with Control held the tool pans like
// the hand tool. Escape cancels a gesture.
//
// The main window creates one. Owned by its creator; GUI thread only.

#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QCursor>

namespace Nuvel {
namespace DataView {

class ZoomTool : public AbstractTool {
public:
    ZoomTool();
    ~ZoomTool() override;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    int SupportedViewports() const override { return 3; }
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnViewportMove(const DPoint&) override {}
    void OnViewportSize(const ISize&) override {}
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

    bool IsPressed() const { return pressed; }
    bool IsPanning() const { return panning; }
    bool IsZoomOutMode() const { return zoomOutMode; }
    bool IsControlDown() const { return controlDown; }
    const GPU::Decoration& Band() const { return bandDecoration; }
    ViewSurface* BandViewport() const { return bandViewport; }
    const QCursor& ZoomNoneCursor() const { return zoomNoneCursor; }
    const QCursor& ZoomInCursor() const { return zoomInCursor; }
    const QCursor& ZoomOutCursor() const { return zoomOutCursor; }
    const QCursor& HandOpenCursor() const { return handOpenCursor; }
    const QCursor& HandCloseCursor() const { return handCloseCursor; }

private:
    // The pointer moved by the snap shift of the image point under it.
    DPoint snappedPointer(const IPt& pos);

    bool pressed = false;
    bool zoomOutMode = false;
    bool controlDown = false;
    bool panning = false;
    IPoint lastPos;
    IRect pressViewRect;
    DPoint anchor;
    GPU::Decoration bandDecoration;
    ViewSurface* bandViewport = nullptr;
    QCursor zoomNoneCursor;
    QCursor zoomInCursor;
    QCursor zoomOutCursor;
    QCursor handOpenCursor;
    QCursor handCloseCursor;
};

} // namespace DataView
} // namespace Nuvel
