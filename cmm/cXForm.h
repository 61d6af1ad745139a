#pragma once
// A colour transform between the device spaces of two ICC profiles.
//
// Built once from an input profile and code, an output profile and code, an
// intent, flags and an optional proofing profile; the constructor decides how
// a pixel travels (the profiles' LUTs, their matrix-shapers, one joined
// matrix-shaper, or a precalculated device-link LUT) and stores the routine
// that does it. Between two RGB matrix-shapers (no proof, no black point
// compensation, not absolute) the joined matrix-shaper is the evaluation:
// it is exact where a grid clips inside its cells at the gamut's edge, and
// as fast; ForceGrid precalculates a grid there as for every other pair.
// From a Lab identity profile into an RGB matrix-shaper (the same
// conditions) the evaluation is cLabShaper's, in double precision, where a
// grid is many levels off. Evaluation works on 16-bit sample vectors (16 slots), is
// const and may run in many threads at once. A transform without evaluation
// routine is invalid; refusals are logged at critical level.

#include "cmm/PixelFormat.h"
#include "cmm/cConversion.h"
#include "cmm/cLUT.h"
#include "cmm/cLabShaper.h"
#include "cmm/cLinkRun.h"
#include "cmm/cMatrixShaper.h"
#include "cmm/cProfile.h"
#include "cmm/cShaperChain.h"
#include "cmm/cShaperRun.h"
#include "base/RefCounted.h"

#include <QFlags>
#include <QMetaType>

#include <cstdint>

class QColor;

namespace Nuvel {
namespace CMM {

enum eXForm_Flags : uint32_t {
    GamutAlarm = 1,
    ProofPreview = 2,
    CompensateBlack = 4,
    KeepBlackInk = 8,
    ShaperInput = 16,
    ShaperOutput = 32,
    NoDeviceLink = 64,
    FineGrid = 128,
    CoarseGrid = 256,
    NoWhiteFix = 512,
    NoGridCurves = 1024,
    GuessDeviceClass = 2048,
    ForceGrid = 4096,
};
Q_DECLARE_FLAGS(XFormFlags, eXForm_Flags)
Q_DECLARE_OPERATORS_FOR_FLAGS(XFormFlags)

// Grid points per axis of a precalculated LUT over a colour space.
int ReasonableGridpointsByColorspace(icColorSpaceSignature space, XFormFlags flags);

// The black point of a profile for an intent; false (zero black) when the
// profile cannot serve. `lab` is a D50 Lab identity profile.
bool DetectBlackPoint(sCIEXYZ& result, const cProfile& profile, icRenderingIntent intent, bool d50Adapted,
    const cProfile* lab);
// The black point of a profile as a transform's output: for a grey, RGB or
// CMYK profile with a table from the connection space for the intent
// (perceptual, relative colorimetric or saturation; a version 4 profile in
// perceptual or saturation keeps its fixed black), the black its round
// trip reaches (Lab -> the profile with the intent -> Lab, relative
// colorimetric), found by fitting the shadows of the round trip's
// lightness ramp; every other profile as DetectBlackPoint.
bool DetectDestinationBlackPoint(sCIEXYZ& result, const cProfile& profile, icRenderingIntent intent,
    bool d50Adapted, const cProfile* lab);

class cXForm : public Nuvel::RefCounted<> {
public:
    typedef Nuvel::SmartPtr<cXForm> ptr_t;
    typedef void (cXForm::*eval_t)(const uint16_t* in, uint16_t* out) const;
    enum ePreserveStrategy { BlackInkOnly = 0, BlackPlane = 1 };

    cXForm();
    cXForm(const cProfile* input, CMM_PF inCode, const cProfile* output, CMM_PF outCode, icRenderingIntent intent,
        XFormFlags flags, const cProfile* proof = nullptr, icRenderingIntent proofIntent = icAbsoluteColorimetric);
    cXForm(const cXForm& o);
    cXForm& operator=(const cXForm&) = delete;
    ~cXForm() override;
    void swap(cXForm& o);
    // Rebuilds in place; identity and reference count are kept.
    void Set(const cProfile* input, CMM_PF inCode, const cProfile* output, CMM_PF outCode, icRenderingIntent intent,
        XFormFlags flags, const cProfile* proof = nullptr, icRenderingIntent proofIntent = icAbsoluteColorimetric);

    bool IsValid() const { return m_eval != nullptr; }
    eval_t Evaluator() const { return m_eval; }
    // One pixel; the transform must be valid.
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_eval)(in, out); }

    XFormFlags Flags() const { return m_flags; }
    // Whether the PCS stage compensates the black points: asked with
    // CompensateBlack, or by a version 4 profile in a perceptual or
    // saturation transform, and the two black points not equal.
    bool CompensatesBlack() const { return m_compensatesBlack; }
    CMM_PF InputFormat() const { return m_inCode; }
    CMM_PF OutputFormat() const { return m_outCode; }
    icRenderingIntent Intent() const { return m_intent; }
    icRenderingIntent ProofIntent() const { return m_proofIntent; }
    icColorSpaceSignature EntryColorSpace() const { return m_inSpace; }
    icColorSpaceSignature ExitColorSpace() const { return m_outSpace; }
    const cLUT& DeviceLink() const { return m_link; }
    // The run evaluation of the precalculated link (cmm/cLinkRun.h), when
    // the link has its shape and nothing else (no gamut alarm) takes part
    // in a pixel; null otherwise. Its results equal Eval's to the bit.
    const cLinkRun* LinkRun() const { return m_run.IsUsable() ? &m_run : nullptr; }
    // The run evaluation of the joined matrix-shaper (cmm/cShaperRun.h),
    // when that is the transform's evaluation; null otherwise. Its results
    // equal Eval's to the bit.
    const cShaperRun* ShaperRun() const { return m_shaperRun.IsUsable() ? &m_shaperRun : nullptr; }

