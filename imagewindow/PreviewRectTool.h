#pragma once
// Shows, on one viewport of the image window, the rectangle in which the
// live effect preview is rendered (marching ants) with the rendered preview
// inside it, optionally masks the view outside it, mirrors it on the
// navigator (white dashes), and lets the user move it by dragging or by
// double-clicking elsewhere. The rectangle is in base-image pixels (right
// and bottom exclusive) and always stays inside the image when the image is
// large enough; its size comes from outside (setEffectRect).
//
// A moved rectangle drops the stale preview and is reported once, at the
// end of the gesture (effectRectChanged); the owner renders the preview for
// it and hands it back with setEffectImage. Dragging past the visible part
// scrolls the view by at most 6 image pixels every 25 ms.
//
// Owned by its creator, who detaches it from the window before destroying
// it. GUI thread only.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QRect>
#include <QTimer>

namespace Nuvel {
namespace DataView {

class PreviewRectTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    explicit PreviewRectTool(QObject* parent = nullptr);
    // slave: work on the window's slave viewport instead of the master.
    explicit PreviewRectTool(bool slave, QObject* parent = nullptr);
    ~PreviewRectTool() override;

    // Sets the rectangle (no signal); an empty one is ignored. showImage:
    // whether a preview already held stays visible.
    void setEffectRect(const IRect& rect, bool showImage);
    // Shows a rendered preview inside the rectangle; an empty plane removes it.
    void setEffectImage(const DataStorage::PixelPlane& image);
    // Switches the tool on or off; clearRect empties the rectangle when
    // switching off.
    void setEnabled(bool enabled, bool clearRect);
    // Whether the view outside the rectangle is masked; takes effect at the
    // next connection to a window.
    void setMaskEnabled(bool enabled) { maskEnabled = enabled; }
    ViewSurface* supportViewport() const;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnConnectNavigator(Navigator* navigator) override;
    void OnDisconnectNavigator() override;
    int SupportedViewports() const override { return slave ? 2 : 1; }
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnSplitModeChanged(eSplitMode) override { updateViewportDecoration(); }
    void OnSplitTabbedIndexChanged(eSplitIndex) override;
    void OnImageZoom(double) override { updateViewportDecoration(); }
    void OnViewportMove(const DPoint&) override { updateViewportDecoration(); }
    void OnViewportSize(const ISize&) override { updateViewportDecoration(); }
    void OnNavigatorSize(const ISize&) override { updateNavigatorDecoration(); }
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseDblClick(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         Qt::MouseButton button, bool& handled, unsigned long time,
                         const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;

    IRect EffectRect() const { return effectRect; }
    IRect ReportedRect() const { return reportedRect; }
    bool IsEnabled() const { return enabled; }
    bool HasImage() const { return hasImage; }
    bool IsMaskEnabled() const { return maskEnabled; }
    bool IsPressed() const { return pressed; }
    int DragState() const { return dragState; }
    IPoint ScrollStep() const { return scrollStep; }
    bool IsScrolling() const { return scrollTimer.isActive(); }
    int ScrollInterval() const { return scrollTimer.interval(); }
    const QCursor& MoveCursor() const { return moveCursor; }
    const GPU::Decoration& ViewportDecoration() const { return viewportDecoration; }
    const GPU::Decoration& NavigatorDecoration() const { return navigatorDecoration; }
    const DataStorage::DataPyramid& Mask() const { return mask; }

signals:
    void effectRectChanged(QRect rect);

public slots:
    // One auto-scroll tick.
    void defferedScroll();

private:
    void initData();
    void createDecoration(GPU::Decoration* decoration, bool withImage);
    void updateDecorationTransform(ViewSurface* viewport, GPU::Decoration* decoration, const DPoint& scale);
    void updateViewportDecoration();
    void updateNavigatorDecoration();
    DPoint navigatorScale() const;
    void recalculateEffect(const IPoint& pos);
    void refreshMask(ViewSurface* viewport);
    // Stores the moved rectangle, drops the old preview and reports it.
    void reportRect();
    bool usable() const;

    bool slave = false;
    bool enabled = true;
    bool hasImage = false;
    QCursor moveCursor;
    GPU::Decoration viewportDecoration;
    GPU::Decoration navigatorDecoration;
    bool pressed = false;
    int dragState = 0;
    IPoint pressPos;
    IPoint pressImagePos;
    IRect pressRect;
    QTimer scrollTimer;
    IPoint lastPos;
    IPoint scrollStep;
    IRect effectRect;
    IRect reportedRect;
    QColor savedMaskColor;
    DataStorage::DataPyramid mask;
    bool maskEnabled = false;
    // The navigator's ants stripes are drawn at half the size they had when
    // the tool first met that navigator viewport.
    ViewSurface* antsView = nullptr;
    int antsHalfSize = -1;
};

} // namespace DataView
} // namespace Nuvel
