#include "cmm/cIpol3D.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Nuvel {
namespace CMM {

namespace {

// Cell, fraction and next-cell step of a value on a grid of domain D.
struct Cell {
    int k;
    int r;
    int step; // 1, or 0 for the last node (v = 0xFFFF)
};

inline Cell CellOf(uint16_t v, int D)
{
    uint32_t p = uint32_t(D) * v;
    uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
    Cell c;
    c.k = int(P >> 16);
    c.r = int(P & 0xFFFF);
    c.step = (v == 0xFFFF || D == 0) ? 0 : 1;
    return c;
}

inline int Lerp(int r, int l, int h)
{
    return l + int((int64_t(h - l) * r + 0x8000) >> 16);
}

inline uint16_t ToWord(int64_t v)
{
    return uint16_t(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v));
}

} // namespace

void cIpol3D::swap(cIpol3D& o)
{
    std::swap(m_n, o.m_n);
    std::swap(m_inputs, o.m_inputs);
    std::swap(m_outputs, o.m_outputs);
    std::swap(m_domain, o.m_domain);
    std::swap(m_stride, o.m_stride);
    std::swap(m_tetrahedral, o.m_tetrahedral);
}

void cIpol3D::Set(int n, int inputs, int outputs, bool tetrahedral)
{
    m_n = n;
    m_inputs = inputs;
    m_outputs = outputs;
    m_domain = n > 0 ? n - 1 : 0;
    m_tetrahedral = tetrahedral;
    m_stride[0] = outputs;
    for (int i = 1; i < 8; ++i) {
        int64_t s = int64_t(m_stride[i - 1]) * n;
        m_stride[i] = s > 0x7FFFFFFF ? 0x7FFFFFFF : int(s);
    }
}

cIpol3D::eval_t cIpol3D::CalcEvaluator() const
{
    switch (m_inputs) {
    case 1: return &cIpol3D::Eval1Input;
    case 3: return m_tetrahedral ? &cIpol3D::EvalTetrahedral16 : &cIpol3D::Eval3Inputs;
    case 4: return &cIpol3D::Eval4Inputs;
    case 5: return &cIpol3D::Eval5Inputs;
    case 6: return &cIpol3D::Eval6Inputs;
    case 7: return &cIpol3D::Eval7Inputs;
    case 8: return &cIpol3D::Eval8Inputs;
    default: return nullptr;
    }
}

void cIpol3D::Eval1Input(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    Cell c = CellOf(in[0], m_domain);
    const uint16_t* a = table + c.k * m_stride[0];
    const uint16_t* b = a + c.step * m_stride[0];
    for (int o = 0; o < m_outputs; ++o)
        out[o] = uint16_t(Lerp(c.r, a[o], b[o]));
}

void cIpol3D::Eval3Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    Cell x = CellOf(in[0], m_domain), y = CellOf(in[1], m_domain), z = CellOf(in[2], m_domain);
    const int X0 = x.k * m_stride[2], X1 = X0 + x.step * m_stride[2];
    const int Y0 = y.k * m_stride[1], Y1 = Y0 + y.step * m_stride[1];
    const int Z0 = z.k * m_stride[0], Z1 = Z0 + z.step * m_stride[0];
    for (int o = 0; o < m_outputs; ++o) {
        const uint16_t* t = table + o;
        int d000 = t[X0 + Y0 + Z0], d100 = t[X1 + Y0 + Z0], d010 = t[X0 + Y1 + Z0], d110 = t[X1 + Y1 + Z0];
        int d001 = t[X0 + Y0 + Z1], d101 = t[X1 + Y0 + Z1], d011 = t[X0 + Y1 + Z1], d111 = t[X1 + Y1 + Z1];
        int dx00 = uint16_t(Lerp(x.r, d000, d100)), dx10 = uint16_t(Lerp(x.r, d010, d110));
        int dx01 = uint16_t(Lerp(x.r, d001, d101)), dx11 = uint16_t(Lerp(x.r, d011, d111));
        int dxy0 = uint16_t(Lerp(y.r, dx00, dx10)), dxy1 = uint16_t(Lerp(y.r, dx01, dx11));
        out[o] = uint16_t(Lerp(z.r, dxy0, dxy1));
    }
}

