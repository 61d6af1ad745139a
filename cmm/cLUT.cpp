#include "cmm/cLUT.h"
#include "cmm/Round.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nuvel {
namespace CMM {

namespace {

inline int32_t MatIn(uint16_t v) { return int32_t(v) + (int32_t(v) + 0x7FFF) / 0xFFFF; }

inline uint16_t MatOut(int64_t w)
{
    int64_t r = w - ((w + 0x7FFF) >> 16);
    return uint16_t(r < 0 ? 0 : (r > 0xFFFF ? 0xFFFF : r));
}

inline void MatrixStage(const mat33fixed_t& m, const vec3fixed_t* off, uint16_t* v)
{
    int32_t in[3] = { MatIn(v[0]), MatIn(v[1]), MatIn(v[2]) }, out[3];
    MulFixed(m, in, out);
    for (int i = 0; i < 3; ++i)
        v[i] = MatOut(int64_t(out[i]) + (off ? off->v[i].v : 0));
}

const std::vector<uint16_t>& IdentityPair()
{
    static const std::vector<uint16_t> t = { 0, 0xFFFF };
    return t;
}

} // namespace

cLUT::cLUT()
    : m_labOffsetMode(false)
    , m_inputs(0)
    , m_gridEval(nullptr)
    , m_outputs(0)
    , m_tagType(icSigLut16Type)
    , m_gridPrecision(2)
    , m_eval(nullptr)
{
}

cLUT::cLUT(int points, int inputs, int outputs, bool tetrahedral) : cLUT()
{
    m_inputs = inputs;
    m_outputs = outputs;
    m_grid.Set(points, inputs, outputs, tetrahedral);
    if (points > 0) {
        uint64_t n = 0;
        if (GridSize(points, inputs, outputs, n)) {
            m_flags = HasGrid;
            m_gridTable.assign(size_t(n), 0);
        }
    }
    CalcEvaluators();
}

cLUT::cLUT(const cLUT& o) = default;

cLUT& cLUT::operator=(const cLUT& o)
{
    if (this != &o) {
        cLUT copy(o);
        swap(copy);
    }
    return *this;
}

cLUT::~cLUT() = default;

void cLUT::swap(cLUT& o)
{
    using std::swap;
    swap(m_flags, o.m_flags);
    swap(m_labOffsetMode, o.m_labOffsetMode);
    swap(m_matrix, o.m_matrix);
    swap(m_inputs, o.m_inputs);
    swap(m_inIpol, o.m_inIpol);
    for (int i = 0; i < MaxChannels; ++i) {
        swap(m_inCurves[i], o.m_inCurves[i]);
        swap(m_outCurves[i], o.m_outCurves[i]);
        swap(m_midCurves[i], o.m_midCurves[i]);
        swap(m_postCurves[i], o.m_postCurves[i]);
    }
    m_grid.swap(o.m_grid);
    swap(m_gridTable, o.m_gridTable);
    swap(m_gridEval, o.m_gridEval);
    swap(m_outputs, o.m_outputs);
    swap(m_outIpol, o.m_outIpol);
    swap(m_midMatrix, o.m_midMatrix);
    swap(m_midOffset, o.m_midOffset);
    swap(m_midIpol, o.m_midIpol);
    swap(m_postMatrix, o.m_postMatrix);
    swap(m_postOffset, o.m_postOffset);
    swap(m_postIpol, o.m_postIpol);
    swap(m_tagType, o.m_tagType);
    swap(m_gridPrecision, o.m_gridPrecision);
    swap(m_eval, o.m_eval);
    swap(m_lut8Correction, o.m_lut8Correction);
}

bool cLUT::GridSize(int points, int inputs, int outputs, uint64_t& values)
{
    if (points < 0 || inputs < 0 || outputs < 0 || inputs > MaxChannels || outputs > MaxChannels)
        return false;
    uint64_t n = uint64_t(outputs);
    for (int i = 0; i < inputs; ++i) {
        n *= uint64_t(points);
        if (n > MaxGridValues)
            return false;
    }
    values = n;
    return true;
}

void cLUT::Set3DGrid(int points, int inputs, int outputs, bool tetrahedral)
{
    uint64_t n = 0;
    if (points > 0 && !GridSize(points, inputs, outputs, n))
        qFatal("cLUT::Set3DGrid: grid of %d points, %d inputs, %d outputs is too large\n", points, inputs, outputs);
    m_inputs = inputs;
    m_outputs = outputs;
    if (points == 0) {
        m_flags &= ~LUTFlags(HasGrid);
        m_gridTable.clear();
    } else {
        m_flags |= HasGrid;
        m_gridTable.resize(size_t(n), 0);
    }
    m_grid.Set(points, inputs, outputs, tetrahedral);
    CalcEvaluators();
}

void cLUT::SetLinearTable(int which, const cGammaTable* curves)
{
    cGammaTable* dst;
    cLinearIpol1D* ip;
    int count;
    eLUT_Flags flag;
    switch (which) {
    case 1: dst = m_inCurves; ip = &m_inIpol; count = m_inputs; flag = HasInputCurves; break;
    case 2: dst = m_outCurves; ip = &m_outIpol; count = m_outputs; flag = HasOutputCurves; break;
    case 3: dst = m_midCurves; ip = &m_midIpol; count = m_inputs; flag = HasMidCurves; break;
    case 4: dst = m_postCurves; ip = &m_postIpol; count = m_outputs; flag = HasPostCurves; break;
    default: CalcEvaluators(); return;
    }
    count = std::min(std::max(count, 0), int(MaxChannels));
    // Every curve of a set has the length of the first; an empty first curve
    // stands for the identity.
    size_t n = count > 0 && curves[0].Size() > 0 ? curves[0].Size() : 2;
    for (int i = 0; i < count; ++i) {
        dst[i] = curves[i];
        if (dst[i].Size() == 0)
            dst[i].SetTable(IdentityPair());
        if (dst[i].Size() != n)
            dst[i].Resample(n);
    }
    ip->Set(int(n));
    m_flags |= flag;
    CalcEvaluators();
}

void cLUT::SetMatrix(eLUT_Flags which, const mat33real_t& m, const vec3real_t& o)
{
    mat33fixed_t mf;
    mf = m;
    vec3fixed_t of;
    for (int i = 0; i < 3; ++i)
        of.v[i].v = RoundHalfAway(double(o[i]) * 65536.0);
    bool identity = m.IsEqual(mat33real_t::Identity(), 0.0001f);
    bool zero = o[0] == 0 && o[1] == 0 && o[2] == 0;
    if (which == HasMatrix) {
        if (identity) {
            m_flags &= ~LUTFlags(HasMatrix);
            m_matrix.SetIdentity();
        } else {
            m_flags |= HasMatrix;
            m_matrix = mf;
        }
    } else if (which == HasMidMatrix || which == HasPostMatrix) {
        mat33fixed_t& M = which == HasMidMatrix ? m_midMatrix : m_postMatrix;
        vec3fixed_t& O = which == HasMidMatrix ? m_midOffset : m_postOffset;
        if (identity && zero) {
            m_flags &= ~LUTFlags(which);
            M.SetIdentity();
            O = vec3fixed_t();
        } else {
            m_flags |= which;
            M = mf;
            O = of;
        }
    }
    CalcEvaluators();
}

void cLUT::SetMatrix(eLUT_Flags which, const mat33fixed_t& m, const vec3fixed_t& o)
{
    mat33fixed_t id;
    bool identity = m.IsEqual(id, 0.0001f);
    bool zero = o.v[0].v == 0 && o.v[1].v == 0 && o.v[2].v == 0;
    if (which == HasMatrix) {
        if (identity) {
            m_flags &= ~LUTFlags(HasMatrix);
            m_matrix.SetIdentity();
        } else {
            m_flags |= HasMatrix;
            m_matrix = m;
        }
    } else if (which == HasMidMatrix || which == HasPostMatrix) {
        mat33fixed_t& M = which == HasMidMatrix ? m_midMatrix : m_postMatrix;
        vec3fixed_t& O = which == HasMidMatrix ? m_midOffset : m_postOffset;
        if (identity && zero) {
            m_flags &= ~LUTFlags(which);
            M.SetIdentity();
            O = vec3fixed_t();
        } else {
            m_flags |= which;
            M = m;
            O = o;
        }
    }
    CalcEvaluators();
}

void cLUT::SetFlags(LUTFlags f)
{
    m_flags = f;
    CalcEvaluators();
}

void cLUT::SetTetrahedralCLUT(bool t)
{
    if (m_grid.Tetrahedral() == t)
        return;
    m_grid.SetTetrahedral(t);
    if (m_flags & HasGrid)
        m_gridEval = m_grid.CalcEvaluator();
}

namespace {
inline bool Is134(int n) { return n == 1 || n == 3 || n == 4; }
inline bool Is34(int n) { return n == 3 || n == 4; }
} // namespace

void cLUT::CalcEvaluators()
{
    m_gridEval = (m_flags & HasGrid) ? m_grid.CalcEvaluator() : nullptr;
    m_eval = nullptr;
    if (m_inputs <= 0 || m_outputs <= 0 || m_inputs > MaxChannels || m_outputs > MaxChannels)
        return;
    // A grid whose shape does not match the table, or without a routine,
    // leaves the LUT unusable.
    if (m_flags & HasGrid) {
        uint64_t n = 0;
        if (!m_gridEval || m_grid.Inputs() != m_inputs || m_grid.Outputs() != m_outputs
            || !GridSize(m_grid.Points(), m_inputs, m_outputs, n) || n != m_gridTable.size() || m_grid.Points() < 2)
            return;
        if (m_inputs >= 4 && m_outputs > MaxChannels)
            return;
    }
    const uint32_t f = uint32_t(m_flags);
    const int I = m_inputs, O = m_outputs;
#define NUVEL_PICK(name, i, o)                        \
    if (I == i && O == o) {                           \
        m_eval = &cLUT::name<i, o>;                   \
        return;                                       \
    }
    if ((f & ~uint32_t(InputV2ToV4 | OutputV4ToV2)) == 0) {
        m_eval = &cLUT::EvalLUT_Empty;
        if (Is134(I) && Is134(O)) {
            NUVEL_PICK(EvalLUT_EmptyN, 1, 1) NUVEL_PICK(EvalLUT_EmptyN, 1, 3) NUVEL_PICK(EvalLUT_EmptyN, 1, 4)
            NUVEL_PICK(EvalLUT_EmptyN, 3, 1) NUVEL_PICK(EvalLUT_EmptyN, 3, 3) NUVEL_PICK(EvalLUT_EmptyN, 3, 4)
            NUVEL_PICK(EvalLUT_EmptyN, 4, 1) NUVEL_PICK(EvalLUT_EmptyN, 4, 3) NUVEL_PICK(EvalLUT_EmptyN, 4, 4)
        }
        return;
    }
    if (f == HasGrid) {
        m_eval = &cLUT::EvalLUT_CLUT;
        return;
    }
    if (f == (HasGrid | HasInputCurves)) {
        m_eval = &cLUT::EvalLUT_TL1_CLUT;
        if (Is134(I) && Is134(O)) {
            NUVEL_PICK(EvalLUT_TL1_CLUTN, 1, 1) NUVEL_PICK(EvalLUT_TL1_CLUTN, 1, 3) NUVEL_PICK(EvalLUT_TL1_CLUTN, 1, 4)
            NUVEL_PICK(EvalLUT_TL1_CLUTN, 3, 1) NUVEL_PICK(EvalLUT_TL1_CLUTN, 3, 3) NUVEL_PICK(EvalLUT_TL1_CLUTN, 3, 4)
            NUVEL_PICK(EvalLUT_TL1_CLUTN, 4, 1) NUVEL_PICK(EvalLUT_TL1_CLUTN, 4, 3) NUVEL_PICK(EvalLUT_TL1_CLUTN, 4, 4)
        }
        return;
    }
    m_eval = &cLUT::EvalLUT_Full;
    if (Is34(I) && Is34(O)) {
        NUVEL_PICK(EvalLUT_FullN, 3, 3) NUVEL_PICK(EvalLUT_FullN, 3, 4)
        NUVEL_PICK(EvalLUT_FullN, 4, 3) NUVEL_PICK(EvalLUT_FullN, 4, 4)
    }
#undef NUVEL_PICK
}

// ---- evaluators --------------------------------------------------------------

template <int I, int O>
void cLUT::EvalLUT_EmptyN(const uint16_t* in, uint16_t* out) const
{
    constexpr int n = I < O ? I : O;
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    for (int i = n; i < O; ++i)
        out[i] = 0;
}

void cLUT::EvalLUT_Empty(const uint16_t* in, uint16_t* out) const
{
    int n = std::min(m_inputs, m_outputs);
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    for (int i = n; i < m_outputs; ++i)
        out[i] = 0;
}

void cLUT::EvalLUT_CLUT(const uint16_t* in, uint16_t* out) const
{
    (m_grid.*m_gridEval)(in, out, m_gridTable.data());
}

template <int I, int O>
void cLUT::EvalLUT_TL1_CLUTN(const uint16_t* in, uint16_t* out) const
{
    uint16_t v[I];
    for (int i = 0; i < I; ++i)
        v[i] = m_inIpol.Eval016(in[i], m_inCurves[i].Data());
    (m_grid.*m_gridEval)(v, out, m_gridTable.data());
}

void cLUT::EvalLUT_TL1_CLUT(const uint16_t* in, uint16_t* out) const
{
    uint16_t v[MaxChannels];
    for (int i = 0; i < m_inputs; ++i)
        v[i] = m_inIpol.Eval016(in[i], m_inCurves[i].Data());
    (m_grid.*m_gridEval)(v, out, m_gridTable.data());
}

// All stages, each only when its flag is set. `v` holds 16 words.
void cLUT::ApplyStages(uint16_t* v, int I, int O) const
{
    const uint32_t f = uint32_t(m_flags);
    if (f & InputV2ToV4)
        for (int i = 0; i < 3 && i < I; ++i)
            v[i] = v[i] > 0xFF00 ? 0xFFFF : uint16_t((uint32_t(v[i]) * 257 + 128) >> 8);
    if ((f & HasMatrix) && I >= 3) {
        if (m_labOffsetMode) {
            v[1] = v[1] > 128 ? uint16_t(v[1] - 128) : 0;
            v[2] = v[2] > 128 ? uint16_t(v[2] - 128) : 0;
        }
        MatrixStage(m_matrix, nullptr, v);
    }
    if (f & HasInputCurves)
        for (int i = 0; i < I; ++i)
            v[i] = m_inIpol.Eval016(v[i], m_inCurves[i].Data());
    if ((f & HasMidMatrix) && I >= 3)
        MatrixStage(m_midMatrix, &m_midOffset, v);
    if (f & HasMidCurves)
        for (int i = 0; i < I; ++i)
            v[i] = m_midIpol.Eval016(v[i], m_midCurves[i].Data());
    if (f & HasGrid) {
        uint16_t g[MaxChannels];
        (m_grid.*m_gridEval)(v, g, m_gridTable.data());
        for (int o = 0; o < O; ++o)
            v[o] = g[o];
    } else {
        for (int o = I; o < O; ++o)
            v[o] = 0;
    }
    if (f & HasPostCurves)
        for (int o = 0; o < O; ++o)
            v[o] = m_postIpol.Eval016(v[o], m_postCurves[o].Data());
    if ((f & HasPostMatrix) && O >= 3)
        MatrixStage(m_postMatrix, &m_postOffset, v);
    if (f & HasOutputCurves)
        for (int o = 0; o < O; ++o)
            v[o] = m_outIpol.Eval016(v[o], m_outCurves[o].Data());
    if (f & OutputV4ToV2)
        for (int o = 0; o < 3 && o < O; ++o)
            v[o] = uint16_t(((uint32_t(v[o]) << 8) + 128) / 257);
}

uint16_t cLUT::EvalCurveStage(eLUT_Flags stage, int channel, uint16_t v) const
{
    if (!(uint32_t(m_flags) & uint32_t(stage)) || channel < 0 || channel >= MaxChannels)
        return v;
    switch (stage) {
    case HasInputCurves: return m_inIpol.Eval016(v, m_inCurves[channel].Data());
    case HasMidCurves: return m_midIpol.Eval016(v, m_midCurves[channel].Data());
    case HasPostCurves: return m_postIpol.Eval016(v, m_postCurves[channel].Data());
    case HasOutputCurves: return m_outIpol.Eval016(v, m_outCurves[channel].Data());
    default: return v;
    }
}

template <int I, int O>
void cLUT::EvalLUT_FullN(const uint16_t* in, uint16_t* out) const
{
    uint16_t v[MaxChannels];
    for (int i = 0; i < I; ++i)
        v[i] = in[i];
    ApplyStages(v, I, O);
    for (int o = 0; o < O; ++o)
        out[o] = v[o];
}

void cLUT::EvalLUT_Full(const uint16_t* in, uint16_t* out) const
{
    uint16_t v[MaxChannels];
    for (int i = 0; i < m_inputs; ++i)
        v[i] = in[i];
    ApplyStages(v, m_inputs, m_outputs);
    for (int o = 0; o < m_outputs; ++o)
        out[o] = v[o];
}

// ---- sampling, patching, reverse evaluation -----------------------------------

bool cLUT::Sample3DGrid(sampler_t sampler, void* cargo, SamplerFlags flags)
{
    const int n = m_grid.Points(), I = m_inputs, O = m_outputs;
    if (!(m_flags & HasGrid) || n < 2 || I <= 0 || I > MaxChannels || O <= 0 || O > MaxChannels)
        return false;
    uint64_t total = 0;
    if (!GridSize(n, I, 1, total))
        return false;
    uint16_t in[MaxChannels], out[MaxChannels];
    for (uint64_t node = 0; node < total; ++node) {
        uint64_t rest = node;
        for (int t = I - 1; t >= 0; --t) {
            int c = int(rest % uint64_t(n));
            rest /= uint64_t(n);
            in[t] = RoundToWord(float(c) * 65535.f / float(n - 1));
        }
        if ((flags & SampleInputCurves) && (m_flags & HasInputCurves))
            for (int t = 0; t < I; ++t)
                in[t] = m_inIpol.EvalReverse016(in[t], m_inCurves[t].Data());
        uint16_t* cell = m_gridTable.data() + node * uint64_t(O);
        for (int o = 0; o < O; ++o) {
            out[o] = cell[o];
            if ((flags & SampleOutputCurves) && (m_flags & HasOutputCurves))
                out[o] = m_outIpol.Eval016(out[o], m_outCurves[o].Data());
        }
        if (!sampler(in, out, cargo))
            return false;
        if (!(flags & SampleInspectOnly)) {
            for (int o = 0; o < O; ++o) {
                uint16_t v = out[o];
                if ((flags & SampleOutputCurves) && (m_flags & HasOutputCurves))
                    v = m_outIpol.EvalReverse016(v, m_outCurves[o].Data());
                cell[o] = v;
            }
        }
    }
    return true;
}

void cLUT::PatchLUT(const uint16_t* at, const uint16_t* values, int outputs, int inputs)
{
    if (!(m_flags & HasGrid) || inputs < 1 || inputs > m_inputs)
        return;
    // With input curves the point is where the curves take it; it is patched
    // only when that is a node (PatchLUTIndex refuses points between nodes).
    uint16_t onGrid[MaxChannels];
    if (m_flags & HasInputCurves) {
        for (int i = 0; i < inputs; ++i)
            onGrid[i] = m_inIpol.Eval016(at[i], m_inCurves[i].Data());
        at = onGrid;
    }
    int idx = m_grid.PatchLUTIndex(at, inputs);
    if (idx < 0)
        return;
    outputs = std::min(outputs, m_outputs);
    if (size_t(idx) + size_t(outputs) > m_gridTable.size())
        return;
    for (int o = 0; o < outputs; ++o)
        m_gridTable[size_t(idx) + size_t(o)] = values[o];
}

float cLUT::EvalReverse(const uint16_t* target, uint16_t* result, const uint16_t* hint) const
{
    if (!IsUsable() || (m_inputs != 3 && m_inputs != 4) || m_outputs < 3) {
        qCritical("cLUT::EvalReverse, LUT is not valid\n");
        return 0.f;
    }
    sCIELab T;
    T.SetFromFixed(target);
    const uint16_t K = m_inputs == 4 ? target[3] : 0;
    float x[3] = { 0.3f, 0.3f, 0.3f };
    if (hint && hint[3] != 0)
        for (int j = 0; j < 3; ++j)
            x[j] = hint[j] / 65535.f;
    float bestErr = 1e20f;
    uint16_t best[3] = { 0, 0, 0 };
    auto evalAt = [&](const float* p, sCIELab& lab) {
        uint16_t in[4] = { RoundToWord(65535.f * p[0]), RoundToWord(65535.f * p[1]), RoundToWord(65535.f * p[2]), K };
        uint16_t out[MaxChannels];
        Eval(in, out);
        lab.SetFromFixed(out);
    };
    for (int it = 0; it < 30; ++it) {
        sCIELab F;
        evalAt(x, F);
        float err = F.DeltaE(T);
        if (err >= bestErr)
            break;
        bestErr = err;
        for (int j = 0; j < 3; ++j)
            best[j] = RoundToWord(65535.f * x[j]);
        mat33real_t J;
        for (int j = 0; j < 3; ++j) {
            float xd[3] = { x[0], x[1], x[2] };
            xd[j] += x[j] < 0.999f ? 0.001f : -0.001f;
            sCIELab Fd;
            evalAt(xd, Fd);
            float d = xd[j] - x[j];
            J[0][j] = (Fd.L - F.L) / d;
            J[1][j] = (Fd.a - F.a) / d;
            J[2][j] = (Fd.b - F.b) / d;
        }
        mat33real_t Ji;
        if (!J.InverseTo(Ji))
            break;
        vec3real_t diff(F.L - T.L, F.a - T.a, F.b - T.b);
        vec3real_t step = Ji * diff;
        for (int j = 0; j < 3; ++j)
            x[j] = std::min(1.f, std::max(0.f, x[j] - step[j]));
    }
    result[0] = best[0];
    result[1] = best[1];
    result[2] = best[2];
    if (m_inputs == 4)
        result[3] = K;
    return bestErr;
}

} // namespace CMM
} // namespace Nuvel
