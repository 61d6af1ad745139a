#include "gui/ToneCurve.h"

#include "style/Skin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Nuvel {
namespace GUI {

namespace {
// Distance in pixels within which the pointer counts as near the curve.
int const kNearCurve = 14;
// Distance below which the pointer picks a point.
int const kPickRadius = 6;

float limitUnit(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
} // namespace

ToneCurve::ToneCurve(QWidget* parent) : QFrame(parent)
{
    m_points = {PointT<float>(0.0f, 0.0f), PointT<float>(1.0f, 1.0f)};
    setFrameStyle(QFrame::StyledPanel);
    setMouseTracking(true);
    setFixedSize(sizeHint());
    m_W = width() - 2 * frameWidth();
    m_H = height() - 2 * frameWidth();
    m_clip = QRegion(0, -1, m_W, m_H);
    rebuildCurve();
}

ToneCurve::~ToneCurve()
{
    restoreCursor();
}

void ToneCurve::SetPoints(const std::vector<PointT<float>>& points)
{
    m_points.clear();
    m_points.reserve(points.size());
    for (const PointT<float>& p : points)
        m_points.emplace_back(limitUnit(p.x), limitUnit(p.y));
    m_grabbed = -1;
    m_dragging = false;
    rebuildCurve();
    update();
}

void ToneCurve::GetPoints(std::vector<PointT<float>>& points) const
{
    points = m_points;
}

void ToneCurve::GetCurve(std::vector<unsigned char>& table, unsigned int n)
{
    NormalizePoints();
    table.assign(n, 0);
    SplineFunc(m_points, table, int(n), int(std::min(n, 256u)));
}

void ToneCurve::GetCurve(std::vector<unsigned short>& table, unsigned int n)
{
    NormalizePoints();
    table.assign(n, 0);
    SplineFunc(m_points, table, int(n), int(std::min(n, 65536u)));
}

void ToneCurve::GetCurve(std::vector<float>& table, unsigned int n)
{
    std::vector<unsigned short> words;
    GetCurve(words, n);
    table.resize(n);
    for (unsigned int i = 0; i < n; ++i)
        table[i] = float(words[i]) / float(n);
}

bool ToneCurve::SetCurve(std::vector<unsigned int>& curve)
{
    if (curve.size() != std::size_t(m_W))
        return false;
    m_curve.swap(curve);
    update();
    return true;
}

void ToneCurve::SetBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
}

QSize ToneCurve::sizeHint() const
{
    return m_sizeHint + QSize(2 * frameWidth(), 2 * frameWidth());
}

void ToneCurve::setSizeHint(QSize size)
{
    m_sizeHint = size;
    setFixedSize(sizeHint());
}

void ToneCurve::setPointStyle(int style)
{
    m_pointStyle = style;
    update();
}

void ToneCurve::setGridDivisions(int gx, int gy)
{
    m_gridX = std::max(1, gx);
    m_gridY = std::max(1, gy);
    update();
}

bool ToneCurve::IsInside() const
{
    return m_mouseX >= 1 && m_mouseX <= m_W && m_mouseY >= 1 && m_mouseY <= m_H;
}

bool ToneCurve::IsNearCurve() const
{
    if (m_curve.empty())
        return false;
    int const first = std::max(0, m_mouseX - kNearCurve);
    int const last = std::min(int(m_curve.size()) - 1, m_mouseX + kNearCurve);
    for (int c = first; c <= last; ++c)
        if (std::abs(int(m_curve[std::size_t(c)]) - m_mouseY) <= kNearCurve)
            return true;
    return false;
}

int ToneCurve::pixelX(int index) const
{
    return int(m_points[std::size_t(index)].x * float(m_W));
}

bool ToneCurve::IsNearPoint()
{
    int const count = int(m_points.size());
    if (count < 2)
        return false;
    int const px = m_mouseX, py = m_mouseY;
    // Left of the first point and right of the last, whatever the height.
    if (px >= 0 && px < pixelX(0)) {
        m_grabbed = 0;
        m_limitLow = 0;
        m_limitHigh = pixelX(1) - 1;
        return true;
    }
    if (pixelX(count - 1) < px && px < m_W) {
        m_grabbed = count - 1;
        m_limitLow = pixelX(count - 2) + 1;
        m_limitHigh = m_W - 1;
        return true;
    }
    auto distance = [&](int i) {
        PointT<float> const& p = m_points[std::size_t(i)];
        int const dx = int(float(px) - p.x * float(m_W));
        int const dy = int(float(py) - p.y * float(m_H));
        return std::sqrt(double(dx) * dx + double(dy) * dy);
    };
    for (int a = 0; a + 1 < count; ++a) {
        int const b = a + 1;
        if (!(pixelX(a) - 3 < px && px < pixelX(b) + 3))
            continue;
        double const da = distance(a), db = distance(b);
        int picked = -1;
        if (da < db && da < kPickRadius)
            picked = a;
        else if (db < kPickRadius)
            picked = b;
        if (picked < 0)
            continue;
        m_grabbed = picked;
        m_limitLow = picked == 0 ? 0 : pixelX(picked - 1) + 1;
        m_limitHigh = picked == count - 1 ? m_W - 1 : pixelX(picked + 1) - 1;
        return true;
    }
    return false;
}

bool ToneCurve::CapturePoint()
{
    if (IsNearPoint()) {
        m_points[std::size_t(m_grabbed)] = PointT<float>(float(m_mouseX) / float(m_W), float(m_mouseY) / float(m_H));
        return true;
    }
    int const count = int(m_points.size());
    for (int i = 0; i < count; ++i) {
        if (float(m_mouseX) / float(m_W) < m_points[std::size_t(i)].x) {
            m_points.insert(m_points.begin() + i,
                            PointT<float>(float(m_mouseX) / float(m_W), float(m_mouseY) / float(m_H)));
            m_grabbed = i;
            m_limitLow = i == 0 ? 0 : pixelX(i - 1) + 1;
            m_limitHigh = pixelX(i + 1) - 1;
            return false;
        }
    }
    m_grabbed = -1;
    return false;
}

void ToneCurve::GetPos(QMouseEvent* event)
{
    int const fw = frameWidth();
    int const px = event->pos().x() - fw;
    int const py = (height() - 1) - event->pos().y() - fw;
    if (px != m_mouseX || py != m_mouseY) {
        m_mouseX = px;
        m_mouseY = py;
        emit MousePosChanged(QPoint(px, py));
    }
}

void ToneCurve::NormalizePoints()
{
    if (m_points.empty()) {
        m_points = {PointT<float>(0.0f, 0.0f), PointT<float>(1.0f, 1.0f)};
        m_grabbed = -1;
    } else if (m_points.size() == 1) {
        PointT<float> const only = m_points.front();
        m_points.clear();
        if (std::fabs(only.x) > 1e-6f)
            m_points.emplace_back(0.0f, 0.0f);
        m_points.push_back(only);
        if (std::fabs(only.x - 1.0f) > 1e-6f)
            m_points.emplace_back(1.0f, 1.0f);
        m_grabbed = -1;
    } else {
        // A stable sort keeps the grabbed point's identity when nothing moves.
        PointT<float> grabbed;
        if (m_grabbed >= 0)
            grabbed = m_points[std::size_t(m_grabbed)];
        std::stable_sort(m_points.begin(), m_points.end(), UDgreater);
        if (m_grabbed >= 0)
            for (std::size_t i = 0; i < m_points.size(); ++i)
                if (m_points[i] == grabbed) {
                    m_grabbed = int(i);
                    break;
                }
    }
}

void ToneCurve::rebuildCurve()
{
    NormalizePoints();
    m_curve.assign(std::size_t(std::max(0, m_W)), 0u);
    if (m_W > 0 && m_H > 0)
        SplineFunc(m_points, m_curve, m_W, m_H);
}

void ToneCurve::setCursorShape(Qt::CursorShape shape)
{
    if (!m_cursorOverridden) {
        QApplication::setOverrideCursor(QCursor(shape));
        m_cursorOverridden = true;
    } else {
        QApplication::changeOverrideCursor(QCursor(shape));
    }
}

void ToneCurve::restoreCursor()
{
    if (m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
}

void ToneCurve::deletePoint(int index)
{
    if (index < 0 || index >= int(m_points.size()))
        return;
    m_points.erase(m_points.begin() + index);
    m_grabbed = -1;
    m_changedByMouse = true;
}

void ToneCurve::emitChangedByMouse()
{
    if (m_changedByMouse) {
        m_changedByMouse = false;
        emit ChangedByMouse();
    }
}

void ToneCurve::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_editingEnabled)
        return;
    GetPos(event);
    if (!m_cursorOverridden)
        setCursorShape(Qt::ArrowCursor);
    if (!m_dragging || m_grabbed < 0) {
        if (IsInside() && IsNearCurve()) {
            setCursorShape(IsNearPoint() ? Qt::SizeAllCursor : Qt::CrossCursor);
            m_nearCurve = true;
        } else {
            setCursorShape(Qt::ArrowCursor);
            m_nearCurve = false;
        }
        return;
    }
    int const last = int(m_points.size()) - 1;
    PointT<float>& p = m_points[std::size_t(m_grabbed)];
    if (m_grabbed == 0 || m_grabbed == last) {
        int const x = std::max(m_limitLow, std::min(m_limitHigh, m_mouseX));
        int const y = std::max(0, std::min(m_H, m_mouseY));
        p = PointT<float>(float(x) / float(m_W), float(y) / float(m_H));
    } else if (m_mouseX < 1 || m_mouseX > m_W || m_mouseY < 1 || m_mouseY > m_H) {
        deletePoint(m_grabbed);
        m_dragging = false;
    } else {
        int const x = std::max(m_limitLow, std::min(m_limitHigh, m_mouseX));
        p = PointT<float>(float(x) / float(m_W), float(m_mouseY) / float(m_H));
    }
    m_changedByMouse = true;
    rebuildCurve();
    update();
}

