#pragma once
// Three- and five-input operations.
//
// DataProcessing_mul3<R, A, B, C>   triple product a.b.c, computed in the
//     widest input type T (R plays no part); no coefficient, no state.
// DataProcessing_ipol3<R, A, B, C>  masked interpolation a + (b - a).c.k;
//     nativeCoeff in the widest input type K of A, B, C; hint modes 1 and 2
//     interpolate in the wider type P of A and B. Keeps hintMode from
//     MonotoneHint to Do: one driver call at a time.
// DataProcessing_ipol5<R, A, B, C>  alpha-aware masked interpolation of two
//     sources: inputs colour A, alpha A (type A), colour B, alpha B (type B),
//     mask (type C). The premultiplied colours are interpolated under the
//     mask weight m = mask.k and divided by the interpolated alpha. Computes
//     in the mix type (float when any of R, A, B, C is float, else u16); the
//     alphas are interpolated in the wider of A and B. No state.

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

namespace Nuvel {
namespace DataStorage {

// ------------------------------------------------------------ triple product

template <int R, int A, int B, int C>
class DataProcessing_mul3 final : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
    static constexpr int T = Ops::widerCode(A, B, C);

    int ArgumentType(int i) const override
    {
        return i == 0 ? R : i == 1 ? A : i == 2 ? B : i == 3 ? C : 0;
    }

    int MonotoneHint(const void* a, const void* b, const void* c) const override
    {
        using namespace Ops;
        if (zeroAt<A>(a))
            return 1;
        if (zeroAt<B>(b))
            return 2;
        if (zeroAt<C>(c))
            return 3;
        return a && b && c ? -1 : 0;
    }

    void Do(void* out, const void* a, const void* b, const void* c, const Size& size, int tile) const override
    {
        using namespace Ops;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            const SampleT<C>* pc = rowAt<SampleT<C>>(c, y);
            for (int x = 0; x < size.width; ++x)
                o[x] = conv<T, R>(product(conv<A, T>(pa[x]), conv<B, T>(pb[x]), conv<C, T>(pc[x])));
        }
    }

    static Ops::SampleT<T> product(Ops::SampleT<T> a, Ops::SampleT<T> b, Ops::SampleT<T> c)
    {
        using namespace Ops;
        if constexpr (T == -1)
            return static_cast<uint8_t>((uint32_t(a) * b * c + 32258u) / 65025u);
        else if constexpr (T == -2)
            return static_cast<uint16_t>(mul16(mul16(a, b), c));
        else
            return (a * b) * c + 0.0f;
    }
};

// ------------------------------------------------------------ masked interpolation

template <int R, int A, int B, int C>
class DataProcessing_ipol3 final : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
    static constexpr int P = Ops::widerCode(A, B);
    static constexpr int K = Ops::widerCode(A, B, C);
    using Coeff = Ops::SampleT<K>;

    enum Mode { General = 0, VaryingMask = 1, UniformMask = 2 };

    DataProcessing_ipol3() { masterCoeff = 1.0f; }

    int ArgumentType(int i) const override
    {
        return i == 0 ? R : i == 1 ? A : i == 2 ? B : i == 3 ? C : 0;
    }

    void SetMasterCoeff(float k) override
    {
        masterCoeff = k;
        nativeCoeff_ = Ops::clampedCoeff<K>(k);
    }

    bool ForceMonotoneHint() const override { return coeffZero() || coeffFull(); }

    int MonotoneHint(const void* a, const void* b, const void* c) const override
    {
        using namespace Ops;
        if (coeffZero())
            return 1;
        if (!c) {
            hintMode_ = coeffFull() ? VaryingMask : General;
            return 0;
        }
        if (zeroAt<C>(c))
            return 1;
        if (fullAt<C>(c) && coeffFull())
            return 2;
        hintMode_ = UniformMask;
        return a && b ? -1 : 0;
    }

    void Do(void* out, const void* a, const void* b, const void* c, const Size& size, int tile) const override
    {
        const int mode = hintMode_;
        hintMode_ = General;
        switch (mode) {
        case VaryingMask: run<VaryingMask>(out, a, b, c, size); break;
        case UniformMask: run<UniformMask>(out, a, b, c, size); break;
        default: run<General>(out, a, b, c, size); break;
        }
    }

    Coeff nativeCoeff() const { return nativeCoeff_; }
    int hintMode() const { return hintMode_; }

private:
    bool coeffZero() const { return Ops::isZero<K>(nativeCoeff_); }
    bool coeffFull() const { return Ops::isFull<K>(nativeCoeff_); }

    // The weight of a mask value in K with the coefficient.
    Coeff weightK(Coeff c) const
    {
        if constexpr (K == -3)
            return c * nativeCoeff_;
        else
            return Ops::mulIn<K>(c, nativeCoeff_);
    }

    template <int Mode>
    void run(void* out, const void* a, const void* b, const void* c, const Size& size) const
    {
        using namespace Ops;
        SampleT<P> wOnce = 0;
        if constexpr (Mode == UniformMask)
            wOnce = conv<K, P>(weightK(conv<C, K>(*static_cast<const SampleT<C>*>(c))));
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            const SampleT<C>* pc = rowAt<SampleT<C>>(c, y);
            for (int x = 0; x < size.width; ++x) {
                if constexpr (Mode == General) {
                    const SampleT<K> w = weightK(conv<C, K>(pc[x]));
                    o[x] = conv<K, R>(lerpIn<K>(conv<A, K>(pa[x]), conv<B, K>(pb[x]), w));
                } else {
                    const SampleT<P> w = Mode == UniformMask ? wOnce : conv<C, P>(pc[x]);
                    o[x] = conv<P, R>(lerpIn<P>(conv<A, P>(pa[x]), conv<B, P>(pb[x]), w));
                }
            }
        }
    }

    Coeff nativeCoeff_ = Ops::fullValue<K>();
    mutable int hintMode_ = General;
};

