#include "cmm/cConversion.h"
#include "cmm/Adaptation.h"
#include "cmm/Round.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Nuvel {
namespace CMM {

void cConversion::swap(cConversion& o)
{
    std::swap(m_eval, o.m_eval);
    std::swap(m_matrix, o.m_matrix);
    std::swap(m_offset, o.m_offset);
    std::swap(m_realMatrix, o.m_realMatrix);
    std::swap(m_realOffset, o.m_realOffset);
}

namespace {

void BlackPointFactors(const sCIEXYZ& inBlack, const sCIEXYZ& inWhite, const sCIEXYZ& inIll,
    const sCIEXYZ& outBlack, const sCIEXYZ& outWhite, const sCIEXYZ& outIll, mat33real_t& M, vec3real_t& O)
{
    sCIEXYZ bi, bo;
    AdaptToIlluminant(bi, inWhite, inIll, inBlack);
    AdaptToIlluminant(bo, outWhite, outIll, outBlack);
    const float Bi[3] = { bi.X, bi.Y, bi.Z }, Bo[3] = { bo.X, bo.Y, bo.Z };
    const float Ii[3] = { inIll.X, inIll.Y, inIll.Z }, Io[3] = { outIll.X, outIll.Y, outIll.Z };
    float a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        float t = Bi[k] - Ii[k];
        a[k] = (Bo[k] - Io[k]) / t;
        b[k] = -Io[k] * (Bo[k] - Bi[k]) / t;
    }
    M = mat33real_t::Diagonal(a[0], a[1], a[2]);
    O = vec3real_t(b[0], b[1], b[2]);
}

void AbsoluteStep(const sCIEXYZ& inWhite, const mat33real_t& inAdapt, const sCIEXYZ& outWhite,
    const mat33real_t& outAdapt, float state, mat33real_t& M, vec3real_t& O)
{
    vec3real_t wi = inAdapt * vec3real_t(inWhite.X, inWhite.Y, inWhite.Z);
    vec3real_t wo = outAdapt * vec3real_t(outWhite.X, outWhite.Y, outWhite.Z);
    mat33real_t S = mat33real_t::Diagonal(wi[0] / wo[0], wi[1] / wo[1], wi[2] / wo[2]);
    if (state == 1.0f) {
        M = S;
    } else {
        // A singular input adaptation keeps the identity as its inverse.
        mat33real_t inv;
        inAdapt.InverseTo(inv);
        M = inv * (S * outAdapt);
    }
    O = vec3real_t();
}

} // namespace

void cConversion::FromXYZRelLUT(bool absolute, const sCIEXYZ& inBlack, const sCIEXYZ& inWhite,
    const sCIEXYZ& inIll, const mat33real_t& inAdapt, eMode outMode, const sCIEXYZ& outBlack,
    const sCIEXYZ& outWhite, const sCIEXYZ& outIll, const mat33real_t& outAdapt, bool bpc, float state,
    mat33real_t& M, vec3real_t& O)
{
    if (outMode != XYZ && outMode != Lab) {
        m_eval = nullptr;
        return;
    }
    if (absolute)
        AbsoluteStep(inWhite, inAdapt, outWhite, outAdapt, state, M, O);
    else if (bpc)
        BlackPointFactors(inBlack, inWhite, inIll, outBlack, outWhite, outIll, M, O);
    if (outMode == XYZ)
        m_eval = (absolute || bpc) ? &cConversion::XYZ2XYZ : nullptr;
    else
        m_eval = &cConversion::XYZ2Lab;
}

void cConversion::FromLabRelLUT(bool absolute, const sCIEXYZ& inBlack, const sCIEXYZ& inWhite,
    const sCIEXYZ& inIll, const mat33real_t& inAdapt, eMode outMode, const sCIEXYZ& outBlack,
    const sCIEXYZ& outWhite, const sCIEXYZ& outIll, const mat33real_t& outAdapt, bool bpc, float state,
    mat33real_t& M, vec3real_t& O)
{
    if (outMode != XYZ && outMode != Lab) {
        m_eval = nullptr;
        return;
    }
    if (absolute)
        AbsoluteStep(inWhite, inAdapt, outWhite, outAdapt, state, M, O);
    else if (bpc)
        BlackPointFactors(inBlack, inWhite, inIll, outBlack, outWhite, outIll, M, O);
    if (outMode == XYZ)
        m_eval = &cConversion::Lab2XYZ;
    else
        m_eval = (absolute || bpc) ? &cConversion::Lab2XYZ2Lab : nullptr;
}

