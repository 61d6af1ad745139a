/*
 * Converts three-channel pixels with tone curves and a 3x3 matrix in 15.16 fixed point, into the
 * connection space, out of it, or straight from one device to another. The builders read curves
 * and colorants from profiles and pass them to the constructor, which drops stages that would
 * change next to nothing and records the rest in m_flags. CalcEvaluator then picks the template
 * instance for those flags, so it has to run after the last flag is set. A builder that lacks
 * usable data assigns a default-constructed shaper to its result.
 */
#include "cmm/cMatrixShaper.h"
#include "cmm/Round.h"
#include "cmm/cProfile.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Nuvel {
namespace CMM {

namespace {

// Stretches 0..65535 to 0..65536, so that 0xFFFF becomes exactly 1.0 in 15.16; 0x8000 becomes
// 32769.
inline int32_t ToFixed(uint16_t x) { return int32_t(x) + (int32_t(x) + 32767) / 65535; }

// Undoes ToFixed: 65536 gives 65535 and 32769 gives 32768. Values outside 0..1, which a matrix can
// produce, are clipped.
inline uint16_t FromFixed(int32_t v)
{
    int32_t r = v - ((v + 32767) >> 16);
    return uint16_t(r < 0 ? 0 : (r > 65535 ? 65535 : r));
}

bool IsLinear(const std::vector<uint16_t>& t)
{
    const size_t n = t.size();
    if (n < 2)
        return true;
    // A table may stray by up to 3 of 65535 from the straight line and still count as linear.
    for (size_t i = 0; i < n; ++i)
        if (std::abs(int(t[i]) - RoundHalfAway(double(i) * 65535.0 / double(n - 1))) > 3)
            return false;
    return true;
}

} // namespace

// Returns false, with tables and ip untouched, when there is no curve stage to run. One non-linear
// curve is enough to take all three, as they share one interpolator and one flag. Lengths of 256,
// 1024 and 256 all become 256.
bool cMatrixShaper::TakeSet(const cGammaTable* curves, std::vector<uint16_t> tables[3], cLinearIpol1D& ip)
{
    if (!curves)
        return false;
    bool allLinear = true;
    for (int i = 0; i < 3; ++i)
        allLinear = allLinear && IsLinear(curves[i].Table());
    if (allLinear)
        return false;
    // All three tables take the length of the first; others are resampled.
    size_t n = curves[0].Size() >= 2 ? curves[0].Size() : 2;
    for (int i = 0; i < 3; ++i) {
        cGammaTable c = curves[i];
        // An empty curve is replaced by the identity, so Resample has entries to work from.
        if (c.Size() == 0)
            c.SetTable({ 0, 0xFFFF });
        if (c.Size() != n)
            c.Resample(n);
        tables[i] = c.Table();
    }
    ip.Set(int(n));
    return true;
}

cMatrixShaper::cMatrixShaper(const mat33real_t& matrix, const cGammaTable* inputShaper, const cGammaTable* shaper,
    MtxShaperFlags flags)
{
    // Only the direction is taken from the caller; the stage bits follow from the data given, so a
    // flag cannot name a stage whose tables are missing.
    m_flags = flags & (MtxShaper_ToPCS | MtxShaper_FromPCS);
    if (!matrix.IsEqual(mat33real_t::Identity(), 1e-5f)) {
        m_flags |= MtxShaper_HasMatrix;
        m_matrix = matrix;
    }
    if (TakeSet(shaper, m_shaper, m_shaperIpol))
        m_flags |= MtxShaper_HasShaper;
    if (TakeSet(inputShaper, m_inputShaper, m_inputIpol))
        m_flags |= MtxShaper_HasInputShaper;
    CalcEvaluator();
}

// Without an input shaper bit 4 stays clear, as the one-way evaluators require.
cMatrixShaper::cMatrixShaper(const mat33real_t& matrix, const cGammaTable* shaper, MtxShaperFlags flags)
    : cMatrixShaper(matrix, nullptr, shaper, flags)
{
}

cMatrixShaper& cMatrixShaper::operator=(const cMatrixShaper& o)
{
    if (this != &o) {
        // The copy is finished before anything here changes, so an exception while copying leaves
        // this object as it was.
        cMatrixShaper c(o);
        swap(c);
    }
    return *this;
}

void cMatrixShaper::swap(cMatrixShaper& o)
{
    using std::swap;
    swap(m_flags, o.m_flags);
    swap(m_matrix, o.m_matrix);
    swap(m_shaperIpol, o.m_shaperIpol);
    swap(m_inputIpol, o.m_inputIpol);
    for (int i = 0; i < 3; ++i) {
        swap(m_shaper[i], o.m_shaper[i]);
        swap(m_inputShaper[i], o.m_inputShaper[i]);
    }
    // m_eval was chosen for the flags and tables swapped above and has to move with them.
    swap(m_eval, o.m_eval);
}

void cMatrixShaper::CalcEvaluator()
{
    // Bits 8 and 16 give the direction; the low three become the template argument K: 1 for the
    // matrix, 2 for the shaper, 4 for the input shaper. Both direction bits select the
    // device-to-device routines. The one-way tables have four entries, so an input shaper with a
    // single direction ends in qFatal.
    const uint32_t dir = uint32_t(m_flags) & 24u;
    const int k = int(uint32_t(m_flags) & 7u);
    static const eval_t none[8] = { &cMatrixShaper::Eval_NonePCS<0>, &cMatrixShaper::Eval_NonePCS<1>,
        &cMatrixShaper::Eval_NonePCS<2>, &cMatrixShaper::Eval_NonePCS<3>, &cMatrixShaper::Eval_NonePCS<4>,
        &cMatrixShaper::Eval_NonePCS<5>, &cMatrixShaper::Eval_NonePCS<6>, &cMatrixShaper::Eval_NonePCS<7> };
    static const eval_t to[4] = { &cMatrixShaper::Eval_ToPCS<0>, &cMatrixShaper::Eval_ToPCS<1>,
        &cMatrixShaper::Eval_ToPCS<2>, &cMatrixShaper::Eval_ToPCS<3> };
    static const eval_t from[4] = { &cMatrixShaper::Eval_FromPCS<0>, &cMatrixShaper::Eval_FromPCS<1>,
        &cMatrixShaper::Eval_FromPCS<2>, &cMatrixShaper::Eval_FromPCS<3> };
    if (dir == 24u)
        m_eval = none[k];
    else if (dir == 8u && k < 4)
        m_eval = to[k];
    else if (dir != 8u && k < 4)
        m_eval = from[k];
    else
        qFatal("Unexpected flag combination: %x\n", uint32_t(m_flags));
}

// Input curves, matrix, output curves. The clip in FromFixed comes before the last lookup, which
// takes a 16-bit index value. All inputs are read before the first output is written, so in and
// out may be one buffer.
template <int K>
void cMatrixShaper::Eval_NonePCS(const uint16_t* in, uint16_t* out) const
{
    int32_t v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = (K & 4) ? m_inputIpol.Eval016To1516(in[i], m_inputShaper[i].data()).v : ToFixed(in[i]);
    if (K & 1) {
        int32_t r[3];
        MulFixed(m_matrix, v, r);
        v[0] = r[0];
        v[1] = r[1];
        v[2] = r[2];
    }
    for (int i = 0; i < 3; ++i) {
        uint16_t o = FromFixed(v[i]);
        out[i] = (K & 2) ? m_shaperIpol.Eval016(o, m_shaper[i].data()) : o;
    }
}

// Here the shaper runs before the matrix, since it holds the curves that make device values
// linear.
template <int K>
void cMatrixShaper::Eval_ToPCS(const uint16_t* in, uint16_t* out) const
{
    int32_t v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = (K & 2) ? m_shaperIpol.Eval016To1516(in[i], m_shaper[i].data()).v : ToFixed(in[i]);
    if (K & 1) {
        int32_t r[3];
        MulFixed(m_matrix, v, r);
        v[0] = r[0];
        v[1] = r[1];
        v[2] = r[2];
    }
    for (int i = 0; i < 3; ++i) {
        // XYZ in the connection space is encoded with 1.0 at 0x8000, half the 15.16 value: 65536
        // becomes 32768. The upper clip is thus just below 2.0.
        int32_t o = v[i] >> 1;
        out[i] = uint16_t(o < 0 ? 0 : (o > 65535 ? 65535 : o));
    }
}

template <int K>
void cMatrixShaper::Eval_FromPCS(const uint16_t* in, uint16_t* out) const
{
    // Doubling reverses the halving in Eval_ToPCS: 0x8000 becomes 65536, which is 1.0. Anything
    // still above 1.0 after the matrix is clipped by FromFixed.
    int32_t v[3] = { 2 * int32_t(in[0]), 2 * int32_t(in[1]), 2 * int32_t(in[2]) };
    if (K & 1) {
        int32_t r[3];
        MulFixed(m_matrix, v, r);
        v[0] = r[0];
        v[1] = r[1];
        v[2] = r[2];
    }
    for (int i = 0; i < 3; ++i) {
        uint16_t o = FromFixed(v[i]);
        out[i] = (K & 2) ? m_shaperIpol.Eval016(o, m_shaper[i].data()) : o;
    }
}

// ---- builders --------------------------------------------------------------------------

namespace {

// The colorants become columns, so the matrix takes linear RGB to XYZ: (1, 0, 0) gives the red
// colorant.
bool ColorantMatrix(const cProfile& p, mat33real_t& m)
{
    sCIEXYZTriple c;
    if (!p.TakeColorants(c))
        return false;
    const sCIEXYZ* cols[3] = { &c.Red, &c.Green, &c.Blue };
    for (int j = 0; j < 3; ++j) {
        m.m[0][j] = cols[j]->X;
        m.m[1][j] = cols[j]->Y;
        m.m[2][j] = cols[j]->Z;
    }
    return true;
}

// The inverse of an output tone curve. A sampled table is reversed into at
// least 4096 entries (Little CMS's count): the reversal is interpolated
// linearly, and one of 256 entries spans a whole 8-bit level of the output,
// 200 16-bit values too few beside a flat run (a Cineon log curve's codes
// below its black, where the inverse is steepest).
void ReverseOutputCurve(const cGammaTable& curve, cGammaTable& result)
{
    const int kLittleCmsEntries = 4096;
    const int n = int(curve.Size());
    // A sampled table of 256 entries is reversed into 4096, one of 5000 keeps 5000; an intact
    // parametric curve keeps its own count.
    curve.Reverse(result, curve.IsParametricIntact() || n >= kLittleCmsEntries ? n : kLittleCmsEntries);
}

// The three output curves, each table reversed once (the three curves of a
// profile are mostly one table).
void ReverseOutputCurves(const cGammaTable curves[3], cGammaTable result[3])
{
    for (int i = 0; i < 3; ++i) {
        int same = -1;
        // Only earlier curves are searched, so result[same] is already filled. Parametric curves
        // are left out because ReverseOutputCurve picks their entry count by another rule.
        for (int k = 0; k < i && same < 0; ++k)
            if (!curves[i].IsParametricIntact() && !curves[k].IsParametricIntact()
                && curves[i].Table() == curves[k].Table())
                same = k;
        if (same >= 0)
            result[i] = result[same];
        else
            ReverseOutputCurve(curves[i], result[i]);
    }
}

// Copies the curves only when all three are present and not empty; otherwise the caller's array is
// unchanged.
bool TakeCurves(const cProfile& p, cGammaTable curves[3])
{
    const cGammaTable* r = p.Tag<cGammaTable>(icSigRedTRCTag);
    const cGammaTable* g = p.Tag<cGammaTable>(icSigGreenTRCTag);
    const cGammaTable* b = p.Tag<cGammaTable>(icSigBlueTRCTag);
    if (!r || !g || !b || r->Size() == 0 || g->Size() == 0 || b->Size() == 0)
        return false;
    curves[0] = *r;
    curves[1] = *g;
    curves[2] = *b;
    return true;
}

} // namespace

cMatrixShaper& cMatrixShaper::BuildToPCS(const cProfile& p, cMatrixShaper& result)
{
    // Gray profiles branch off first, as they are described by a single curve and no colorants.
    if (p.ColorSpace() == icSigGrayData)
        return BuildGrayToPCS(p, result);
    cGammaTable curves[3];
    mat33real_t m;
    if (!TakeCurves(p, curves) || !ColorantMatrix(p, m)) {
        result = cMatrixShaper();
        return result;
    }
    result = cMatrixShaper(m, curves, MtxShaper_ToPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildFromPCS(const cProfile& p, cMatrixShaper& result)
{
    if (p.ColorSpace() == icSigGrayData)
        return BuildGrayFromPCS(p, result);
    cGammaTable curves[3];
    mat33real_t m, inv;
    // A singular colorant matrix counts as missing data, because this direction needs its inverse.
    if (!TakeCurves(p, curves) || !ColorantMatrix(p, m) || !m.InverseTo(inv)) {
        result = cMatrixShaper();
        return result;
    }
    cGammaTable rev[3];
    ReverseOutputCurves(curves, rev);
    result = cMatrixShaper(inv, rev, MtxShaper_FromPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildGrayToPCS(const cProfile& p, cMatrixShaper& result)
{
    const cGammaTable* k = p.Tag<cGammaTable>(icSigGrayTRCTag);
    if (!k || k->Size() == 0) {
        result = cMatrixShaper();
        return result;
    }
    cGammaTable curves[3];
    // With a Lab connection space the gray curve yields L*, so it is first turned into three XYZ
    // curves; otherwise one curve serves all channels.
    if (p.PCS() != icSigLabData) {
        curves[0] = curves[1] = curves[2] = *k;
    } else {
        k->FromLstarToXYZ(curves);
    }
    const sCIEXYZ& w = p.Illuminant();
    mat33real_t m;
    // The gray value is expected in all three channels, and each adds a third: a linear 0.5 sums
    // to half the illuminant.
    const float rows[3] = { w.X / 3.f, w.Y / 3.f, w.Z / 3.f };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = rows[i];
    result = cMatrixShaper(m, curves, MtxShaper_ToPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildGrayFromPCS(const cProfile& p, cMatrixShaper& result)
{
    const cGammaTable* k = p.Tag<cGammaTable>(icSigGrayTRCTag);
    if (!k || k->Size() == 0) {
        result = cMatrixShaper();
        return result;
    }
    cGammaTable curves[3];
    if (p.PCS() != icSigLabData) {
        // One reversal is enough here, as the three channels share the curve.
        ReverseOutputCurve(*k, curves[0]);
        curves[1] = curves[2] = curves[0];
    } else {
        cGammaTable xyz[3];
        k->FromLstarToXYZ(xyz);
        for (int i = 0; i < 3; ++i)
            ReverseOutputCurve(xyz[i], curves[i]);
    }
    // Every output channel is Y divided by the illuminant's Y: the inverse
    // of the gray-to-XYZ step above, so that gray survives a round trip.
    const sCIEXYZ& w = p.Illuminant();
    mat33real_t m = mat33real_t::Zero();
    m.m[0][1] = 1.f / w.Y;
    m.m[1][1] = 1.f / w.Y;
    m.m[2][1] = 1.f / w.Y;
    result = cMatrixShaper(m, curves, MtxShaper_FromPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildNonePCS(const cProfile& in, const cProfile& out, cMatrixShaper& result)
{
    mat33real_t mi, mo, moInv;
    cGammaTable ci[3], co[3];
    // Both profiles must supply colorants and curves, and only the output's matrix has to be
    // invertible.
    if (!ColorantMatrix(in, mi) || !ColorantMatrix(out, mo) || !mo.InverseTo(moInv) || !TakeCurves(in, ci)
        || !TakeCurves(out, co)) {
        result = cMatrixShaper();
        return result;
    }
    cGammaTable rev[3];
    ReverseOutputCurves(co, rev);
    // The input matrix stands on the right and so acts first. Multiplying the two beforehand
    // avoids a rounded, clipped XYZ value in between, and for profiles with equal colorants the
    // product is near the identity, which the constructor can drop.
    result = cMatrixShaper(moInv * mi, ci, rev, MtxShaper_ToPCS | MtxShaper_FromPCS);
    return result;
}

} // namespace CMM
} // namespace Nuvel
