#pragma once
// A tone-curve editor: a framed square with a grid and the natural cubic
// spline through control points in the unit square (y up). Clicking on the
// curve adds a point, dragging moves it, a right click or dragging it out
// of the square removes it; the first and the last point stay. The owner
// reads the curve as a table of any length (GetCurve). GUI thread only.

#include "base/SplineFunc.h"

#include <QFrame>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QRegion>

#include <vector>

namespace Nuvel {
namespace GUI {

class ToneCurve : public QFrame
{
    Q_OBJECT
public:
    explicit ToneCurve(QWidget* parent = nullptr);
    ~ToneCurve() override;

    // Replaces the points, each coordinate limited to 0..1 (an empty list
    // leaves none: the curve then runs from (0, 0) to (1, 1)); rebuilds the
    // curve and repaints.
    void SetPoints(const std::vector<PointT<float>>& points);
    void GetPoints(std::vector<PointT<float>>& points) const;

    // The curve as a table of n entries with values 0..n-1 (for bytes and
    // words at most the type's own range), after normalising the points.
    void GetCurve(std::vector<unsigned char>& table, unsigned int n);
    void GetCurve(std::vector<unsigned short>& table, unsigned int n);
    // The same through a 16-bit table, each entry divided by n.
    void GetCurve(std::vector<float>& table, unsigned int n);

    // Swaps `curve` with the widget's column heights when it has exactly W
    // entries (the caller gets the old curve) and returns true; otherwise
    // returns false and changes nothing.
    bool SetCurve(std::vector<unsigned int>& curve);

    // Scaled (ignoring the aspect ratio) into the curve area's background at
    // the next resize.
    void SetBackgroundImage(const QImage& image);

    // The curve-area size; the hint returned includes the frame on both
    // sides, and setting it fixes the widget to that size.
    QSize sizeHint() const override;
    void setSizeHint(QSize size);

    // Marker of control points: 0 none, 1 small circle, 2 small square,
    // 3 cross.
    void setPointStyle(int style);
    int pointStyle() const { return m_pointStyle; }
    void setEditingEnabled(bool enabled) { m_editingEnabled = enabled; }
    bool editingEnabled() const { return m_editingEnabled; }
    void setGridDivisions(int gx, int gy);

    int curveWidth() const { return m_W; }
    int curveHeight() const { return m_H; }
    // Column heights 0..H-1 of the W columns.
    const std::vector<unsigned int>& curve() const { return m_curve; }
    // The pointer in curve coordinates (x right, y up from the bottom-left
    // corner of the curve area).
    QPoint mousePos() const { return QPoint(m_mouseX, m_mouseY); }
    bool isDragging() const { return m_dragging; }
    bool isNearCurveFlag() const { return m_nearCurve; }
    // Index of the point under the mouse or being dragged; -1 for none.
    int grabbedIndex() const { return m_grabbed; }

    bool IsInside() const;
    bool IsNearCurve() const;
    // Finds the point the pointer picks and its drag limits (pixels).
    bool IsNearPoint();
    // Grabs the picked point and moves it to the pointer (true), or inserts
    // a new point there and grabs it (false).
    bool CapturePoint();
    // Stores the pointer position of the event in curve coordinates and
    // emits MousePosChanged when it changed.
    void GetPos(QMouseEvent* event);
    void NormalizePoints();
    void rebuildCurve();

signals:
    void MousePosChanged(QPoint pos);
    void ChangedByMouse();
    void Resized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void DrawGrid(QPainter& painter);
    void DrawPoint(QPainter& painter, int x, int y);

private:
    void setCursorShape(Qt::CursorShape shape);
    void restoreCursor();
    void deletePoint(int index);
    void emitChangedByMouse();
    int pixelX(int index) const;

    std::vector<unsigned int> m_curve;
    std::vector<PointT<float>> m_points;
    int m_grabbed = -1;
    int m_limitLow = 0;
    int m_limitHigh = 0;
    bool m_dragging = false;
    bool m_changedByMouse = false;
    int m_W = 256;
    int m_H = 256;
    bool m_nearCurve = false;
    QRegion m_clip;
    QPen m_curvePen;
    QPen m_gridPen;
    int m_gridX = 4;
    int m_gridY = 4;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_editingEnabled = true;
    QPixmap m_background;
    QImage m_backgroundImage;
    int m_pointStyle = 0;
    bool m_cursorOverridden = false;
    QSize m_sizeHint = QSize(256, 256);
};

} // namespace GUI
} // namespace Nuvel
