/*
 * Turns mouse positions into a light direction and draws a sphere lit from it. A press or drag
 * goes through pointTo, which scales the position to the unit disc, and setValue, which stores it
 * and asks for a repaint; the release then emits the stored value. Painting renders the sphere
 * afresh from the same two components and puts the crosshair over it. getRadius supplies the sizes
 * to both directions, so mouse and drawing agree on where the sphere lies.
 */
#include "app/NuvelLight.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GUI {

NuvelLight::NuvelLight(QWidget* parent)
    : QFrame(parent)
{
}

NuvelLight::~NuvelLight() = default;

// For 101 x 101 pixels the outer radius is 50, the arm 4 (50 / 12 rounded) and the sphere 50 - (4
// + 2) = 44. The arm is at least 3, so in a small widget the sphere radius reaches zero or below:
// at 11 x 11 it is 5 - 5 = 0. Callers must check for that.
void NuvelLight::getRadius(double* outer, double* marker, double* sphere) const
{
    int const m = std::min(width() - 1, height() - 1);
    double const R = m / 2.0;
    double const r = std::max(3.0, std::floor(R / 12.0 + 0.5));
    if (outer)
        *outer = R;
    if (marker)
        *marker = r;
    if (sphere)
        *sphere = R - (r + 2.0);
}

// From (0, 0), a value of (0.8, 0.8) first gives x = 0.8 with y cut to 0.6; then y differs from
// the stored 0.6, so y becomes 0.8 and x is cut to 0.6. The order of the two blocks is what lets y
// win. NaN fails the range tests and is not stored.
void NuvelLight::setValue(QPointF value)
{
    double const px = value.x();
    double const py = value.y();
    bool stored = false;
    if (px != m_x && px >= -1.0 && px <= 1.0) {
        m_x = px;
        if (px * px + py * py > 1.0) {
            double const y = std::sqrt(std::max(0.0, 1.0 - px * px));
            m_y = py < 0.0 ? -y : y;
        }
        stored = true;
    }
    if (py != m_y && py >= -1.0 && py <= 1.0) {
        m_y = py;
        if (px * px + py * py > 1.0) {
            double const x = std::sqrt(std::max(0.0, 1.0 - py * py));
            m_x = px < 0.0 ? -x : x;
        }
        stored = true;
    }
    if (stored)
        update();
}

void NuvelLight::pointTo(QPointF const& position)
{
    double S = 0.0;
    getRadius(nullptr, nullptr, &S);
    double const dx = position.x() - (width() - 1) / 2.0;
    double const dy = position.y() - (height() - 1) / 2.0;
    double const d = std::sqrt(dx * dx + dy * dy);
    // Inside the sphere the offset is divided by its radius, outside by its own length, which
    // lands on the rim. With radius 44, a point 22 pixels right of the centre gives x = 0.5, one
    // 88 pixels right gives x = 1.
    double const D = std::max(S, d);
    if (D <= 0.0)
        return; // a widget too small to hold a sphere
    setValue(QPointF(dx / D, dy / D));
}

void NuvelLight::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pointTo(event->localPos());
}

void NuvelLight::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are asked, not button() as in a
    // press.
    if (event->buttons() & Qt::LeftButton)
        pointTo(event->localPos());
}

void NuvelLight::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit valueChanged(QPointF(m_x, m_y));
}

// (u, v) must lie within the unit disc, or the root below is NaN; renderSphere tests its points
// before calling. At L = 0 the lit formula gives 0.2 x 255 = 51, the same as the unlit side, so no
// edge shows where the light ends.
int NuvelLight::shade(float lx, float ly, float lz, float u, float v)
{
    float const w = std::sqrt(1.0f - u * u - v * v);
    float const L = lx * u + ly * v + lz * w;
    if (L < 0.0f)
        return 51;
    float const g = (0.8f * L + 0.2f) * 255.0f;
    return std::clamp(int(std::floor(double(g) + 0.5)), 0, 255);
}

void NuvelLight::renderSphere(int n)
{
    if (m_sphere.isNull() || m_sphere.width() != n || m_sphere.height() != n)
        m_sphere = QImage(n, n, QImage::Format_ARGB32);
    // The image is reused while its size stays the same, and pixels beyond the rim are skipped
    // below, so old contents have to be cleared to transparent first.
    m_sphere.fill(0);
    double S = 0.0;
    getRadius(nullptr, nullptr, &S);
    if (S <= 0.0)
        return;
    float const lx = float(m_x);
    float const ly = float(m_y);
    // A direction on the rim can have x^2 + y^2 slightly above 1 by rounding; the cap keeps the
    // root from becoming NaN.
    float const lz = std::sqrt(1.0f - std::min(1.0f, float(m_x * m_x + m_y * m_y)));
    float const radius = float(S);
    float const half = float(n) / 2.0f;
    // A ninth of a pixel in sphere radii: steps -4 to 4 spread the samples evenly over one pixel
    // around its centre.
    float const t = 1.0f / radius / 9.0f;
    for (int i = 0; i < n; ++i) {
        QRgb* row = reinterpret_cast<QRgb*>(m_sphere.scanLine(i));
        float const v = (float(i) + 0.5f - half) / radius;
        for (int j = 0; j < n; ++j) {
            float const u = (float(j) + 0.5f - half) / radius;
            float const d = std::sqrt(u * u + v * v);
            if (d > 1.05f)
                continue;
            if (d < 0.95f) {
                int const g = shade(lx, ly, lz, u, v);
                row[j] = qRgba(g, g, g, 255);
                continue;
            }
            // The rim: 9 x 9 sub-samples, those inside the disc averaged.
            int k = 0;
            int sum = 0;
            for (int a = -4; a <= 4; ++a) {
                for (int b = -4; b <= 4; ++b) {
                    float const su = u + float(a) * t;
                    float const sv = v + float(b) * t;
                    if (1.0f - su * su - sv * sv >= 0.0f) {
                        ++k;
                        sum += shade(lx, ly, lz, su, sv);
                    }
                }
            }
            if (k > 0) {
                int const g = sum / k;
                // Grey is the mean of the samples inside the disc, and alpha their share of the
                // 81: 40 inside give 40 x 255 / 81 = 125. ARGB32 isn't premultiplied, so the grey
                // is stored undimmed.
                row[j] = qRgba(g, g, g, k * 255 / 81);
            }
        }
    }
}

void NuvelLight::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    int const w = width();
    int const h = height();
    int const n = std::min(w, h);
    if (n <= 0)
        return;
    renderSphere(n);

    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    int const cx = (w - 1) / 2;
    int const cy = (h - 1) / 2;
    auto roundHalfUp = [](double v) { return int(std::floor(v + 0.5)); };
    painter.drawImage(QPoint(roundHalfUp(cx - n / 2.0), roundHalfUp(cy - n / 2.0)), m_sphere);

    double r = 0.0;
    double S = 0.0;
    getRadius(nullptr, &r, &S);
    QPen pen(QColor(50, 50, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // Reverses the scaling of pointTo with the same radius, so the cross appears where the user
    // pressed inside the sphere, or on the rim for a press outside it.
    double const px = cx + S * m_x;
    double const py = cy + S * m_y;
    painter.drawLine(QLine(int(px), int(py - r), int(px), int(py + r)));
    painter.drawLine(QLine(int(px - r), int(py), int(px + r), int(py)));
}

} // namespace GUI
} // namespace Nuvel
