#pragma once
// Sample conversions between the storage's pixel formats and the colour
// engine's 16-bit working pixel, and the converters built on them: the
// engine's run-time converters (cmm/cProcessing.h) over the storage's sample
// rules, chosen from a code when a processing object is built, and
// compile-time converters for the kernels of the common format pairs.
//
// Unlike the engine's own rules, Lab samples stay in the storage's Lab
// encodings (8-bit: L*255/100, a+128, b+128; 16-bit: the version 4
// encoding; float: 1.0 where the engine has 0xFF00) and are translated to
// and from the engine's version 2 16-bit Lab here. The run-time and the
// compile-time converters use the same per-sample routines (SampleRule), so
// a pair converts identically whichever processing object serves it.

#include "cmm/PixelFormat.h"
#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/Size.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Nuvel {
namespace DataStorage {
namespace Detail {

// Storage code names Detail::RectT and friends from inside this namespace.
using Nuvel::Detail::PointT;
using Nuvel::Detail::RectT;
using Nuvel::Detail::SizeT;
using Nuvel::Detail::tRegion;

inline float FloatOfBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Single-precision products, rounded half away from zero, saturated; NaN 0.
inline uint16_t SaturateFloat(float v)
{
    if (v != v)
        return 0;
    v = v < 0.f ? v - 0.5f : v + 0.5f;
    if (v >= 65535.f)
        return 65535;
    if (v <= 0.f)
        return 0;
    return uint16_t(v);
}

template <class T>
struct SampleRule;

template <>
struct SampleRule<uint8_t> {
    static uint16_t Unpack(uint8_t s) { return uint16_t(s * 257u); }
    static uint16_t UnpackLab(uint8_t s) { return uint16_t(s * 256u); }
    static uint8_t Pack(uint16_t x) { return uint8_t((uint32_t(x) + 127u) / 257u); }
    static uint8_t PackLab(uint16_t x)
    {
        const uint32_t s = (uint32_t(x) + 127u) / 256u;
        return uint8_t(s > 255u ? 255u : s);
    }
};

template <>
struct SampleRule<uint16_t> {
    static uint16_t Unpack(uint16_t s) { return s; }
    static uint16_t UnpackLab(uint16_t s) { return uint16_t((uint32_t(s) * 256u + 128u) / 257u); }
    static uint16_t Pack(uint16_t x) { return x; }
    static uint16_t PackLab(uint16_t x)
    {
        return x > 0xFF00u ? uint16_t(0xFFFF) : uint16_t((uint32_t(x) * 257u + 128u) / 256u);
    }
};

template <>
struct SampleRule<float> {
    static uint16_t Unpack(float s) { return SaturateFloat(s * 65535.0f); }
    static uint16_t UnpackLab(float s) { return SaturateFloat(s * 65280.0f); }
    static float Pack(uint16_t x)
    {
        static const float k = FloatOfBits(0x37800080u); // nearest to 1/65535
        return float(x) * k;
    }
    static float PackLab(uint16_t x)
    {
        static const float k = FloatOfBits(0x37808081u); // nearest to 1/65280
        return x >= 0xFF01u ? 1.0f : float(x) * k;
    }
};

// ---- run-time converters ---------------------------------------------------------

// The storage's sample rules for the engine's run-time converters
// (cmm/cProcessing.h): the rules above, with the slot argument the engine's
// Lab rules take.
struct StorageSamples {
    template <class T>
    struct Rule {
        static uint16_t Unpack(T s) { return SampleRule<T>::Unpack(s); }
        static T Pack(uint16_t x) { return SampleRule<T>::Pack(x); }
        static uint16_t UnpackLab(T s, int) { return SampleRule<T>::UnpackLab(s); }
        static T PackLab(uint16_t x, int) { return SampleRule<T>::PackLab(x); }
    };
};

// Instantiated once, in GetProcessingCMM.cpp.
typedef CMM::Detail::tRunInput<StorageSamples> StorageInput;
typedef CMM::Detail::tRunOutput<StorageSamples> StorageOutput;

// ---- compile-time converters -------------------------------------------------------

template <CMM_PF PF>
struct tColorFormat {
    static constexpr CMM_PF kCode = PF;
    static constexpr uint32_t kWidth = CMM::PF_Bytes(PF);
    static constexpr int kColours = int(CMM::PF_Channels(PF));
    static constexpr int kExtra = CMM::PF_Extra(PF) == 1 ? 1 : 0;
    static constexpr uint32_t kSpace = CMM::PF_ColorSpace(PF);
    static constexpr bool kLab = (CMM::LayoutKeyOf(PF, true) & CMM::Layout_Lab) != 0;
    static constexpr bool kBGR = CMM::PF_Reversed(PF);
    // The extra slot of the input array and of the output array.
    static constexpr int kInExtraSlot = kColours > 3 ? kColours : 3;
    static constexpr int kOutExtraSlot = kColours;
    typedef typename std::conditional<kWidth == 1, uint8_t,
        typename std::conditional<kWidth == 2, uint16_t, float>::type>::type sample_t;
    static constexpr int kPixelBytes = (kColours + kExtra) * int(sizeof(sample_t));
};

// The kernel of one pair of formats: no data, no branch on the format.
template <class In, class Out>
class tStaticProcessor : public In, public Out {
public:
    void _Do(const void* in, void* out, int count, const CMM::cXForm* xform) const
    {
        if (count <= 0)
            return;
        if (CMM::Detail::RunLink<StorageSamples>(*xform, In::kCode, Out::kCode, in, out, count))
            return;
        uint16_t vin[16] = {}, vout[16] = {};
        if (!In::kExtra && Out::kExtra)
            vin[In::kInExtraSlot] = 0xFFFF;
        const typename In::sample_t* src = static_cast<const typename In::sample_t*>(in);
        typename Out::sample_t* dst = static_cast<typename Out::sample_t*>(out);
        const CMM::cXForm::eval_t eval = xform->Evaluator();
        for (int p = 0; p < count; ++p) {
            src = In::Unpack(src, vin);
            (xform->*eval)(vin, vout);
            if (Out::kExtra)
                vout[Out::kOutExtraSlot] = vin[In::kInExtraSlot];
            dst = Out::Pack(vout, dst);
        }
    }
};

// The compile-time input converter of one code (standard order).
template <CMM_PF PF>
struct tStaticInput : tColorFormat<PF> {
    typedef tColorFormat<PF> F;
    typedef typename F::sample_t T;
    static const T* Unpack(const T* m, uint16_t* vec)
    {
        typedef SampleRule<T> R;
        if (F::kColours == 1) {
            vec[0] = vec[1] = vec[2] = R::Unpack(m[0]);
        } else {
            for (int i = 0; i < F::kColours; ++i)
                vec[i] = F::kLab ? R::UnpackLab(m[i]) : R::Unpack(m[i]);
        }
        if (F::kExtra)
            vec[F::kInExtraSlot] = R::Unpack(m[F::kColours]);
        return m + F::kColours + F::kExtra;
    }
};

// The compile-time output converter of one code (standard or BGR order).
template <CMM_PF PF>
struct tStaticOutput : tColorFormat<PF> {
    typedef tColorFormat<PF> F;
    typedef typename F::sample_t T;
    static T* Pack(const uint16_t* vec, T* m)
    {
        typedef SampleRule<T> R;
        for (int i = 0; i < F::kColours; ++i) {
            const int slot = F::kBGR ? F::kColours - 1 - i : i;
            m[i] = F::kLab ? R::PackLab(vec[slot]) : R::Pack(vec[slot]);
        }
        if (F::kExtra)
            m[F::kColours] = R::Pack(vec[F::kOutExtraSlot]);
        return m + F::kColours + F::kExtra;
    }
};

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
