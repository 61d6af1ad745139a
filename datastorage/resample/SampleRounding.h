#pragma once
// Conversion of the rescalers' single-precision sums to samples.
//
// Integer samples: the value plus 0.5 (minus 0.5 below zero), truncated
// toward zero, then clamped to 0..255 or 0..65535 (NaN gives 0). Float
// samples: unchanged, or, with clampFloat, clamped to [0, 1] by the
// branch-free form a = (v + 0) + |v|, v' = ((a + 2) - |a - 2|) * 0.25, whose
// exact single-precision steps callers' results depend on.
//
// toSamples4 converts four sums at once to the same samples as toSample
// on each (SSE2 where present: cvttps2dq gives INT_MIN for NaN and out of
// range, as truncToInt32 does, and the saturating packs clamp).

#include "datastorage/FloatToInt.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvel {
namespace DataStorage {
namespace Detail {

inline float clampUnitBranchFree(float v)
{
    const float a = (v + 0.0f) + std::fabs(v);
    return ((a + 2.0f) - std::fabs(a - 2.0f)) * 0.25f;
}

template <class T>
struct SampleRounding;

template <>
struct SampleRounding<unsigned char> {
    static unsigned char convert(float v, bool)
    {
        const int32_t r = roundToInt32(v);
        return static_cast<unsigned char>(r < 0 ? 0 : r > 255 ? 255 : r);
    }
};

template <>
struct SampleRounding<unsigned short> {
    static unsigned short convert(float v, bool)
    {
        const int32_t r = roundToInt32(v);
        return static_cast<unsigned short>(r < 0 ? 0 : r > 65535 ? 65535 : r);
    }
};

template <>
struct SampleRounding<float> {
    static float convert(float v, bool clampFloat) { return clampFloat ? clampUnitBranchFree(v) : v; }
};

template <class T>
inline T toSample(float v, bool clampFloat)
{
    return SampleRounding<T>::convert(v, clampFloat);
}

// Four single-precision sums (one SSE register; GCC vector extension).
using Float4 = float __attribute__((vector_size(16)));

#if defined(__SSE2__)
// roundToInt32 of each lane: v + copysign(0.5, v), truncated.
inline __m128i roundToInt32x4(const Float4& v)
{
    const __m128 x = reinterpret_cast<const __m128&>(v);
    const __m128 half = _mm_or_ps(_mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(int(0x80000000u)))), _mm_set1_ps(0.5f));
    return _mm_cvttps_epi32(_mm_add_ps(x, half));
}
#endif

inline void toSamples4(const Float4& v, bool clampFloat, unsigned char* out)
{
#if defined(__SSE2__)
    const __m128i r = roundToInt32x4(v);
    const __m128i w = _mm_packs_epi32(r, r);
    const uint32_t b = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
    std::memcpy(out, &b, 4);
#else
    for (int j = 0; j < 4; ++j)
        out[j] = toSample<unsigned char>(v[j], clampFloat);
#endif
}

inline void toSamples4(const Float4& v, bool clampFloat, unsigned short* out)
{
#if defined(__SSE2__)
    (void)clampFloat;
    __m128i r = roundToInt32x4(v);
    r = _mm_andnot_si128(_mm_srai_epi32(r, 31), r);
    const __m128i top = _mm_set1_epi32(65535);
    const __m128i over = _mm_cmpgt_epi32(r, top);
    r = _mm_or_si128(_mm_and_si128(over, top), _mm_andnot_si128(over, r));
    // 0..65535 to words: shift into the signed range, pack, shift back.
    const __m128i s = _mm_sub_epi32(r, _mm_set1_epi32(0x8000));
    const __m128i w = _mm_add_epi16(_mm_packs_epi32(s, s), _mm_set1_epi16(short(0x8000)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), w);
#else
    for (int j = 0; j < 4; ++j)
        out[j] = toSample<unsigned short>(v[j], clampFloat);
#endif
}

inline void toSamples4(const Float4& v, bool clampFloat, float* out)
{
    for (int j = 0; j < 4; ++j)
        out[j] = toSample<float>(v[j], clampFloat);
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
