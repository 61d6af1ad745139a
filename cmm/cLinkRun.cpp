/*
 * Copies the grid of a precalculated link into a layout that is quicker to read, for links of
 * three inputs (cLinkRun) and of four (cGridRun4). Each Set clears the object, checks the link's
 * shape, rearranges the nodes and works out the strides; m_outputs is assigned last, so IsUsable()
 * turns true only for a finished table. cGridRun4::Eval finds a cell on each axis, interpolates a
 * tetrahedron in two neighbouring slices and blends the two results.
 */
#include "cmm/cLinkRun.h"
#include "cmm/cLUT.h"

#include <cstring>

namespace Nuvel {
namespace CMM {

// m_stride and m_axis8 keep their old contents; m_outputs at 0 is what marks them as not to be
// used.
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
    // The flags must match exactly: a link with any further stage is refused, because Interpolate
    // runs nothing after the grid.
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
    // Three outputs take four slots a node, six outputs take six; only the four-slot layout suits
    // the vector path.
    m_slots = outputs <= 4 ? 4 : outputs;
    const std::vector<uint16_t>& src = link.GridTable();
    const size_t nodes = src.size() / size_t(outputs);
    m_table.assign(nodes * size_t(m_slots), 0);
    for (size_t n = 0; n < nodes; ++n)
        std::memcpy(&m_table[n * size_t(m_slots)], &src[n * size_t(outputs)], size_t(outputs) * sizeof(uint16_t));
    // The first input varies slowest in the table.
    m_stride[2] = m_slots;
    // For 33 points and three outputs the strides are 4, 132 and 4356 words.
    m_stride[1] = m_slots * g.Points();
    m_stride[0] = m_stride[1] * g.Points();
    // Axis reads the curves, the domain and the strides, so this table can be filled only after
    // all of them are set. Sample 255 becomes 0xFFFF, the last node.
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 256; ++s)
            m_axis8[c][s] = Axis(c, uint16_t(s * 257));
    m_outputs = outputs;
    return true;
}

// ---- four inputs -----------------------------------------------------------------------------

namespace {

// cIpol3D's cell of a value and its line and clamp (the same integer rules).
struct sCell1 {
    int k, r, step;
};

// Scales v to a position of 16.16 bits on the axis. With D = 16, v = 0x8000 gives P = 524296, so k
// = 8 and r = 8. At 0xFFFF the position is exactly node D with r = 0, and step 0 keeps the upper
// node inside the table.
inline sCell1 Cell1Of(uint16_t v, int D)
{
    const uint32_t p = uint32_t(D) * v;
    const uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
    return { int(P >> 16), int(P & 0xFFFF), (v == 0xFFFF || D == 0) ? 0 : 1 };
}

// The product can pass 32 bits, hence int64_t. The shift rounds down after adding a half: from 100
// to 50 at r = 0x8000 gives 75.
inline int Lerp1(int r, int l, int h) { return l + int((int64_t(h - l) * r + 0x8000) >> 16); }

inline uint16_t Clamp16(int64_t v) { return uint16_t(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v)); }

} // namespace

void cGridRun4::Clear()
{
    m_outputs = 0;
    m_domain = 0;
    m_table.clear();
}

bool cGridRun4::Set(const cLUT& link)
{
    Clear();
    const cIpol3D& g = link.Grid();
    if (!link.IsUsable() || uint32_t(link.Flags()) != HasGrid || link.InputChannels() != 4 || g.Inputs() != 4
        || g.Points() < 2 || link.OutputChannels() < 1 || link.OutputChannels() > cLUT::MaxChannels)
        return false;
    const int n = g.Points(), O = link.OutputChannels();
    const std::vector<uint16_t>& src = link.GridTable();
    // The copy below visits n^4 nodes, so the table must have exactly that size.
    if (src.size() != size_t(n) * n * n * n * size_t(O))
        return false;
    // The link's node (i0, i1, i2, i3) lies at ((i0 n + i1) n + i2) n + i3;
    // here at ((i1 n + i2) n + i3) n + i0.
    m_table.resize(src.size());
    const size_t slice = size_t(n) * n * n;
    // With n = 17 a slice is 4913 nodes: source node 4913, which is (1, 0, 0, 0), lands at node 1,
    // right beside (0, 0, 0, 0).
    for (size_t i0 = 0; i0 < size_t(n); ++i0)
        for (size_t rest = 0; rest < slice; ++rest)
            std::memcpy(&m_table[(rest * size_t(n) + i0) * size_t(O)], &src[(i0 * slice + rest) * size_t(O)],
                size_t(O) * sizeof(uint16_t));
    m_stride[0] = O;
    m_stride[3] = O * n;
    m_stride[2] = m_stride[3] * n;
    m_stride[1] = m_stride[2] * n;
    m_domain = g.Domain();
    m_outputs = O;
    return true;
}

