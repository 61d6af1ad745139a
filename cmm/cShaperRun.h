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
// samples (taken as s * 257) and computed for wider samples, the output
// side of 8-bit results is one table lookup per channel (the 16-bit result
// v packed as (v + 127) / 257).
//
// White fix: when set, an input of device white (0xFFFF in all three
// channels) gives device white exactly, as the precalculated links do
// after their white fix; the matrix's rounding otherwise leaves it a code
// or two short of 0xFFFF.
//
// The interface mirrors cLinkRun's (Axis, Axis8, Interpolate,
// Interpolate8), so that the run loops serve both. Const use is
// thread-safe; Set and Clear are not. Cost: 3 KiB of input tables and 64
// KiB a distinct output curve (one table when the three curves are equal).

#include "cmm/cGammaTable.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace CMM {

class cMatrixShaper;

class cShaperRun {
public:
    // One channel's input: its linear value as a plain integer in 16.16
    // storage (0..65536 for 0..1), and whether the sample was at the top.
    struct sAxis {
        int32_t v;
        int32_t top;
    };

    // Takes the joined shaper's matrix and curves; false (and unusable)
    // when the shaper is not a joined device-to-device one.
    bool Set(const cMatrixShaper& joined, bool whiteFix);
    void Clear();
    bool IsUsable() const { return m_usable; }
    int Outputs() const { return 3; }
    bool FourSlots() const { return true; }

    // The input of channel c (0..2) for a 16-bit engine value.
    sAxis Axis(int c, uint16_t v) const
    {
        sAxis a;
        a.v = m_inCurves ? m_inIpol.Eval016To1516(v, m_inCurve[c].data()).v : int32_t(v) + (int32_t(v) + 32767) / 65535;
        a.top = v == 0xFFFF;
        return a;
    }
    // The input of channel c for the 8-bit sample s, taken as s * 257.
    const sAxis& Axis8(int c, uint8_t s) const { return m_axis8[c][s]; }

    // The three 16-bit outputs; `out` has room for four values (the fourth
    // is left as it is).
    [[gnu::always_inline]] inline void Interpolate(const sAxis& x, const sAxis& y, const sAxis& z, uint16_t* out) const
    {
        uint16_t o[3];
        Mix(x, y, z, o);
        for (int i = 0; i < 3; ++i)
            out[i] = m_outCurves ? m_outIpol.Eval016(o[i], m_outCurve[i].data()) : o[i];
        if (m_whiteFix && (x.top & y.top & z.top))
            out[0] = out[1] = out[2] = 0xFFFF;
    }

    // The three outputs taken to 8 bits as (v + 127) / 257, in the low
    // three bytes of the result (the fourth byte is zero).
    [[gnu::always_inline]] inline uint32_t Interpolate8(const sAxis& x, const sAxis& y, const sAxis& z) const
    {
        uint16_t o[3];
        Mix(x, y, z, o);
        const uint32_t r = uint32_t(m_out8[0][o[0]]) | (uint32_t(m_out8[1][o[1]]) << 8)
            | (uint32_t(m_out8[2][o[2]]) << 16);
        return (m_whiteFix && (x.top & y.top & z.top)) ? 0xFFFFFFu : r;
    }

private:
    // The matrix on the linear values (rounded 16.16 products summed in 64
    // bits) and the clip to 0..65535 of cMatrixShaper.
    [[gnu::always_inline]] inline void Mix(const sAxis& x, const sAxis& y, const sAxis& z, uint16_t* o) const
    {
        for (int i = 0; i < 3; ++i) {
            const int64_t s = m_m[i][0] * x.v + m_m[i][1] * y.v + m_m[i][2] * z.v;
            const int32_t v = int32_t((s + 0x8000) >> 16);
            const int32_t r = v - ((v + 32767) >> 16);
            o[i] = uint16_t(r < 0 ? 0 : (r > 65535 ? 65535 : r));
        }
    }

    bool m_usable = false;
    bool m_whiteFix = false;
    bool m_inCurves = false;
    bool m_outCurves = false;
    int64_t m_m[3][3] = {};
    cLinearIpol1D m_inIpol;
    cLinearIpol1D m_outIpol;
    std::vector<uint16_t> m_inCurve[3];
    std::vector<uint16_t> m_outCurve[3];
    sAxis m_axis8[3][256] = {};
    // The 8-bit output tables; m_out8[c] points into m_out8Tables.
    std::vector<uint8_t> m_out8Tables;
    const uint8_t* m_out8[3] = {};

public:
    cShaperRun() = default;
    cShaperRun(const cShaperRun& o) { *this = o; }
    cShaperRun& operator=(const cShaperRun& o);
};

} // namespace CMM
} // namespace Nuvel
