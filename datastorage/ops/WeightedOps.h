/*
 * Combines two blocks of samples under one coefficient, as an alpha union, an interpolation or a
 * saturated sum. For a block, MonotoneHint looks at the inputs, where a null pointer stands for
 * one that is not uniform, and answers 1 or 2 if the result equals a or b, -1 if one computed
 * sample serves the whole block, and 0 if Do must go through the samples. The union and the sum
 * also leave a mode for the Do that follows, which picks the loop compiled for that case.
 */
#pragma once
// Two-input operations weighted by the master coefficient k:
//
// DataProcessing_alpha_blend<R, A, B>  alpha union a + b.k - a.b.k
// DataProcessing_ipol<R, A, B>         interpolation a + (b - a).k
// DataProcessing_add_sat<R, A, B>      saturated sum a + b.k
//
// Each keeps k clamped to 0..1 in K, the wider of A and B (nativeCoeff; R
// plays no part). The alpha union computes in 16-bit integers for an integer
// K and in float otherwise; ipol and add_sat compute in K. alpha_blend and
// add_sat record in hintMode what MonotoneHint decided for the Do of the same
// block, and Do resets it to 0: an object of these two families serves one
// driver call at a time. ipol keeps no such record.

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

namespace Nuvel {
namespace DataStorage {

namespace Ops {

// Common part of the three families: codes, the coefficient copy in K.
template <int R, int A, int B>
class WeightedBase : public BaseDataProcessing {
public:
    // The codes are -1 for 8-bit, -2 for 16-bit and -3 for float samples. K is -1 only if A and B
    // both are, so mul8 never sees a wider sample.
    static constexpr int K = widerCode(A, B);
    using Coeff = SampleT<K>;

    int ArgumentType(int i) const override { return i == 0 ? R : i == 1 ? A : i == 2 ? B : 0; }

    // The hints and loops read nativeCoeff_, not masterCoeff, so the two must be set together. For
    // k = 1.5 masterCoeff keeps 1.5 while an 8-bit K holds 255.
    void SetMasterCoeff(float k) override
    {
        masterCoeff = k;
        nativeCoeff_ = clampedCoeff<K>(k);
    }

    Coeff nativeCoeff() const { return nativeCoeff_; }

protected:
    bool coeffZero() const { return isZero<K>(nativeCoeff_); }
    bool coeffFull() const { return isFull<K>(nativeCoeff_); }

    // Starts full to agree with the masterCoeff of 1 that the union and the sum set directly in
    // their constructors; ipol overwrites it.
    Coeff nativeCoeff_ = fullValue<K>();
};

} // namespace Ops

// ------------------------------------------------------------ alpha union

template <int R, int A, int B>
class DataProcessing_alpha_blend final : public Ops::WeightedBase<R, A, B> {
    using Base = Ops::WeightedBase<R, A, B>;
    using Base::K;
    using Base::nativeCoeff_;
    using Size = BaseDataProcessing::Size;

public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    // Selects the loop: the two UniformB modes form b.k once, FullCoeff drops the multiplication
    // by k, and the two ZeroA modes never read a sample of a, because the union is then b.k alone.
    enum Mode { General = 0, UniformB = 1, FullCoeff = 2, ZeroAUniformB = 3, ZeroA = 4 };

    DataProcessing_alpha_blend() { this->masterCoeff = 1.0f; }

    // At these two coefficients the hint is useful even when both inputs are null: k = 0 yields 1,
    // and a full k selects FullCoeff.
    bool ForceMonotoneHint() const override { return this->coeffZero() || this->coeffFull(); }

    int MonotoneHint(const void* a, const void* b) const override
    {
        using namespace Ops;
        if (this->coeffZero())
            return 1;
        if (a) {
            // With a full, a + t - a.t is full for any t, so a is the answer whatever b holds.
            if (fullAt<A>(a))
                return 1;
            if (zeroAt<A>(a)) {
                if (!b) {
                    hintMode_ = ZeroA;
                    return 0;
                }
                // Returning b unchanged is allowed only if the weighting does not alter this
                // value; otherwise the product b.k has to be computed once.
                if (weightedB(*static_cast<const SampleT<B>*>(b)))
                    return 2;
                hintMode_ = ZeroAUniformB;
                return -1;
            }
        }
        if (!b) {
            hintMode_ = this->coeffFull() ? FullCoeff : General;
            return 0;
        }
        if (zeroAt<B>(b))
            return 1;
        if (fullAt<B>(b) && this->coeffFull())
            return 2;
        hintMode_ = UniformB;
        return a ? -1 : 0;
    }

    void Do(void* out, const void* a, const void* b, const Size& size, int tile) const override
    {
        // Taken and cleared before the loop runs, so that a Do without a hint of its own falls
        // back to General, which assumes nothing about a, b or k.
        const int mode = hintMode_;
        hintMode_ = General;
        switch (mode) {
        case UniformB: run<UniformB>(out, a, b, size); break;
        case FullCoeff: run<FullCoeff>(out, a, b, size); break;
        case ZeroAUniformB: run<ZeroAUniformB>(out, a, b, size); break;
        case ZeroA: run<ZeroA>(out, a, b, size); break;
        default: run<General>(out, a, b, size); break;
        }
    }

