#pragma once
// A transform between two profiles made of tone curves and a colorant
// matrix (RGB matrix-shapers, grey profiles of an XYZ connection space),
// evaluated in double precision: the sampler of a precalculated grid and of
// its prelinearisation curves when both sides of the transform are such
// profiles and nothing stands between them (relative colorimetry, no black
// point compensation, no proof). A grey of a Lab connection space is its
// lightness, L* from the curve, its luminance by the CIE formula.
//
// The transform's own 16-bit stages hold XYZ in steps of 1/32768: one step
// near black is 0.0055 after a grey of gamma 2.0, 362 16-bit levels of its
// output, so grid nodes and prelinearisation curves sampled through them
// follow a staircase where the curve is steep. Here each value goes device
// -> the curves (the formula of a parametric curve, the table of a sampled
// one, linearly between its entries) -> XYZ (the colorant matrix, or the
// illuminant times the grey's curve) -> the output's inverse matrix, or Y
// over the illuminant's Y -> the output curves reversed (the inverse
// formula, or the table searched); negative XYZ components stay as they
// are until the output's device values, which are clipped to their range.
// One rounding, at the end. Const and thread-safe once built.

#include "cmm/cGammaTable.h"

#include <cstdint>

namespace Nuvel {
namespace CMM {

class cProfile;

class cShaperChain {
public:
    // From an input and an output profile; false (and not valid) unless
    // both are RGB matrix-shapers of an XYZ connection space or grey
    // profiles, and the output's matrix has an inverse.
    bool Build(const cProfile& input, const cProfile& output);
    bool IsValid() const { return m_valid; }
    // 16-bit device values in, 16-bit device values out (rounded).
    void Eval(const uint16_t* in, uint16_t* out) const;
    // The same without the rounding: 0..65535.
    void EvalExact(const uint16_t* in, double* out) const;

private:
    struct Side {
        int channels = 0;       // 1 grey, 3 RGB
        double matrix[3][3] = {}; // RGB: device (linear) -> XYZ, or XYZ -> linear device
        double white[3] = {};   // grey: the illuminant
        bool lightness = false; // grey of a Lab connection space: its curve gives L* / 100
        cGammaTable curves[3];
        bool parametric[3] = {}; // the curve's formula holds (checked once: the check sums its table)
    };
    static bool TakeSide(const cProfile& p, bool input, Side& side);

    bool m_valid = false;
    Side m_in, m_out;
};

// A curve's value in double precision at x in 0..1: the formula of an
// intact parametric curve, otherwise its table linearly between entries;
// an empty curve is the identity.
double CurveValue(const cGammaTable& curve, double x);
// The input at which the curve reaches y (0..1): the inverse formula of an
// intact parametric curve, otherwise the table segment that holds y (found
// by bisection: a tone curve's table does not turn back), linearly; beyond
// the table's range its end on that side.
double CurveInverse(const cGammaTable& curve, double y);
// The same with the curve's parametric state given (IsParametricIntact).
double CurveValue(const cGammaTable& curve, bool parametric, double x);
double CurveInverse(const cGammaTable& curve, bool parametric, double y);

} // namespace CMM
} // namespace Nuvel
