#pragma once
// The bodies of the run-time converters and of the run loop
// (cmm/cProcessing.h). Included only by the file that owns a set of sample
// rules and instantiates the converters for it, so that each family is
// compiled once:
//
//   template struct Nuvel::CMM::Detail::tRunInput<Rules>;
//   template struct Nuvel::CMM::Detail::tRunOutput<Rules>;
//   template class Nuvel::CMM::tDynamicProcessor<tRunInput<Rules>, tRunOutput<Rules>>;
//   template bool Nuvel::CMM::Detail::RunLink<Rules>(...);

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QtGlobal>

#include <cstring>
#include <type_traits>

namespace Nuvel {
namespace CMM {

namespace Detail {

// Memory index of standard-order sample s for a pixel of n samples laid out
// in `order` (Layout_Standard, Layout_Reversed, Layout_SwapFirst or both).
constexpr int MemIndex(uint32_t order, int s, int n)
{
    switch (order) {
    case Layout_Standard: return s;
    case Layout_Reversed: return n - 1 - s;
    case Layout_SwapFirst: return s < n - 1 ? s + 1 : 0;
    default: return s < n - 1 ? n - 2 - s : n - 1;
    }
}

} // namespace Detail

template <class T, class Rules, class K>
const void* cProcessing::tAdapter<T, Rules, K>::Unpack(const void* in, uint16_t* vec, int n)
{
    typedef typename Rules::template Rule<T> R;
    const T* m = static_cast<const T*>(in);
    constexpr uint32_t key = uint32_t(K::value);
    constexpr uint32_t order = key & Layout_OrderMask;
    if constexpr ((key & Layout_OneColour) != 0) {
        // One colour sample: it fills slots 0..2, the extras follow from slot 3.
        const uint16_t g = R::Unpack(m[Detail::MemIndex(order, 0, n)]);
        vec[0] = vec[1] = vec[2] = g;
        for (int i = 0; i < n - 1; ++i)
            vec[3 + i] = R::Unpack(m[Detail::MemIndex(order, 1 + i, n)]);
    } else {
        for (int s = 0; s < n; ++s) {
            const T v = m[Detail::MemIndex(order, s, n)];
            vec[s] = (key & Layout_Lab) && s < 3 ? R::UnpackLab(v, s) : R::Unpack(v);
        }
    }
    return m + n;
}

template <class T, class Rules, class K>
void* cProcessing::tAdapter<T, Rules, K>::Pack(const uint16_t* vec, void* out, int n)
{
    typedef typename Rules::template Rule<T> R;
    T* m = static_cast<T*>(out);
    constexpr uint32_t key = uint32_t(K::value);
    constexpr uint32_t order = key & Layout_OrderMask;
    for (int s = 0; s < n; ++s)
        m[Detail::MemIndex(order, s, n)] = (key & Layout_Lab) && s < 3 ? R::PackLab(vec[s], s) : R::Pack(vec[s]);
    return m + n;
}

namespace Detail {

template <class T, class Rules>
unpack_t PickUnpack(uint32_t key)
{
    switch (key) {
    case Layout_Standard:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Standard)>>::Unpack;
    case Layout_Reversed:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Reversed)>>::Unpack;
    case Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_SwapFirst)>>::Unpack;
    case Layout_Reversed | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Reversed | Layout_SwapFirst)>>::Unpack;
    case Layout_OneColour | Layout_Standard:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_OneColour | Layout_Standard)>>::Unpack;
    case Layout_OneColour | Layout_Reversed:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_OneColour | Layout_Reversed)>>::Unpack;
    case Layout_OneColour | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_OneColour | Layout_SwapFirst)>>::Unpack;
    case Layout_OneColour | Layout_Reversed | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_OneColour | Layout_Reversed | Layout_SwapFirst)>>::Unpack;
    case Layout_Lab | Layout_Standard:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_Standard)>>::Unpack;
    case Layout_Lab | Layout_Reversed:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_Reversed)>>::Unpack;
    case Layout_Lab | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_SwapFirst)>>::Unpack;
    case Layout_Lab | Layout_Reversed | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_Reversed | Layout_SwapFirst)>>::Unpack;
    }
    return nullptr;
}

template <class T, class Rules>
pack_t PickPack(uint32_t key)
{
    switch (key) {
    case Layout_Standard:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Standard)>>::Pack;
    case Layout_Reversed:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Reversed)>>::Pack;
    case Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_SwapFirst)>>::Pack;
    case Layout_Reversed | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Reversed | Layout_SwapFirst)>>::Pack;
    case Layout_Lab | Layout_Standard:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_Standard)>>::Pack;
    case Layout_Lab | Layout_Reversed:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_Reversed)>>::Pack;
    case Layout_Lab | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_SwapFirst)>>::Pack;
    case Layout_Lab | Layout_Reversed | Layout_SwapFirst:
        return &cProcessing::tAdapter<T, Rules, Int2Type<int(Layout_Lab | Layout_Reversed | Layout_SwapFirst)>>::Pack;
    }
    return nullptr;
}

