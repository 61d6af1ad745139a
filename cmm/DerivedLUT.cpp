// Tables that transforms derive from profiles: prelinearisation curves,
// the gamut-check table and the soft-proof table.

#include "cmm/Round.h"
#include "cmm/cLUT.h"
#include "cmm/cProcessing.h"
#include "cmm/cShaperChain.h"
#include "cmm/cXForm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Nuvel {
namespace CMM {

cLUT& cLUT::Construct3DGrid(int points, int inputs, int outputs, bool tetrahedral)
{
    cLUT fresh(points, inputs, outputs, tetrahedral);
    swap(fresh);
    return *this;
}

namespace {

// How far (in 16-bit codes) the grey ramp's ends may lie from 0 and 0xFFFF
// and still be taken as the device's black and white: a quarter of an 8-bit
// step, well above the rounding of a chain of 16-bit stages and well below
// a deliberate black or white point.
constexpr uint16_t kEndSlack = 64;

} // namespace

bool cLUT::SetLabPrelinearization(icColorSpaceSignature entry, icColorSpaceSignature exit)
{
    if (entry != icSigLabData || exit == icSigLabData)
        return false;
    // Each of L*, a* and b* from the engine's 16-bit Lab (a* and b* 0 at
    // 0x8000, L* 100 at 0xFF00) to the words of the version 4 encoding (0 at
    // 0x8080, 100 at 0xFFFF), the lightness curve of the set: the grid's
    // nodes then lie where a Lab table's lie (an 8-bit table's at whole
    // bytes, a* -0.5 at the middle node, as a version 4 table's), not a half
    // unit of a* and b* beside them.
    cGammaTable t[3];
    cGammaTable::CreateLabPrelinearization(t);
    cGammaTable curves[MaxChannels];
    for (int i = 0; i < std::min(m_inputs, 3); ++i)
        curves[i] = t[0];
    SetLinearTable(1, curves);
    return true;
}

void cLUT::ComputePrelinearizationTables(const cProcessing** chain, int count)
{
    if (count <= 0 || !chain[0] || !chain[count - 1])
        return;
    const icColorSpaceSignature entry = chain[0]->XForm()->EntryColorSpace();
    const icColorSpaceSignature exit = chain[count - 1]->XForm()->ExitColorSpace();
    if (SetLabPrelinearization(entry, exit))
        return;
    auto run = [chain, count](const uint16_t* in, uint16_t* out) {
        uint16_t v[MaxChannels], w[MaxChannels] = {};
        std::copy(in, in + MaxChannels, v);
        for (int k = 0; k < count; ++k) {
            chain[k]->Do(v, w, 1);
            std::copy(w, w + MaxChannels, v);
        }
        std::copy(v, v + MaxChannels, out);
    };
    PrelinearizationFromRamp(entry, exit, run, true, false);
}

void cLUT::ComputePrelinearizationTables(const cShaperChain& chain, icColorSpaceSignature entry,
    icColorSpaceSignature exit, bool eightBitInput)
{
    if (!chain.IsValid() || SetLabPrelinearization(entry, exit))
        return;
    // The ramp of the double-precision chain is the transform's own
    // response, without the 16-bit stages' staircase near black. Between
    // two curve-and-matrix sides: no slope limit, which would put the steep
    // start back on the grid. Through a table it is the table's response,
    // linear between its nodes, limited as the 16-bit chain's. Of 8-bit
    // inputs into an output's table: limited at both ends before it is
    // judged, nearly linear or not (kept as Little CMS keeps its 8-bit
    // prelinearisation): the table's grey ramp misses the device's black or
    // white by a few levels (the clipped nodes at the gamut's edge), and a
    // grid without curves is up to 5 levels farther from the exact value
    // there than one behind them.
    PrelinearizationFromRamp(entry, exit,
        [&chain](const uint16_t* in, uint16_t* out) { chain.Eval(in, out); }, chain.HasTable(),
        !chain.HasOutputTable(), eightBitInput && chain.HasOutputTable());
}

void cLUT::PrelinearizationFromRamp(icColorSpaceSignature entry, icColorSpaceSignature exit,
    const std::function<void(const uint16_t*, uint16_t*)>& run, bool slopeLimit, bool stretchBlack,
    bool limitBothEnds)
{
    auto grayOrRGB = [](icColorSpaceSignature s) { return s == icSigGrayData || s == icSigRgbData; };
    if (!grayOrRGB(entry) || !grayOrRGB(exit) || m_inputs <= 0 || m_inputs > MaxChannels)
        return;
    // The grey ramp through the chain; an input channel takes the output
    // channel of its own index. With fewer outputs than inputs (RGB into
    // grey) the three inputs take the grey's response when the ramp is the
    // double-precision chain's; the 16-bit chain's ramp steps near black,
    // and behind curves made of it the grid is farther off than without
    // (through a LUT profile into a grey: 7 levels of 8 bits where the plain
    // grid is 2.5), so it gets none.
    const int outputs = int(ChannelsOf(exit));
    if (outputs < m_inputs && slopeLimit)
        return;
    std::vector<uint16_t> tables[MaxChannels];
    for (int t = 0; t < m_inputs; ++t)
        tables[t].resize(4096);
    for (int i = 0; i < 4096; ++i) {
        uint16_t v[MaxChannels] = {}, w[MaxChannels] = {};
        uint16_t node = RoundToWord(float(i) * 65535.f / 4095.f);
        for (int t = 0; t < MaxChannels; ++t)
            v[t] = node;
        run(v, w);
        for (int t = 0; t < m_inputs; ++t)
            tables[t][size_t(i)] = w[t < outputs ? t : 0];
    }
    cGammaTable curves[MaxChannels];
    for (int t = 0; t < m_inputs; ++t) {
        // The ramp's ends miss 0 and 0xFFFF by the rounding of the stages
        // (a white of 0xFFFE in one channel is common). Within kEndSlack
        // they are set exactly, so that the curves span the whole range and
        // the grid's corners stay the input's black and white; ends further
        // off (a transform that does not map black to black or white to
        // white) make the curves unsuitable.
        std::vector<uint16_t>& ramp = tables[t];
        if (ramp.front() <= kEndSlack)
            ramp.front() = 0;
        if (ramp.back() >= 0xFFFF - kEndSlack)
            ramp.back() = 0xFFFF;
        // The double-precision chain's ramp into a curve-and-matrix output
        // whose black is not the output's black (an output curve with a
        // flat run at its start, as a Cineon log profile's below its black
        // code): its range stretched down onto 0, so that the curves keep
        // the transform's steep parts (and a jump at the last input before
        // white, where its top is a run) off the grid.
        // The same ramp short of white (a table's white that comes out
        // below the top run of a Cineon log output's curve, a dim white):
        // its range up to the input's white stretched onto the grid's last
        // node but one and its last entry set to white. The white fix puts
        // the output's white at the grid's corner, where the input's white
        // lands; the values below white keep their place on the grid, so
        // that the step to the fixed white lies between the ramp's last two
        // entries (the last 16 of the 65536 inputs) inside the grid's last
        // cell. Without curves the grid's last cell spread that step over
        // the inputs from 248 to 254 of 255 (up to 71 levels towards white);
        // with the ramp's top inside a cell that cell bent (1.6 levels).
        if (stretchBlack) {
            const int points = m_grid.Points();
            const bool shortOfWhite = ramp.back() != 0xFFFF && ramp.back() >= 0xFFFF - 0xF000 && points > 2;
            const bool aboveBlack = ramp.front() != 0 && ramp.front() <= 0xF000 && ramp.front() < ramp.back()
                && (ramp.back() == 0xFFFF || shortOfWhite);
            if (shortOfWhite || aboveBlack) {
                const double lo = aboveBlack ? ramp.front() : 0.0, hi = ramp.back();
                const double top = shortOfWhite ? (points - 2) * 65535.0 / (points - 1) : 65535.0;
                for (uint16_t& v : ramp)
                    v = uint16_t(std::lround(std::min(top, std::max(0.0, (v - lo) * top / (hi - lo)))));
                if (shortOfWhite)
                    ramp.back() = 0xFFFF;
            }
        }
        curves[t].SetTable(std::move(ramp));
        if (limitBothEnds) {
            // The first and the last fiftieth of the ramp a straight line
            // from 0 and to 0xFFFF (as Little CMS limits its prelinearisation)
            curves[t].SlopeLimiting();
            std::vector<uint16_t>& v = curves[t].Table();
            const size_t n = v.size(), at = n / 50, from = n - 1 - at;
            const double top = v[from], slope = (65535.0 - top) / double(at);
            for (size_t i = from; i < n; ++i)
                v[i] = RoundToWord(top + slope * double(i - from));
        }
        bool nearlyLinear = !limitBothEnds;
        for (int i = 5; i < 4096 && nearlyLinear; ++i)
            if (std::abs(int(curves[t].Table()[size_t(i)]) - int(RoundToWord(float(i) * 65535.f / 4095.f))) > 768)
                nearlyLinear = false;
        if (nearlyLinear || !curves[t].IsMonotonic() || !curves[t].HasProperEndpoints())
            return;
    }
    if (slopeLimit)
        for (int t = 0; t < m_inputs; ++t)
            curves[t].SlopeLimiting();
    SetLinearTable(1, curves);
}

namespace {

struct sGamutCargo {
    const cProcessing* input;
    const cProcessing* forward;
    const cProcessing* reverse;
    float threshold;
};

int GamutSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    const sGamutCargo& c = *static_cast<sGamutCargo*>(cargo);
    uint16_t L[16] = {}, P[16] = {}, Q[16] = {}, P2[16] = {}, Q2[16] = {};
    if (c.input)
        c.input->Do(in, L, 1);
    else
        std::copy(in, in + 3, L);
    c.forward->Do(L, P, 1);
    c.reverse->Do(P, Q, 1);
    c.forward->Do(Q, P2, 1);
    c.reverse->Do(P2, Q2, 1);
    if (Q[0] == 0xFFFF && Q[1] == 0xFFFF && Q[2] == 0xFFFF) {
        out[0] = 0xFF00;
        return 1;
    }
    sCIELab l, q, q2;
    l.SetFromFixed(L);
    q.SetFromFixed(Q);
    q2.SetFromFixed(Q2);
    const float dE1 = l.DeltaE(q), dE2 = q.DeltaE(q2), t = c.threshold;
    if (dE1 < t && dE2 != t) {
        out[0] = 0;
    } else if (dE1 > t && dE2 < t) {
        out[0] = RoundToWord(dE1 - t);
    } else {
        float ratio = std::fabs(dE2) <= 1e-6f ? dE1 : dE1 / dE2;
        out[0] = ratio > t ? RoundToWord(ratio - t) : 0;
    }
    return 1;
}

struct sProofCargo {
    const cProcessing* forward;
    const cProcessing* reverse;
};

int SoftProofSampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    const sProofCargo& c = *static_cast<sProofCargo*>(cargo);
    uint16_t dev[16] = {}, lab[16] = {};
    uint16_t node[16] = {};
    std::copy(in, in + 3, node);
    c.forward->Do(node, dev, 1);
    c.reverse->Do(dev, lab, 1);
    std::copy(lab, lab + 3, out);
    return 1;
}

