// Measurements and precalculations that run whole transforms: black-point
// detection, the precalculated device link with its white fix, the
// black-preserving CMYK link and the device-link profile of a transform.

#include "cmm/Adaptation.h"
#include "cmm/Round.h"
#include "cmm/cProcessing.h"
#include "cmm/cShaperChain.h"
#include "cmm/cXForm.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Nuvel {
namespace CMM {

namespace {

const icTagSignature kDevice2PCS[4] = { icSigAToB0Tag, icSigAToB1Tag, icSigAToB2Tag, icSigAToB1Tag };

// The neutral, clipped black of a measured Lab, relative to D50 or adapted
// to the profile's media white.
void FinishBlack(sCIEXYZ& result, sCIELab lab, const cProfile& p, bool toD50)
{
    lab.a = lab.b = 0.f;
    lab.L = std::min(lab.L, 50.f);
    sCIEXYZ xyz;
    xyz.Set(lab);
    if (toD50) {
        result = xyz;
        return;
    }
    mat33real_t m;
    AdaptationMatrix(m, D50XYZ(), p.MediaWhitePoint());
    vec3real_t v = m * vec3real_t(xyz.X, xyz.Y, xyz.Z);
    result = sCIEXYZ(v[0], v[1], v[2]);
}

bool DarkestColorant(sCIEXYZ& result, const cProfile& p, icRenderingIntent intent, bool d50, const cProfile* lab)
{
    result = sCIEXYZ(0, 0, 0);
    const uint16_t* black = nullptr;
    const unsigned n = EndPointsBySpace(p.ColorSpace(), nullptr, &black);
    if (!p.IsIntentSupported(intent, UsedAsInput) || n == 0)
        return false;
    cXForm::ptr_t x(new cXForm(&p, PF_Make(0, n, 0, 2), lab, Lab_FLT, intent, NoDeviceLink));
    if (!x->IsValid())
        return false;
    cInternalProcessing proc(x.get());
    float out[3] = {};
    proc.Do(black, out, 1);
    FinishBlack(result, sCIELab(out[0], out[1], out[2]), p, intent == icAbsoluteColorimetric || d50);
    return true;
}

bool PerceptualBlack(sCIEXYZ& result, const cProfile& p, bool d50, const cProfile* lab)
{
    result = sCIEXYZ(0, 0, 0);
    if (!p.IsIntentSupported(icPerceptual, UsedAsInput))
        return false;
    cXForm::ptr_t a(new cXForm(lab, Lab_FLT, &p, CMYK_16, icPerceptual, NoDeviceLink));
    cXForm::ptr_t b(new cXForm(&p, CMYK_16, lab, Lab_FLT, icRelativeColorimetric, NoDeviceLink));
    if (!a->IsValid() || !b->IsValid())
        return false;
    cInternalProcessing pa(a.get()), pb(b.get());
    const float zero[3] = { 0, 0, 0 };
    uint16_t cmyk[4] = {};
    float out[3] = {};
    pa.Do(zero, cmyk, 1);
    pb.Do(cmyk, out, 1);
    FinishBlack(result, sCIELab(out[0], out[1], out[2]), p, d50);
    return true;
}

} // namespace

bool DetectBlackPoint(sCIEXYZ& result, const cProfile& p, icRenderingIntent intent, bool d50, const cProfile* lab)
{
    if (p.FormatVersion() >= 0x04000000u && (intent == icPerceptual || intent == icSaturation)) {
        if (p.IsMatrixShaper())
            return DarkestColorant(result, p, icRelativeColorimetric, d50, lab);
        const sCIEXYZ fixed(0.00336f, 0.0034731f, 0.00287f);
        if (d50) {
            result = fixed;
        } else {
            mat33real_t m;
            AdaptationMatrix(m, D50XYZ(), p.MediaWhitePoint());
            vec3real_t v = m * vec3real_t(fixed.X, fixed.Y, fixed.Z);
            result = sCIEXYZ(v[0], v[1], v[2]);
        }
        return true;
    }
    if (intent == icRelativeColorimetric && p.DeviceClass() == icSigOutputClass && p.ColorSpace() == icSigCmykData)
        return PerceptualBlack(result, p, d50, lab);
    return DarkestColorant(result, p, intent, d50, lab);
}

namespace {

// The lightness at which the least-squares parabola through (x, y) reaches
// 0 (its larger root), within 0 .. 50; 0 when there is none.
double ParabolaRoot(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    if (n < 4)
        return 0;
    double s[5] = {}, t[3] = {};
    for (size_t i = 0; i < n; ++i) {
        double p = 1;
        for (int k = 0; k < 5; ++k) {
            s[k] += p;
            if (k < 3)
                t[k] += y[i] * p;
            p *= x[i];
        }
    }
    // the normal equations for y = c + b x + a x^2, by Cramer's rule
    const double m[3][3] = { { s[0], s[1], s[2] }, { s[1], s[2], s[3] }, { s[2], s[3], s[4] } };
    auto det = [](const double q[3][3]) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0])
            + q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    const double d = det(m);
    if (std::fabs(d) < 1e-300)
        return 0;
    double coef[3];
    for (int c = 0; c < 3; ++c) {
        double q[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                q[r][k] = k == c ? t[r] : m[r][k];
        coef[c] = det(q) / d;
    }
    const double c0 = coef[0], b = coef[1], a = coef[2];
    if (std::fabs(a) < 1e-10) {
        if (std::fabs(b) < 1e-10)
            return 0;
        return std::max(0.0, std::min(50.0, -c0 / b));
    }
    const double disc = b * b - 4 * a * c0;
    if (disc <= 0)
        return 0;
    return std::max(0.0, std::min(50.0, (-b + std::sqrt(disc)) / (2 * a)));
}

} // namespace

