#pragma once
// Evaluation of a joined RGB-to-RGB matrix-shaper for runs of pixels.
//
// Between two matrix/TRC profiles a transform evaluates per pixel the input
// curves, one 3x3 matrix, a clip and the inverse output curves
// (cMatrixShaper::Eval_NonePCS, integer arithmetic). That is exact to the
// profiles' curves and matrices, unlike a precalculated grid, which clips
// inside its cells at the gamut's edge. A cShaperRun computes the same
// values as the matrix-shaper, to the bit, with its inner steps inline:
// the input side of each channel is tabulated for the 256 values of 8-bit
// samples (taken as s * 257) and for the 65536 values of 16-bit ones, and
// the output side is one table lookup per channel (for 8-bit results the
// 16-bit result v packed as (v + 127) / 257).
//
// White fix: when set, an input of device white (0xFFFF in all three
// channels) gives device white exactly, as the precalculated links do
// after their white fix; the matrix's rounding otherwise leaves it a code
// or two short of 0xFFFF.
//
// The interface mirrors cLinkRun's (Axis, Axis8, Interpolate,
// Interpolate8), so that the run loops serve both. Const use is
// thread-safe; Set and Clear are not. Cost: 24 KiB of 8-bit input tables,
// 256 KiB a distinct input curve and 192 KiB a distinct output curve (one
// table each when the three curves are equal, as they mostly are).

#include "cmm/cGammaTable.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace CMM {

class cLUT;
class cMatrixShaper;

class cShaperRun {
public:
    // Four 32-bit lanes (GCC vector extension: SSE2 registers on x86-64).
    typedef int32_t I32x4 __attribute__((vector_size(16)));
    typedef uint32_t U32x4 __attribute__((vector_size(16)));

    // One channel's input, as its share of the matrix product: the three
    // products m[i][c] * v of the channel's linear value v (a plain integer
    // in 16.16 storage, 0..65536 for 0..1) split into p = 65536 hi + lo
    // with 0 <= lo < 65536, so that the three channels' sums stay in 32
    // bits and give the 64-bit sum's rounding exactly. Lane 3 of hi is 1
    // when the sample was at the top, 0 otherwise.
    struct sAxis {
        I32x4 hi;
        I32x4 lo;
    };

    // Takes the joined shaper's matrix and curves; false (and unusable)
    // when the shaper is not a joined device-to-device one.
    bool Set(const cMatrixShaper& joined, bool whiteFix);
    // Takes a device link's LUT of three inputs and outputs that holds no
    // grid: per-channel curves, at most one matrix with its offset, and
    // per-channel curves after it (a link written from a matrix-shaper
    // pair, "curves, matrix, curves"). The run then equals cLUT::Eval on
    // that LUT to the bit (its curve stages tabulated one after the other,
    // the matrix stage's 16.16 arithmetic). False (and unusable) for any
    // other LUT.
    bool SetLink(const cLUT& link);
    void Clear();
    bool IsUsable() const { return m_usable; }
    int Outputs() const { return 3; }
    bool FourSlots() const { return true; }

    // The input of channel c (0..2) for a 16-bit engine value.
    sAxis Axis(int c, uint16_t v) const
    {
        // With m = 65536 mh + ml (0 <= ml < 65536) and 0 <= x <= 65536:
        // m x = 65536 (mh x + (ml x >> 16)) + (ml x & 0xFFFF), where ml x
        // fits in 32 unsigned bits.
        const int32_t x = m_in16[c][v];
        const U32x4 xu = U32x4{} + uint32_t(x);
        const U32x4 l = m_mLo[c] * xu;
        sAxis a;
        a.hi = m_mHi[c] * (I32x4{} + x) + I32x4(l >> 16);
        a.lo = I32x4(l & 0xFFFFu);
        a.hi[3] = v == 0xFFFF;
        return a;
    }
    // The input of channel c for the 8-bit sample s, taken as s * 257.
    const sAxis& Axis8(int c, uint8_t s) const { return m_axis8[c][s]; }

    // The three 16-bit outputs; `out` has room for four values (the fourth
    // is left as it is).
    [[gnu::always_inline]] inline void Interpolate(const sAxis& x, const sAxis& y, const sAxis& z, uint16_t* out) const
    {
        const I32x4 o = Mix(x, y, z);
        for (int i = 0; i < 3; ++i)
            out[i] = m_out16[i][o[i]];
        if (m_whiteFix && o[3] == 3)
            out[0] = out[1] = out[2] = 0xFFFF;
    }

    // The three outputs taken to 8 bits as (v + 127) / 257, in the low
    // three bytes of the result (the fourth byte is zero).
    [[gnu::always_inline]] inline uint32_t Interpolate8(const sAxis& x, const sAxis& y, const sAxis& z) const
    {
        const I32x4 o = Mix(x, y, z);
        const uint32_t r = uint32_t(m_out8[0][o[0]]) | (uint32_t(m_out8[1][o[1]]) << 8)
            | (uint32_t(m_out8[2][o[2]]) << 16);
        return (m_whiteFix && o[3] == 3) ? 0xFFFFFFu : r;
    }

private:
    // The matrix on the linear values, (sum of products + 0x8000) >> 16,
    // plus the offset (a link's matrix stage; zero for a matrix-shaper),
    // and cMatrixShaper's clip to 0..65535, in lanes 0..2; lane 3 counts
    // the channels at the top.
    [[gnu::always_inline]] inline I32x4 Mix(const sAxis& x, const sAxis& y, const sAxis& z) const
    {
        const I32x4 lo = x.lo + y.lo + z.lo + 0x8000;
        const I32x4 v = x.hi + y.hi + z.hi + (lo >> 16) + m_offset;
        I32x4 r = v - ((v + 32767) >> 16);
        r = r < 0 ? I32x4{} : r;
        r = r > 65535 ? I32x4{ 65535, 65535, 65535, 65535 } : r;
        // Lane 3 held no product: keep the count of tops.
        r[3] = v[3];
        return r;
    }

    bool m_usable = false;
    bool m_whiteFix = false;
    bool m_inCurves = false;
    bool m_outCurves = false;
    // Column c of the matrix split as m = 65536 hi + lo, lane i for row i
    // (lane 3 zero).
    I32x4 m_mHi[3] = {};
    U32x4 m_mLo[3] = {};
    // Added to the rows' sums, lane i for row i (lane 3 zero).
    I32x4 m_offset = {};
    cLinearIpol1D m_inIpol;
    cLinearIpol1D m_outIpol;
    std::vector<uint16_t> m_inCurve[3];
    std::vector<uint16_t> m_outCurve[3];
    sAxis m_axis8[3][256] = {};
    // The linear value of every 16-bit input, per distinct input curve;
    // m_in16[c] points into m_in16Tables.
    std::vector<int32_t> m_in16Tables;
    const int32_t* m_in16[3] = {};
    // The 16-bit and 8-bit outputs of every clipped linear value, per
    // distinct output curve; m_out16[c] and m_out8[c] point into the tables.
    std::vector<uint16_t> m_out16Tables;
    const uint16_t* m_out16[3] = {};
    std::vector<uint8_t> m_out8Tables;
    const uint8_t* m_out8[3] = {};

public:
    cShaperRun() = default;
    cShaperRun(const cShaperRun& o) { *this = o; }
    cShaperRun& operator=(const cShaperRun& o);
};

} // namespace CMM
} // namespace Nuvel
