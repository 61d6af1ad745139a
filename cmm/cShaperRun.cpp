#include "cmm/cShaperRun.h"
#include "cmm/cMatrixShaper.h"

#include <cstring>

namespace Nuvel {
namespace CMM {

void cShaperRun::Clear()
{
    m_usable = false;
    m_whiteFix = false;
    m_inCurves = m_outCurves = false;
    m_inIpol = m_outIpol = cLinearIpol1D();
    for (int c = 0; c < 3; ++c) {
        m_inCurve[c].clear();
        m_outCurve[c].clear();
        m_out8[c] = nullptr;
    }
    m_out8Tables.clear();
}

cShaperRun& cShaperRun::operator=(const cShaperRun& o)
{
    if (this == &o)
        return *this;
    m_usable = o.m_usable;
    m_whiteFix = o.m_whiteFix;
    m_inCurves = o.m_inCurves;
    m_outCurves = o.m_outCurves;
    std::memcpy(m_m, o.m_m, sizeof m_m);
    m_inIpol = o.m_inIpol;
    m_outIpol = o.m_outIpol;
    for (int c = 0; c < 3; ++c) {
        m_inCurve[c] = o.m_inCurve[c];
        m_outCurve[c] = o.m_outCurve[c];
    }
    std::memcpy(m_axis8, o.m_axis8, sizeof m_axis8);
    m_out8Tables = o.m_out8Tables;
    // The output tables point into this object's own copy.
    for (int c = 0; c < 3; ++c)
        m_out8[c] = o.m_out8[c] ? m_out8Tables.data() + (o.m_out8[c] - o.m_out8Tables.data()) : nullptr;
    return *this;
}

bool cShaperRun::Set(const cMatrixShaper& s, bool whiteFix)
{
    Clear();
    const MtxShaperFlags f = s.m_flags;
    if (!s.IsValid() || !(f & MtxShaper_ToPCS) || !(f & MtxShaper_FromPCS))
        return false;
    // Without the matrix flag the shaper skips the product: the identity
    // gives the same values ((65536 v + 0x8000) >> 16 = v).
    const mat33fixed_t m = (f & MtxShaper_HasMatrix) ? s.m_matrix : mat33fixed_t();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_m[i][j] = m.m[i][j].v;
    m_inCurves = (f & MtxShaper_HasInputShaper) != 0;
    m_outCurves = (f & MtxShaper_HasShaper) != 0;
    if (m_inCurves) {
        m_inIpol = s.m_inputIpol;
        for (int c = 0; c < 3; ++c)
            m_inCurve[c] = s.m_inputShaper[c];
    }
    if (m_outCurves) {
        m_outIpol = s.m_shaperIpol;
        for (int c = 0; c < 3; ++c)
            m_outCurve[c] = s.m_shaper[c];
    }
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            m_axis8[c][v] = Axis(c, uint16_t(v * 257));
    // One 64 KiB table per distinct output curve.
    int table[3] = { 0, 1, 2 };
    int tables = 3;
    if (!m_outCurves || (m_outCurve[1] == m_outCurve[0] && m_outCurve[2] == m_outCurve[0])) {
        table[1] = table[2] = 0;
        tables = 1;
    }
    m_out8Tables.assign(size_t(tables) << 16, 0);
    for (int c = 0; c < tables; ++c) {
        uint8_t* t = m_out8Tables.data() + (size_t(c) << 16);
        for (uint32_t v = 0; v < 65536; ++v) {
            const uint32_t o = m_outCurves ? m_outIpol.Eval016(uint16_t(v), m_outCurve[c].data()) : v;
            t[v] = uint8_t((o + 127) / 257);
        }
    }
    for (int c = 0; c < 3; ++c)
        m_out8[c] = m_out8Tables.data() + (size_t(table[c]) << 16);
    m_whiteFix = whiteFix;
    m_usable = true;
    return true;
}

} // namespace CMM
} // namespace Nuvel