bool DetectDestinationBlackPoint(sCIEXYZ& result, const cProfile& p, icRenderingIntent intent, bool d50,
    const cProfile* lab)
{
    const icColorSpaceSignature space = p.ColorSpace();
    const icTagSignature toDevice[3] = { icSigBToA0Tag, icSigBToA1Tag, icSigBToA2Tag };
    const icProfileClassSignature cls = p.DeviceClass();
    const bool v4Fixed = p.FormatVersion() >= 0x04000000u && (intent == icPerceptual || intent == icSaturation);
    if (v4Fixed || intent > icSaturation || !p.HasTag(toDevice[intent])
        || (space != icSigGrayData && space != icSigRgbData && space != icSigCmykData) || cls == icSigLinkClass
        || cls == icSigAbstractClass || cls == icSigNamedColorClass)
        return DetectBlackPoint(result, p, intent, d50, lab);
    result = sCIEXYZ(0, 0, 0);
    // The first guess: the profile's black as an input for the relative
    // intent, black itself for the others.
    sCIELab initial(0.f, 0.f, 0.f);
    if (intent == icRelativeColorimetric) {
        sCIEXYZ first;
        if (!DetectBlackPoint(first, p, intent, true, lab))
            return false;
        initial.Set(first);
    }
    const uint16_t* black = nullptr;
    const unsigned n = EndPointsBySpace(space, nullptr, &black);
    if (n == 0)
        return false;
    const CMM_PF device = PF_Make(0, n, 0, 2);
    cXForm::ptr_t there(new cXForm(lab, Lab_FLT, &p, device, intent, NoDeviceLink));
    cXForm::ptr_t back(new cXForm(&p, device, lab, Lab_FLT, icRelativeColorimetric, NoDeviceLink));
    if (!there->IsValid() || !back->IsValid())
        return false;
    cInternalProcessing toDevice16(there.get()), toLab(back.get());
    // The round trip's lightness along the ramp of L* at the first guess's
    // a* and b* (within 50 of 0), made monotonic from the top.
    std::vector<double> in(256), out(256);
    const float a = std::max(-50.f, std::min(50.f, initial.a)), b = std::max(-50.f, std::min(50.f, initial.b));
    for (int l = 0; l < 256; ++l) {
        const float v[3] = { float(l * 100.0 / 255.0), a, b };
        uint16_t dev[16] = {};
        float w[3] = {};
        toDevice16.Do(v, dev, 1);
        toLab.Do(dev, w, 1);
        in[size_t(l)] = v[0];
        out[size_t(l)] = w[0];
    }
    for (int l = 254; l > 0; --l)
        out[size_t(l)] = std::min(out[size_t(l)], out[size_t(l) + 1]);
    if (!(out[0] < out[255]))
        return false;
    const double lo = out[0], hi = out[255];
    if (intent == icRelativeColorimetric) {
        // a mid range that returns within 4 units of L*: the first guess
        bool straight = true;
        for (int l = 0; l < 256; ++l)
            straight &= in[size_t(l)] <= lo + 0.2 * (hi - lo) || std::fabs(in[size_t(l)] - out[size_t(l)]) < 4.0;
        if (straight) {
            FinishBlack(result, initial, p, d50);
            return true;
        }
    }
    // The shadows of the normalised ramp (between a tenth and a half for the
    // relative intent, 3 % and 25 % for the others), fitted by a parabola
    // whose root is the black's lightness.
    const double from = intent == icRelativeColorimetric ? 0.1 : 0.03;
    const double to = intent == icRelativeColorimetric ? 0.5 : 0.25;
    std::vector<double> x, y;
    for (int l = 0; l < 256; ++l) {
        const double f = (out[size_t(l)] - lo) / (hi - lo);
        if (f >= from && f < to) {
            x.push_back(in[size_t(l)]);
            y.push_back(f);
        }
    }
    if (x.size() < 3)
        return false;
    FinishBlack(result, sCIELab(float(ParabolaRoot(x, y)), initial.a, initial.b), p, d50);
    return true;
}

