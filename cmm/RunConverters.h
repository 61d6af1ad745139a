#pragma once
// The bodies of the run-time converters and of the run loop
// (cmm/cProcessing.h). Included only by the file that owns a set of sample
// rules and instantiates the converters for it, so that each family is
// compiled once:
//
//   template struct Nuvel::CMM::Detail::tRunInput<Rules>;
//   template struct Nuvel::CMM::Detail::tRunOutput<Rules>;
//   template class Nuvel::CMM::tDynamicProcessor<tRunInput<Rules>, tRunOutput<Rules>>;

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QtGlobal>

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

} // namespace Detail

template <class In, class Out>
void tDynamicProcessor<In, Out>::_Do(const void* in, void* out, int count, const cXForm* xform) const
{
    // A code without a converter routine converts nothing.
    if (count <= 0 || !In::unpack || !Out::pack)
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