namespace {

// The tetrahedron of a point in a cell of three inputs: the cell's origin
// O and far corner C, the corners A and B between them, and the fractions
// along the three edges. The tetrahedron follows from the order of the
// fractions; each case walks from the origin to the far corner along the
// axes in falling order of their fractions.
struct TetraCell {
    int O, A, B, C, r1, r2, r3;
};

inline TetraCell TetraCellOf(const uint16_t* in, int domain, const int* stride)
{
    const Cell x = CellOf(in[0], domain), y = CellOf(in[1], domain), z = CellOf(in[2], domain);
    const int X0 = x.k * stride[2], X1 = X0 + x.step * stride[2];
    const int Y0 = y.k * stride[1], Y1 = Y0 + y.step * stride[1];
    const int Z0 = z.k * stride[0], Z1 = Z0 + z.step * stride[0];
    const int rx = x.r, ry = y.r, rz = z.r;
    TetraCell k;
    k.C = X1 + Y1 + Z1;
    if (rx >= ry && ry >= rz) {
        k.A = X1 + Y0 + Z0; k.B = X1 + Y1 + Z0; k.r1 = rx; k.r2 = ry; k.r3 = rz;
    } else if (rx >= rz && rz >= ry) {
        k.A = X1 + Y0 + Z0; k.B = X1 + Y0 + Z1; k.r1 = rx; k.r2 = rz; k.r3 = ry;
    } else if (rz >= rx && rx >= ry) {
        k.A = X0 + Y0 + Z1; k.B = X1 + Y0 + Z1; k.r1 = rz; k.r2 = rx; k.r3 = ry;
    } else if (ry >= rx && rx >= rz) {
        k.A = X0 + Y1 + Z0; k.B = X1 + Y1 + Z0; k.r1 = ry; k.r2 = rx; k.r3 = rz;
    } else if (ry >= rz && rz >= rx) {
        k.A = X0 + Y1 + Z0; k.B = X0 + Y1 + Z1; k.r1 = ry; k.r2 = rz; k.r3 = rx;
    } else {
        k.A = X0 + Y0 + Z1; k.B = X0 + Y1 + Z1; k.r1 = rz; k.r2 = ry; k.r3 = rx;
    }
    k.O = X0 + Y0 + Z0;
    return k;
}

// The tetrahedral sum for OUT outputs (0: any count, read from `outputs`).
template <int OUT>
inline void TetraSum(const TetraCell& k, const uint16_t* table, uint16_t* out, int outputs)
{
    const int n = OUT ? OUT : outputs;
    for (int o = 0; o < n; ++o) {
        const uint16_t* t = table + o;
        const int c0 = t[k.O];
        const int64_t S = int64_t(t[k.A] - c0) * k.r1 + int64_t(t[k.B] - t[k.A]) * k.r2 + int64_t(t[k.C] - t[k.B]) * k.r3;
        out[o] = ToWord(c0 + (S + 0x7FFF) / 0xFFFF);
    }
}

template <int OUT>
inline void Tetra(const uint16_t* in, uint16_t* out, const uint16_t* table, int domain, const int* stride,
    int outputs)
{
    TetraSum<OUT>(TetraCellOf(in, domain, stride), table, out, outputs);
}

// Four inputs: the tetrahedral value in the two slices of the first input
// around the point, then the line between them. Both slices share the
// tetrahedron of the other three inputs, found once.
template <int OUT>
inline void Tetra4(const uint16_t* in, uint16_t* out, const uint16_t* table, int domain, const int* stride,
    int outputs)
{
    const Cell c = CellOf(in[0], domain);
    const uint16_t* t0 = table + c.k * stride[3];
    const uint16_t* t1 = t0 + c.step * stride[3];
    const TetraCell k = TetraCellOf(in + 1, domain, stride);
    const int n = OUT ? OUT : outputs;
    // One pass over both slices, so that their nodes are fetched together.
    for (int o = 0; o < n; ++o) {
        const uint16_t* a = t0 + o;
        const uint16_t* b = t1 + o;
        const int a0 = a[k.O], aA = a[k.A], aB = a[k.B], aC = a[k.C];
        const int b0 = b[k.O], bA = b[k.A], bB = b[k.B], bC = b[k.C];
        const int64_t Sa = int64_t(aA - a0) * k.r1 + int64_t(aB - aA) * k.r2 + int64_t(aC - aB) * k.r3;
        const int64_t Sb = int64_t(bA - b0) * k.r1 + int64_t(bB - bA) * k.r2 + int64_t(bC - bB) * k.r3;
        const int lo = ToWord(a0 + (Sa + 0x7FFF) / 0xFFFF), hi = ToWord(b0 + (Sb + 0x7FFF) / 0xFFFF);
        out[o] = uint16_t(Lerp(c.r, lo, hi));
    }
}

} // namespace