    void DoNormal(const uint16_t* in, uint16_t* out) const;
    void DoMatrixShaper(const uint16_t* in, uint16_t* out) const;
    void DoLabShaper(const uint16_t* in, uint16_t* out) const;
    void DoExactChain(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc(const uint16_t* in, uint16_t* out) const;
    void DoPrecalGamutCheck(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc3Inputs(const uint16_t* in, uint16_t* out) const;
    void DoPrecalcTetra16(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc4Inputs(const uint16_t* in, uint16_t* out) const;
    void LUTtoPCS(const uint16_t* in, uint16_t* out) const;
    void ShaperMatrixToPCS(const uint16_t* in, uint16_t* out) const;
    void PCStoLUT(const uint16_t* in, uint16_t* out) const;
    void PCStoShaperMatrix(const uint16_t* in, uint16_t* out) const;

    // Class-wide settings (set, if at all, before transforms are built).
    static void SetAlarmCodes(int r, int g, int b);
    static void GetAlarmCodes(int& r, int& g, int& b);
    static void GetAlarmCodes(unsigned int& argb);
    static void GetAlarmCodes(QColor& c);
    static float SetAdaptationState(float s);
    static ePreserveStrategy SetCMYKPreservationStrategy(ePreserveStrategy s);

    // Device links (precalculation).
    void PrecalculateDeviceLink(cLUT& grid, XFormFlags flags) const;
    void PrecalculateBlackPreservingDeviceLink(cLUT& grid, const cProfile* input, const cProfile* output,
        const cProfile* lab, XFormFlags flags) const;
    void BuildKToneCurve(cGammaTable& curve, const cProfile* input, const cProfile* output, const cProfile* lab,
        int points) const;
    bool FixWhiteMisalignment(const cProfile* proof);

private:
    friend class cProfile;

    void Build(const cProfile* input, const cProfile* output, const cProfile* proof);
    void CreateDeviceLinkTransform(const cProfile* link, const cProfile* output, const cProfile* proof);
    bool CreateProof(const cProfile*& proof, icTagSignature& toDevice, const cProfile* lab);
    bool PickTransformRoutine(const cProfile* input, icTagSignature toPCS, const cProfile* output,
        icTagSignature toDevice, const cProfile* proof);
    void TakeConversionRoutines(const cProfile* input, const cProfile* output, const cProfile* proof,
        const cProfile* lab, bool bpc);
    void SetPrecalculatedTransform();

    XFormFlags m_flags;
    CMM_PF m_inCode = 0;
    CMM_PF m_outCode = 0;
    bool m_inV4 = false;
    bool m_outV4 = false;
    icRenderingIntent m_intent = icRenderingIntent(-1);
    icRenderingIntent m_proofIntent = icRenderingIntent(-1);
    const uint16_t* m_outWhite = nullptr;
    icColorSpaceSignature m_inSpace = 0xFFFFFFFFu;
    icColorSpaceSignature m_outSpace = 0xFFFFFFFFu;
    eval_t m_eval = nullptr;
    eval_t m_toPCS = nullptr;
    cConversion m_stage1;
    cConversion m_stage2;
    eval_t m_fromPCS = nullptr;
    cLUT m_inLUT;
    cLUT m_outLUT;
    cLUT m_gamutLUT;
    cLUT m_previewLUT;
    cLUT m_link;
    cLinkRun m_run;
    cGridRun4 m_grid4;
    cShaperRun m_shaperRun;
    bool m_shaperWhiteFix = false;
    cLUT m_gamutCheck;
    cMatrixShaper m_inShaper;
    cMatrixShaper m_outShaper;
    cMatrixShaper m_joinedShaper;
    cLabShaper m_labShaper;
    // Nothing but the two profiles and the stage between them (no proof, no
    // gamut alarm): the grid's sampler with the connection-space colour in
    // double precision (cmm/cShaperChain.h; its table sides are bound to
    // m_inLUT and m_outLUT while sampling); invalid otherwise.
    cShaperChain m_exactChain;
    // From Lab through the input profile's table (ITULab.icc and the like):
    // the evaluation, m_exactChain bound to this transform's own tables
    // (bound again whenever the tables move: copy and swap); invalid
    // otherwise.
    cShaperChain m_boundChain;
    bool m_labWhiteFix = false;
    int m_inPCS = -1;
    int m_proofPCS = -1;
    int m_outPCS = -1;
    float m_adaptationState = 0.f;
    bool m_compensatesBlack = false;

    static uint16_t s_alarm[3];
    static float s_adaptationState;
    static ePreserveStrategy s_strategy;
};

} // namespace CMM
} // namespace Nuvel

Q_DECLARE_METATYPE(Nuvel::CMM::cXForm::ptr_t)