    int hintMode() const { return hintMode_; }

private:
    // Whether b.k, formed in K and brought back to B's type, equals b.
    bool weightedB(Ops::SampleT<B> b) const
    {
        using namespace Ops;
        if constexpr (K == -1) {
            return mul8(b, nativeCoeff_) == b;
        } else if constexpr (K == -2) {
            // An 8-bit b is weighted on the 16-bit scale, then rounded back: for b = 200 the
            // products 51273 to 51529 all return to 200 and count as unchanged.
            const uint32_t x = mul16(conv<B, -2>(b), nativeCoeff_);
            if constexpr (B == -1)
                return (x + 127u) / 257u == b;
            else
                return x == b;
        } else {
            const float x = conv<B, -3>(b) * nativeCoeff_;
            return conv<-3, B>(x) == b;
        }
    }

    template <int Mode>
    void run(void* out, const void* a, const void* b, const Size& size) const
    {
        using namespace Ops;
        if constexpr (K == -3)
            runFloat<Mode>(out, a, b, size);
        else
            runInt<Mode>(out, a, b, size);
    }

    // Integer K: the union s = a16 + t - P16(a16, t) in 16 bits.
    template <int Mode>
    void runInt(void* out, const void* a, const void* b, const Size& size) const
    {
        using namespace Ops;
        const uint32_t kN = nativeCoeff_;
        const uint32_t k16 = K == -1 ? kN * 257u : kN;
        const SampleT<B> b0 = *static_cast<const SampleT<B>*>(b);
        // The uniform product has two scales. UniformB feeds the 16-bit union, so 8-bit b = 200
        // and k = 128 give 100, widened to 25700; ZeroAUniformB keeps 100, because it goes from K
        // straight to R. General multiplies after widening and gets about 25800 here, so the modes
        // need not agree exactly.
        uint32_t tOnce = 0;
        if constexpr (Mode == UniformB)
            tOnce = K == -1 ? mul8(uint32_t(b0), kN) * 257u : mul16(conv<B, -2>(b0), kN);
        else if constexpr (Mode == ZeroAUniformB)
            tOnce = K == -1 ? mul8(uint32_t(b0), kN) : mul16(conv<B, -2>(b0), kN);
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            for (int x = 0; x < size.width; ++x) {
                if constexpr (Mode == ZeroAUniformB || Mode == ZeroA) {
                    uint32_t tK = tOnce;
                    if constexpr (Mode == ZeroA)
                        tK = K == -1 ? mul8(uint32_t(pb[x]), kN) : mul16(conv<B, -2>(pb[x]), kN);
                    o[x] = conv<K, R>(static_cast<SampleT<K>>(tK));
                } else {
                    const uint32_t a16 = conv<A, -2>(pa[x]);
                    uint32_t t;
                    if constexpr (Mode == UniformB)
                        t = tOnce;
                    else if constexpr (Mode == FullCoeff)
                        t = conv<B, -2>(pb[x]);
                    else
                        t = mul16(conv<B, -2>(pb[x]), k16);
                    // With a16 = 32896 and t = 25700 the product term is 12900, so s = 45696. The
                    // sum a16 + t can pass 65535 and needs the 32-bit type until the product is
                    // taken off.
                    const uint32_t s = (a16 + t - mul16(a16, t)) & 0xFFFFu;
                    o[x] = conv<-2, R>(static_cast<uint16_t>(s));
                }
            }
        }
    }

    // Float K: r = (t + a) - t.a.
    template <int Mode>
    void runFloat(void* out, const void* a, const void* b, const Size& size) const
    {
        using namespace Ops;
        const float kf = nativeCoeff_;
        const float tOnce = conv<B, -3>(*static_cast<const SampleT<B>*>(b)) * kf;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            for (int x = 0; x < size.width; ++x) {
                float v;
                if constexpr (Mode == ZeroAUniformB) {
                    v = tOnce;
                } else if constexpr (Mode == ZeroA) {
                    v = conv<B, -3>(pb[x]) * kf;
                } else {
                    const float af = conv<A, -3>(pa[x]);
                    if constexpr (Mode == FullCoeff) {
                        const float bf = conv<B, -3>(pb[x]);
                        v = (af + bf) - af * bf;
                    } else {
                        const float t = Mode == UniformB ? tOnce : conv<B, -3>(pb[x]) * kf;
                        // a = 0.5, b = 0.4 and k = 0.5 give t = 0.2 and v = 0.7 - 0.1 = 0.6.
                        v = (t + af) - t * af;
                    }
                }
                o[x] = conv<-3, R>(v);
            }
        }
    }

    // Mutable because MonotoneHint and Do are both const, yet pass the mode between them.
    mutable int hintMode_ = General;
};

// ------------------------------------------------------------ interpolation


