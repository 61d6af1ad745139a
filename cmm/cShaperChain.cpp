#include "cmm/cShaperChain.h"
#include "cmm/CIE.h"
#include "cmm/Matrix.h"
#include "cmm/cConversion.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace CMM {

namespace {

double Pw(double base, double ex) { return base >= 0 ? std::pow(base, ex) : 0.0; }

// The parametric formulas of the ICC (types 1..5) and their inverses
// (-1..-5), as cGammaTable samples them, in double precision.
double Formula(int type, const float* P, double R)
{
    const double g = P[0], a = P[1], b = P[2], c = P[3], d = P[4], e = P[5], f = P[6];
    switch (type) {
    case 1: return Pw(R, g);
    case 2: {
        const double t = a * R + b;
        return (R >= -b / a && t > 0) ? std::pow(t, g) : 0.0;
    }
    case 3: return R < -b / a ? c : Pw(a * R + b, g) + c;
    case 4: {
        if (R < d)
            return c * R;
        const double t = a * R + b;
        return t > 0 ? std::pow(t, g) : 0.0;
    }
    case 5: return R < d ? c * R + f : Pw(a * R + b, g) + e;
    case -1: return Pw(R, 1.0 / g);
    case -2: return std::max(0.0, (Pw(R, 1.0 / g) - b) / a);
    case -3: return std::max(0.0, R < c ? -b / a : (Pw(R - c, 1.0 / g) - b) / a);
    case -4: return R < Pw(a * d + b, g) ? R / c : (Pw(R, 1.0 / g) - b) / a;
    case -5: return R < Pw(a * d + b, g) + e ? (R - f) / c : (Pw(R - e, 1.0 / g) - b) / a;
    }
    return 0.0;
}

double Clip01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// CIE lightness from relative luminance and back (the CIE formulas).
double Lightness(double y)
{
    const double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return y > e ? 116.0 * std::cbrt(y) - 16.0 : k * y;
}

double Luminance(double L)
{
    const double k = 24389.0 / 27.0;
    if (L > 8.0) {
        const double f = (L + 16.0) / 116.0;
        return f * f * f;
    }
    return L / k;
}

// The connection space's Lab of D50 and its XYZ, by the CIE formulas, for
// any value (below 0 too).
const double kD50[3] = { double(D50XYZ().X), double(D50XYZ().Y), double(D50XYZ().Z) };

double LabF(double t)
{
    const double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double LabFInverse(double f)
{
    const double k = 24389.0 / 27.0;
    return f > 6.0 / 29.0 ? f * f * f : (116.0 * f - 16.0) / k;
}

void LabToXYZ(const double* lab, double* xyz)
{
    const double fy = (lab[0] + 16.0) / 116.0;
    xyz[0] = kD50[0] * LabFInverse(fy + lab[1] / 500.0);
    xyz[1] = kD50[1] * LabFInverse(fy);
    xyz[2] = kD50[2] * LabFInverse(fy - lab[2] / 200.0);
}

void XYZToLab(const double* xyz, double* lab)
{
    const double fx = LabF(xyz[0] / kD50[0]), fy = LabF(xyz[1] / kD50[1]), fz = LabF(xyz[2] / kD50[2]);
    lab[0] = 116.0 * fy - 16.0;
    lab[1] = 500.0 * (fx - fy);
    lab[2] = 200.0 * (fy - fz);
}

uint16_t Word(double v, double top) { return uint16_t(std::lround(std::min(top, std::max(0.0, v)))); }

// The connection-space words of a table (XYZ 1.15; Lab in the version 2
// encoding the transform's tables take and give) from XYZ and back.
void EncodeWords(int mode, const double* xyz, uint16_t* w)
{
    if (mode == cConversion::Lab) {
        double lab[3];
        XYZToLab(xyz, lab);
        w[0] = Word(lab[0] * 652.8, 65535.0);
        w[1] = Word((lab[1] + 128.0) * 256.0, 65535.0);
        w[2] = Word((lab[2] + 128.0) * 256.0, 65535.0);
        return;
    }
    for (int i = 0; i < 3; ++i)
        w[i] = Word(xyz[i] * 32768.0, 65535.0);
}

void DecodeWords(int mode, const uint16_t* w, double* xyz)
{
    if (mode == cConversion::Lab) {
        const double lab[3] = { w[0] / 652.8, w[1] / 256.0 - 128.0, w[2] / 256.0 - 128.0 };
        LabToXYZ(lab, xyz);
        return;
    }
    for (int i = 0; i < 3; ++i)
        xyz[i] = w[i] / 32768.0;
}

} // namespace

double CurveValue(const cGammaTable& curve, double x) { return CurveValue(curve, curve.IsParametricIntact(), x); }

double CurveInverse(const cGammaTable& curve, double y) { return CurveInverse(curve, curve.IsParametricIntact(), y); }

double CurveValue(const cGammaTable& curve, bool parametric, double x)
{
    x = Clip01(x);
    if (parametric)
        return Formula(curve.Type(), curve.Params(), x);
    const std::vector<uint16_t>& t = curve.Table();
    if (t.empty())
        return x;
    if (t.size() == 1)
        return t[0] / 65535.0;
    const double pos = x * double(t.size() - 1);
    const size_t k = std::min(size_t(pos), t.size() - 2);
    const double f = pos - double(k);
    return (t[k] + f * (double(t[k + 1]) - double(t[k]))) / 65535.0;
}

double CurveInverse(const cGammaTable& curve, bool parametric, double y)
{
    y = Clip01(y);
    if (parametric)
        return Clip01(Formula(-curve.Type(), curve.Params(), y));
    const std::vector<uint16_t>& t = curve.Table();
    if (t.size() < 2)
        return y;
    const double v = y * 65535.0;
    const bool rising = t.back() >= t.front();
    // At or beyond the table's first value: the last entry of the run that
    // holds it (a curve flat at its start, as a Cineon log curve below its
    // black code: every entry of the run is an inverse, and the last keeps
    // the inverse continuous with the values above it, as Little CMS's
    // reversal does); at or beyond its last value, the first entry of the
    // run that holds it (a curve flat at its top, as a Cineon log curve
    // above its white code: as the 16-bit reversal, whose search stops below
    // the run; Little CMS takes the table's end there).
    if (rising ? v <= t.front() : v >= t.front()) {
        size_t k = 0;
        while (k + 1 < t.size() && t[k + 1] == t.front())
            ++k;
        return double(k) / double(t.size() - 1);
    }
    if (rising ? v >= t.back() : v <= t.back()) {
        size_t k = t.size() - 1;
        while (k > 0 && t[k - 1] == t.back())
            --k;
        return double(k) / double(t.size() - 1);
    }
    // The first entry at or past v (tables of tone curves do not turn
    // back): the segment before it holds v.
    const size_t k = size_t((rising ? std::lower_bound(t.begin(), t.end(), v,
                                          [](uint16_t e, double x) { return double(e) < x; })
                                    : std::lower_bound(t.begin(), t.end(), v,
                                          [](uint16_t e, double x) { return double(e) > x; }))
        - t.begin());
    const double y0 = t[k - 1], y1 = t[k];
    const double f = y1 != y0 ? (v - y0) / (y1 - y0) : 0.0;
    return (double(k - 1) + f) / double(t.size() - 1);
}

bool cShaperChain::TakeSide(const cProfile& p, bool input, Side& side)
{
    if (p.ColorSpace() == icSigGrayData && (p.PCS() == icSigXYZData || p.PCS() == icSigLabData)) {
        side.lightness = p.PCS() == icSigLabData;
        const cGammaTable* k = p.Tag<cGammaTable>(icSigGrayTRCTag);
        if (!k || k->Size() == 0)
            return false;
        side.channels = 1;
        side.curves[0] = *k;
        side.parametric[0] = k->IsParametricIntact();
        const sCIEXYZ& w = p.Illuminant();
        side.white[0] = w.X;
        side.white[1] = w.Y;
        side.white[2] = w.Z;
        return w.Y > 0;
    }
    if (p.PCS() != icSigXYZData || p.ColorSpace() != icSigRgbData || !p.IsMatrixShaper())
        return false;
    const icTagSignature trc[3] = { icSigRedTRCTag, icSigGreenTRCTag, icSigBlueTRCTag };
    for (int i = 0; i < 3; ++i) {
        const cGammaTable* c = p.Tag<cGammaTable>(trc[i]);
        if (!c || c->Size() == 0)
            return false;
        side.curves[i] = *c;
        side.parametric[i] = c->IsParametricIntact();
    }
    sCIEXYZTriple col;
    if (!p.TakeColorants(col))
        return false;
    const sCIEXYZ* cols[3] = { &col.Red, &col.Green, &col.Blue };
    mat33real_t m, inv;
    for (int j = 0; j < 3; ++j) {
        m.m[0][j] = cols[j]->X;
        m.m[1][j] = cols[j]->Y;
        m.m[2][j] = cols[j]->Z;
    }
    if (!input && !m.InverseTo(inv))
        return false;
    const mat33real_t& use = input ? m : inv;
    side.channels = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            side.matrix[i][j] = use.m[i][j];
    return true;
}

bool cShaperChain::Build(const cProfile& input, const cProfile& output)
{
    m_valid = false;
    Side in, out;
    if (!TakeSide(input, true, in) || !TakeSide(output, false, out))
        return false;
    *this = cShaperChain();
    m_in = in;
    m_out = out;
    m_valid = true;
    return true;
}

bool cShaperChain::Build(const cProfile& input, int inTable, const cConversion& stage, const cProfile& output,
    int outTable)
{
    m_valid = false;
    Side in, out;
    const auto pcs = [](int t) { return t == cConversion::XYZ || t == cConversion::Lab; };
    if (inTable >= 0 ? !pcs(inTable) : !TakeSide(input, true, in))
        return false;
    if (outTable >= 0 ? !pcs(outTable) : !TakeSide(output, false, out))
        return false;
    *this = cShaperChain();
    in.table = inTable;
    out.table = outTable;
    m_in = in;
    m_out = out;
    const mat33real_t& M = stage.RealMatrix();
    const vec3real_t& O = stage.RealOffset();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m_stage[i][j] = double(M.m[i][j]);
        m_stage[i][3] = double(O[i]);
    }
    m_hasStage = stage.HasEvaluator();
    m_valid = true;
    return true;
}