// ---- plain device link ---------------------------------------------------------------------

namespace {

int ProcessingSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    static_cast<const cProcessing*>(cargo)->Do(in, out, 1);
    return 1;
}

int ExactSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    static_cast<const cShaperChain*>(cargo)->Eval(in, out);
    return 1;
}

// The nodes of a precalculated grid of one input: the most a LUT tag's
// grid holds per axis.
constexpr int kOneInputGridPoints = 255;
// The nodes of a precalculated grid of three inputs and one output.
constexpr int kThreeIntoOneGridPoints = 49;
// The nodes of a precalculated grid from Lab: twice the usual grid's cells,
// so that every node of a 33-node Lab table (the tables of output profiles,
// L* and a* b* in the 8-bit and the version 4 16-bit encodings) is a node
// of the grid.
constexpr int kLabInputGridPoints = 65;

SamplerFlags CurveFlagsOf(const cLUT& l)
{
    SamplerFlags f;
    if (l.Flags() & HasInputCurves)
        f |= SampleInputCurves;
    if (l.Flags() & HasOutputCurves)
        f |= SampleOutputCurves;
    return f;
}

} // namespace

void cXForm::PrecalculateDeviceLink(cLUT& grid, XFormFlags flags) const
{
    // The gamut alarm must not be sampled into the link: take the gamut LUT
    // out for the duration (this runs while the transform is being built).
    cXForm* self = const_cast<cXForm*>(this);
    cLUT gamut;
    self->m_gamutLUT.swap(gamut);
    const unsigned ci = ChannelsOf(m_inSpace), co = ChannelsOf(m_outSpace);
    // One input: a grid as fine as a LUT tag holds (255 nodes, a node per
    // 8-bit level), at the cost of a few hundred pixels; a curve steep near
    // black (a grey of gamma 2.0 or more) is then followed to within one
    // level.
    // Three inputs of 16 bits into one (RGB or Lab into a grey): the fine
    // grid's nodes, a single output's table being a third of a colour one;
    // off the neutral axis near black a grey's steep curve lies between the
    // prelinearisation's nodes (33 nodes: 211 16-bit levels from the exact
    // value from AdobeRGB into a grey of gamma 2.0, 49: 144). Inputs of 8
    // bits keep the usual grid (within half a level of Little CMS's own
    // transform there; the finer table is slower to build and to read).
    // From Lab: 65 nodes per axis, placed by the Lab prelinearisation
    // (SetLabPrelinearization) where a Lab table places its own, trilinear
    // as the table is read. Between the nodes of the output's table the
    // grid then follows the table's own interpolation, and far outside the
    // gamut, where the output clips, its cells are half as wide: on 33
    // nodes, a* and b* 0.5 off the table's, Lab D50 into the press profile
    // was 6 levels of 8 bits from the exact value and ITULab into it 19.4
    // (Little CMS's own tetrahedral grid 19.8 and 18.4); on 65, 0.6 and 8.7.
    const int points = ci == 1 ? kOneInputGridPoints
        : m_inSpace == icSigLabData ? kLabInputGridPoints
        : (ci == 3 && co == 1 && PF_Bytes(m_inCode) != 1) ? kThreeIntoOneGridPoints
                                                          : ReasonableGridpointsByColorspace(m_inSpace, flags);
    grid.Construct3DGrid(points, int(ci), int(co), false);
    cInternalProcessing proc(this, PF_Make(0, ci, 0, 2), PF_Make(0, co, 0, 2));
    const cShaperChain chain = m_exactChain.Bound(&m_inLUT, &m_outLUT);
    const bool exact = chain.IsValid();
    // One input of 8 bits on 255 nodes needs no curves in front (a node per
    // level; the curves would cost a lookup per pixel); one of 16 bits does,
    // between the nodes of the steep start.
    if (!(flags & NoGridCurves) && (ci > 1 || PF_Bytes(m_inCode) != 1)) {
        if (exact) {
            grid.ComputePrelinearizationTables(chain, m_inSpace, m_outSpace, PF_Bytes(m_inCode) == 1);
        } else {
            const cProcessing* stages[1] = { &proc };
            grid.ComputePrelinearizationTables(stages, 1);
        }
    }
    const bool sampled = exact
        ? grid.Sample3DGrid(ExactSampler, const_cast<cShaperChain*>(&chain), CurveFlagsOf(grid))
        : grid.Sample3DGrid(ProcessingSampler, &proc, CurveFlagsOf(grid));
    if (!sampled)
        grid = cLUT();
    self->m_gamutLUT.swap(gamut);
}

