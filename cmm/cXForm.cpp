/*
 * Turns a pair of ICC profiles, an intent and flags into one per-pixel routine, held in m_eval,
 * and runs that routine on 16-bit sample vectors. Construction first picks how each side meets the
 * connection space (a LUT or a matrix-shaper), then sets up the conversion between the two sides,
 * and finally either keeps a direct routine or samples the whole path into a device-link LUT. The
 * order matters: proofing can change the output table, the routine choice fixes the
 * connection-space modes, and the conversion stages are calculated from those modes. Refused input
 * leaves m_eval null, while a bad intent or a missing profile ends in qFatal. Alarm codes,
 * adaptation state and preservation strategy are static and shared by the whole class.
 */
#include "cmm/cXForm.h"
#include "cmm/Adaptation.h"
#include "cmm/cProcessing.h"

#include <QColor>
#include <QtGlobal>

#include <cstring>

namespace Nuvel {
namespace CMM {

// 16-bit codes written for out-of-gamut pixels. They are read during evaluation, so a change also
// reaches transforms that are already built.
uint16_t cXForm::s_alarm[3] = { 0x8FFF, 0x8FFF, 0x8FFF };
// Default for new transforms: each one copies it into m_adaptationState when constructed, so a
// later change leaves existing transforms as they are.
float cXForm::s_adaptationState = 0.f;
cXForm::ePreserveStrategy cXForm::s_strategy = cXForm::BlackInkOnly;

namespace {

// Fallback for m_outWhite when a colour space has no known end points. DoNormal copies four
// samples from that pointer, so it must not point to fewer.
const uint16_t kZeroWhite[16] = {};

// Indexed by rendering intent, 0 to 3. Absolute colorimetric (3) shares the relative colorimetric
// tag (1) because ICC profiles carry no separate table for it; the difference is made in the
// conversion stage, which receives an absolute flag.
const icTagSignature kDevice2PCS[4] = { icSigAToB0Tag, icSigAToB1Tag, icSigAToB2Tag, icSigAToB1Tag };
const icTagSignature kPCS2Device[4] = { icSigBToA0Tag, icSigBToA1Tag, icSigBToA2Tag, icSigBToA1Tag };
const icTagSignature kPreview[4] = { icSigPreview0Tag, icSigPreview1Tag, icSigPreview2Tag, icSigPreview1Tag };

int PCSMode(icColorSpaceSignature pcs)
{
    if (pcs == icSigXYZData)
        return cConversion::XYZ;
    if (pcs == icSigLabData)
        return cConversion::Lab;
    // An unknown connection space is only logged, and the build goes on as if it were XYZ.
    qCritical("Invalid PCS\n");
    return cConversion::XYZ;
}

// Gives null for a null profile, a missing tag and an unusable LUT alike, so callers need a single
// test. The result points at the profile's own LUT; callers copy it into a member.
const cLUT* UsableLUT(const cProfile* p, icTagSignature sig)
{
    const cLUT* l = p ? p->Tag<cLUT>(sig) : nullptr;
    return l && l->IsUsable() ? l : nullptr;
}

// All three samples at 0xFFFF are the mark by which DoNormal recognises white around the
// conversion stages.
inline bool AllFFFF(const uint16_t* v) { return v[0] == 0xFFFF && v[1] == 0xFFFF && v[2] == 0xFFFF; }

// Whether each of `count` curves is the identity: the formula y = x (the
// identity curves of version 4 tables, whose sampled table is off by one
// code at a few dozen of the 65536 values), or a table that maps every
// 16-bit value to itself through the LUT's interpolation.
template <class Get>
bool CurvesAreIdentity(int count, Get curve)
{
    for (int c = 0; c < count; ++c) {
        const cGammaTable& t = curve(c);
        // A type 1 curve is a plain power, so an exponent of 1 is y = x. IsParametricIntact is
        // needed as well, since the formula alone says nothing about a table that no longer
        // follows it.
        if (t.Type() == 1 && t.Params()[0] == 1.f && t.IsParametricIntact())
            continue;
        // Interpolation needs two entries at least; an empty or one-entry table counts as no
        // identity and its stage is kept.
        if (t.Size() < 2)
            return false;
        const cLinearIpol1D ip(int(t.Size()));
        const uint16_t* d = t.Data();
        // The ends and the middle first: most curves that are no identity
        // stop here.
        if (ip.Eval016(0, d) != 0 || ip.Eval016(0x8000, d) != 0x8000 || ip.Eval016(0xFFFF, d) != 0xFFFF)
            return false;
        // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the
        // loop would not end.
        for (uint32_t v = 0; v <= 0xFFFF; ++v)
            if (ip.Eval016(uint16_t(v), d) != v)
                return false;
    }
    return true;
}

// The link without its identity curve stages (a version 4 device link
// carries them around its grid): a shorter evaluation, and the link run
// when the grid and its input curves are what is left. Tables that are the
// identity give the same results to the bit; the identity formula gives
// the exact identity instead of its sampled table's few codes off by one.
void DropIdentityCurves(cLUT& l)
{
    // Only the stage flags change; the curve tables themselves are not touched. Input and mid
    // curves are counted by input channels, post and output curves by output channels, because the
    // grid between them changes the channel count. A single curve that is no identity keeps its
    // whole stage.
    const LUTFlags f = l.Flags();
    LUTFlags keep = f;
    const int I = l.InputChannels(), O = l.OutputChannels();
    if ((f & HasInputCurves) && CurvesAreIdentity(I, [&l](int c) -> const cGammaTable& { return l.InputCurve(c); }))
        keep &= ~LUTFlags(HasInputCurves);
    if ((f & HasMidCurves) && CurvesAreIdentity(I, [&l](int c) -> const cGammaTable& { return l.MidCurve(c); }))
        keep &= ~LUTFlags(HasMidCurves);
    if ((f & HasPostCurves) && CurvesAreIdentity(O, [&l](int c) -> const cGammaTable& { return l.PostCurve(c); }))
        keep &= ~LUTFlags(HasPostCurves);
    if ((f & HasOutputCurves) && CurvesAreIdentity(O, [&l](int c) -> const cGammaTable& { return l.OutputCurve(c); }))
        keep &= ~LUTFlags(HasOutputCurves);
    // SetFlags is called only on a real change, so a link without identity curves keeps its state.
    if (keep != f)
        l.SetFlags(keep);
}

} // namespace

int ReasonableGridpointsByColorspace(icColorSpaceSignature space, XFormFlags flags)
{
    // The node total is the grid size raised to the channel count, so more channels get fewer
    // points per axis: 33 points on 3 channels make 35937 nodes, 17 points on 4 channels make
    // 83521. FineGrid wins when both flags are set, and CoarseGrid has no effect on one or four
    // channels.
    const unsigned n = ChannelsOf(space);
    const bool fine = flags & FineGrid, coarse = flags & CoarseGrid;
    if (n == 1)
        return fine ? 49 : 33;
    if (n <= 3)
        return fine ? 49 : (coarse ? 17 : 33);
    if (n == 4)
        return fine ? 23 : 17;
    return fine ? 7 : (coarse ? 6 : 7);
}

// ---- cProfile members used by transforms ---------------------------------------------

bool cProfile::IsMatrixShaper() const
{
    // Only the presence of the tags is tested. Whether they hold usable data shows later, when the
    // shaper is built and asked IsValid.
    if (m_colorSpace == icSigRgbData)
        return HasTag(icSigRedColorantTag) && HasTag(icSigGreenColorantTag) && HasTag(icSigBlueColorantTag)
            && HasTag(icSigRedTRCTag) && HasTag(icSigGreenTRCTag) && HasTag(icSigBlueTRCTag);
    if (m_colorSpace == icSigGrayData)
        return HasTag(icSigGrayTRCTag);
    return false;
}

bool cProfile::IsIntentSupported(icRenderingIntent intent, eUsedDirection direction) const
{
    // A device link has one fixed path, so it supports just the intent stored in the profile,
    // whatever the direction.
    if (m_deviceClass == icSigLinkClass)
        return m_renderingIntent == intent;
    const icTagSignature* table;
    switch (direction) {
    case UsedAsInput: table = kDevice2PCS; break;
    case UsedAsOutput: table = kPCS2Device; break;
    case UsedAsProof: table = kPreview; break;
    default:
        qCritical("Unexpected direction (%d)\n", int(direction));
        return false;
    }
    // The range test comes first because the tables have four entries; a larger intent skips the
    // lookup and goes on to the matrix-shaper test.
    if (intent <= 3 && HasTag(table[intent]))
        return true;
    // A matrix-shaper has no tables per intent, so a profile that is one passes for any intent.
    return IsMatrixShaper();
}

// ---- construction -------------------------------------------------------------------------

cXForm::cXForm() : m_adaptationState(s_adaptationState) {}

// Class-wide adaptation is captured before Build, which hands it to the conversion stage. Build
// may return early with m_eval null, so callers must check IsValid before Eval.
cXForm::cXForm(const cProfile* input, CMM_PF inCode, const cProfile* output, CMM_PF outCode,
    icRenderingIntent intent, XFormFlags flags, const cProfile* proof, icRenderingIntent proofIntent)
    : m_flags(flags)
    , m_inCode(inCode)
    , m_outCode(outCode)
    , m_intent(intent)
    , m_proofIntent(proofIntent)
    , m_adaptationState(s_adaptationState)
{
    Build(input, output, proof);
}

// The copy starts with a reference count of its own instead of taking over the source's. The bound
// chain refers to LUT members, so it is not copied but bound anew to this object's m_inLUT and
// m_outLUT. That relies on both LUTs and m_exactChain being declared ahead of m_boundChain, as
// members are initialised in declaration order.
cXForm::cXForm(const cXForm& o)
    : RefCounted<>()
    , m_flags(o.m_flags)
    , m_inCode(o.m_inCode)
    , m_outCode(o.m_outCode)
    , m_inV4(o.m_inV4)
    , m_outV4(o.m_outV4)
    , m_intent(o.m_intent)
    , m_proofIntent(o.m_proofIntent)
    , m_outWhite(o.m_outWhite)
    , m_inSpace(o.m_inSpace)
    , m_outSpace(o.m_outSpace)
    , m_eval(o.m_eval)
    , m_toPCS(o.m_toPCS)
    , m_stage1(o.m_stage1)
    , m_stage2(o.m_stage2)
    , m_fromPCS(o.m_fromPCS)
    , m_inLUT(o.m_inLUT)
    , m_outLUT(o.m_outLUT)
    , m_gamutLUT(o.m_gamutLUT)
    , m_previewLUT(o.m_previewLUT)
    , m_link(o.m_link)
    , m_run(o.m_run)
    , m_grid4(o.m_grid4)
    , m_shaperRun(o.m_shaperRun)
    , m_shaperWhiteFix(o.m_shaperWhiteFix)
    , m_gamutCheck(o.m_gamutCheck)
    , m_inShaper(o.m_inShaper)
    , m_outShaper(o.m_outShaper)
    , m_joinedShaper(o.m_joinedShaper)
    , m_labShaper(o.m_labShaper)
    , m_exactChain(o.m_exactChain)
    , m_boundChain(o.m_boundChain.IsValid() ? o.m_exactChain.Bound(&m_inLUT, &m_outLUT) : cShaperChain())
    , m_labWhiteFix(o.m_labWhiteFix)
    , m_inPCS(o.m_inPCS)
    , m_proofPCS(o.m_proofPCS)
    , m_outPCS(o.m_outPCS)
    , m_adaptationState(o.m_adaptationState)
    , m_compensatesBlack(o.m_compensatesBlack)
{
}

cXForm::~cXForm() = default;

// Exchanges every data member but not the reference count, so pointers held elsewhere stay
// attached to the same objects. A new member must be added here and in the copy constructor, or
// Set and copies will silently lose it.
void cXForm::swap(cXForm& o)
{
    using std::swap;
    swap(m_flags, o.m_flags);
    swap(m_inCode, o.m_inCode);
    swap(m_outCode, o.m_outCode);
    swap(m_inV4, o.m_inV4);
    swap(m_outV4, o.m_outV4);
    swap(m_intent, o.m_intent);
    swap(m_proofIntent, o.m_proofIntent);
    swap(m_outWhite, o.m_outWhite);
    swap(m_inSpace, o.m_inSpace);
    swap(m_outSpace, o.m_outSpace);
    swap(m_eval, o.m_eval);
    swap(m_toPCS, o.m_toPCS);
    m_stage1.swap(o.m_stage1);
    m_stage2.swap(o.m_stage2);
    swap(m_fromPCS, o.m_fromPCS);
    m_inLUT.swap(o.m_inLUT);
    m_outLUT.swap(o.m_outLUT);
    m_gamutLUT.swap(o.m_gamutLUT);
    m_previewLUT.swap(o.m_previewLUT);
    m_link.swap(o.m_link);
    swap(m_run, o.m_run);
    swap(m_grid4, o.m_grid4);
    swap(m_shaperRun, o.m_shaperRun);
    swap(m_shaperWhiteFix, o.m_shaperWhiteFix);
    m_gamutCheck.swap(o.m_gamutCheck);
    m_inShaper.swap(o.m_inShaper);
    m_outShaper.swap(o.m_outShaper);
    m_joinedShaper.swap(o.m_joinedShaper);
    swap(m_labShaper, o.m_labShaper);
    swap(m_exactChain, o.m_exactChain);
    swap(m_boundChain, o.m_boundChain);
    // the tables swapped their contents in place: each chain to its own
    if (m_boundChain.IsValid())
        m_boundChain = m_exactChain.Bound(&m_inLUT, &m_outLUT);
    if (o.m_boundChain.IsValid())
        o.m_boundChain = o.m_exactChain.Bound(&o.m_inLUT, &o.m_outLUT);
    swap(m_labWhiteFix, o.m_labWhiteFix);
    swap(m_inPCS, o.m_inPCS);
    swap(m_proofPCS, o.m_proofPCS);
    swap(m_outPCS, o.m_outPCS);
    swap(m_adaptationState, o.m_adaptationState);
    swap(m_compensatesBlack, o.m_compensatesBlack);
}

void cXForm::Set(const cProfile* input, CMM_PF inCode, const cProfile* output, CMM_PF outCode,
    icRenderingIntent intent, XFormFlags flags, const cProfile* proof, icRenderingIntent proofIntent)
{
    // The new transform is built completely before the swap, and the old contents go away with the
    // local. If the build is refused, this object becomes invalid too; it does not keep its former
    // transform.
    cXForm fresh(input, inCode, output, outCode, intent, flags, proof, proofIntent);
    swap(fresh);
}

// Decides the whole path of a pixel. Each early return before m_eval is set leaves the transform
// invalid, which is how refusals are reported besides the log.
void cXForm::Build(const cProfile* input, const cProfile* output, const cProfile* proof)
{
    if (m_intent > 3 || m_proofIntent >= 4)
        qFatal("CreateTransform: intent mismatch\n");
    if (!input)
        qFatal("Input profile cannot be NULL!\n");
    // A device link holds the complete path from device to device, so no output profile is
    // required and none of the connection-space work below applies.
    if (input->DeviceClass() == icSigLinkClass) {
        CreateDeviceLinkTransform(input, output, proof);
        return;
    }
    if (input->DeviceClass() == icSigNamedColorClass) {
        if (m_inCode != 10)
            qCritical("Named color needs FMT_NAMED_COLOR_INDEX\n");
        // No routine is set for named colour input, so m_eval stays null whatever the code.
        return;
    }
    // A colour space of 0 in the pixel code means unspecified and matches any profile; otherwise
    // it has to agree with the profile's own space.
    if (PF_ColorSpace(m_inCode) != 0 && PF_ColorSpace(m_inCode) != ColorSpace_ICC2CMM(input->ColorSpace())) {
        qCritical("Input profile is operating on wrong colorspace\n");
        return;
    }
    m_inSpace = input->ColorSpace();
    if (!output)
        qFatal("Output profile cannot be NULL!\n");
    if (output->DeviceClass() == icSigNamedColorClass) {
        qCritical("Named color profiles are not supported as output\n");
        return;
    }
    if (PF_ColorSpace(m_outCode) != 0 && PF_ColorSpace(m_outCode) != ColorSpace_ICC2CMM(output->ColorSpace())) {
        qCritical("Output profile is operating on wrong colorspace\n");
        return;
    }
    m_outSpace = output->ColorSpace();
    const uint16_t* white = nullptr;
    m_outWhite = EndPointsBySpace(m_outSpace, &white, nullptr) ? white : kZeroWhite;
    // The major version sits in the top byte of the ICC version field: 4.2 is 0x04200000 and
    // passes, 2.1 is 0x02100000 and does not.
    m_inV4 = input->FormatVersion() >= 0x04000000u;
    m_outV4 = output->FormatVersion() >= 0x04000000u;
    m_inPCS = PCSMode(input->PCS());
    m_outPCS = PCSMode(output->PCS());

    icTagSignature toPCS = kDevice2PCS[m_intent];
    // Without a table for the intent, the perceptual one stands in. A tag of 0 means that there is
    // no table and the matrix-shaper is used; for intent 0 the missing tag was the perceptual one
    // already, so it goes straight to 0.
    if (!input->HasTag(toPCS))
        toPCS = (m_intent != 0 && input->HasTag(icSigAToB0Tag)) ? icTagSignature(icSigAToB0Tag) : icTagSignature(0);
    icTagSignature toDevice = kPCS2Device[m_intent];

    sCIExyY d50;
    d50.Set(D50XYZ());
    cProfile::ptr_t lab = cProfile::CreateLab(&d50);

    // Both arguments are references: CreateProof may switch toDevice to the proof intent's table
    // and may set proof to null, in which case the rest of the build runs without proofing. It has
    // to come before the output tag is checked against the profile below.
    if (proof)
        CreateProof(proof, toDevice, lab.get());

    // The shaper flags override existing tables, so they are applied after the tags have been
    // looked up.
    if (m_flags & ShaperInput)
        toPCS = 0;
    if (m_flags & ShaperOutput) {
        toDevice = 0;
    } else if (toDevice && !output->HasTag(toDevice)) {
        // Falls back to the perceptual table, or to AToB0 for an abstract profile that lacks it.
        // If that tag is missing as well, 0 selects the matrix-shaper.
        toDevice = icSigBToA0Tag;
        if (output->DeviceClass() == icSigAbstractClass && !output->HasTag(icSigBToA0Tag))
            toDevice = icSigAToB0Tag;
        if (!output->HasTag(toDevice))
            toDevice = 0;
    }

    // The general routine is the default; PickTransformRoutine replaces it when the two sides can
    // be joined into one matrix-shaper.
    m_eval = &cXForm::DoNormal;
    if (!PickTransformRoutine(input, toPCS, output, toDevice, proof)) {
        m_eval = nullptr;
        return;
    }
    // Must follow PickTransformRoutine, which may set m_inPCS or m_outPCS to XYZ, and must precede
    // the sampling below, which depends on the stages made here.
    TakeConversionRoutines(input, output, proof, lab.get(), m_flags & CompensateBlack);
    if (m_eval == &cXForm::DoMatrixShaper && ((m_flags & NoDeviceLink) || !(m_flags & ForceGrid))) {
        // The joined matrix-shaper stays the evaluation; without NoDeviceLink
        // it takes the white fix the link would have had.
        m_shaperWhiteFix = !(m_flags & NoDeviceLink) && m_intent != icAbsoluteColorimetric && !(m_flags & NoWhiteFix);
        m_shaperRun.Set(m_joinedShaper, m_shaperWhiteFix);
        return;
    }
    // From a Lab identity (its table an empty one) into an RGB
    // matrix-shaper: the formulas in double precision, with or without a
    // device link, with the white fix the link would have had.
    if (m_inSpace == icSigLabData && !m_inV4 && input->PCS() == icSigLabData && m_toPCS == &cXForm::LUTtoPCS
        && m_inLUT.Flags() == LUTFlags() && m_fromPCS == &cXForm::PCStoShaperMatrix && m_outSpace == icSigRgbData
        && !proof && !(m_flags & (CompensateBlack | ForceGrid)) && m_intent != icAbsoluteColorimetric
        && m_labShaper.Build(*output)) {
        m_eval = &cXForm::DoLabShaper;
        m_labWhiteFix = !(m_flags & NoDeviceLink) && !(m_flags & NoWhiteFix);
        return;
    }
    // Without a device link every pixel takes the steps of DoNormal.
    if (m_flags & NoDeviceLink)
        return;

    // Nothing but the two profiles and the stage between them: the grid is
    // sampled with the connection-space colour in double precision (the
    // tables of a LUT side are bound while sampling).
    if (m_eval == &cXForm::DoMatrixShaper)
        m_exactChain.Build(*input, *output);
    else if (!proof && !m_stage2.HasEvaluator() && !m_previewLUT.IsUsable() && !m_gamutLUT.IsUsable())
        m_exactChain.Build(*input, m_toPCS == &cXForm::LUTtoPCS ? m_inPCS : -1, m_stage1, *output,
            m_fromPCS == &cXForm::PCStoLUT ? m_outPCS : -1);

    // From Lab of 8 or 16 bits through the input profile's own table (a Lab
    // profile such as ITULab.icc, whose table reads the file's Lab in its
    // own encoding; not a Lab identity, whose table is empty): each colour through the table and the output side in
    // double precision, no grid. A grid of the two (65 nodes, trilinear,
    // sampled exactly) put colours near the output's gamut edge, where its
    // nodes clip, up to 5 levels of 8 bits from the exact value where
    // Little CMS's own 8-bit transform is within a quarter of a level (and
    // 15 levels in all); unprecalculated, within a level everywhere.
    if (m_inSpace == icSigLabData && m_exactChain.HasInputTable() && m_inLUT.Flags() != LUTFlags()
        && !(m_flags & ForceGrid)
        && (PF_Bytes(m_inCode) == 1 || PF_Bytes(m_inCode) == 2)) {
        // The bound chain refers to this object's own LUT members; copying and swapping therefore
        // bind it again.
        const cShaperChain bound = m_exactChain.Bound(&m_inLUT, &m_outLUT);
        if (bound.IsValid()) {
            m_boundChain = bound;
            m_eval = &cXForm::DoExactChain;
            return;
        }
    }

    // The grid is built apart from m_link while m_eval still names the direct routine, and it is
    // installed only once usable. The black-preserving grid is tried first for CMYK to CMYK, and
    // the ordinary one is made only if that gave nothing usable.
    cLUT local;
    if (m_inSpace == icSigCmykData && m_outSpace == icSigCmykData && (m_flags & KeepBlackInk))
        PrecalculateBlackPreservingDeviceLink(local, input, output, lab.get(), m_flags);
    if (!local.IsUsable())
        PrecalculateDeviceLink(local, m_flags);
    // With a device link the gamut test is a LUT over input device colours, because the
    // connection-space colour no longer exists when a pixel is evaluated. CreateProof makes the
    // connection-space version for NoDeviceLink.
    if (proof && (m_flags & GamutAlarm))
        m_gamutCheck.ComputeGamutWithInput(input, proof, m_intent, lab.get());
    if (local.IsUsable()) {
        // Tetrahedral interpolation has to be chosen before SetPrecalculatedTransform, which picks
        // its shortcut by the grid's current evaluator.
        if (m_inSpace == icSigRgbData || m_inSpace == icSigCmyData)
            local.SetTetrahedralCLUT(true);
        m_link = local;
        if (m_intent != icAbsoluteColorimetric && !(m_flags & NoWhiteFix))
            FixWhiteMisalignment(proof);
        // Comes last because m_run and m_grid4 are set up from m_link. Whoever changes the link
        // afterwards, white fix included, has to call this again.
        SetPrecalculatedTransform();
    } else {
        m_eval = nullptr;
        qCritical("Cannot precalculate %d->%d channels transform!\n", int(PF_Channels(m_inCode)),
            int(PF_Channels(m_outCode)));
    }
}

// Prepares the LUTs for soft proofing and gamut alarm and records in m_proofPCS the connection
// space they work in. Returns false, with proof set to null, only when no preview can be had; a
// missing gamut LUT is logged and the transform goes on without the alarm.
bool cXForm::CreateProof(const cProfile*& proof, icTagSignature& toDevice, const cProfile* lab)
{
    if (m_flags & ProofPreview) {
        // In a preview, m_intent leads from the input to the proof and the proof intent leads from
        // the proof to the output, so the output table follows the proof intent.
        toDevice = kPCS2Device[m_proofIntent];
        m_proofPCS = cConversion::Lab;
        m_previewLUT.ComputeSoftProof(proof, m_intent, lab);
        if (!m_previewLUT.IsUsable()) {
            // When no preview can be computed, the profile's own preview tag serves: first the one
            // for the intent, then the perceptual one. Such a LUT works in the profile's
            // connection space, so m_proofPCS is changed from Lab to match.
            icTagSignature sig = kPreview[m_intent];
            if (!proof->HasTag(sig))
                sig = icSigPreview0Tag;
            if (const cLUT* l = UsableLUT(proof, sig)) {
                m_previewLUT = *l;
                m_proofPCS = PCSMode(proof->PCS());
            } else {
                proof = nullptr;
                qCritical("Sorry, the proof profile has not previewing capabilities\n");
                return false;
            }
        }
    }
    if ((m_flags & GamutAlarm) && (m_flags & NoDeviceLink) && proof) {
        m_proofPCS = cConversion::Lab;
        m_gamutLUT.ComputeGamutWithInput(nullptr, proof, m_intent, lab);
        if (!m_gamutLUT.IsUsable()) {
            if (const cLUT* g = UsableLUT(proof, icSigGamutTag))
                m_gamutLUT = *g;
            else
                qCritical("Sorry, the proof profile has not gamut checking capabilities\n");
        }
    }
    return true;
}

// Fills m_toPCS and m_fromPCS with their LUTs or shapers, or joins both sides into one
// matrix-shaper. A tag of 0 stands for the matrix-shaper on that side. On false the caller clears
// m_eval, so members that are partly filled do no harm.
bool cXForm::PickTransformRoutine(const cProfile* input, icTagSignature toPCS, const cProfile* output,
    icTagSignature toDevice, const cProfile* proof)
{
    if (input->DeviceClass() == icSigNamedColorClass) {
        m_toPCS = nullptr;
        return false;
    }
    // The two matrix-shapers can be joined only when nothing has to happen between them: no proof,
    // no black point compensation and no absolute white handling.
    if (!proof && !toPCS && !toDevice && m_intent != icAbsoluteColorimetric && m_inSpace == icSigRgbData
        && m_outSpace == icSigRgbData && !(m_flags & CompensateBlack)) {
        m_eval = &cXForm::DoMatrixShaper;
        cMatrixShaper::BuildNonePCS(*input, *output, m_joinedShaper);
        if (m_joinedShaper.IsValid()) {
            // Both sides are marked XYZ because this branch returns before the assignments below,
            // and TakeConversionRoutines still reads the modes.
            m_inPCS = m_outPCS = cConversion::XYZ;
            return true;
        }
        qCritical("Unable to smelt shaper-matrix, required tags missing");
        return false;
    }
    if (toPCS) {
        m_toPCS = &cXForm::LUTtoPCS;
        if (const cLUT* l = UsableLUT(input, toPCS))
            m_inLUT = *l;
        if (m_inSpace == icSigRgbData || m_inSpace == icSigCmyData)
            m_inLUT.SetTetrahedralCLUT(true);
        // A connection-space colour has three components, so a table with fewer outputs cannot
        // feed the next stage.
        if (!m_inLUT.IsUsable() || m_inLUT.OutputChannels() < 3) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
    } else {
        m_toPCS = &cXForm::ShaperMatrixToPCS;
        cMatrixShaper::BuildToPCS(*input, m_inShaper);
        // A matrix-shaper delivers XYZ, whatever connection space the profile names, so the mode
        // taken from the profile is replaced.
        m_inPCS = cConversion::XYZ;
        if (!m_inShaper.IsValid()) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
    }
    if (toDevice) {
        m_fromPCS = &cXForm::PCStoLUT;
        if (const cLUT* l = UsableLUT(output, toDevice))
            m_outLUT = *l;
        // Mirror of the input test: the table must accept the three connection-space components.
        if (!m_outLUT.IsUsable() || m_outLUT.InputChannels() < 3) {
            qCritical("Profile is unsuitable for output");
            return false;
        }
    } else {
        m_fromPCS = &cXForm::PCStoShaperMatrix;
        cMatrixShaper::BuildFromPCS(*output, m_outShaper);
        m_outPCS = cConversion::XYZ;
        if (!m_outShaper.IsValid()) {
            qCritical("Profile is unsuitable for output");
            return false;
        }
    }
    return true;
}

// Calculates the stages between connection spaces. Without a proof, m_stage1 leads straight from
// input to output and m_stage2 gets no evaluator; with one, m_stage1 ends at the proof and
// m_stage2 goes on from there.
void cXForm::TakeConversionRoutines(const cProfile* input, const cProfile* output, const cProfile* proof,
    const cProfile* lab, bool bpc)
{
    mat33real_t inChad, outChad;
    input->ChromaticAdaptationMatrix(inChad);
    output->ChromaticAdaptationMatrix(outChad);
    sCIEXYZ inBlack = input->MediaBlackPoint(), outBlack = output->MediaBlackPoint();
    const bool absolute = m_intent == icAbsoluteColorimetric;
    if (proof && (m_previewLUT.IsUsable() || m_gamutLUT.IsUsable())) {
        mat33real_t prChad;
        proof->ChromaticAdaptationMatrix(prChad);
        sCIEXYZ prBlack = proof->MediaBlackPoint();
        if (bpc) {
            DetectBlackPoint(prBlack, *proof, m_intent, false, lab);
            DetectBlackPoint(inBlack, *input, m_intent, false, lab);
            DetectBlackPoint(outBlack, *output, m_intent, false, lab);
            // Equal black points leave nothing to compensate, so the flag is dropped and
            // CompensatesBlack reports false.
            if (inBlack == prBlack)
                bpc = false;
        }
        m_compensatesBlack = bpc;
        m_stage1.CalcEvaluator(absolute, cConversion::eMode(m_inPCS), inBlack, input->MediaWhitePoint(),
            input->Illuminant(), inChad, cConversion::eMode(m_proofPCS), prBlack, proof->MediaWhitePoint(),
            proof->Illuminant(), prChad, bpc, m_adaptationState);
        // The second stage follows the proof intent and runs without black point compensation, so
        // only the step into the proof can compensate.
        m_stage2.CalcEvaluator(m_proofIntent == icAbsoluteColorimetric, cConversion::eMode(m_proofPCS), prBlack,
            proof->MediaWhitePoint(), proof->Illuminant(), prChad, cConversion::eMode(m_outPCS), outBlack,
            output->MediaWhitePoint(), output->Illuminant(), outChad, false, 0.f);
        return;
    }
    // One version 4 profile on either side is enough to turn compensation on, even if the caller
    // did not ask for it.
    if ((m_intent == icPerceptual || m_intent == icSaturation) && (m_inV4 || m_outV4))
        bpc = true;
    // Placed after the version 4 rule so that it has the last word: absolute colorimetric must
    // keep the real black and white.
    if (absolute || input->DeviceClass() == icSigLinkClass || output->DeviceClass() == icSigLinkClass)
        bpc = false;
    if (bpc) {
        DetectBlackPoint(inBlack, *input, m_intent, false, lab);
        // the output's black as the round trip through its table reaches it
        // (the darkest colour its tables give lies beyond it: the press
        // profile's Y 0.00091 where its round trip reaches 0.00227, 30.6
        // levels of ink from the exact value where Little CMS is 15)
        DetectDestinationBlackPoint(outBlack, *output, m_intent, false, lab);
        if (inBlack == outBlack)
            bpc = false;
    }
    m_compensatesBlack = bpc;
    m_stage1.CalcEvaluator(absolute, cConversion::eMode(m_inPCS), inBlack, input->MediaWhitePoint(),
        input->Illuminant(), inChad, cConversion::eMode(m_outPCS), outBlack, output->MediaWhitePoint(),
        output->Illuminant(), outChad, bpc, m_adaptationState);
}

// Picks the shortest routine that evaluates m_link. It may be called repeatedly, so both run
// evaluations are cleared first; otherwise one from an earlier link could survive.
void cXForm::SetPrecalculatedTransform()
{
    m_run.Clear();
    m_grid4.Clear();
    // Returns with m_run still clear, so LinkRun gives null and callers cannot pass over the gamut
    // test by evaluating the link alone.
    if ((m_flags & GamutAlarm) && m_gamutCheck.IsUsable()) {
        m_eval = &cXForm::DoPrecalGamutCheck;
        return;
    }
    // The run evaluation serves the link alone (cLinkRun::Set checks its shape).
    m_run.Set(m_link);
    // The shortcuts call the grid directly and skip cLUT::Eval, so they are allowed only when the
    // grid is the link's sole stage. A link with curves or a matrix takes DoPrecalc at the end.
    if (m_link.Evaluator() == &cLUT::EvalLUT_CLUT) {
        // Four inputs: the grid with its nodes reordered (cLinkRun.h).
        if (m_grid4.Set(m_link)) {
            m_eval = &cXForm::DoPrecalc4Inputs;
            return;
        }
        cIpol3D::eval_t g = m_link.Grid().CalcEvaluator();
        if (g == &cIpol3D::Eval3Inputs)
            m_eval = &cXForm::DoPrecalc3Inputs;
        else if (g == &cIpol3D::EvalTetrahedral16)
            m_eval = &cXForm::DoPrecalcTetra16;
        else
            m_eval = &cXForm::DoPrecalc;
        return;
    }
    m_eval = &cXForm::DoPrecalc;
}

// Installs the link profile's AToB0 LUT as the finished transform. A proof or output profile is
// logged and ignored, while a wrong colour space or an unusable LUT refuses the transform.
void cXForm::CreateDeviceLinkTransform(const cProfile* link, const cProfile* output, const cProfile* proof)
{
    if (PF_ColorSpace(m_inCode) != 0 && PF_ColorSpace(m_inCode) != ColorSpace_ICC2CMM(link->ColorSpace())) {
        qCritical("Device link is operating on wrong colorspace on input\n");
        return;
    }
    // In a device link the connection-space field of the header names the output device space, so
    // the output code is checked against it, and m_outSpace is taken from it as well.
    if (PF_ColorSpace(m_outCode) != 0 && PF_ColorSpace(m_outCode) != ColorSpace_ICC2CMM(link->PCS())) {
        qCritical("Device link is operating on wrong colorspace on output\n");
        return;
    }
    if (proof)
        qCritical("Proofing not supported on device link transforms\n");
    if (output)
        qCritical("Output Profile profile should be NULL, since this is a device-link transform\n");
    const cLUT* l = UsableLUT(link, icSigAToB0Tag);
    if (!l) {
        qCritical("Noncompliant device-link profile\n");
        return;
    }
    m_link = *l;
    DropIdentityCurves(m_link);
    // No connection space is involved, so the three modes are set to -1, their value for "none".
    m_inPCS = m_outPCS = m_proofPCS = -1;
    m_inSpace = link->ColorSpace();
    m_outSpace = link->PCS();
    const uint16_t* white = nullptr;
    m_outWhite = EndPointsBySpace(m_outSpace, &white, nullptr) ? white : kZeroWhite;
    SetPrecalculatedTransform();
    if (m_inSpace == icSigCmyData || m_inSpace == icSigRgbData) {
        m_link.SetTetrahedralCLUT(true);
        // The shortcut routines call the grid directly: choose again.
        SetPrecalculatedTransform();
    }
    // A link of curves, a matrix and curves (no grid) runs through the
    // matrix-shaper's run, to the bit what the LUT gives.
    if (!m_run.IsUsable() && !(m_flags & GamutAlarm))
        m_shaperRun.SetLink(m_link);
}

// ---- evaluation -----------------------------------------------------------------------------

void cXForm::LUTtoPCS(const uint16_t* in, uint16_t* out) const { m_inLUT.Eval(in, out); }
// Wrappers such as this one give LUTs and shapers the common eval_t signature, so that m_toPCS and
// m_fromPCS can point to either kind.
void cXForm::ShaperMatrixToPCS(const uint16_t* in, uint16_t* out) const { m_inShaper.Eval(in, out); }
void cXForm::PCStoLUT(const uint16_t* in, uint16_t* out) const { m_outLUT.Eval(in, out); }
void cXForm::PCStoShaperMatrix(const uint16_t* in, uint16_t* out) const { m_outShaper.Eval(in, out); }

// The full path for one pixel: device to connection space, first stage, gamut test, preview,
// second stage, then to the output device. Steps without an evaluator or usable LUT are skipped,
// and p always points at the latest colour, so skipping one costs no copy.
void cXForm::DoNormal(const uint16_t* in, uint16_t* out) const
{
    uint16_t A[16], P[16], Q[16];
    (this->*m_toPCS)(in, A);
    const uint16_t* p = A;
    if (m_stage1.HasEvaluator()) {
        m_stage1.Eval(A, P);
        if (AllFFFF(P)) {
            // A white result is replaced by the output space's exact white and skips the remaining
            // tables, whose rounding could leave a slight tint. Four samples are written even for
            // three-channel output, so out needs at least four slots.
            std::memcpy(out, m_outWhite, 4 * sizeof(uint16_t));
            return;
        }
        p = P;
    }
    if (m_gamutLUT.IsUsable()) {
        uint16_t g[16];
        m_gamutLUT.Eval(p, g);
        // A nonzero first sample means out of gamut. The alarm colour goes out unconverted as
        // device values, with the fourth channel at 0.
        if (g[0] != 0) {
            out[0] = s_alarm[0];
            out[1] = s_alarm[1];
            out[2] = s_alarm[2];
            out[3] = 0;
            return;
        }
    }
    uint16_t V[16];
    if (m_previewLUT.IsUsable()) {
        m_previewLUT.Eval(p, V);
        p = V;
    }
    const uint16_t* q = p;
    if (m_stage2.HasEvaluator()) {
        // Here the white test is made on the colour entering the stage, which is the preview's
        // result if there is one, and not on the stage's output as above.
        if (AllFFFF(p)) {
            std::memcpy(out, m_outWhite, 4 * sizeof(uint16_t));
            return;
        }
        m_stage2.Eval(p, Q);
        q = Q;
    }
    (this->*m_fromPCS)(q, out);
}

void cXForm::DoMatrixShaper(const uint16_t* in, uint16_t* out) const
{
    m_joinedShaper.Eval(in, out);
    // Only exact input white is forced to output white; its neighbours keep the computed value.
    // The test reads in after out has been written, so the two must not overlap.
    if (m_shaperWhiteFix && in[0] == 0xFFFF && in[1] == 0xFFFF && in[2] == 0xFFFF)
        out[0] = out[1] = out[2] = 0xFFFF;
}

void cXForm::DoLabShaper(const uint16_t* in, uint16_t* out) const
{
    m_labShaper.Eval(in, out);
    // 0xFF00, 0x8000, 0x8000 is L* 100, a* 0, b* 0 in the version 2 Lab encoding of 16 bits. Build
    // selects this routine only for an input profile below version 4, where that encoding applies.
    if (m_labWhiteFix && in[0] == 0xFF00 && in[1] == 0x8000 && in[2] == 0x8000)
        out[0] = out[1] = out[2] = 0xFFFF;
}

void cXForm::DoExactChain(const uint16_t* in, uint16_t* out) const { m_boundChain.Eval(in, out); }

void cXForm::DoPrecalc(const uint16_t* in, uint16_t* out) const { m_link.Eval(in, out); }

// Tests the input colour itself and not a connection-space colour as DoNormal does. A pixel out of
// gamut returns before the link is evaluated.
void cXForm::DoPrecalGamutCheck(const uint16_t* in, uint16_t* out) const
{
    uint16_t g[16];
    m_gamutCheck.Eval(in, g);
    if (g[0] != 0) {
        out[0] = s_alarm[0];
        out[1] = s_alarm[1];
        out[2] = s_alarm[2];
        out[3] = 0;
        return;
    }
    m_link.Eval(in, out);
}

// Passes the samples straight to the grid without going through cLUT::Eval. It gives the link's
// result only for a link that is a bare grid with this evaluator, which SetPrecalculatedTransform
// has checked.
void cXForm::DoPrecalc3Inputs(const uint16_t* in, uint16_t* out) const
{
    m_link.Grid().Eval3Inputs(in, out, m_link.GridTable().data());
}

void cXForm::DoPrecalcTetra16(const uint16_t* in, uint16_t* out) const
{
    m_link.Grid().EvalTetrahedral16(in, out, m_link.GridTable().data());
}

// Reads the reordered copy of the nodes in m_grid4, not the link's own table, so the two must be
// kept in step.
void cXForm::DoPrecalc4Inputs(const uint16_t* in, uint16_t* out) const { m_grid4.Eval(in, out); }

// ---- class-wide settings ---------------------------------------------------------------------

void cXForm::SetAlarmCodes(int r, int g, int b)
{
    // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 128 becomes 32896.
    // The mask keeps the low byte, so 256 turns into 0 and is not clamped.
    s_alarm[0] = uint16_t((r & 255) * 257);
    s_alarm[1] = uint16_t((g & 255) * 257);
    s_alarm[2] = uint16_t((b & 255) * 257);
}

void cXForm::GetAlarmCodes(int& r, int& g, int& b)
{
    // Inverts the scaling with rounding: 32896 gives 33023 / 257 = 128. The initial 0x8FFF, which
    // is no multiple of 257, gives 36990 / 257 = 143.
    r = (s_alarm[0] + 127) / 257;
    g = (s_alarm[1] + 127) / 257;
    b = (s_alarm[2] + 127) / 257;
}

void cXForm::GetAlarmCodes(unsigned int& argb)
{
    int r, g, b;
    GetAlarmCodes(r, g, b);
    // Alpha is fixed at 255, so the initial codes read as 0xFF8F8F8F.
    argb = 0xFF000000u + (unsigned(r) << 16) + (unsigned(g) << 8) + unsigned(b);
}

void cXForm::GetAlarmCodes(QColor& c)
{
    int r, g, b;
    GetAlarmCodes(r, g, b);
    c.setRgb(r, g, b);
}

float cXForm::SetAdaptationState(float s)
{
    float old = s_adaptationState;
    // A negative value changes nothing, so passing one is a way to read the current state.
    if (s >= 0)
        s_adaptationState = s;
    return old;
}

cXForm::ePreserveStrategy cXForm::SetCMYKPreservationStrategy(ePreserveStrategy s)
{
    // The former strategy is returned so that a caller can put it back afterwards.
    ePreserveStrategy old = s_strategy;
    s_strategy = s;
    return old;
}

} // namespace CMM
} // namespace Nuvel
