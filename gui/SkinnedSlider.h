#pragma once
// A QSlider with an optional range of doubles onto which its integer
// positions map linearly; it reports its position also as a double.
// GUI thread only.
//
// Mapping, with min..max the integer range and dmin..dmax the double range
// (no double range while dmin == dmax, as at construction):
//   convertIntToDouble(p) = (p - min) * (dmax - dmin) / (max - min) + dmin
//   convertDoubleToInt(d) = min + round((max - min) * (d - dmin) / (dmax - dmin))
// rounding halves upward; without a range either way is the identity (the
// double rounded). Neither direction clamps: the slider clamps when set.

#include <QSlider>
#include <QTimer>

namespace Nuvel {
namespace GUI {

class SkinnedSlider : public QSlider {
    Q_OBJECT
public:
    explicit SkinnedSlider(QWidget* parent = nullptr);
    SkinnedSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~SkinnedSlider() override;

    // The double values at the slider's minimum and maximum positions,
    // written directly by the owner; equal values mean no double range.
    double doubleMinimum = 0.0;
    double doubleMaximum = 0.0;

    bool hasDoubleRange() const { return doubleMinimum != doubleMaximum; }
    double convertIntToDouble(int position) const;
    int convertDoubleToInt(double value) const;

public slots:
    // Nothing when `value` is the current position; else QSlider's setValue
    // (which clamps and notifies), then, with a double range,
    // valueDoubleChanged once more.
    void setValue(int value);
    // Nothing without a double range or when the mapped position is the
    // current one; else as setValue.
    void setDoubleValue(double value);

signals:
    void valueDoubleChanged(double value);

protected:
    // Every change but a range change reports the position as a double
    // (0.0 without a double range).
    void sliderChange(SliderChange change) override;
};

} // namespace GUI
} // namespace Nuvel

// The slider of the parameter row NuvelParam: announces the end of a slider
// edit with calculateNowSignal() at once when the mouse button is let go,
// and 500 ms after the last wheel step. Dragging, keys and programmatic
// changes announce nothing. Single and page step 1.
class NuvelSlider : public Nuvel::GUI::SkinnedSlider {
    Q_OBJECT
public:
    explicit NuvelSlider(QWidget* parent = nullptr);
    ~NuvelSlider() override;

    // QSlider's hints while the application's own style is in force;
    // otherwise built from the process-wide slider length and thickness,
    // which every constructed NuvelSlider measures from its style.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static int sliderLength();
    static int sliderThickness();

signals:
    void calculateNowSignal();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QTimer m_endOfEdit; // single-shot, 500 ms; child "endOfEdit"
};