void cGridRun4::Eval(const uint16_t* in, uint16_t* out) const
{
    const int D = m_domain;
    const sCell1 c = Cell1Of(in[0], D);
    const sCell1 x = Cell1Of(in[1], D), y = Cell1Of(in[2], D), z = Cell1Of(in[3], D);
    const int X0 = x.k * m_stride[1], X1 = X0 + x.step * m_stride[1];
    const int Y0 = y.k * m_stride[2], Y1 = Y0 + y.step * m_stride[2];
    const int Z0 = z.k * m_stride[3], Z1 = Z0 + z.step * m_stride[3];
    const int rx = x.r, ry = y.r, rz = z.r;
    int A, B, r1, r2, r3;
    // A and B are the corners met on the way from the cell's origin to its far corner, stepping
    // along the axis of the largest fraction first. For rx = 100, ry = 900, rz = 500 the path
    // steps in y, then z, then x. On equal fractions the branch taken does not matter, since the
    // corner that differs gets weight zero.
    if (rx >= ry && ry >= rz) {
        A = X1 + Y0 + Z0; B = X1 + Y1 + Z0; r1 = rx; r2 = ry; r3 = rz;
    } else if (rx >= rz && rz >= ry) {
        A = X1 + Y0 + Z0; B = X1 + Y0 + Z1; r1 = rx; r2 = rz; r3 = ry;
    } else if (rz >= rx && rx >= ry) {
        A = X0 + Y0 + Z1; B = X1 + Y0 + Z1; r1 = rz; r2 = rx; r3 = ry;
    } else if (ry >= rx && rx >= rz) {
        A = X0 + Y1 + Z0; B = X1 + Y1 + Z0; r1 = ry; r2 = rx; r3 = rz;
    } else if (ry >= rz && rz >= rx) {
        A = X0 + Y1 + Z0; B = X0 + Y1 + Z1; r1 = ry; r2 = rz; r3 = rx;
    } else {
        A = X0 + Y0 + Z1; B = X0 + Y1 + Z1; r1 = rz; r2 = ry; r3 = rx;
    }
    const int Oc = X0 + Y0 + Z0, C = X1 + Y1 + Z1;
    const uint16_t* t0 = m_table.data() + c.k * m_stride[0];
    const uint16_t* t1 = t0 + c.step * m_stride[0];
    for (int o = 0; o < m_outputs; ++o) {
        const uint16_t* a = t0 + o;
        const uint16_t* b = t1 + o;
        const int a0 = a[Oc], aA = a[A], aB = a[B], aC = a[C];
        const int b0 = b[Oc], bA = b[A], bB = b[B], bC = b[C];
        const int64_t Sa = int64_t(aA - a0) * r1 + int64_t(aB - aA) * r2 + int64_t(aC - aB) * r3;
        const int64_t Sb = int64_t(bA - b0) * r1 + int64_t(bB - bA) * r2 + int64_t(bC - bB) * r3;
        // Each slice is rounded to 16 bits before the blend along the first input. Blending the
        // raw sums instead could change the last bit and break the equality with Eval4Inputs.
        const int lo = Clamp16(a0 + (Sa + 0x7FFF) / 0xFFFF), hi = Clamp16(b0 + (Sb + 0x7FFF) / 0xFFFF);
        out[o] = uint16_t(Lerp1(c.r, lo, hi));
    }
}

} // namespace CMM
} // namespace Nuvel
