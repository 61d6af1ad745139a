#pragma once
// One-input operations: invert and alpha dissolve.
//
// DataProcessing_invert<R, A>: 1 - a, inverted in a's own type and then
// converted to R. Keeps the base hint (-1 for a uniform input), so a uniform
// tile is inverted once and filled.
//
// DataProcessing_alpha_dissolve<R, A>: every result sample is either full or
// zero: full where a x K reaches a pseudo-random threshold T(x, r, tile,
// seed). The pattern depends on the indices of the Do call (a full-width
// block reaches Do as one row of 64 x h samples), never on image
// coordinates, so the same call always gives the same pattern. K is the
// coefficient clamped to 0..1 in A's type; the seed is fixed by the factory.
// Neither keeps state that changes during a driver call.

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

namespace Nuvel {
namespace DataStorage {

template <int R, int A>
class DataProcessing_invert final : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;

    int ArgumentType(int i) const override { return i == 0 ? R : i == 1 ? A : 0; }

    void Do(void* out, const void* a, const Size& size, int tile) const override
    {
        using namespace Ops;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            for (int x = 0; x < size.width; ++x)
                o[x] = conv<A, R>(invert<A>(pa[x]));
        }
    }
};

namespace Ops {

// The dissolve threshold, 0..65535. All arithmetic is 32-bit with wrap-around
// (done in unsigned and reinterpreted, so no signed overflow occurs); rem is
// the remainder of truncating division, signed like its dividend.
inline uint32_t dissolveThreshold(int32_t x, int32_t r, int32_t tile, int32_t seed)
{
    const uint32_t ux = uint32_t(x);
    const uint32_t t1 = uint32_t(tile) + 1u;
    const int32_t m = int32_t(uint32_t(r) + ux) % 67 + 1;
    const uint32_t p = (uint32_t(seed) * t1 * 23u + 2531011u + uint32_t(m) * 214013u) * (16807u * (ux + 1u));
    const uint32_t q = (uint32_t(seed) * (t1 * 386561u) + 1160926718u + ux * 1160842683u) * uint32_t(m);
    const int32_t qr = int32_t(q) % 13;
    const int32_t pr = int32_t(p) % 31;
    return (uint32_t(qr + pr) * (p + q)) & 0xFFFFu;
}

// The seed of the dissolve pattern, shared by the nine instances so that the
// factory can set it without knowing the instance.
class DissolveBase : public BaseDataProcessing {
public:
    int seed() const { return seed_; }
    void setSeed(int seed) { seed_ = seed; }

protected:
    int seed_ = 0;
};

} // namespace Ops

template <int R, int A>
class DataProcessing_alpha_dissolve final : public Ops::DissolveBase {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
    using Coeff = Ops::SampleT<A>;

    int ArgumentType(int i) const override { return i == 0 ? R : i == 1 ? A : 0; }

    // Stores k; K = k clamped to 0..1 (NaN counts as 0) in A's type.
    void SetMasterCoeff(float k) override
    {
        masterCoeff = k;
        nativeCoeff_ = Ops::clampedCoeff<A>(k != k ? 0.0f : k);
    }

    bool ForceMonotoneHint() const override { return Ops::isZero<A>(nativeCoeff_); }

    int MonotoneHint(const void* u) const override
    {
        using namespace Ops;
        if (zeroAt<A>(u))
            return 1;
        if (fullAt<A>(u) && isFull<A>(nativeCoeff_))
            return 1;
        if (isZero<A>(nativeCoeff_))
            return -1;
        return 0;
    }

    void Do(void* out, const void* a, const Size& size, int tile) const override
    {
        if (Ops::isFull<A>(nativeCoeff_))
            run<true>(out, a, size, tile);
        else
            run<false>(out, a, size, tile);
    }

    Coeff nativeCoeff() const { return nativeCoeff_; }

private:
    // The weighted input on the 16-bit scale.
    template <bool FullK>
    uint32_t weighted(Ops::SampleT<A> v) const
    {
        using namespace Ops;
        if constexpr (A == -1)
            return FullK ? uint32_t(v) * 257u : mul8(nativeCoeff_, v) * 257u;
        else if constexpr (A == -2)
            return FullK ? uint32_t(v) : mul16(nativeCoeff_, v);
        else
            return uint32_t(roundToInt32(FullK ? v * 65535.0f : (v * nativeCoeff_) * 65535.0f)) & 0xFFFFu;
    }

    template <bool FullK>
    void run(void* out, const void* a, const Size& size, int tile) const
    {
        using namespace Ops;
        const SampleT<R> on = fullValue<R>();
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const int rowsLeft = size.height - y;
            for (int x = 0; x < size.width; ++x) {
                const uint32_t v = weighted<FullK>(pa[x]);
                o[x] = (v != 0 && v >= dissolveThreshold(x, rowsLeft, tile, seed_)) ? on : SampleT<R>(0);
            }
        }
    }

    Coeff nativeCoeff_ = Coeff(0);
};

} // namespace DataStorage
} // namespace Nuvel
