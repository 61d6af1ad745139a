#include "cmm/cLinkRun.h"
#include "cmm/cLUT.h"

#include <cstring>

namespace Nuvel {
namespace CMM {

void cLinkRun::Clear()
{
    m_outputs = 0;
    m_domain = 0;
    m_curves = false;
    m_slots = 0;
    m_ipol = cLinearIpol1D();
    for (auto& c : m_curve)
        c.clear();
    m_table.clear();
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
    // The run's table: the link's nodes in the same order, four slots a
    // node for up to four outputs (the spare slots zero).
    const int outputs = link.OutputChannels();
    m_slots = outputs <= 4 ? 4 : outputs;
    const std::vector<uint16_t>& src = link.GridTable();
    const size_t nodes = src.size() / size_t(outputs);
    m_table.assign(nodes * size_t(m_slots), 0);
    for (size_t n = 0; n < nodes; ++n)
        std::memcpy(&m_table[n * size_t(m_slots)], &src[n * size_t(outputs)], size_t(outputs) * sizeof(uint16_t));
    // The first input varies slowest in the table.
    m_stride[2] = m_slots;
    m_stride[1] = m_slots * g.Points();
    m_stride[0] = m_stride[1] * g.Points();
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 256; ++s)
            m_axis8[c][s] = Axis(c, uint16_t(s * 257));
    m_outputs = outputs;
    return true;
}

} // namespace CMM
} // namespace Nuvel