bool cXForm::FixWhiteMisalignment(const cProfile* proof)
{
    if (!m_link.IsUsable() || m_intent == icAbsoluteColorimetric
        || (proof && m_proofIntent == icAbsoluteColorimetric))
        return false;
    const uint16_t *wi = nullptr, *wo = nullptr;
    const unsigned ni = EndPointsBySpace(m_inSpace, &wi, nullptr);
    const unsigned no = EndPointsBySpace(m_outSpace, &wo, nullptr);
    if (!ni || !no)
        return false;
    m_link.PatchLUT(wi, wo, int(no), int(ni));
    return true;
}

// ---- black preservation ------------------------------------------------------------------

namespace {

struct sBlackContext {
    std::unique_ptr<cInternalProcessing> cmyk2cmyk, cmyk2lab, roundTrip;
    cXForm::ptr_t x1, x2, x3;
    cGammaTable kCurve;
    cLinearIpol1D kIpol;
    cLUT inverse;
    int32_t inkLimit = 0;
};

int InkLimitSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    sBlackContext& c = *static_cast<sBlackContext*>(cargo);
    uint16_t o[16] = {};
    c.roundTrip->Do(in, o, 1);
    int32_t sum = int32_t(o[0]) + o[1] + o[2] + o[3];
    if (sum > c.inkLimit)
        c.inkLimit = sum;
    Q_UNUSED(out);
    return 1;
}

int BlackInkOnlySampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    sBlackContext& c = *static_cast<sBlackContext*>(cargo);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = c.kIpol.Eval016(in[3], c.kCurve.Data());
        return 1;
    }
    c.cmyk2cmyk->Do(in, out, 1);
    return 1;
}

int BlackPlaneSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    sBlackContext& c = *static_cast<sBlackContext*>(cargo);
    const uint16_t k = c.kIpol.Eval016(in[3], c.kCurve.Data());
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = k;
        return 1;
    }
    c.cmyk2cmyk->Do(in, out, 1);
    if (out[3] == k)
        return 1;
    uint16_t lab[16] = {};
    c.cmyk2lab->Do(in, lab, 1);
    uint16_t target[4] = { lab[0], lab[1], lab[2], k };
    uint16_t hint[4] = { out[0], out[1], out[2], out[3] };
    uint16_t result[4] = {};
    c.inverse.EvalReverse(target, result, hint);
    for (int i = 0; i < 4; ++i)
        out[i] = result[i];
    const int32_t S = int32_t(out[0]) + out[1] + out[2];
    const int32_t total = S + out[3];
    if (total > c.inkLimit && S > 0) {
        float ratio = 1.f - float(total - c.inkLimit) / float(S);
        if (ratio < 0)
            ratio = 0;
        for (int i = 0; i < 3; ++i)
            out[i] = RoundToWord(out[i] * ratio);
    }
    return 1;
}

// 65535 - L of black ink alone, at `points` steps.
bool BlackToLightness(cGammaTable& curve, const cProfile* p, const cProfile* lab, icRenderingIntent intent,
    XFormFlags flags, int points)
{
    cXForm::ptr_t x(new cXForm(p, CMYK_16, lab, Lab_16, intent, flags | NoDeviceLink));
    if (!x->IsValid() || points < 2)
        return false;
    cInternalProcessing proc(x.get());
    std::vector<uint16_t> t((size_t)points);
    for (int i = 0; i < points; ++i) {
        uint16_t cmyk[4] = { 0, 0, 0, RoundToWord(float(i) * 65535.f / float(points - 1)) };
        uint16_t out[3] = {};
        proc.Do(cmyk, out, 1);
        t[size_t(i)] = uint16_t(65535 - out[0]);
    }
    curve.SetTable(std::move(t));
    return true;
}

} // namespace

