/*
 * Converts, copies and blends runs of samples in plain memory, with the sample types given at run
 * time. For conversion, the type pair is checked first, then a row kernel is picked once from the
 * types and from whether each side is tightly packed, and that kernel runs over one row or over
 * the whole block. Equal types are copied bit for bit; differing typed samples go through
 * convertSample. Blending takes its own path, works in place on the destination and needs equal
 * types on both sides.
 */
#include "datastorage/ConvertMemory.h"

#include "datastorage/FloatToInt.h"
#include "datastorage/SampleConversion.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvel {
namespace DataStorage {

namespace {

// A row kernel: n samples, ds and ss bytes apart (ignored by the packed
// variants, which use the sample size), size the opaque sample size.
using RowFn = void (*)(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int size);

// Strides are arbitrary byte counts, so p may be misaligned for T; memcpy makes the access valid
// where a cast pointer would not be.
template <class T>
inline T load(const uint8_t* p) noexcept
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

template <class T>
inline void store(uint8_t* p, T v) noexcept
{
    std::memcpy(p, &v, sizeof(T));
}

// DP and SP say that destination and source are packed. The step is then a compile-time constant,
// which gives the compiler a simple loop to optimise, and the passed stride is ignored.
template <class D, class S, bool DP, bool SP>
void convertRow(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int)
{
    const ptrdiff_t dStep = DP ? ptrdiff_t(sizeof(D)) : ds;
    const ptrdiff_t sStep = SP ? ptrdiff_t(sizeof(S)) : ss;
    for (ptrdiff_t i = 0; i < n; ++i)
        store<D>(d + i * dStep, convertSample<D>(load<S>(s + i * sStep)));
}

// Bit copy of samples held in an unsigned integer of their size.
template <class U, bool DP, bool SP>
void copyRow(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int)
{
    // Packed on both sides means one block of n samples. memcpy requires that source and
    // destination do not overlap.
    if (DP && SP) {
        std::memcpy(d, s, size_t(n) * sizeof(U));
        return;
    }
    const ptrdiff_t dStep = DP ? ptrdiff_t(sizeof(U)) : ds;
    const ptrdiff_t sStep = SP ? ptrdiff_t(sizeof(U)) : ss;
    for (ptrdiff_t i = 0; i < n; ++i)
        store<U>(d + i * dStep, load<U>(s + i * sStep));
}

// Bit copy of opaque samples of any other size.
template <bool DP, bool SP>
void copyRowBytes(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int size)
{
    if (DP && SP) {
        std::memcpy(d, s, size_t(n) * size_t(size));
        return;
    }
    // With opaque samples even the packed step is known only at run time, from size.
    const ptrdiff_t dStep = DP ? size : ds;
    const ptrdiff_t sStep = SP ? size : ss;
    for (ptrdiff_t i = 0; i < n; ++i)
        std::memcpy(d + i * dStep, s + i * sStep, size_t(size));
}

// Turns two run-time flags into template arguments, so the packing test is made once per call
// rather than once per sample.
template <template <bool, bool> class K>
RowFn pickPacking(bool dp, bool sp)
{
    if (dp)
        return sp ? &K<true, true>::run : &K<true, false>::run;
    return sp ? &K<false, true>::run : &K<false, false>::run;
}

// Wraps convertRow in a class template on the two packing flags alone, because pickPacking takes a
// class template and a function template cannot be passed in that place.
template <class D, class S>
struct Convert {
    template <bool DP, bool SP>
    struct K {
        static void run(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int z)
        {
            convertRow<D, S, DP, SP>(d, s, n, ds, ss, z);
        }
    };
};

template <class U>
struct Copy {
    template <bool DP, bool SP>
    struct K {
        static void run(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int z)
        {
            copyRow<U, DP, SP>(d, s, n, ds, ss, z);
        }
    };
};

template <bool DP, bool SP>
struct CopyBytes {
    static void run(uint8_t* d, const uint8_t* s, ptrdiff_t n, ptrdiff_t ds, ptrdiff_t ss, int z)
    {
        copyRowBytes<DP, SP>(d, s, n, ds, ss, z);
    }
};

// Sizes 1, 2, 4 and 8 move as one integer; another size, such as 3 or 16, goes through the byte
// kernel, which relies on the size argument.
RowFn pickCopy(int size, bool dp, bool sp)
{
    switch (size) {
    case 1: return pickPacking<Copy<uint8_t>::K>(dp, sp);
    case 2: return pickPacking<Copy<uint16_t>::K>(dp, sp);
    case 4: return pickPacking<Copy<uint32_t>::K>(dp, sp);
    case 8: return pickPacking<Copy<uint64_t>::K>(dp, sp);
    default: return pickPacking<CopyBytes>(dp, sp);
    }
}

template <class S>
RowFn pickConvertTo(ChannelType dstType, bool dp, bool sp)
{
    switch (dstType) {
    case ChannelType_u8: return pickPacking<Convert<uint8_t, S>::template K>(dp, sp);
    case ChannelType_u16: return pickPacking<Convert<uint16_t, S>::template K>(dp, sp);
    case ChannelType_float: return pickPacking<Convert<float, S>::template K>(dp, sp);
    case ChannelType_double: return pickPacking<Convert<double, S>::template K>(dp, sp);
    default: return nullptr;
    }
}

// The kernel of a supported pair of different typed codes.
RowFn pickConvert(ChannelType dstType, ChannelType srcType, bool dp, bool sp)
{
    switch (srcType) {
    case ChannelType_u8: return pickConvertTo<uint8_t>(dstType, dp, sp);
    case ChannelType_u16: return pickConvertTo<uint16_t>(dstType, dp, sp);
    case ChannelType_float: return pickConvertTo<float>(dstType, dp, sp);
    case ChannelType_double: return pickConvertTo<double>(dstType, dp, sp);
    default: return nullptr;
    }
}

// Typed codes combine freely with each other. An untyped code is accepted only against itself and
// only if positive, since its samples can be copied but not interpreted.
bool supportedPair(int dstType, int srcType)
{
    if (isTypedChannelType(dstType) && isTypedChannelType(srcType))
        return true;
    return dstType == srcType && dstType > 0;
}

void reportUnsupported(int dstType, int srcType)
{
    qCritical("can't convert memory for src type: %d, dst type: %d\n", srcType, dstType);
}

// Equal types bypass convertSample, so float bit patterns, NaN included, arrive unchanged. Call
// this only after supportedPair has accepted the pair: pickConvert returns null for types it does
// not know.
RowFn pickRow(int dstType, int srcType, bool dp, bool sp)
{
    if (dstType == srcType)
        return pickCopy(sampleSize(dstType), dp, sp);
    return pickConvert(dstType, srcType, dp, sp);
}

} // namespace

bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count)
{
    // Strides equal to the sample sizes select the packed kernels.
    return convertMemory(dst, src, dstType, srcType, count, sampleSize(dstType), sampleSize(srcType));
}

bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count, int dstStride,
                   int srcStride)
{
    if (!supportedPair(dstType, srcType)) {
        reportUnsupported(dstType, srcType);
        return false;
    }
    // Tested after the types, so an unsupported pair fails even when there is nothing to convert.
    if (count <= 0)
        return true;
    const int dSize = sampleSize(dstType), sSize = sampleSize(srcType);
    const RowFn fn = pickRow(dstType, srcType, dstStride == dSize, srcStride == sSize);
    // The size passed is the destination's. Only the opaque copy reads it, and there both types,
    // and so both sizes, are the same.
    fn(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), count, dstStride, srcStride, dSize);
    return true;
}

bool convertMemory2D(void* dst, const void* src, int dstType, int srcType, int width, int height,
                     int dstPixelStride, int srcPixelStride, int dstRowStride, int srcRowStride)
{
    if (!supportedPair(dstType, srcType)) {
        reportUnsupported(dstType, srcType);
        return false;
    }
    if (width <= 0 || height <= 0)
        return true;
    const int dSize = sampleSize(dstType), sSize = sampleSize(srcType);
    const bool dp = dstPixelStride == dSize, sp = srcPixelStride == sSize;
    const RowFn fn = pickRow(dstType, srcType, dp, sp);
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    // Rows without gaps can be joined: for width 100 from u16 to float, the row strides must be
    // 400 and 200 bytes. The products are formed in 64 bits because a width of 2^29 doubles
    // already makes 2^32 bytes, too much for an int.
    if (dp && sp && int64_t(dstRowStride) == int64_t(width) * dSize
        && int64_t(srcRowStride) == int64_t(width) * sSize) {
        // Contiguous on both sides: one run.
        fn(d, s, ptrdiff_t(width) * ptrdiff_t(height), dstPixelStride, srcPixelStride, dSize);
        return true;
    }
    // Row offsets are signed, so a negative row stride walks upwards from the given pointer. Bytes
    // between the rows are not written.
    for (int y = 0; y < height; ++y)
        fn(d + ptrdiff_t(y) * dstRowStride, s + ptrdiff_t(y) * srcRowStride, width, dstPixelStride,
           srcPixelStride, dSize);
    return true;
}

