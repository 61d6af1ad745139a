#pragma once
// Evaluation of a transform's precalculated link for runs of pixels.
//
// The links transforms precalculate for RGB and CMY inputs have one shape:
// three inputs, optional input curves, a tetrahedral grid of 16-bit values
// and nothing after it. For that shape the per-pixel work is split in two:
// the input side of each axis (curve, grid cell, fraction in the cell) and
// the interpolation in the cell. The input side is tabulated once for the
// 256 values of 8-bit samples and computed inline for wider samples; the
// interpolation picks its tetrahedron without branches. The results equal
// cLUT::Eval on the same link to the bit: the integer arithmetic is the
// same (cIpol3D's cell rule and tetrahedral sum, cLinearIpol1D's curves).
//
// A cLinkRun holds no pointer to the grid table: the caller passes the
// link's table with each call, so a transform can be copied or swapped
// freely. Const use is thread-safe; Set and Clear are not.

#include "cmm/cGammaTable.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace CMM {

class cLUT;

class cLinkRun {
public:
    // Where a sample lands along one grid axis: the offset of the lower
    // node in table words, the offset from the lower to the upper node (0
    // on the last node), and the 16-bit fraction between them.
    struct sAxis {
        int32_t lo;
        int32_t step;
        int32_t r;
    };

    // Takes the link's shape; false (and unusable) when the link is not of
    // the shape above or a curve is shorter than the link's input entries.
    bool Set(const cLUT& link);
    void Clear();
    bool IsUsable() const { return m_outputs > 0; }
    int Outputs() const { return m_outputs; }

    // The axis of input channel c (0..2) for a 16-bit engine value.
    sAxis Axis(int c, uint16_t v) const
    {
        const uint16_t w = m_curves ? m_ipol.Eval016(v, m_curve[c].data()) : v;
        const uint32_t p = uint32_t(m_domain) * w;
        const uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
        sAxis a;
        a.lo = int32_t(P >> 16) * m_stride[c];
        a.step = w == 0xFFFF ? 0 : m_stride[c];
        a.r = int32_t(P & 0xFFFF);
        return a;
    }
    // The axis of input channel c for the 8-bit sample s, taken as s * 257.
    const sAxis& Axis8(int c, uint8_t s) const { return m_axis8[c][s]; }

    // OUT outputs (0: `outputs` of them) of the cell the three axes name,
    // in `table`, the link's grid table.
    template <int OUT>
    [[gnu::always_inline]] static inline void Interpolate(const sAxis& x, const sAxis& y, const sAxis& z, const uint16_t* table, uint16_t* out,
        int outputs)
    {
        // The tetrahedron runs from the cell's origin to its far corner along
        // the axes in falling order of their fractions. Where fractions are
        // equal, either order gives the same sum (the terms of the equal
        // fractions telescope), so ties need no rule.
        int r1 = x.r, d1 = x.step, r2 = y.r, d2 = y.step, r3 = z.r, d3 = z.step;
        Order(r1, d1, r2, d2);
        Order(r2, d2, r3, d3);
        Order(r1, d1, r2, d2);
        const uint16_t* o = table + (x.lo + y.lo + z.lo);
        const uint16_t* a = o + d1;
        const uint16_t* b = a + d2;
        const uint16_t* c = b + d3;
        // cIpol3D's value is o + trunc((S + 0x7FFF) / 0xFFFF) with the signed
        // sum S = (a - o) r1 + (b - a) r2 + (c - b) r3. Written with the
        // barycentric weights, T = 0xFFFF o + S + 0x7FFF is a sum of
        // non-negative products below 2^32; truncation toward zero of a
        // negative quotient (T below 0xFFFF o) is a ceiling of T / 0xFFFF.
        // The weights sum to 0xFFFF, so the value never leaves 0..0xFFFF.
        const uint32_t w0 = uint32_t(0xFFFF - r1), w1 = uint32_t(r1 - r2), w2 = uint32_t(r2 - r3), w3 = uint32_t(r3);
        const int n = OUT ? OUT : outputs;
#pragma GCC unroll 4
        for (int i = 0; i < n; ++i) {
            const uint32_t c0 = o[i];
            const uint32_t T = c0 * w0 + a[i] * w1 + b[i] * w2 + c[i] * w3 + 0x7FFFu;
            const uint32_t up = T < c0 * 0xFFFFu ? 0xFFFEu : 0u;
            out[i] = uint16_t((T + up) / 0xFFFFu);
        }
    }

private:
    // Puts the larger fraction (with its step) first, by masks: fractions
    // of random pixels would make a branch a coin toss.
    [[gnu::always_inline]] static inline void Order(int& ra, int& da, int& rb, int& db)
    {
        const int m = -int(rb > ra);
        const int tr = (ra ^ rb) & m, td = (da ^ db) & m;
        ra ^= tr;
        rb ^= tr;
        da ^= td;
        db ^= td;
    }

    int m_outputs = 0;
    int m_domain = 0;
    int32_t m_stride[3] = {};
    bool m_curves = false;
    cLinearIpol1D m_ipol;
    std::vector<uint16_t> m_curve[3];
    sAxis m_axis8[3][256] = {};
};

} // namespace CMM
} // namespace Nuvel
