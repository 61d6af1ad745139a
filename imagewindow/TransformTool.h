#pragma once
// Edits the placement of a rectangle of a given source size over the image
// of the master viewport: the rectangle is drawn as a frame with eight
// square handles and the image outside it is shaded; a drag inside the
// frame moves it, outside it rotates it, on a handle or an edge scales it
// (Shift keeps the aspect ratio, Alt scales about the centre and turns in
// 5-degree steps). With Control held a marching-ants band drawn by the user
// replaces the placement (crop mode). The frame stays inside the image:
// moves stop at the image edges, turns and scalings shrink it about its
// pivot; scale factors never exceed 1 in magnitude nor make the frame
// smaller than one image pixel. Dragging past the visible part scrolls.
//
// Placement: source point p of [0, W] x [0, H] goes to the image point
// R(angle) * (scale.x (p.x - pivot.x), scale.y (p.y - pivot.y)) + translation.
// The stored angle stays within [-45, 45] degrees: a turn beyond it is kept
// as the same on-screen rectangle with width and height exchanged.
//
// The "CropTool" settings group of the application (when it runs as the
// program's application object) keeps the shade's switch, colour and
// opacity. Owned by its creator; GUI thread only.

#include "gpu/ClipperItem.h"
#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QTimer>

namespace Nuvel {
namespace DataView {

class TransformTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    // Modes: none, move, rotate, or a handle's code with the low bits 3.
    enum { ModeNone = 0, ModeMove = 1, ModeRotate = 2, ModeScaleBits = 3 };
    // Handle codes in handle order: top-left, top, top-right, left, right,
    // bottom-left, bottom, bottom-right. 0x10 / 0x20 the left / right
    // column, 0x40 / 0x80 the top / bottom row (both: the middle).
    static const int kHandleCodes[8];

    explicit TransformTool(QObject* parent = nullptr);
    ~TransformTool() override;

    // position: the pivot (the centre) as a fraction of the size.
    void setTransform(const ISize& size, const DPoint& position, double angle, const DPoint& scale);
    // The placement about the centre; scale factors without their signs.
    void getTransform(DPoint& position, double& angle, DPoint& scale);
    void changeTransPivot(const DPoint& pivot);
    void checkTransPivot(Qt::KeyboardModifiers modifiers);

    void setOuterEnable(bool enable);
    void setOuterColor(const QColor& colour);
    void setOuterOpacity(double opacity);
    bool outerEnabled() const { return outerEnable; }
    QColor outerColorValue() const { return outerColor; }
    double outerOpacityValue() const { return outerOpacity; }

    void turnCropMode(bool on);
    void updateOverlay(bool skipNavigator);
    void checkMode(const IPoint& pointer);
    void applyMode(const DPoint& pointer, Qt::KeyboardModifiers modifiers);

    // Bounding box of (0, 0)..(W, H) under the transform (see the .cpp).
    static Detail::RectT<double> frameBounds(const DAffineTransform& transform, const ISize& size);
    // The viewport point moved into the frame of the decoration transform.
    static DPoint clampToFrame(const DAffineTransform& transform, const ISize& size, const DPoint& point);
    // The placement as an image transform of the source rectangle.
    static DAffineTransform placement(const DPoint& pivot, const DPoint& translation, double angle,
                                      const DPoint& scale);

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnConnectNavigator(Navigator* navigator) override;
    void OnDisconnectNavigator() override;
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double) override { updateOverlay(true); }
    void OnViewportMove(const DPoint&) override { updateOverlay(true); }
    void OnViewportSize(const ISize&) override { updateOverlay(true); }
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;

    // State, for the owner and the tests.
    int Mode() const { return mode; }
    int CursorSector() const { return cursorSector; }
    bool IsDragging() const { return dragging; }
    bool IsCropMode() const { return cropMode; }
    bool KeepsAspect() const { return keepAspect; }
    ISize SourceSize() const { return sourceSize; }
    DPoint TransPivot() const { return transPivot; }
    DPoint Translation() const { return translation; }
    double Angle() const { return angle; }
    DPoint Scale() const { return scale; }
    DPoint GrabOffset() const { return grabOffset; }
    DPoint PressPoint() const { return pressPoint; }
    DPoint ScrollStep() const { return scrollStep; }
    bool IsScrolling() const { return scrollTimer.isActive(); }
    DPoint HandlePoint(int i) const { return handlePoints[i]; }
    // The frame's transform from source to viewport pixels.
    const DAffineTransform& FrameTransform() const { return frameDecoration.Transform(); }
    const GPU::Decoration& ShieldDecoration() const { return shieldDecoration; }
    const GPU::ClipperItem& ShieldClipper() const { return shieldClipper; }
    const GPU::Decoration& FrameDecoration() const { return frameDecoration; }
    const GPU::Decoration& HandleDecoration(int i) const { return handleDecorations[i]; }
    const GPU::Decoration& NavigatorFrame() const { return navigatorFrame; }
    const GPU::Decoration& CropBand() const { return cropBand; }
    const QCursor& CropCursor() const { return cropCursor; }

signals:
    void zoomChanged(QPointF scale);
    void modeChanged(bool cropMode);

public slots:
    // One auto-scroll tick.
    void checkBorder();

private:
    void createOverlay();
    void updateShield(ViewSurface* viewport);
    void updateRect(ViewSurface* viewport, GPU::Decoration* decoration);
    void updateHandles(ViewSurface* viewport, const GPU::Decoration* frame, GPU::Decoration* firstHandle);
    DAffineTransform currentPlacement() const { return placement(transPivot, translation, angle, scale); }
    // The image size the frame is kept inside.
    ISize boundsSize() const;
    // A usable master viewport with a base image and a non-degenerate
    // placement; null otherwise.
    ViewSurface* activeView() const;
    DPoint cursorPointer() const;
    // Applies the minimum-size rule and stores the candidates; emits
    // zoomChanged when they differ from the scale.
    void takeScale(DPoint candidates);
    void connectOverlay(ViewSurface* viewport);
    void disconnectOverlay(ViewSurface* viewport);
    void setCursor(const QCursor& cursor);
    void readSettings();
    void writeSettings();

    bool dragging = false;
    bool buttonDown = false;
    GPU::Decoration shieldDecoration;
    GPU::ClipperItem shieldClipper;
    GPU::Decoration frameDecoration;
    GPU::Decoration handleDecorations[8];
    GPU::Decoration navigatorFrame;
    ISize sourceSize;
    DPoint handlePoints[8];
    DPoint transPivot;
    DPoint translation;
    double angle = 0;
    DPoint scale{0, 0};
    bool keepAspect = false;
    int mode = ModeNone;
    int cursorSector = -1;
    QPixmap rotatePixmap;
    DPoint grabOffset;
    DPoint pressPoint;
    DPoint savedTranslation;
    double savedAngle = 0;
    DPoint savedScale;
    QTimer scrollTimer;
    DPoint scrollStep;
    Qt::KeyboardModifiers scrollModifiers;
    DPoint grabImagePoint;
    DPoint lastPointer;
    bool outerEnable = true;
    QColor outerColor = Qt::yellow;
    double outerOpacity = 0.3;
    GPU::Decoration cropBand;
    QCursor cropCursor;
    bool cropMode = false;
    DPoint cropStart;
    // Size of the shade's area (the image's, or the source's before the
    // tool meets an image).
    ISize shadeSize;
};

} // namespace DataView
} // namespace Nuvel