SamplerFlags CurveFlags(const cLUT& l)
{
    SamplerFlags f;
    if (l.Flags() & HasInputCurves)
        f |= SampleInputCurves;
    if (l.Flags() & HasOutputCurves)
        f |= SampleOutputCurves;
    return f;
}

} // namespace

void cLUT::ComputeGamutWithInput(const cProfile* input, const cProfile* proof, icRenderingIntent intent,
    const cProfile* lab)
{
    const unsigned C = ChannelsOf(proof->ColorSpace());
    const CMM_PF devCode = PF_Make(0, C, 0, 2);
    const float t = (proof->IsIntentSupported(intent, UsedAsInput) || proof->IsIntentSupported(intent, UsedAsOutput))
        ? 5.0f
        : 1.0f;
    int points = 53, inputs = 3;
    cXForm::ptr_t inX;
    if (input) {
        inputs = int(ChannelsOf(input->ColorSpace()));
        points = ReasonableGridpointsByColorspace(input->ColorSpace(), FineGrid);
        inX = new cXForm(input, PF_Make(0, unsigned(inputs), 0, 2), lab, Lab_16, intent, NoDeviceLink);
    }
    cXForm::ptr_t fwd(new cXForm(lab, Lab_16, proof, devCode, icRelativeColorimetric, NoDeviceLink));
    cXForm::ptr_t rev(new cXForm(proof, devCode, lab, Lab_16, icRelativeColorimetric, NoDeviceLink));
    if (!fwd->IsValid() || !rev->IsValid()) {
        *this = cLUT();
        return;
    }
    Construct3DGrid(points, inputs, 1, false);
    if (!input) {
        cGammaTable tbl[3];
        cGammaTable::CreateLabPrelinearization(tbl);
        SetLinearTable(1, tbl);
    }
    cInternalProcessing pf(fwd.get()), pr(rev.get());
    std::unique_ptr<cInternalProcessing> pi;
    if (inX && inX->IsValid())
        pi.reset(new cInternalProcessing(inX.get()));
    sGamutCargo cargo = { pi.get(), &pf, &pr, t };
    Sample3DGrid(GamutSampler, &cargo, CurveFlags(*this));
}

void cLUT::ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab)
{
    if (intent == icAbsoluteColorimetric)
        intent = icRelativeColorimetric;
    const CMM_PF devCode = PF_Make(0, 4, 0, 2);
    cXForm::ptr_t fwd(new cXForm(lab, Lab_16, proof, devCode, intent, NoDeviceLink));
    cXForm::ptr_t rev(new cXForm(proof, devCode, lab, Lab_16, icRelativeColorimetric, NoDeviceLink));
    if (!fwd->IsValid() || !rev->IsValid()) {
        *this = cLUT();
        return;
    }
    Construct3DGrid(33, 3, 3, false);
    cGammaTable tbl[3];
    cGammaTable::CreateLabPrelinearization(tbl);
    SetLinearTable(1, tbl);
    cInternalProcessing pf(fwd.get()), pr(rev.get());
    sProofCargo cargo = { &pf, &pr };
    Sample3DGrid(SoftProofSampler, &cargo, CurveFlags(*this));
}

} // namespace CMM
} // namespace Nuvel
