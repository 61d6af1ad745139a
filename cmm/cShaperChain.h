#pragma once
// A transform evaluated with its connection-space colour in double
// precision: the sampler of a precalculated grid and of its
// prelinearisation curves when nothing but the two profiles and the stage
// between them takes part (no proof, no gamut alarm).
//
// The transform's own 16-bit stages hold XYZ in steps of 1/32768 and clip
// it to 0..1.99997: one step near black is 0.0055 after a grey of gamma
// 2.0, 362 16-bit levels of its output, so grid nodes and prelinearisation
// curves sampled through them follow a staircase where the curve is steep;
// and the XYZ that black point compensation puts below 0 (the colours
// darker than the input's black point) or a saturated Lab above 2 loses
// its components one by one, which turns a dark colour's hue. Here each
// value goes device -> the input side -> XYZ (double) -> the stage between
// the two profiles (the black point compensation or the absolute step,
// unrounded) -> the output side -> device, one rounding at the end.
// A side is either
// - curves and a matrix (an RGB matrix-shaper of an XYZ connection space,
//   a grey profile): device -> the curves (the formula of a parametric
//   curve, the table of a sampled one, linearly between its entries) -> XYZ
//   (the colorant matrix, or the illuminant times the grey's curve; a grey
//   of a Lab connection space is its lightness, L* from the curve, its
//   luminance by the CIE formula) and back through the inverse matrix, or Y
//   over the illuminant's Y, and the curves reversed (the inverse formula,
//   or the table searched); negative XYZ components stay as they are until
//   the output's device values, which are clipped to their range;
// - the transform's own table (a profile's AToB or BToA LUT), evaluated as
//   the transform evaluates it, in 16-bit words of its connection space:
//   only the words at the table's own entry are encoded (each component
//   clipped to the encoding's range, as a table's input is), the words it
//   gives are decoded to double precision; two tables of one connection
//   space with no stage between pass the words as they are.
// Const and thread-safe once built and bound.

#include "cmm/cGammaTable.h"

#include <cstdint>

namespace Nuvel {
namespace CMM {

class cConversion;
class cLUT;
class cProfile;

class cShaperChain {
public:
    // From an input and an output profile; false (and not valid) unless
    // both are RGB matrix-shapers of an XYZ connection space or grey
    // profiles, and the output's matrix has an inverse.
    bool Build(const cProfile& input, const cProfile& output);
    // The same with the stage between the two sides, and a side that is
    // the transform's own table where `inTable` or `outTable` is the
    // connection space of its words (cConversion::XYZ or Lab; -1: the
    // profile's curves and matrix). The tables are given by Bind.
    bool Build(const cProfile& input, int inTable, const cConversion& stage, const cProfile& output, int outTable);
    // The chain with the transform's tables of its table sides; a chain
    // with a table side is valid only once bound (the transform owns its
    // tables: bind a copy while sampling, never keep one bound).
    cShaperChain Bound(const cLUT* inTable, const cLUT* outTable) const;
    // Whether a side is a table; whether the output side is.
    bool HasTable() const { return m_in.table >= 0 || m_out.table >= 0; }
    bool HasOutputTable() const { return m_out.table >= 0; }
    bool HasInputTable() const { return m_in.table >= 0; }
    bool IsValid() const
    {
        return m_valid && (m_in.table < 0 || m_inLUT) && (m_out.table < 0 || m_outLUT);
    }
    // 16-bit device values in, 16-bit device values out (rounded); as many
    // out as the output side has channels (a table's outputs).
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
        int table = -1; // the table's connection space (cConversion::eMode); -1: curves and a matrix
    };
    static bool TakeSide(const cProfile& p, bool input, Side& side);

    bool m_valid = false;
    Side m_in, m_out;
    double m_stage[3][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 } }; // XYZ' = M XYZ + O
    bool m_hasStage = false;
    const cLUT* m_inLUT = nullptr;
    const cLUT* m_outLUT = nullptr;
};

// A curve's value in double precision at x in 0..1: the formula of an
// intact parametric curve, otherwise its table linearly between entries;
// an empty curve is the identity.
double CurveValue(const cGammaTable& curve, double x);
// The input at which the curve reaches y (0..1): the inverse formula of an
// intact parametric curve, otherwise the table segment that holds y (found
// by bisection: a tone curve's table does not turn back), linearly; at or
// beyond the table's first or last value, the inner end of the run of
// entries that holds it (its end where there is no run).
double CurveInverse(const cGammaTable& curve, double y);
// The same with the curve's parametric state given (IsParametricIntact).
double CurveValue(const cGammaTable& curve, bool parametric, double x);
double CurveInverse(const cGammaTable& curve, bool parametric, double y);

} // namespace CMM
} // namespace Nuvel