template <class Rules>
tRunInput<Rules>::tRunInput(CMM_PF code) : cColorFormat(code)
{
    const uint32_t key = LayoutKeyOf(code, true);
    switch (PF_Bytes(code)) {
    case 1: unpack = PickUnpack<uint8_t, Rules>(key); break;
    case 2: unpack = PickUnpack<uint16_t, Rules>(key); break;
    case 0: unpack = PickUnpack<float, Rules>(key); break;
    default: qCritical("Unsupported bytes size: %d\n", int(PF_Bytes(code)));
    }
}

template <class Rules>
tRunOutput<Rules>::tRunOutput(CMM_PF code) : cColorFormat(code)
{
    const uint32_t key = LayoutKeyOf(code, false);
    switch (PF_Bytes(code)) {
    case 1: pack = PickPack<uint8_t, Rules>(key); break;
    case 2: pack = PickPack<uint16_t, Rules>(key); break;
    case 0: pack = PickPack<float, Rules>(key); break;
    default: qCritical("Unsupported bytes size: %d\n", int(PF_Bytes(code)));
    }
}

// ---- runs through the transform's link run --------------------------------------------

// Memory positions of a run's samples, taken once per run.
struct sRunMap {
    int inSamples = 0;  // samples per input pixel
    int inExtras = 0;
    int in[10] = {};    // memory index of colour samples 0..2, then of the extras
    int outSamples = 0; // samples per output pixel
    int outColours = 0;
    int outExtras = 0;
    int out[23] = {};   // memory index of output slot s (colours, then extras)
};

// Whether the rules take an 8-bit sample s to s * 257, the value the link
// run's 8-bit axis tables are made for.
template <class Rules>
bool Unpacks8As257()
{
    static const bool yes = [] {
        for (int s = 0; s < 256; ++s)
            if (Rules::template Rule<uint8_t>::Unpack(uint8_t(s)) != uint16_t(s * 257))
                return false;
        return true;
    }();
    return yes;
}

// Whether the rules take a 16-bit value x to the 8-bit sample
// (x + 127) / 257, the rule of the link run's 8-bit results.
template <class Rules>
bool Packs8As257()
{
    static const bool yes = [] {
        for (uint32_t x = 0; x < 65536; ++x)
            if (Rules::template Rule<uint8_t>::Pack(uint16_t(x)) != uint8_t((x + 127) / 257))
                return false;
        return true;
    }();
    return yes;
}

// The 8-bit run: axes from the tables, the results packed to 8 bits in one
// vector (the rules' 8-bit samples must be s * 257 in and (x + 127) / 257
// out, so an extra passes unchanged and a missing one is 255). STANDARD:
// the colour samples first and in order on both sides, so their positions
// are constants. Kept small so that its values stay in registers.
template <class E, int OUT, bool STANDARD>
void LinkLoop8(const E& L, const sRunMap& m, const uint8_t* src, uint8_t* dst, int count)
{
    const int ei = m.inExtras, eo = m.outExtras;
    const size_t ni = size_t(m.inSamples), no = size_t(m.outSamples);
    const int i0 = STANDARD ? 0 : m.in[0], i1 = STANDARD ? 1 : m.in[1], i2 = STANDARD ? 2 : m.in[2];
    const int o0 = STANDARD ? 0 : m.out[0];
    const int o1 = STANDARD ? 1 : (OUT > 1 ? m.out[1] : 0);
    const int o2 = STANDARD ? 2 : (OUT > 2 ? m.out[2] : 0);
    const int o3 = STANDARD ? 3 : (OUT > 3 ? m.out[3] : 0);
    const uint8_t* const end = src + ni * size_t(count);
    uint8_t l0 = src[i0], l1 = src[i1], l2 = src[i2];
    uint32_t bytes = L.Interpolate8(L.Axis8(0, l0), L.Axis8(1, l1), L.Axis8(2, l2));
    for (; src != end; src += ni, dst += no) {
        const uint8_t a = src[i0], b = src[i1], c = src[i2];
        if (!(a == l0 && b == l1 && c == l2)) {
            bytes = L.Interpolate8(L.Axis8(0, a), L.Axis8(1, b), L.Axis8(2, c));
            l0 = a;
            l1 = b;
            l2 = c;
        }
        if (STANDARD && OUT == 4) {
            std::memcpy(dst, &bytes, 4);
        } else {
            dst[o0] = uint8_t(bytes);
            if (OUT > 1)
                dst[o1] = uint8_t(bytes >> 8);
            if (OUT > 2)
                dst[o2] = uint8_t(bytes >> 16);
            if (OUT > 3)
                dst[o3] = uint8_t(bytes >> 24);
        }
        for (int e = 0; e < eo; ++e)
            dst[m.out[OUT + e]] = e < ei ? src[m.in[3 + e]] : uint8_t(255);
    }
}