void ToneCurve::mousePressEvent(QMouseEvent* event)
{
    if (!m_editingEnabled)
        return;
    GetPos(event);
    m_changedByMouse = false;
    if (event->button() == Qt::LeftButton) {
        if (IsInside() && IsNearCurve()) {
            m_nearCurve = true;
            if (!CapturePoint() && m_grabbed >= 0)
                m_changedByMouse = true;
            m_dragging = m_grabbed >= 0;
        }
    } else if (event->button() == Qt::RightButton && !m_dragging) {
        if (IsNearPoint() && m_grabbed > 0 && m_grabbed < int(m_points.size()) - 1)
            deletePoint(m_grabbed);
    }
    rebuildCurve();
    update();
}

void ToneCurve::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_editingEnabled)
        return;
    GetPos(event);
    if (event->button() == Qt::RightButton) {
        emitChangedByMouse();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A point dragged out of the square was already removed and dragging
    // stopped: the change is still reported here.
    int const g = m_dragging ? m_grabbed : -1;
    if (g >= 0) {
        int const last = int(m_points.size()) - 1;
        bool const passedRight = g < last && m_points[std::size_t(g)].x >= m_points[std::size_t(g + 1)].x;
        bool const passedLeft = g > 0 && m_points[std::size_t(g - 1)].x >= m_points[std::size_t(g)].x;
        if (passedRight || passedLeft)
            deletePoint(g);
    }
    m_dragging = false;
    rebuildCurve();
    update();
    emitChangedByMouse();
}

