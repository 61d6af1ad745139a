#pragma once
// The scales of the parameter rows Param and ParamDbl: how a value maps to
// a position of the gradient slider and back. Plain value objects, usable
// without a display.
//
// Linear scale over minimum..maximum (span = maximum - minimum) and a slider
// of `width` pixels (W = width - 1 positions after the first):
//   toSliderValue(v)   = trunc((v - minimum) / (span / W) + 0.5)
//   fromSliderValue(p) = trunc(p * (span / W) + 0.5) + minimum
// (the double scale: p * (span / W) + minimum, unrounded). A new scale has
// all fields 0 and maps positions to equal values.
//
// Non-linear scale with a middle value: x = min((middle - minimum) / span,
// 0.5), exponent e = min(2x, ln 0.5 / ln x) when x > 0, else 1. Then
//   fromSliderValue(p): t = p / W, f = max(t^(1/e), t * e), value span * f + minimum
//   toSliderValue(v):   t = (v - minimum) / span limited to 0..1, f = min(t^e, t / e), W * f
// so the middle value sits at the centre of the slider (linear with slope e
// near the start, a power curve beyond). A middle at or beyond the midpoint
// of the range, or at or below the minimum, gives the linear mapping.
//
// A slider of one pixel or less (W = 0) or an empty span has no mapping:
// every value maps to position 0 and every position to the minimum.

namespace Nuvel {
namespace GUI {

class ParamScale {
public:
    ParamScale() = default;
    ParamScale(int width, int minimum, int maximum);
    virtual ~ParamScale();

    virtual int toSliderValue(int value) const;
    virtual int fromSliderValue(int position) const;

    void setSliderWidth(int width) { m_width = width; }
    void setSliderRange(int minimum, int maximum);
    int sliderWidth() const { return m_width; }
    int count() const { return m_count; }
    int minimum() const { return m_minimum; }

protected:
    int m_width = 0;   // pixels the slider travels over
    int m_count = 0;   // maximum - minimum + 1
    int m_minimum = 0;
};

class NonLinear : public ParamScale {
public:
    NonLinear(int width, int minimum, int maximum, int middle);
    int toSliderValue(int value) const override;
    int fromSliderValue(int position) const override;
    double exponent() const { return m_exponent; }

private:
    double m_exponent = 1.0;
};

class ParamDblScale {
public:
    ParamDblScale() = default;
    ParamDblScale(int width, double minimum, double maximum);
    virtual ~ParamDblScale();

    virtual int toSliderValue(double value) const;
    virtual double fromSliderValue(int position) const;

    void setSliderWidth(int width) { m_width = width; }
    void setSliderRange(double minimum, double maximum);
    int sliderWidth() const { return m_width; }
    double count() const { return m_count; }
    double minimum() const { return m_minimum; }

protected:
    int m_width = 0;
    double m_count = 0.0;   // maximum - minimum + 1
    double m_minimum = 0.0;
};

class NonLinearDbl : public ParamDblScale {
public:
    NonLinearDbl(int width, double minimum, double maximum, double middle);
    int toSliderValue(double value) const override;
    double fromSliderValue(int position) const override;
    double exponent() const { return m_exponent; }

private:
    double m_exponent = 1.0;
};

// The exponent of a non-linear scale (see above); 1.0 for a linear one.
double nonLinearExponent(double minimum, double span, double middle);

} // namespace GUI
} // namespace Nuvel