// The run for one input and output sample type, Lab output or not, and OUT
// outputs (0: any count). The last pixel's colour samples and result are
// kept: a pixel equal to the one before is not evaluated again.
template <class Rules, class E, class Ti, class To, bool LAB, int OUT>
void LinkLoop(const E& L, const sRunMap& m, const Ti* src, To* dst, int count)
{
    typedef typename Rules::template Rule<Ti> RI;
    typedef typename Rules::template Rule<To> RO;
    const int ni = m.inSamples, no = m.outSamples, co = OUT ? OUT : m.outColours;
    const int i0 = m.in[0], i1 = m.in[1], i2 = m.in[2];
    const int ei = m.inExtras, eo = m.outExtras;
    int oi[cLUT::MaxChannels + 7];
    for (int s = 0; s < co + eo; ++s)
        oi[s] = m.out[s];
    uint16_t v[cLUT::MaxChannels > 4 ? cLUT::MaxChannels : 4];
    // The colour samples' axes: tabulated for 8-bit samples the rules take
    // to s * 257, computed for every other sample.
    bool table8 = false;
    if constexpr (std::is_same<Ti, uint8_t>::value)
        table8 = Unpacks8As257<Rules>();
    const auto axis = [&L, table8](int c, Ti s) __attribute__((always_inline)) {
        if constexpr (std::is_same<Ti, uint8_t>::value) {
            if (table8)
                return L.Axis8(c, s);
        }
        return L.Axis(c, RI::Unpack(s));
    };
    Ti l0 = src[i0], l1 = src[i1], l2 = src[i2];
    if constexpr (std::is_same<Ti, uint8_t>::value && std::is_same<To, uint8_t>::value && !LAB && OUT >= 1
        && OUT <= 4) {
        if (table8 && L.FourSlots() && Packs8As257<Rules>()) {
            bool standard = ni >= 3 && no >= co;
            for (int s = 0; s < 3; ++s)
                standard = standard && m.in[s] == s;
            for (int s = 0; s < co; ++s)
                standard = standard && m.out[s] == s;
            if (standard)
                LinkLoop8<E, OUT, true>(L, m, src, dst, count);
            else
                LinkLoop8<E, OUT, false>(L, m, src, dst, count);
            return;
        }
    }
    L.Interpolate(axis(0, l0), axis(1, l1), axis(2, l2), v);
    for (int p = 0; p < count; ++p, src += ni, dst += no) {
        const Ti a = src[i0], b = src[i1], c = src[i2];
        if (!(a == l0 && b == l1 && c == l2)) {
            L.Interpolate(axis(0, a), axis(1, b), axis(2, c), v);
            l0 = a;
            l1 = b;
            l2 = c;
        }
#pragma GCC unroll 4
        for (int s = 0; s < co; ++s)
            dst[oi[s]] = LAB && s < 3 ? RO::PackLab(v[s], s) : RO::Pack(v[s]);
        // Extras follow the colours; those the input lacks are full scale.
        for (int e = 0; e < eo; ++e)
            dst[oi[co + e]] = RO::Pack(e < ei ? RI::Unpack(src[m.in[3 + e]]) : uint16_t(0xFFFF));
    }
}

template <class Rules, class Ti, class To>
void LinkLoopOut(const cLinkRun& L, const sRunMap& m, bool lab, const void* in, void* out,
    int count)
{
    const Ti* s = static_cast<const Ti*>(in);
    To* d = static_cast<To*>(out);
    if (lab) {
        if (m.outColours == 3)
            LinkLoop<Rules, cLinkRun, Ti, To, true, 3>(L, m, s, d, count);
        else
            LinkLoop<Rules, cLinkRun, Ti, To, true, 0>(L, m, s, d, count);
        return;
    }
    switch (m.outColours) {
    case 1: LinkLoop<Rules, cLinkRun, Ti, To, false, 1>(L, m, s, d, count); break;
    case 3: LinkLoop<Rules, cLinkRun, Ti, To, false, 3>(L, m, s, d, count); break;
    case 4: LinkLoop<Rules, cLinkRun, Ti, To, false, 4>(L, m, s, d, count); break;
    default: LinkLoop<Rules, cLinkRun, Ti, To, false, 0>(L, m, s, d, count); break;
    }
}