cShaperChain cShaperChain::Bound(const cLUT* inTable, const cLUT* outTable) const
{
    cShaperChain c = *this;
    c.m_inLUT = m_in.table >= 0 && inTable && inTable->IsUsable() ? inTable : nullptr;
    c.m_outLUT = m_out.table >= 0 && outTable && outTable->IsUsable() ? outTable : nullptr;
    if (c.m_inLUT && c.m_inLUT->OutputChannels() < 3)
        c.m_inLUT = nullptr;
    if (c.m_outLUT && c.m_outLUT->InputChannels() < 3)
        c.m_outLUT = nullptr;
    c.m_out.channels = c.m_outLUT ? c.m_outLUT->OutputChannels() : m_out.channels;
    return c;
}

void cShaperChain::EvalExact(const uint16_t* in, double* out) const
{
    double xyz[3];
    if (m_inLUT) {
        uint16_t w[cLUT::MaxChannels] = {};
        m_inLUT->Eval(in, w);
        if (m_outLUT && !m_hasStage && m_in.table == m_out.table) {
            // two tables of one connection space and nothing between: the
            // words as they are
            uint16_t d[cLUT::MaxChannels] = {};
            m_outLUT->Eval(w, d);
            for (int i = 0; i < m_out.channels; ++i)
                out[i] = d[i];
            return;
        }
        DecodeWords(m_in.table, w, xyz);
    } else if (m_in.channels == 1) {
        double y = CurveValue(m_in.curves[0], m_in.parametric[0], in[0] / 65535.0);
        if (m_in.lightness)
            y = Luminance(y * 100.0);
        for (int i = 0; i < 3; ++i)
            xyz[i] = m_in.white[i] * y;
    } else {
        double lin[3];
        for (int i = 0; i < 3; ++i)
            lin[i] = CurveValue(m_in.curves[i], m_in.parametric[i], in[i] / 65535.0);
        for (int i = 0; i < 3; ++i)
            xyz[i] = m_in.matrix[i][0] * lin[0] + m_in.matrix[i][1] * lin[1] + m_in.matrix[i][2] * lin[2];
    }
    if (m_hasStage) {
        double t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = m_stage[i][0] * xyz[0] + m_stage[i][1] * xyz[1] + m_stage[i][2] * xyz[2] + m_stage[i][3];
        std::copy(t, t + 3, xyz);
    }
    if (m_outLUT) {
        uint16_t w[cLUT::MaxChannels] = {}, d[cLUT::MaxChannels] = {};
        EncodeWords(m_out.table, xyz, w);
        m_outLUT->Eval(w, d);
        for (int i = 0; i < m_out.channels; ++i)
            out[i] = d[i];
        return;
    }
    if (m_out.channels == 1) {
        double y = xyz[1] / m_out.white[1];
        if (m_out.lightness)
            y = Lightness(y) / 100.0;
        out[0] = CurveInverse(m_out.curves[0], m_out.parametric[0], y) * 65535.0;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const double lin = m_out.matrix[i][0] * xyz[0] + m_out.matrix[i][1] * xyz[1] + m_out.matrix[i][2] * xyz[2];
        out[i] = CurveInverse(m_out.curves[i], m_out.parametric[i], lin) * 65535.0;
    }
}

void cShaperChain::Eval(const uint16_t* in, uint16_t* out) const
{
    double v[cLUT::MaxChannels];
    EvalExact(in, v);
    for (int i = 0; i < m_out.channels; ++i)
        out[i] = uint16_t(std::lround(std::min(65535.0, std::max(0.0, v[i]))));
}

} // namespace CMM
} // namespace Nuvel
