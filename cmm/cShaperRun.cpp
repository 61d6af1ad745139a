/*
 * Turns a joined matrix-shaper (Set) or a grid-free device link (SetLink) into the split matrix
 * and lookup tables that the inline pixel code reads. Both builders start with Clear and raise
 * m_usable as their last step, so a build that returns early leaves the run unusable. The matrix
 * and the 16-bit input tables must be in place before the 8-bit axis tables, because Axis computes
 * those from both. A pixel then passes through an input table, the sum in Mix and an output table,
 * with no curve evaluated on the way.
 */
#include "cmm/cShaperRun.h"
#include "cmm/cLUT.h"
#include "cmm/cMatrixShaper.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace CMM {

// Leaves m_mHi, m_mLo and m_axis8 as they were: both builders overwrite them before m_usable is
// raised. The zeroed offset matters, since Set never writes m_offset and Mix adds it to every
// pixel.
void cShaperRun::Clear()
{
    m_usable = false;
    m_whiteFix = false;
    m_inCurves = m_outCurves = false;
    m_inIpol = m_outIpol = cLinearIpol1D();
    for (int c = 0; c < 3; ++c) {
        m_inCurve[c].clear();
        m_outCurve[c].clear();
        m_in16[c] = nullptr;
        m_out16[c] = nullptr;
        m_out8[c] = nullptr;
    }
    m_in16Tables.clear();
    m_out16Tables.clear();
    m_out8Tables.clear();
    m_offset = I32x4{};
}

// The copy constructor also comes through here, so a field added to the class has to be copied
// here by hand. The tables must be assigned before the pointers are derived from their data.
cShaperRun& cShaperRun::operator=(const cShaperRun& o)
{
    if (this == &o)
        return *this;
    m_usable = o.m_usable;
    m_whiteFix = o.m_whiteFix;
    m_inCurves = o.m_inCurves;
    m_outCurves = o.m_outCurves;
    std::memcpy(m_mHi, o.m_mHi, sizeof m_mHi);
    std::memcpy(m_mLo, o.m_mLo, sizeof m_mLo);
    m_offset = o.m_offset;
    m_inIpol = o.m_inIpol;
    m_outIpol = o.m_outIpol;
    for (int c = 0; c < 3; ++c) {
        m_inCurve[c] = o.m_inCurve[c];
        m_outCurve[c] = o.m_outCurve[c];
    }
    std::memcpy(m_axis8, o.m_axis8, sizeof m_axis8);
    m_in16Tables = o.m_in16Tables;
    m_out16Tables = o.m_out16Tables;
    m_out8Tables = o.m_out8Tables;
    // The tables' pointers point into this object's own copies.
    for (int c = 0; c < 3; ++c) {
        // Keeps each pointer's distance from the start of its table: channel 2 sits at entry
        // 131072 with three tables and at 0 with a shared one. Null pointers of an unusable source
        // stay null.
        m_in16[c] = o.m_in16[c] ? m_in16Tables.data() + (o.m_in16[c] - o.m_in16Tables.data()) : nullptr;
        m_out16[c] = o.m_out16[c] ? m_out16Tables.data() + (o.m_out16[c] - o.m_out16Tables.data()) : nullptr;
        m_out8[c] = o.m_out8[c] ? m_out8Tables.data() + (o.m_out8[c] - o.m_out8Tables.data()) : nullptr;
    }
    return *this;
}