void ToneCurve::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (!m_editingEnabled)
        return;
    if (m_dragging && m_grabbed > 0 && m_grabbed < int(m_points.size()) - 1) {
        deletePoint(m_grabbed);
        rebuildCurve();
        update();
    }
    restoreCursor();
    m_nearCurve = false;
    m_dragging = false;
    emitChangedByMouse();
}

void ToneCurve::DrawGrid(QPainter& painter)
{
    painter.setPen(m_gridPen);
    for (int k = 0;; ++k) {
        int const x = k * m_W / m_gridX;
        if (x >= m_W - 1)
            break;
        painter.drawLine(x, 0, x, m_H - 1);
    }
    for (int k = 0;; ++k) {
        int const y = k * m_H / m_gridY;
        if (y >= m_H - 1)
            break;
        painter.drawLine(0, y, m_W - 1, y);
    }
    painter.drawLine(0, 0, m_W - 1, m_H - 1);
}

void ToneCurve::DrawPoint(QPainter& painter, int x, int y)
{
    switch (m_pointStyle) {
    case 1:
        painter.drawEllipse(QRect(QPoint(x - 2, y - 2), QPoint(x + 1, y + 1)));
        break;
    case 2:
        painter.drawRect(QRect(QPoint(x - 2, y - 2), QPoint(x + 1, y + 1)));
        break;
    case 3:
        painter.drawLine(x - 4, y, x + 4, y);
        painter.drawLine(x, y - 4, x, y + 4);
        break;
    default:
        break;
    }
}

void ToneCurve::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    int const fw = frameWidth();
    // y up, origin at the bottom-left pixel of the curve area.
    painter.translate(fw, height() - 1 - fw);
    painter.scale(1, -1);
    painter.setClipRegion(m_clip);
    painter.drawPixmap(0, -1, m_background);

    m_curvePen = QPen(Style::Skin::getColor(Style::Skin::ChartPen, QColor(Qt::black)), 0);
    m_gridPen = QPen(Style::Skin::getColor(Style::Skin::ChartGrid, QColor(187, 187, 187)), 0);
    DrawGrid(painter);

    painter.setPen(m_curvePen);
    if (!m_curve.empty()) {
        painter.drawLine(0, 0, 0, int(m_curve[0]));
        for (std::size_t i = 1; i < m_curve.size(); ++i)
            painter.drawLine(int(i - 1), int(m_curve[i - 1]), int(i), int(m_curve[i]));
    }
    if (m_pointStyle != 0)
        for (const PointT<float>& p : m_points)
            DrawPoint(painter, int(p.x * float(m_W)), int(p.y * float(m_H)));
}

void ToneCurve::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_W = width() - 2 * frameWidth();
    m_H = height() - 2 * frameWidth();
    m_clip = QRegion(0, -1, m_W, m_H);
    if (m_W > 0 && m_H > 0) {
        if (m_backgroundImage.isNull()) {
            m_background = QPixmap(m_W, m_H);
            m_background.fill(Qt::white);
        } else {
            m_background = QPixmap::fromImage(
                m_backgroundImage.scaled(m_W, m_H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    } else {
        m_background = QPixmap();
    }
    rebuildCurve();
    emit Resized();
}

} // namespace GUI
} // namespace Nuvel