// The joined matrix-shaper's run: three colours out, never Lab.
template <class Rules, class Ti, class To>
void LinkLoopOut(const cShaperRun& S, const sRunMap& m, bool, const void* in, void* out, int count)
{
    LinkLoop<Rules, cShaperRun, Ti, To, false, 3>(S, m, static_cast<const Ti*>(in), static_cast<To*>(out), count);
}

template <class Rules, class E, class Ti>
void LinkLoopIn(const E& L, const sRunMap& m, bool lab, uint32_t outBytes,
    const void* in, void* out, int count)
{
    switch (outBytes) {
    case 1: LinkLoopOut<Rules, Ti, uint8_t>(L, m, lab, in, out, count); break;
    case 2: LinkLoopOut<Rules, Ti, uint16_t>(L, m, lab, in, out, count); break;
    default: LinkLoopOut<Rules, Ti, float>(L, m, lab, in, out, count); break;
    }
}

template <class Rules, class E>
void LinkLoopAny(const E& L, const sRunMap& m, bool lab, uint32_t inBytes, uint32_t outBytes,
    const void* in, void* out, int count)
{
    switch (inBytes) {
    case 1: LinkLoopIn<Rules, E, uint8_t>(L, m, lab, outBytes, in, out, count); break;
    case 2: LinkLoopIn<Rules, E, uint16_t>(L, m, lab, outBytes, in, out, count); break;
    default: LinkLoopIn<Rules, E, float>(L, m, lab, outBytes, in, out, count); break;
    }
}

template <class Rules>
bool RunLink(const cXForm& xform, CMM_PF inCode, CMM_PF outCode, const void* in, void* out, int count)
{
    const cLinkRun* L = xform.LinkRun();
    const cShaperRun* S = L ? nullptr : xform.ShaperRun();
    if ((!L && !S) || count <= 0 || PF_Planar(inCode) || PF_Flavor(inCode) || PF_Planar(outCode) || PF_Flavor(outCode))
        return false;
    const uint32_t ik = LayoutKeyOf(inCode, true), ok = LayoutKeyOf(outCode, false);
    if ((ik & ~uint32_t(Layout_OrderMask)) != 0 || (ok & ~uint32_t(Layout_OrderMask | Layout_Lab)) != 0)
        return false;
    const int ci = int(PF_Channels(inCode)), ei = int(PF_Extra(inCode));
    const int co = int(PF_Channels(outCode)), eo = int(PF_Extra(outCode));
    const uint32_t bi = PF_Bytes(inCode), bo = PF_Bytes(outCode);
    if (ci != 3 || co != (L ? L->Outputs() : S->Outputs()) || bi > 2 || bo > 2 || (S && (ok & Layout_Lab)))
        return false;
    sRunMap m;
    m.inSamples = ci + ei;
    m.inExtras = ei;
    for (int s = 0; s < ci + ei; ++s)
        m.in[s] = MemIndex(ik & Layout_OrderMask, s, ci + ei);
    m.outSamples = co + eo;
    m.outColours = co;
    m.outExtras = eo;
    for (int s = 0; s < co + eo; ++s)
        m.out[s] = MemIndex(ok & Layout_OrderMask, s, co + eo);
    const bool lab = (ok & Layout_Lab) != 0;
    if (L)
        LinkLoopAny<Rules>(*L, m, lab, bi, bo, in, out, count);
    else
        LinkLoopAny<Rules>(*S, m, lab, bi, bo, in, out, count);
    return true;
}

} // namespace Detail

template <class In, class Out>
void tDynamicProcessor<In, Out>::_Do(const void* in, void* out, int count, const cXForm* xform) const
{
    // A code without a converter routine converts nothing.
    if (count <= 0 || !In::unpack || !Out::pack)
        return;
    if (Detail::RunLink<typename In::rules_type>(*xform, In::code, Out::code, in, out, count))
        return;
    const CMM_PF ic = In::code, oc = Out::code;
    const int Ci = int(PF_Channels(ic)), Ei = int(PF_Extra(ic));
    const int Co = int(PF_Channels(oc)), Eo = int(PF_Extra(oc));
    const int B = Ci > 3 ? Ci : 3;
    uint16_t vin[32] = {}, vout[32] = {};
    // Extras the input lacks come out as full scale.
    for (int i = B + Ei; i < B + Eo && i < 32; ++i)
        vin[i] = 0xFFFF;
    const int nin = Ci + Ei, nout = Co + Eo;
    const Detail::unpack_t unpack = In::unpack;
    const Detail::pack_t pack = Out::pack;
    const cXForm::eval_t eval = xform->Evaluator();
    for (int p = 0; p < count; ++p) {
        in = unpack(in, vin, nin);
        (xform->*eval)(vin, vout);
        for (int e = 0; e < Eo; ++e)
            vout[Co + e] = vin[B + e];
        out = pack(vout, out, nout);
    }
}

} // namespace CMM
} // namespace Nuvel
