#include "cmm/cLinkRun.h"
#include "cmm/cLUT.h"

namespace Nuvel {
namespace CMM {

void cLinkRun::Clear()
{
    m_outputs = 0;
    m_domain = 0;
    m_curves = false;
    m_ipol = cLinearIpol1D();
    for (auto& c : m_curve)
        c.clear();
}

bool cLinkRun::Set(const cLUT& link)
{
    Clear();
    const uint32_t f = uint32_t(link.Flags());
    const cIpol3D& g = link.Grid();
    if (!link.IsUsable() || link.InputChannels() != 3 || g.Inputs() != 3 || !g.Tetrahedral() || g.Points() < 2
        || link.OutputChannels() < 1 || link.OutputChannels() > cLUT::MaxChannels
        || (f != HasGrid && f != (HasGrid | HasInputCurves)))
        return false;
    const bool curves = (f & HasInputCurves) != 0;
    if (curves) {
        const int entries = link.InputEntries();
        if (entries < 1)
            return false;
        for (int c = 0; c < 3; ++c)
            if (link.InputCurve(c).Size() < size_t(entries))
                return false;
        m_ipol.Set(entries);
        for (int c = 0; c < 3; ++c)
            m_curve[c] = link.InputCurve(c).Table();
    }
    m_curves = curves;
    m_domain = g.Domain();
    // The first input varies slowest in the table.
    m_stride[0] = g.Stride(2);
    m_stride[1] = g.Stride(1);
    m_stride[2] = g.Stride(0);
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 256; ++s)
            m_axis8[c][s] = Axis(c, uint16_t(s * 257));
    m_outputs = link.OutputChannels();
    return true;
}

} // namespace CMM
} // namespace Nuvel