void cXForm::BuildKToneCurve(cGammaTable& curve, const cProfile* input, const cProfile* output, const cProfile* lab,
    int points) const
{
    if (m_inSpace != icSigCmykData || m_outSpace != icSigCmykData)
        return;
    cGammaTable in, out;
    if (!BlackToLightness(in, input, lab, m_intent, m_flags, points)
        || !BlackToLightness(out, output, lab, m_intent, m_flags, points)) {
        curve = cGammaTable();
        curve.SetTable({});
        return;
    }
    curve.Join(in, out);
    if (!curve.IsMonotonic())
        curve.SetTable({});
}

void cXForm::PrecalculateBlackPreservingDeviceLink(cLUT& grid, const cProfile* input, const cProfile* output,
    const cProfile* lab, XFormFlags flags) const
{
    const icRenderingIntent intent = m_intent <= 3 ? m_intent : icPerceptual;
    const cLUT* inv = output->Tag<cLUT>(kDevice2PCS[intent]);
    if (!inv || !inv->IsUsable() || inv->InputChannels() != 4)
        return;
    sBlackContext c;
    c.inverse = *inv;
    BuildKToneCurve(c.kCurve, input, output, lab, 256);
    if (c.kCurve.Size() == 0)
        return;
    c.kIpol.Set(int(c.kCurve.Size()));
    const XFormFlags colorimetric = NoDeviceLink | (m_flags & CompensateBlack);
    c.x1 = new cXForm(input, CMYK_16, output, CMYK_16, m_intent, colorimetric);
    c.x2 = new cXForm(input, CMYK_16, lab, Lab_16, m_intent, colorimetric);
    c.x3 = new cXForm(output, CMYK_16, output, CMYK_16, m_intent, NoDeviceLink);
    if (!c.x1->IsValid() || !c.x2->IsValid() || !c.x3->IsValid())
        return;
    c.cmyk2cmyk.reset(new cInternalProcessing(c.x1.get()));
    c.cmyk2lab.reset(new cInternalProcessing(c.x2.get()));
    c.roundTrip.reset(new cInternalProcessing(c.x3.get()));
    const int points = ReasonableGridpointsByColorspace(m_inSpace, flags);
    grid.Construct3DGrid(points, 4, 4, false);
    if (!grid.Sample3DGrid(InkLimitSampler, &c, SamplerFlags())) {
        grid = cLUT();
        return;
    }
    if (!grid.Sample3DGrid(s_strategy == BlackInkOnly ? BlackInkOnlySampler : BlackPlaneSampler, &c, SamplerFlags()))
        grid = cLUT();
}

// ---- device-link profile --------------------------------------------------------------------

cProfile::ptr_t cProfile::CreateDeviceLink(const cProfile& in, const cProfile* proof, const cXForm& xform, int flags)
{
    Q_UNUSED(in);
    Q_UNUSED(proof);
    ptr_t p(new cProfile);
    p->SetTag(icSigProfileDescriptionTag, QStringLiteral("Device link"));
    p->SetTag(icSigDeviceModelDescTag, QStringLiteral("Device link built-in"));
    const icColorSpaceSignature e = xform.EntryColorSpace(), x = xform.ExitColorSpace();
    auto pcs = [](icColorSpaceSignature s) { return s == icSigLabData || s == icSigXYZData; };
    icProfileClassSignature cls = icSigLinkClass;
    icColorSpaceSignature cs = e, pc = x;
    if (flags & GuessDeviceClass) {
        if (pcs(e) && pcs(x))
            cls = icSigAbstractClass;
        else if (pcs(e)) {
            cls = icSigOutputClass;
            cs = x;
            pc = e;
        } else if (pcs(x))
            cls = icSigInputClass;
    }
    p->SetDeviceClass(cls);
    p->SetColorSpace(cs);
    p->SetPCS(pc);
    p->SetRenderingIntent(xform.Intent());
    p->SetTag(icSigMediaWhitePointTag, D50XYZ());
    cLUT lut;
    if (xform.DeviceLink().IsUsable())
        lut = xform.DeviceLink();
    else if (xform.IsValid())
        xform.PrecalculateDeviceLink(lut, XFormFlags(uint32_t(flags)));
    if (!lut.IsUsable())
        return ptr_t();
    p->SetTag(cls == icSigOutputClass ? icSigBToA0Tag : icSigAToB0Tag, lut);
    return p;
}

} // namespace CMM
} // namespace Nuvel
