#pragma once
// The engine's multi-stage lookup table: the in-memory form of "mft1",
// "mft2", "mAB " and "mBA " tags and of the tables transforms precalculate.
//
// One pixel of 16-bit samples passes up to ten optional stages (the order of
// eLUT_Flags below). Each setter ends in CalcEvaluators(), which picks an
// evaluation routine fitted to the stages and channel counts, so evaluation
// runs without flag tests in the common shapes. A LUT is usable when it has
// an evaluator and at least one channel on each side. Evaluation is const
// and thread-safe; a LUT is filled once and then only read.

#include "cmm/CIE.h"
#include "cmm/ICCTypes.h"
#include "cmm/Matrix.h"
#include "cmm/cGammaTable.h"
#include "cmm/cIpol3D.h"

#include <QFlags>

#include <cstdint>
#include <functional>
#include <vector>

namespace Nuvel {
namespace CMM {

struct sTagIO;
class cProcessing;
class cProfile;
class cShaperChain;

enum eLUT_Flags : uint32_t {
    HasMatrix = 0x0001,
    HasInputCurves = 0x0002,
    HasGrid = 0x0004,
    HasOutputCurves = 0x0008,
    HasMidMatrix = 0x0400,
    HasMidCurves = 0x0800,
    HasPostMatrix = 0x1000,
    HasPostCurves = 0x2000,
    OutputV4ToV2 = 0x4000,
    InputV2ToV4 = 0x8000,
};
Q_DECLARE_FLAGS(LUTFlags, eLUT_Flags)
Q_DECLARE_OPERATORS_FOR_FLAGS(LUTFlags)

enum eSampler_Flags : uint32_t {
    SampleInputCurves = 2,
    SampleOutputCurves = 8,
    SampleInspectOnly = 0x40000000,
};
Q_DECLARE_FLAGS(SamplerFlags, eSampler_Flags)
Q_DECLARE_OPERATORS_FOR_FLAGS(SamplerFlags)

class cLUT {
public:
    enum { MaxChannels = 16 };
    // Largest grid table (values) a LUT accepts: 2^26 words, 128 MiB.
    static constexpr uint64_t MaxGridValues = uint64_t(1) << 26;
    typedef void (cLUT::*eval_t)(const uint16_t* in, uint16_t* out) const;
    typedef int (*sampler_t)(const uint16_t* in, uint16_t* out, void* cargo);

    cLUT();
    cLUT(int points, int inputs, int outputs, bool tetrahedral = false);
    cLUT(const cLUT& o);
    cLUT& operator=(const cLUT& o);
    ~cLUT();
    void swap(cLUT& o);

    // points^inputs x outputs in `values`; false when it overflows the limit.
    static bool GridSize(int points, int inputs, int outputs, uint64_t& values);

    void Set3DGrid(int points, int inputs, int outputs, bool tetrahedral = false);
    void SetLinearTable(int which, const cGammaTable* curves);
    void SetMatrix(eLUT_Flags which, const mat33real_t& m, const vec3real_t& o);
    void SetMatrix(eLUT_Flags which, const mat33fixed_t& m, const vec3fixed_t& o);
    void SetMatrix(const mat33real_t& m) { SetMatrix(HasMatrix, m, vec3real_t()); }
    void SetMatrix(const mat33fixed_t& m) { SetMatrix(HasMatrix, m, vec3fixed_t()); }
    void SetFlags(LUTFlags f);
    void SetTetrahedralCLUT(bool t);
    void SetLabOffsetMode(bool on) { m_labOffsetMode = on; }
    void CalcEvaluators();

    // Evaluation through the chosen routine; the LUT must be usable.
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_eval)(in, out); }
    bool IsUsable() const { return m_eval != nullptr && m_inputs > 0 && m_outputs > 0; }
    eval_t Evaluator() const { return m_eval; }

