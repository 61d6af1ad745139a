#pragma once
// The rulers above and left of an image window's viewports, the corner
// widget where they meet, and the origin tool the corner starts.
//
// A ruler shows image coordinates counted from the assistant's origin in
// the rulers' unit, with a marker at the pointer; a right click offers the
// units. A left drag out of a ruler hands press, moves and release to the
// master viewport, where the window gives them to the assistant's guide
// tool. A drag from the corner moves the origin; a double click resets it.
// Created and owned as Qt children of the window by the assistant. GUI
// thread only.

#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QPixmap>
#include <QWidget>

class QAction;
class QInputEvent;

namespace Nuvel {
namespace DataView {

class Assistant;

// Label step and tick subdivisions for unitPixels viewport pixels per unit:
// labels at least about 70 pixels apart where the tables allow.
void GetSteps(int units, double unitPixels, int& step, int& sub1, int& sub2);

// Draws one ruler's scale for a viewport into drawing, from offset pixels
// along the ruler.
void DrawRulerSegment(QPixmap& drawing, Qt::Orientation orientation, const ViewSurface& viewport, int offset,
                      const Assistant& assistant);

class Ruler : public QWidget {
    Q_OBJECT
public:
    Ruler(Qt::Orientation orientation, Assistant* assistant, QWidget* parent);
    ~Ruler() override;

    void SetImageWindow(ImageWindow* window) { m_window = window; }
    Qt::Orientation Orientation() const { return m_orientation; }
    // redraw: rebuild the cached drawing at the next paint.
    void UpdateRuler(bool redraw);
    void SetMouse(const Detail::PointT<int>& global);
    void RetranslateActions();
    QAction* UnitAction(int units) const { return m_actions[units]; }
    bool NeedsRedraw() const { return m_redraw; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnActionSetPixels_triggered() { setUnits(0); }
    void OnActionSetInches_triggered() { setUnits(1); }
    void OnActionSetCentimeters_triggered() { setUnits(2); }
    void OnActionSetMillimeters_triggered() { setUnits(3); }
    void OnActionSetPoints_triggered() { setUnits(4); }
    void OnActionSetPicas_triggered() { setUnits(5); }
    void OnActionSetPercent_triggered() { setUnits(6); }
    void showContextMenu(const QPoint& pos);

private:
    void setUnits(int units);
    bool guideDragAllowed() const;

    Qt::Orientation m_orientation;
    Detail::PointT<int> m_mouse{0, 0};
    QPixmap m_drawing;
    bool m_redraw = true;
    Assistant* m_assistant;
    ImageWindow* m_window = nullptr;
    bool m_dragging = false;
    QAction* m_actions[7];
};

// Moves the assistant's origin: a crosshair follows the (snapped) pointer
// and the origin goes where the button is released inside the view.
class SetOriginTool : public AbstractTool {
public:
    explicit SetOriginTool(Assistant* assistant);
    ~SetOriginTool() override;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    int SupportedViewports() const override { return 3; }
    void UpdateCursor(eCursorUpdateMode) override {}
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
                     unsigned long time, const TabletInfo* tablet) override;
    void OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                      Qt::Orientation orientation, bool& handled, unsigned long time) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;
    SnapModes GetSnapMode() const override { return SnapModes(0x8F); }

    const GPU::Decoration& Crosshair() const { return m_crosshair; }

private:
    // The image point and its viewport point for a pointer position.
    void position(const IPt& pos, Qt::KeyboardModifiers modifiers, DPt& image, DPt& screen);

    GPU::Decoration m_crosshair;
    Assistant* m_assistant;
    IPt m_last{0, 0};
    bool m_pressed = false;
};

class CornerWidget : public QWidget {
    Q_OBJECT
public:
    CornerWidget(Assistant* assistant, QWidget* parent);
    ~CornerWidget() override;

    void SetImageWindow(ImageWindow* window) { m_window = window; }
    SetOriginTool& OriginTool() { return m_originTool; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Assistant* m_assistant;
    ImageWindow* m_window = nullptr;
    SetOriginTool m_originTool;
};

// Posts a copy of a mouse or key event to the window's master viewport,
// positioned by its global position. Nothing without one.
void ForwardToMasterViewport(ImageWindow* window, const QInputEvent* event);

} // namespace DataView
} // namespace Nuvel