bool cShaperRun::Set(const cMatrixShaper& s, bool whiteFix)
{
    Clear();
    const MtxShaperFlags f = s.m_flags;
    if (!s.IsValid() || !(f & MtxShaper_ToPCS) || !(f & MtxShaper_FromPCS))
        return false;
    // Without the matrix flag the shaper skips the product: the identity
    // gives the same values ((65536 v + 0x8000) >> 16 = v).
    const mat33fixed_t m = (f & MtxShaper_HasMatrix) ? s.m_matrix : mat33fixed_t();
    // Stored by column, so that Axis multiplies one channel's value by its three coefficients at
    // once. The shift rounds down and the low half is never negative: -0.5 is -32768, split into
    // hi = -1 and lo = 32768.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            m_mHi[j][i] = m.m[i][j].v >> 16;
            m_mLo[j][i] = uint32_t(m.m[i][j].v) & 0xFFFFu;
        }
    m_inCurves = (f & MtxShaper_HasInputShaper) != 0;
    m_outCurves = (f & MtxShaper_HasShaper) != 0;
    if (m_inCurves) {
        m_inIpol = s.m_inputIpol;
        for (int c = 0; c < 3; ++c)
            m_inCurve[c] = s.m_inputShaper[c];
    }
    if (m_outCurves) {
        m_outIpol = s.m_shaperIpol;
        for (int c = 0; c < 3; ++c)
            m_outCurve[c] = s.m_shaper[c];
    }
    // One table of every 16-bit input per distinct input curve.
    const bool inShared = !m_inCurves || (m_inCurve[1] == m_inCurve[0] && m_inCurve[2] == m_inCurve[0]);
    // Sharing is all or nothing: two equal curves out of three still give three tables.
    const int inTables = inShared ? 1 : 3;
    m_in16Tables.assign(size_t(inTables) << 16, 0);
    for (int c = 0; c < inTables; ++c) {
        int32_t* t = m_in16Tables.data() + (size_t(c) << 16);
        // Widens 0..65535 to 0..65536 so that full scale is exactly 1.0 in 16.16: without curves
        // 32767 stays, 32768 becomes 32769 and 65535 becomes 65536. Mix takes the extra step off
        // again when it clips.
        for (uint32_t v = 0; v < 65536; ++v)
            t[v] = m_inCurves ? m_inIpol.Eval016To1516(uint16_t(v), m_inCurve[c].data()).v
                              : int32_t(v) + (int32_t(v) + 32767) / 65535;
    }
    for (int c = 0; c < 3; ++c)
        m_in16[c] = m_in16Tables.data() + (size_t(inShared ? 0 : c) << 16);
    // Sample 255 becomes 65535, so Axis marks it as a top in lane 3 and the white fix also works
    // for 8-bit input.
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            m_axis8[c][v] = Axis(c, uint16_t(v * 257));
    // One 16-bit and one 8-bit table of every clipped linear value per
    // distinct output curve.
    const bool outShared = !m_outCurves || (m_outCurve[1] == m_outCurve[0] && m_outCurve[2] == m_outCurve[0]);
    const int outTables = outShared ? 1 : 3;
    m_out16Tables.assign(size_t(outTables) << 16, 0);
    m_out8Tables.assign(size_t(outTables) << 16, 0);
    for (int c = 0; c < outTables; ++c) {
        uint16_t* t16 = m_out16Tables.data() + (size_t(c) << 16);
        uint8_t* t8 = m_out8Tables.data() + (size_t(c) << 16);
        // The index is Mix's clipped result. The 8-bit packing returns s for every s * 257, and
        // 129 gives 0 where 130 gives 1.
        for (uint32_t v = 0; v < 65536; ++v) {
            const uint32_t o = m_outCurves ? m_outIpol.Eval016(uint16_t(v), m_outCurve[c].data()) : v;
            t16[v] = uint16_t(o);
            t8[v] = uint8_t((o + 127) / 257);
        }
    }
    for (int c = 0; c < 3; ++c) {
        m_out16[c] = m_out16Tables.data() + (size_t(outShared ? 0 : c) << 16);
        m_out8[c] = m_out8Tables.data() + (size_t(outShared ? 0 : c) << 16);
    }
    // The curves live on in the tables only.
    for (int c = 0; c < 3; ++c) {
        // Swapping with an empty vector frees the memory, which clear() need not do. It has to
        // follow the comparisons and table loops above, which still read the curves.
        std::vector<uint16_t>().swap(m_inCurve[c]);
        std::vector<uint16_t>().swap(m_outCurve[c]);
    }
    m_whiteFix = whiteFix;
    m_usable = true;
    return true;
}