template <int R, int A, int B>
class DataProcessing_ipol final : public Ops::WeightedBase<R, A, B> {
    using Base = Ops::WeightedBase<R, A, B>;
    using Base::K;
    using Base::nativeCoeff_;
    using Size = BaseDataProcessing::Size;

public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    // Goes through SetMasterCoeff so that masterCoeff and its copy in K both hold one half.
    DataProcessing_ipol() { this->SetMasterCoeff(0.5f); }

    bool ForceMonotoneHint() const override { return this->coeffZero() || this->coeffFull(); }

    int MonotoneHint(const void* a, const void* b) const override
    {
        if (this->coeffZero())
            return 1;
        if (this->coeffFull())
            return 2;
        return a && b ? -1 : 0;
    }

    // Both inputs are converted to K before mixing, so an 8-bit 100 against a 16-bit b enters as
    // 25700, and the result is converted to R only at the end.
    void Do(void* out, const void* a, const void* b, const Size& size, int tile) const override
    {
        using namespace Ops;
        const SampleT<K> k = nativeCoeff_;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            for (int x = 0; x < size.width; ++x)
                o[x] = conv<K, R>(lerpIn<K>(conv<A, K>(pa[x]), conv<B, K>(pb[x]), k));
        }
    }
};

// ------------------------------------------------------------ saturated sum

template <int R, int A, int B>
class DataProcessing_add_sat final : public Ops::WeightedBase<R, A, B> {
    using Base = Ops::WeightedBase<R, A, B>;
    using Base::K;
    using Base::nativeCoeff_;
    using Size = BaseDataProcessing::Size;

public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    enum Mode { FullCoeff = 0, ZeroA = 1, General = 2 };

    DataProcessing_add_sat() { this->masterCoeff = 1.0f; }

    // Has to be true for every k below full: FullCoeff, the mode Do falls back to, ignores k, so a
    // Do without a hint would add b unweighted.
    bool ForceMonotoneHint() const override { return nativeCoeff_ < Ops::fullValue<K>(); }

    int MonotoneHint(const void* a, const void* b) const override
    {
        using namespace Ops;
        if (this->coeffFull()) {
            if (zeroAt<A>(a))
                return 2;
            if (zeroAt<B>(b))
                return 1;
            hintMode_ = FullCoeff;
            return a && b ? -1 : 0;
        }
        if (this->coeffZero())
            return 1;
        if (zeroAt<B>(b))
            return 1;
        if (zeroAt<A>(a)) {
            hintMode_ = ZeroA;
            return b ? -1 : 0;
        }
        hintMode_ = General;
        return a && b ? -1 : 0;
    }

    void Do(void* out, const void* a, const void* b, const Size& size, int tile) const override
    {
        const int mode = hintMode_;
        hintMode_ = FullCoeff;
        switch (mode) {
        case ZeroA: run<ZeroA>(out, a, b, size); break;
        case General: run<General>(out, a, b, size); break;
        default: run<FullCoeff>(out, a, b, size); break;
        }
    }

    int hintMode() const { return hintMode_; }

private:
    template <int Mode>
    void run(void* out, const void* a, const void* b, const Size& size) const
    {
        using namespace Ops;
        const SampleT<K> k = nativeCoeff_;
        const SampleT<R> sat = fullValue<R>();
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            for (int x = 0; x < size.width; ++x) {
                const SampleT<K> bk = conv<B, K>(pb[x]);
                // Only the sums are clamped: with k at most 1, ZeroA's product cannot exceed a b
                // that is in range.
                if constexpr (K == -3) {
                    float s;
                    if constexpr (Mode == FullCoeff)
                        s = clamp01(conv<A, K>(pa[x]) + bk);
                    else if constexpr (Mode == ZeroA)
                        s = bk * k;
                    else
                        s = clamp01(bk * k + conv<A, K>(pa[x]));
                    o[x] = conv<K, R>(s);
                } else {
                    // The product is rounded to nearest by adding M / 2. For M = 255, b = 200 and
                    // k = 128 it is 25727 / 255 = 100; with a = 180 the sum is 280. For 16 bits
                    // the largest product plus M / 2 is 4294868992, which still fits uint32_t.
                    constexpr uint32_t M = Sample<K>::full;
                    uint32_t s;
                    if constexpr (Mode == FullCoeff)
                        s = uint32_t(conv<A, K>(pa[x])) + bk;
                    else if constexpr (Mode == ZeroA)
                        s = (uint32_t(bk) * k + M / 2) / M;
                    else
                        s = uint32_t(conv<A, K>(pa[x])) + (uint32_t(bk) * k + M / 2) / M;
                    // Tested before narrowing: 280 cast to 8 bits would wrap to 24 instead of
                    // saturating.
                    o[x] = s > M ? sat : conv<K, R>(static_cast<SampleT<K>>(s));
                }
            }
        }
    }

    mutable int hintMode_ = FullCoeff;
};

} // namespace DataStorage
} // namespace Nuvel
