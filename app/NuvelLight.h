#pragma once
// The light-direction widget of the canvas panel: a grey sphere lit from
// the chosen direction, with a crosshair on the point that faces the light.
// The user clicks or drags that point with the left button; valueChanged
// reports the value once, when the button is let go.
//
// The value (x, y) lies in the unit disc: x to the right, y downward (the
// canvas options' light components); the component toward the viewer is
// sqrt(1 - x^2 - y^2) and is never stored. GUI thread only.

#include <QFrame>
#include <QImage>
#include <QPointF>

namespace Nuvel {
namespace GUI {

class NuvelLight : public QFrame
{
    Q_OBJECT
public:
    explicit NuvelLight(QWidget* parent = nullptr);
    ~NuvelLight() override;

    QPointF value() const { return QPointF(m_x, m_y); }
    // Outer radius, crosshair arm length and sphere radius in pixels, from
    // the widget's size; each pointer may be null.
    void getRadius(double* outer, double* marker, double* sphere) const;
    // Grey level of the sphere lit from (lx, ly, lz) at the sphere point
    // (u, v) in sphere radii: 51 where the light does not reach, else
    // 255 x (0.2 + 0.8 L) rounded, L the cosine of the incidence.
    static int shade(float lx, float ly, float lz, float u, float v);
    // The sphere image of the last paint (N x N, N the smaller side).
    QImage const& sphereImage() const { return m_sphere; }

public slots:
    // Each component is taken only when it lies in [-1, 1]; a point outside
    // the disc is brought onto its rim by the other component, the y
    // component winning. Repaints when a component was stored; emits
    // nothing.
    void setValue(QPointF value);

signals:
    void valueChanged(QPointF value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pointTo(QPointF const& position);
    void renderSphere(int n);

    QImage m_sphere;
    double m_x = 0.0;
    double m_y = 0.0;
};

} // namespace GUI
} // namespace Nuvel
