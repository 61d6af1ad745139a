/*
 * Maps parameter values to slider positions and back, for int and double, linear or bent around a
 * middle value. The scale classes hold width, count and minimum, and work on offsets from the
 * minimum in double. The two directions are inverse only up to rounding, so a round trip can
 * change a value.
 */
#include "gui/ParamScales.h"

#include "gui/ParamMath.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GUI {

namespace {
// Linear: value offset to position and back, over `span` values and `W`
// positions after the first.
int linearToSlider(double offset, double span, int W)
{
    // Tests for zero only, because a default scale has W = -1 and span = -1, whose step of 1 maps
    // a position to itself.
    if (W == 0 || span == 0.0)
        return 0;
    return truncToInt(offset / (span / W) + 0.5);
}

int nonLinearToSlider(double offset, double span, int W, double e)
{
    if (W == 0 || span <= 0.0)
        return 0;
    // Values outside the range go to the ends, and pow gets no negative base.
    double const d = std::min(std::max(offset, 0.0), span);
    double const t = d / span;
    // With e = 0.5 and W = 100, t = 0.04 gives min(0.2, 0.08), position 8, and t = 0.64 gives
    // min(0.8, 1.28), position 80.
    double const f = std::min(std::pow(t, e), t / e);
    return truncToInt(W * f + 0.5);
}

// The fraction of the span at position p.
double nonLinearFraction(int p, int W, double e)
{
    // Callers rule out W = 0 first. The larger branch undoes the smaller one above: position 8
    // gives max(0.0064, 0.04) = 0.04.
    double const t = double(p) / W;
    return std::max(std::pow(t, 1.0 / e), t * e);
}
} // namespace

double nonLinearExponent(double minimum, double span, double middle)
{
    if (!(span > 0.0))
        return 1.0;
    double const x = std::min((middle - minimum) / span, 0.5);
    // The negated test also sends NaN to the linear exponent.
    if (!(x > 0.0))
        return 1.0;
    // The smaller candidate puts the middle at one half: x = 0.1 takes 0.2, as 0.1 / 0.2 = 0.5; x
    // = 0.4 takes about 0.757, as 0.4^0.757 is 0.5.
    return std::min(2.0 * x, std::log(0.5) / std::log(x));
}

ParamScale::ParamScale(int width, int minimum, int maximum) : m_width(width) { setSliderRange(minimum, maximum); }

ParamScale::~ParamScale() = default;

void ParamScale::setSliderRange(int minimum, int maximum)
{
    // Computed in int, so maximum - minimum + 1 must fit one.
    m_count = maximum - minimum + 1;
    m_minimum = minimum;
}

int ParamScale::toSliderValue(int value) const
{
    return linearToSlider(double(value) - m_minimum, double(m_count) - 1.0, m_width - 1);
}

int ParamScale::fromSliderValue(int position) const
{
    int const W = m_width - 1;
    double const span = double(m_count) - 1.0;
    if (W == 0 || span == 0.0)
        return m_minimum;
    // Rounds the offset, not the value: for -10..10 on 9 pixels, position 3 gives trunc(7.5 + 0.5)
    // - 10 = -2.
    return truncToInt(position * (span / W) + 0.5) + m_minimum;
}

NonLinear::NonLinear(int width, int minimum, int maximum, int middle) : ParamScale(width, minimum, maximum)
{
    // Worked out once: a new width needs no other exponent, but a later setSliderRange leaves this
    // one unchanged.
    m_exponent = nonLinearExponent(minimum, double(maximum) - minimum, middle);
}

int NonLinear::toSliderValue(int value) const
{
    return nonLinearToSlider(double(value) - m_minimum, double(m_count) - 1.0, m_width - 1, m_exponent);
}

int NonLinear::fromSliderValue(int position) const
{
    int const W = m_width - 1;
    double const span = double(m_count) - 1.0;
    if (W == 0 || span <= 0.0)
        return m_minimum;
    return truncToInt(span * nonLinearFraction(position, W, m_exponent) + 0.5) + m_minimum;
}

ParamDblScale::ParamDblScale(int width, double minimum, double maximum) : m_width(width)
{
    setSliderRange(minimum, maximum);
}

ParamDblScale::~ParamDblScale() = default;

void ParamDblScale::setSliderRange(double minimum, double maximum)
{
    m_count = maximum - minimum + 1.0;
    m_minimum = minimum;
}

int ParamDblScale::toSliderValue(double value) const
{
    return linearToSlider(value - m_minimum, m_count - 1.0, m_width - 1);
}

double ParamDblScale::fromSliderValue(int position) const
{
    int const W = m_width - 1;
    double const span = m_count - 1.0;
    if (W == 0 || span == 0.0)
        return m_minimum;
    // Left unrounded; ParamDbl's spin box rounds it to its decimals.
    return position * (span / W) + m_minimum;
}

NonLinearDbl::NonLinearDbl(int width, double minimum, double maximum, double middle)
    : ParamDblScale(width, minimum, maximum)
{
    m_exponent = nonLinearExponent(minimum, maximum - minimum, middle);
}

int NonLinearDbl::toSliderValue(double value) const
{
    return nonLinearToSlider(value - m_minimum, m_count - 1.0, m_width - 1, m_exponent);
}

double NonLinearDbl::fromSliderValue(int position) const
{
    int const W = m_width - 1;
    double const span = m_count - 1.0;
    if (W == 0 || span <= 0.0)
        return m_minimum;
    return span * nonLinearFraction(position, W, m_exponent) + m_minimum;
}

} // namespace GUI
} // namespace Nuvel
