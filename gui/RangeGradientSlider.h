#pragma once
// A horizontal band showing a two-colour gradient with any number of small
// arrow-shaped thumbs under it, each at a position 0..1. Thumbs can be
// fixed, kept in order or allowed to overlap; in glue mode thumbs 2k and
// 2k+1 pair up into ranges whose ends can sit together and be pulled apart.
// GUI thread only.
//
// Geometry of a W x H widget: the band runs from (4, 1) to (W - 5, H - 5);
// a thumb at p is a 9 x 8 image with its left edge at round(p * (W - 9))
// (halves away from zero) and its top at H - 8. Two positions are equal
// when they differ by at most 0.0001. A widget narrower than 9 pixels or
// shorter than 6 ignores presses and paints only its background.
//
// Signals: valueChanged(index, position) at every move of a thumb;
// defferedValueChanged() (when switched on) every 4th tick of a 32 ms timer
// while a thumb is held, counted from the last move; valueCommit() when a
// drag that moved something ends. The separating modifier that pulls a
// together pair apart is Qt's Control modifier (the Command key on a Mac).

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace Nuvel {
namespace GUI {

class RangeGradientSlider : public QWidget {
    Q_OBJECT
public:
    // One thumb at 0, fill white, outline black.
    explicit RangeGradientSlider(QWidget* parent = nullptr);
    ~RangeGradientSlider() override;

    // Replaces all thumbs: positions copied, stacking order 0..n-1, none
    // fixed, fill white, outline black. A thumb being dragged is let go.
    void setPointList(std::vector<float> const& positions);
    void getPointList(std::vector<float>& positions) const;
    // The position of a thumb; -1 for an index out of range.
    float getPos(int index) const;
    int count() const { return int(m_positions.size()); }

    // Fill and outline of one thumb; ignored for an index out of range.
    void setColors(int index, QColor const& fill, QColor const& outline);
    // The band's start and end colours.
    void setBrushColors(QColor const& start, QColor const& end);
    // Fixes or frees a thumb and, when `position` lies in 0..1, moves it
    // there; in glue mode its partner too. Out-of-range indices are ignored.
    void setFixed(int index, bool fixed, float position);
    bool isFixed(int index) const;
    void setGlueMode(bool on);
    bool glueMode() const { return m_glue; }
    // Switching overlapping off sorts the positions ascending.
    void setCanOverlap(bool on);
    bool canOverlap() const { return m_canOverlap; }
    // The partner in glue mode (i - 1 for odd i, i + 1 for even i when it
    // exists), else -1.
    int glueSlider(int index) const;
    // index < 0 and position >= 0: any thumb at the position; an index in
    // range: true when the position is negative or equals that thumb's;
    // false for an index past the end.
    bool isEqualValue(int index, float position) const;
    // Moves a thumb to a position as one drag step; `separate` acts as the
    // separating modifier.
    void updSlider(int index, float position, bool separate);
    // The same for the grabbed thumb from a pointer x coordinate.
    void calsSliderPos(int x, bool separate);

    void setUsedDefferedValueChanged(bool on) { m_defferedOn = on; }
    bool usedDefferedValueChanged() const { return m_defferedOn; }
    void startDefferedTimer();
    void stopDefferedTimer();

    QRect bandRect() const;
    // The thumb's left edge in pixels.
    int thumbX(float position) const;
    // The thumb being dragged, -1 when none.
    int grabbed() const { return m_grabbed; }
    // Thumb indices, topmost first.
    std::vector<int> stackingOrder() const;

signals:
    void valueChanged(int index, float position);
    void defferedValueChanged();
    void valueCommit();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Shape { None, Whole, LeftHalf, Pair, RightHalf };

    static bool equal(float a, float b);
    bool usable() const;
    bool together(int index) const;
    void resetGrab();
    void dragStep(int index, float t, bool separate);
    float pointerToPosition(int x) const;
    Shape shapeOf(int index) const;
    void dropImages();

    bool m_glue = false;
    std::vector<float> m_positions;
    std::vector<float> m_stacking; // thumb indices (as floats), topmost first
    std::vector<QColor> m_fill;
    std::vector<QColor> m_outline;
    std::vector<bool> m_fixed;
    std::vector<QPixmap> m_images;
    std::vector<Shape> m_imageShapes; // the shape each cached image shows
    int m_grabbed = -1;
    int m_grabbedPartner = -1;
    float m_grabbedStart = 0;
    float m_partnerStart = 0;
    int m_grabOffset = 0;
    bool m_firstMovePending = false;
    bool m_canOverlap = false;
    QBrush m_bandBrush{Qt::transparent, Qt::SolidPattern};
    QColor m_bandStart{Qt::black};
    QColor m_bandEnd{Qt::white};
    int m_bandWidth = -1;
    bool m_defferedOn = false;
    int m_defferedTimer = 0;
    int m_tickCount = 0;
};

} // namespace GUI
} // namespace Nuvel
