#include "cmm/cProcessing.h"
#include "cmm/StorageConverters.h"
#include "cmm/Round.h"
#include "cmm/cXForm.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace Nuvel {
namespace CMM {

cProcessing::~cProcessing() = default;

namespace Detail {

uint16_t sCommonConv::FromFloat(float s)
{
    if (!(s == s))
        return 0;
    double v = double(s) * 65535.0;
    if (v >= 65535.0)
        return 65535;
    if (v <= 0)
        return 0;
    return uint16_t(v + 0.5);
}

float sCommonConv::ToFloat(uint16_t x)
{
    static const float k = [] {
        uint32_t bits = 0x37800080u;
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }();
    return float(x) * k;
}

uint16_t sCommonConv::LabFromFloat(float s, int channel)
{
    if (channel == 0) {
        if (!(s >= 0))
            return 0;
        if (s > 100.f)
            return 0xFF00;
        return RoundToWord(s * 652.8f);
    }
    if (!(s >= -128.f))
        return 0;
    return RoundToWord((std::min(s, 127.9961f) + 128.f) * 256.f);
}

float sCommonConv::LabToFloat(uint16_t x, int channel)
{
    static const float kL = [] {
        uint32_t bits = 0x3AC8C8C9u;
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }();
    if (channel == 0)
        return float(x) * kL;
    return float(x) * 0.00390625f - 128.f;
}

} // namespace Detail

// ---- adapters ---------------------------------------------------------------------

namespace {

// Memory index of slot s for a pixel of n samples in layout `order`.
inline int MemIndex(int order, int s, int n)
{
    switch (order) {
    case 0: return s;
    case 1024: return n - 1 - s;
    case 2048: return s < n - 1 ? s + 1 : 0;
    default: return s < n - 1 ? n - 2 - s : n - 1;
    }
}

template <class T, class Conv>
struct Sample;

template <class Conv>
struct Sample<uint8_t, Conv> {
    static uint16_t From(uint8_t s, int, bool) { return Conv::FromU8(s); }
    static uint8_t To(uint16_t x, int, bool) { return Conv::ToU8(x); }
};
template <class Conv>
struct Sample<uint16_t, Conv> {
    static uint16_t From(uint16_t s, int, bool) { return s; }
    static uint16_t To(uint16_t x, int, bool) { return x; }
};
template <class Conv>
struct Sample<float, Conv> {
    static uint16_t From(float s, int ch, bool lab) { return lab ? Conv::LabFromFloat(s, ch) : Conv::FromFloat(s); }
    static float To(uint16_t x, int ch, bool lab) { return lab ? Conv::LabToFloat(x, ch) : Conv::ToFloat(x); }
};

} // namespace

template <class T, class Conv, class K>
const void* cProcessing::tAdapter<T, Conv, K>::Unpack(const void* in, uint16_t* vec, int n)
{
    const T* m = static_cast<const T*>(in);
    constexpr int key = K::value;
    constexpr bool lab = (key & 0x200000) != 0;
    constexpr int order = key & 0xC00;
    if (key & 0x100000) {
        // One colour sample: fill three vec, extras from slot 3.
        const bool rev = order == 1024;
        uint16_t g = Sample<T, Conv>::From(m[rev ? n - 1 : 0], 0, false);
        vec[0] = vec[1] = vec[2] = g;
        for (int i = 0; i < n - 1; ++i)
            vec[3 + i] = Sample<T, Conv>::From(m[rev ? n - 2 - i : 1 + i], 3 + i, false);
    } else {
        for (int s = 0; s < n; ++s)
            vec[s] = Sample<T, Conv>::From(m[MemIndex(order, s, n)], s, lab && s < 3);
    }
    return m + n;
}

template <class T, class Conv, class K>
void* cProcessing::tAdapter<T, Conv, K>::Pack(const uint16_t* vec, void* out, int n)
{
    T* m = static_cast<T*>(out);
    constexpr int key = K::value;
    constexpr bool lab = (key & 0x200000) != 0;
    constexpr int order = key & 0xC00;
    for (int s = 0; s < n; ++s)
        m[MemIndex(order, s, n)] = Sample<T, Conv>::To(vec[s], s, lab && s < 3);
    return m + n;
}

namespace Detail {

namespace {

template <class T>
unpack_t PickUnpack(int key)
{
    typedef sCommonConv C;
    switch (key) {
    case 0: return &cProcessing::tAdapter<T, C, Int2Type<0>>::Unpack;
    case 1024: return &cProcessing::tAdapter<T, C, Int2Type<1024>>::Unpack;
    case 2048: return &cProcessing::tAdapter<T, C, Int2Type<2048>>::Unpack;
    case 3072: return &cProcessing::tAdapter<T, C, Int2Type<3072>>::Unpack;
    case 0x100000: return &cProcessing::tAdapter<T, C, Int2Type<0x100000>>::Unpack;
    case 0x100400: return &cProcessing::tAdapter<T, C, Int2Type<0x100400>>::Unpack;
    case 0x200000: return &cProcessing::tAdapter<T, C, Int2Type<0x200000>>::Unpack;
    case 0x200400: return &cProcessing::tAdapter<T, C, Int2Type<0x200400>>::Unpack;
    case 0x200800: return &cProcessing::tAdapter<T, C, Int2Type<0x200800>>::Unpack;
    case 0x200C00: return &cProcessing::tAdapter<T, C, Int2Type<0x200C00>>::Unpack;
    }
    return nullptr;
}

template <class T>
pack_t PickPack(int key)
{
    typedef sCommonConv C;
    switch (key) {
    case 0: return &cProcessing::tAdapter<T, C, Int2Type<0>>::Pack;
    case 1024: return &cProcessing::tAdapter<T, C, Int2Type<1024>>::Pack;
    case 2048: return &cProcessing::tAdapter<T, C, Int2Type<2048>>::Pack;
    case 3072: return &cProcessing::tAdapter<T, C, Int2Type<3072>>::Pack;
    case 0x200000: return &cProcessing::tAdapter<T, C, Int2Type<0x200000>>::Pack;
    case 0x200400: return &cProcessing::tAdapter<T, C, Int2Type<0x200400>>::Pack;
    case 0x200800: return &cProcessing::tAdapter<T, C, Int2Type<0x200800>>::Pack;
    case 0x200C00: return &cProcessing::tAdapter<T, C, Int2Type<0x200C00>>::Pack;
    }
    return nullptr;
}

int KeyOf(CMM_PF code, bool input)
{
    if (PF_ColorSpace(code) == CS_Lab && PF_Bytes(code) == 0)
        return 0x200000 + int(code & 0xC00);
    int key = int(code & 0xC00);
    if (input && PF_Channels(code) == 1 && (key == 0 || key == 1024))
        key += 0x100000;
    return key;
}

} // namespace

sInputConv::sInputConv(CMM_PF code) : sCommonConv(code)
{
    const int key = KeyOf(code, true);
    switch (PF_Bytes(code)) {
    case 1: unpack = PickUnpack<uint8_t>(key); break;
    case 2: unpack = PickUnpack<uint16_t>(key); break;
    case 0: unpack = PickUnpack<float>(key); break;
    default: qCritical("Unsupported bytes size: %d\n", int(PF_Bytes(code)));
    }
}

sOutputConv::sOutputConv(CMM_PF code) : sCommonConv(code)
{
    const int key = KeyOf(code, false);
    switch (PF_Bytes(code)) {
    case 1: pack = PickPack<uint8_t>(key); break;
    case 2: pack = PickPack<uint16_t>(key); break;
    case 0: pack = PickPack<float>(key); break;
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

template class tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>;
// The run loop over the storage's run-time converters.
template class tDynamicProcessor<DataStorage::Detail::sInputConv, DataStorage::Detail::sOutputConv>;

cInternalProcessing::cInternalProcessing(const cXForm* xform)
    : cProcessing(xform)
    , tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>(xform->InputFormat(), xform->OutputFormat())
{
}

cInternalProcessing::cInternalProcessing(const cXForm* xform, CMM_PF inCode, CMM_PF outCode)
    : cProcessing(xform)
    , tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>(inCode, outCode)
{
}

void cInternalProcessing::Do(const void* in, void* out, int count) const
{
    _Do(in, out, count, m_xform);
}

} // namespace CMM
} // namespace Nuvel