    void EvalLUT_Empty(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_CLUT(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_TL1_CLUT(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_Full(const uint16_t* in, uint16_t* out) const;
    template <int I, int O>
    void EvalLUT_EmptyN(const uint16_t* in, uint16_t* out) const;
    template <int I, int O>
    void EvalLUT_TL1_CLUTN(const uint16_t* in, uint16_t* out) const;
    template <int I, int O>
    void EvalLUT_FullN(const uint16_t* in, uint16_t* out) const;

    bool Sample3DGrid(sampler_t sampler, void* cargo, SamplerFlags flags);
    void PatchLUT(const uint16_t* at, const uint16_t* values, int outputs, int inputs);
    float EvalReverse(const uint16_t* target, uint16_t* result, const uint16_t* hint) const;

    // Replaces the LUT by cLUT(points, inputs, outputs, tetrahedral).
    cLUT& Construct3DGrid(int points, int inputs, int outputs, bool tetrahedral = false);
    // Derived tables: input curves from a chain of processing objects, the
    // gamut-check table and the soft-proof table.
    void ComputePrelinearizationTables(const cProcessing** chain, int count);
    // The same from a transform's double-precision chain (both sides curves
    // and a matrix), entering and leaving the spaces given; `eightBitInput`:
    // the transform's input samples are of 8 bits.
    void ComputePrelinearizationTables(const cShaperChain& chain, icColorSpaceSignature entry,
        icColorSpaceSignature exit, bool eightBitInput = false);
    void ComputeGamutWithInput(const cProfile* input, const cProfile* proof, icRenderingIntent intent,
        const cProfile* lab);
    void ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab);

    // Tag input and output (the ICC LUT types).
    bool Load(sTagIO& io);
    bool Save(sTagIO& io) const;

    LUTFlags Flags() const { return m_flags; }
    bool LabOffsetMode() const { return m_labOffsetMode; }
    int InputChannels() const { return m_inputs; }
    int OutputChannels() const { return m_outputs; }
    int InputEntries() const { return m_inIpol.Count(); }
    int OutputEntries() const { return m_outIpol.Count(); }
    const cIpol3D& Grid() const { return m_grid; }
    const std::vector<uint16_t>& GridTable() const { return m_gridTable; }
    std::vector<uint16_t>& GridTable() { return m_gridTable; }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    const cGammaTable& InputCurve(int i) const { return m_inCurves[i]; }
    const cGammaTable& OutputCurve(int i) const { return m_outCurves[i]; }
    const cGammaTable& MidCurve(int i) const { return m_midCurves[i]; }
    const cGammaTable& PostCurve(int i) const { return m_postCurves[i]; }
    const mat33fixed_t& MidMatrix() const { return m_midMatrix; }
    const vec3fixed_t& MidOffset() const { return m_midOffset; }
    const mat33fixed_t& PostMatrix() const { return m_postMatrix; }
    // One channel's value through one curve stage (HasInputCurves,
    // HasMidCurves, HasPostCurves or HasOutputCurves), as Eval applies it;
    // v itself when the LUT has no such stage.
    uint16_t EvalCurveStage(eLUT_Flags stage, int channel, uint16_t v) const;
    const vec3fixed_t& PostOffset() const { return m_postOffset; }
    icTagTypeSignature TagType() const { return m_tagType; }
    void SetTagType(icTagTypeSignature t) { m_tagType = t; }
    unsigned GridPrecision() const { return m_gridPrecision; }
    void SetGridPrecision(unsigned p) { m_gridPrecision = p; }

    // Part of derived tables (prelinearisation, gamut, soft proof).
    static const char* ClassName() { return "cLUT"; }

private:
    // The curves of a Lab input into another space (L*, a* and b* each to
    // the version 4 encoding's words); false (and nothing set) for other
    // spaces.
    bool SetLabPrelinearization(icColorSpaceSignature entry, icColorSpaceSignature exit);
    void PrelinearizationFromRamp(icColorSpaceSignature entry, icColorSpaceSignature exit,
        const std::function<void(const uint16_t*, uint16_t*)>& run, bool slopeLimit, bool stretchBlack,
        bool limitBothEnds = false);
    friend struct sLUTTagCodec;

    void ApplyStages(uint16_t* v, int inputs, int outputs) const;
    void ResetStages();

    LUTFlags m_flags;
    bool m_labOffsetMode;
    mat33fixed_t m_matrix;
    int m_inputs;
    cLinearIpol1D m_inIpol;
    cGammaTable m_inCurves[MaxChannels];
    cIpol3D m_grid;
    std::vector<uint16_t> m_gridTable;
    cIpol3D::eval_t m_gridEval;
    int m_outputs;
    cLinearIpol1D m_outIpol;
    cGammaTable m_outCurves[MaxChannels];
    mat33fixed_t m_midMatrix;
    vec3fixed_t m_midOffset;
    cLinearIpol1D m_midIpol;
    cGammaTable m_midCurves[MaxChannels];
    mat33fixed_t m_postMatrix;
    vec3fixed_t m_postOffset;
    cLinearIpol1D m_postIpol;
    cGammaTable m_postCurves[MaxChannels];
    icTagTypeSignature m_tagType;
    unsigned m_gridPrecision;
    eval_t m_eval;
    // How an "mft1" table read with a Lab side differs from its bytes (the
    // load's 8-bit Lab correction), so that writing it as "mft1" again
    // gives the bytes it came from: Lut8* flags.
    uint8_t m_lut8Correction = 0;
};

} // namespace CMM
} // namespace Nuvel