void cConversion::CalcEvaluator(bool absolute, eMode inMode, const sCIEXYZ& inBlack, const sCIEXYZ& inWhite,
    const sCIEXYZ& inIll, const mat33real_t& inAdapt, eMode outMode, const sCIEXYZ& outBlack,
    const sCIEXYZ& outWhite, const sCIEXYZ& outIll, const mat33real_t& outAdapt, bool bpc, float state)
{
    m_eval = nullptr;
    m_realMatrix = mat33real_t();
    m_realOffset = vec3real_t();
    mat33real_t M;
    vec3real_t O;
    if (inMode == XYZ)
        FromXYZRelLUT(absolute, inBlack, inWhite, inIll, inAdapt, outMode, outBlack, outWhite, outIll, outAdapt,
            bpc, state, M, O);
    else if (inMode == Lab)
        FromLabRelLUT(absolute, inBlack, inWhite, inIll, inAdapt, outMode, outBlack, outWhite, outIll, outAdapt,
            bpc, state, M, O);
    else
        qFatal("(internal) phase error\n");

    if ((m_eval == &cConversion::XYZ2XYZ || m_eval == &cConversion::Lab2XYZ2Lab)
        && M.IsEqual(mat33real_t::Identity(), 1e-5f) && std::fabs(O[0]) <= 1e-5f && std::fabs(O[1]) <= 1e-5f
        && std::fabs(O[2]) <= 1e-5f) {
        m_eval = nullptr;
        return;
    }
    m_matrix = M;
    if (m_eval) {
        m_realMatrix = M;
        m_realOffset = O;
    }
    for (int i = 0; i < 3; ++i)
        m_offset.v[i].v = RoundHalfAway(double(O[i]) * 65536.0);
}

void cConversion::Scale(const uint16_t* in, uint16_t* out) const
{
    int32_t v[3] = { 2 * int32_t(in[0]), 2 * int32_t(in[1]), 2 * int32_t(in[2]) }, r[3];
    MulFixed(m_matrix, v, r);
    for (int i = 0; i < 3; ++i) {
        int64_t s = (int64_t(r[i]) + m_offset.v[i].v) >> 1;
        out[i] = s < 0 ? 0 : (s >= 0x10000 ? 0xFFFF : uint16_t(s));
    }
}

namespace {
inline void LabWordsToXYZWords(const uint16_t* in, uint16_t* out)
{
    sCIELab lab;
    lab.SetFromFixed(in);
    sCIEXYZ xyz;
    xyz.Set(lab);
    xyz.ToFixed115(out);
}
inline void XYZWordsToLabWords(const uint16_t* in, uint16_t* out)
{
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = 0;
        out[1] = out[2] = 0x8000;
        return;
    }
    sCIEXYZ xyz;
    xyz.SetFromFixed115(in);
    sCIELab lab;
    lab.Set(xyz);
    lab.ToFixed(out);
}
} // namespace

void cConversion::XYZ2XYZ(const uint16_t* in, uint16_t* out) const { Scale(in, out); }

void cConversion::Lab2XYZ(const uint16_t* in, uint16_t* out) const
{
    uint16_t t[3];
    LabWordsToXYZWords(in, t);
    Scale(t, out);
}

void cConversion::XYZ2Lab(const uint16_t* in, uint16_t* out) const
{
    uint16_t t[3];
    Scale(in, t);
    XYZWordsToLabWords(t, out);
}

void cConversion::Lab2XYZ2Lab(const uint16_t* in, uint16_t* out) const
{
    uint16_t t[3], u[3];
    LabWordsToXYZWords(in, t);
    Scale(t, u);
    XYZWordsToLabWords(u, out);
}

} // namespace CMM
} // namespace Nuvel