void cIpol3D::EvalTetrahedral16(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    switch (m_outputs) {
    case 1: Tetra<1>(in, out, table, m_domain, m_stride, 1); break;
    case 3: Tetra<3>(in, out, table, m_domain, m_stride, 3); break;
    case 4: Tetra<4>(in, out, table, m_domain, m_stride, 4); break;
    default: Tetra<0>(in, out, table, m_domain, m_stride, m_outputs); break;
    }
}

template <int N>
void cIpol3D::EvalNInputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const
{
    Cell c = CellOf(in[0], m_domain);
    uint16_t lo[16], hi[16];
    const uint16_t* t0 = table + c.k * m_stride[N - 1];
    const uint16_t* t1 = t0 + c.step * m_stride[N - 1];
    if (N == 4) {
        EvalTetrahedral16(in + 1, lo, t0);
        EvalTetrahedral16(in + 1, hi, t1);
    } else {
        EvalNInputs<(N > 4 ? N - 1 : 4)>(in + 1, lo, t0);
        EvalNInputs<(N > 4 ? N - 1 : 4)>(in + 1, hi, t1);
    }
    for (int o = 0; o < m_outputs; ++o)
        out[o] = uint16_t(Lerp(c.r, lo[o], hi[o]));
}

void cIpol3D::Eval4Inputs(const uint16_t* in, uint16_t* out, const uint16_t* t) const
{
    // The result of EvalNInputs<4>, with the tetrahedron found once.
    switch (m_outputs) {
    case 1: Tetra4<1>(in, out, t, m_domain, m_stride, 1); break;
    case 3: Tetra4<3>(in, out, t, m_domain, m_stride, 3); break;
    case 4: Tetra4<4>(in, out, t, m_domain, m_stride, 4); break;
    default: Tetra4<0>(in, out, t, m_domain, m_stride, m_outputs); break;
    }
}
void cIpol3D::Eval5Inputs(const uint16_t* in, uint16_t* out, const uint16_t* t) const { EvalNInputs<5>(in, out, t); }
void cIpol3D::Eval6Inputs(const uint16_t* in, uint16_t* out, const uint16_t* t) const { EvalNInputs<6>(in, out, t); }
void cIpol3D::Eval7Inputs(const uint16_t* in, uint16_t* out, const uint16_t* t) const { EvalNInputs<7>(in, out, t); }
void cIpol3D::Eval8Inputs(const uint16_t* in, uint16_t* out, const uint16_t* t) const { EvalNInputs<8>(in, out, t); }

int cIpol3D::PatchLUTIndex(const uint16_t* at, int inputs) const
{
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCritical("(internal) %d Channels are not supported on PatchLUT\n", inputs);
        return -1;
    }
    const float s = float(m_domain) * 0.000015259022f;
    int p[4];
    for (int i = 0; i < inputs; ++i) {
        float v = float(at[i]) * s;
        if (v != std::floor(v))
            return -1;
        p[i] = int(v);
    }
    switch (inputs) {
    case 1: return p[0] * m_stride[0];
    case 3: return p[2] * m_stride[0] + p[1] * m_stride[1] + p[0] * m_stride[2];
    default: return p[3] * m_stride[0] + p[2] * m_stride[1] + p[1] * m_stride[2] + p[0] * m_stride[3];
    }
}

} // namespace CMM
} // namespace Nuvel