namespace {

// d = d + (s - d) * (w * k): floating types in their own precision.
template <class T, bool Weighted>
void blendFloat(T* d, const T* s, const T* w, T k, int n)
{
    for (int i = 0; i < n; ++i) {
        // w is read only when Weighted, so it may be null otherwise. For d = 2, s = 6, w = 0.5 and
        // k = 0.5 the factor is 0.25 and the result 3.
        const T f = Weighted ? w[i] * k : k;
        d[i] = (s[i] - d[i]) * f + d[i];
    }
}

// Integer types: K = round(k * Max) reduced to the sample's bits; a weighted
// factor W = w * K / Max rounded down; each step truncated toward d. Products
// are formed in 64 bits.
template <class T, int Max, bool Weighted>
void blendInt(T* d, const T* s, const T* w, float k, int n)
{
    // For u8, k = 0.5 gives 128 and k = 1 gives 255, a full step. Callers should keep k at 1 or
    // below: 1.5 gives 383, which is cut to 127.
    const int64_t K = int64_t(T(uint32_t(truncToInt32(k * float(Max) + 0.5f))));
    for (int i = 0; i < n; ++i) {
        // A full weight leaves K as it is. For u8, w = 128 with K = 128 gives 16384 / 255 = 64.
        // For u16 such a product can reach 65535 * 65535, beyond 32-bit signed range.
        const int64_t f = Weighted ? (int64_t(w[i]) * K) / Max : K;
        const int64_t dv = d[i];
        // Division truncates toward zero for either sign. With K = 128, d = 200 and s = 100 the
        // step is -12800 / 255 = -50, giving 150; with d = 10 and s = 11 it is 0, so d stays.
        d[i] = T(dv + ((int64_t(s[i]) - dv) * f) / Max);
    }
}

// Weights have the sample type of the data, so full weight is 255, 65535 or 1.0. A false result
// means nothing was written.
template <bool Weighted>
bool interpolate(void* dst, const void* src, const void* weights, int dstType, int srcType, float k, int count)
{
    // This comes before the type check, so a zero factor succeeds even for types that cannot be
    // blended.
    if (k <= 0.0f) // zero or negative: nothing to blend (NaN goes on)
        return true;
    // Blending does not convert: both sides must have the same typed code, and opaque samples are
    // refused.
    if (dstType != srcType || !isTypedChannelType(dstType))
        return false;
    if (count <= 0)
        return true;
    switch (dstType) {
    case ChannelType_u8:
        blendInt<uint8_t, 255, Weighted>(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src),
                                         static_cast<const uint8_t*>(weights), k, count);
        break;
    case ChannelType_u16:
        blendInt<uint16_t, 65535, Weighted>(static_cast<uint16_t*>(dst), static_cast<const uint16_t*>(src),
                                            static_cast<const uint16_t*>(weights), k, count);
        break;
    case ChannelType_float:
        blendFloat<float, Weighted>(static_cast<float*>(dst), static_cast<const float*>(src),
                                    static_cast<const float*>(weights), k, count);
        break;
    case ChannelType_double:
        blendFloat<double, Weighted>(static_cast<double*>(dst), static_cast<const double*>(src),
                                     static_cast<const double*>(weights), double(k), count);
        break;
    }
    return true;
}

} // namespace

bool interpolateMemory(void* dst, const void* src, const void* weights, int dstType, int srcType, float k,
                       int count)
{
    // Weights are read packed, one per sample, so the array must hold at least count of them.
    return interpolate<true>(dst, src, weights, dstType, srcType, k, count);
}

bool interpolateMemory(void* dst, const void* src, int dstType, int srcType, float k, int count)
{
    // Null weights are fine here because the unweighted kernels do not read them.
    return interpolate<false>(dst, src, nullptr, dstType, srcType, k, count);
}

} // namespace DataStorage
} // namespace Nuvel