bool cShaperRun::SetLink(const cLUT& link)
{
    Clear();
    const uint32_t f = uint32_t(link.Flags());
    const uint32_t known = HasInputCurves | HasMidMatrix | HasMidCurves | HasPostCurves | HasPostMatrix | HasOutputCurves;
    // Mix has room for a single product, hence the refusal of a LUT with both matrices; a flag
    // outside the known stages is refused too.
    if (!link.IsUsable() || link.InputChannels() != 3 || link.OutputChannels() != 3 || link.LabOffsetMode() ||
        (f & ~known) != 0 || ((f & HasMidMatrix) && (f & HasPostMatrix)))
        return false;
    // The curve stages on either side of the matrix, in the LUT's order.
    std::vector<eLUT_Flags> before, after;
    const bool mid = (f & HasMidMatrix) != 0;
    for (eLUT_Flags stage : { HasInputCurves, HasMidCurves, HasPostCurves, HasOutputCurves }) {
        if (!(f & stage))
            continue;
        // With a mid matrix only the input curves come before it. Otherwise the input, mid and
        // post curves do, and the output curves alone follow, whether the matrix is the post
        // matrix or the identity.
        const bool isBefore = stage == HasInputCurves || (!mid && stage != HasOutputCurves);
        (isBefore ? before : after).push_back(stage);
    }
    const mat33fixed_t m = mid ? link.MidMatrix() : (f & HasPostMatrix) ? link.PostMatrix() : mat33fixed_t();
    const vec3fixed_t off = mid ? link.MidOffset() : (f & HasPostMatrix) ? link.PostOffset() : vec3fixed_t();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m_mHi[j][i] = m.m[i][j].v >> 16;
            m_mLo[j][i] = uint32_t(m.m[i][j].v) & 0xFFFFu;
        }
        m_offset[i] = off.v[i].v;
    }
    m_offset[3] = 0;
    // The rows' sums (each product at most the coefficient for inputs of
    // 0..65536) and the offset stay within 32 bits.
    for (int i = 0; i < 3; ++i) {
        // Summed in 64 bits because the total may pass the limit being tested. Three coefficients
        // of 1.0 and no offset reach 3 * 65536 + 4 = 196612, far below 2^31.
        int64_t reach = std::abs(int64_t(m_offset[i])) + 4;
        for (int j = 0; j < 3; ++j)
            reach += std::abs(int64_t(m.m[i][j].v));
        if (reach >= (int64_t(1) << 31)) {
            Clear();
            return false;
        }
    }
    // Every 16-bit input through the curves before the matrix, as the
    // matrix stage takes it (65535 as 65536), per channel.
    m_in16Tables.assign(size_t(3) << 16, 0);
    m_out16Tables.assign(size_t(3) << 16, 0);
    m_out8Tables.assign(size_t(3) << 16, 0);
    for (int c = 0; c < 3; ++c) {
        int32_t* in = m_in16Tables.data() + (size_t(c) << 16);
        uint16_t* o16 = m_out16Tables.data() + (size_t(c) << 16);
        uint8_t* o8 = m_out8Tables.data() + (size_t(c) << 16);
        // One loop fills both sides, as each is indexed by a full 16-bit value: v is a sample for
        // the input table and Mix's clipped result for the output tables. Within a side, each
        // stage takes the previous stage's result.
        for (uint32_t v = 0; v < 65536; ++v) {
            uint16_t x = uint16_t(v);
            for (eLUT_Flags stage : before)
                x = link.EvalCurveStage(stage, c, x);
            in[v] = int32_t(x) + (int32_t(x) + 0x7FFF) / 0xFFFF;
            uint16_t y = uint16_t(v);
            for (eLUT_Flags stage : after)
                y = link.EvalCurveStage(stage, c, y);
            o16[v] = y;
            o8[v] = uint8_t((uint32_t(y) + 127) / 257);
        }
        m_in16[c] = in;
        m_out16[c] = o16;
        m_out8[c] = o8;
    }
    m_inCurves = m_outCurves = true;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            m_axis8[c][v] = Axis(c, uint16_t(v * 257));
    // Forcing white here could make the run differ from the LUT's own result for a white input.
    m_whiteFix = false;
    m_usable = true;
    return true;
}

} // namespace CMM
} // namespace Nuvel