// ------------------------------------------------------------ two sources with alpha

template <int R, int A, int B, int C>
class DataProcessing_ipol5 final : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
    // Mix type X and wider input type Wi.
    static constexpr int X = (R == -3 || A == -3 || B == -3 || C == -3) ? -3 : -2;
    static constexpr int Wi = Ops::widerCode(A, B);

    DataProcessing_ipol5() { masterCoeff = 1.0f; }

    int ArgumentType(int i) const override
    {
        return i == 0 ? R : (i == 1 || i == 2) ? A : (i == 3 || i == 4) ? B : i == 5 ? C : 0;
    }

    int MonotoneHint(const void* colourA, const void* alphaA, const void* colourB, const void* alphaB,
                     const void* mask) const override
    {
        using namespace Ops;
        if (mask) {
            if (zeroAt<C>(mask))
                return 1;
            if (fullAt<C>(mask) && masterCoeff == 1.0f)
                return 3;
        }
        if (zeroAt<B>(alphaB))
            return 1;
        if (zeroAt<A>(alphaA))
            return 3;
        if (colourA && colourB &&
            conv<A, R>(*static_cast<const SampleT<A>*>(colourA)) ==
                conv<B, R>(*static_cast<const SampleT<B>*>(colourB)))
            return 1;
        return colourA && alphaA && colourB && alphaB && mask ? -1 : 0;
    }

    void Do(void* out, const void* colourA, const void* alphaA, const void* colourB, const void* alphaB,
            const void* mask, const Size& size, int tile) const override
    {
        using namespace Ops;
        // The 16-bit coefficient of an integer mix. A coefficient outside
        // 0..1 does not fit 16 bits and is clamped; the float mix uses the
        // coefficient unchanged.
        uint32_t c16 = 0;
        if constexpr (X == -2)
            c16 = clampedCoeff<-2>(masterCoeff);
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* ca = rowAt<SampleT<A>>(colourA, y);
            const SampleT<A>* aa = rowAt<SampleT<A>>(alphaA, y);
            const SampleT<B>* cb = rowAt<SampleT<B>>(colourB, y);
            const SampleT<B>* ab = rowAt<SampleT<B>>(alphaB, y);
            const SampleT<C>* pm = rowAt<SampleT<C>>(mask, y);
            for (int x = 0; x < size.width; ++x)
                o[x] = element(ca[x], aa[x], cb[x], ab[x], pm[x], c16);
        }
    }

private:
    using TA = Ops::SampleT<A>;
    using TB = Ops::SampleT<B>;
    using TX = Ops::SampleT<X>;

    Ops::SampleT<R> element(TA colA, TA alA, TB colB, TB alB, Ops::SampleT<C> mask, uint32_t c16) const
    {
        using namespace Ops;
        if (isZero<C>(mask))
            return conv<A, R>(colA);
        TX m;
        if constexpr (X == -2)
            m = static_cast<uint16_t>(mul16(conv<C, -2>(mask), c16));
        else
            m = conv<C, -3>(mask) * masterCoeff;
        if (isFull<X>(m))
            return conv<B, R>(colB);
        if (isZero<B>(alB))
            return conv<A, R>(colA);
        if (isZero<A>(alA))
            return conv<B, R>(colB);
        const SampleT<Wi> alpha = lerpIn<Wi>(conv<A, Wi>(alA), conv<B, Wi>(alB), conv<X, Wi>(m));
        const TA pA = mulIn<A>(colA, alA);
        const TB pB = mulIn<B>(colB, alB);
        const TX mixed = lerpIn<X>(conv<A, X>(pA), conv<B, X>(pB), m);
        const TX alphaX = conv<Wi, X>(alpha);
        if constexpr (X == -2) {
            if (alphaX == 0)
                return conv<A, R>(colA);
            uint32_t q = (uint32_t(mixed) * 65535u + alphaX / 2u) / alphaX;
            return conv<-2, R>(static_cast<uint16_t>(q > 65535u ? 65535u : q));
        } else {
            // Float samples outside 0..1 can bring the mixed alpha to zero or
            // below; there is no colour to divide out then and colour A is
            // kept (as for two zero alphas).
            if (alphaX <= 0.0f)
                return conv<A, R>(colA);
            float q = mixed / alphaX;
            if (q > 1.0f)
                q = 1.0f;
            return conv<-3, R>(q);
        }
    }
};

} // namespace DataStorage
} // namespace Nuvel
