#pragma once
// Source-over compositing of one colour channel.
//
// DataProcessing_blend<R, X1, A1, X2, A2> lays the source colour x2 with
// alpha a2, weighted by the master coefficient k (an opacity), over the
// backdrop colour x1 with alpha a1 (A1 is always X1). On the 0..1 scale:
//   as = a2.k; ao = a1 + as - a1.as;
//   result = x1 where ao = 0, else (x1.a1.(1 - as) + x2.as) / ao.
// The alpha of the composite is not computed here.
//
// Working types, from the input types only: C (coefficient and products) is
// the widest of X1, X2, A2; W (the full formula with its division) is u16
// when C is u8, else C; L (interpolation over an opaque backdrop) is the
// wider of X1 and X2.
//
// MonotoneHint chooses, per block, one of six forms of the rule (shortcut)
// and Do runs that form and sets shortcut back to General: one object serves
// one driver call at a time. The forms give slightly different roundings for
// the same pixels (the uniform-source-alpha forms weight once at C
// precision, the opaque-backdrop forms interpolate without a division); that
// is part of the behaviour.

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

namespace Nuvel {
namespace DataStorage {

// The forms of the rule; any value outside 1..5 computes as General.
struct Blend {
    enum Shortcut {
        General = 0,
        UniformSourceAlpha = 1,
        FullCoeff = 2,
        OpaqueBackdropFullCoeff = 3,
        OpaqueBackdropUniformSourceAlpha = 4,
        OpaqueBackdrop = 5,
    };
};
using BlendShortcut = Blend::Shortcut;

template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_blend final : public BaseDataProcessing {
    static_assert(X1 == A1, "backdrop colour and alpha share one type");

public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    static constexpr int C = Ops::widerCode(X1, X2, A2);
    static constexpr int W = C == -1 ? -2 : C;
    static constexpr int L = Ops::widerCode(X1, X2);
    using Coeff = Ops::SampleT<C>;

    DataProcessing_blend() { masterCoeff = 1.0f; }

    int ArgumentType(int i) const override
    {
        return i == 0 ? R : i == 1 ? X1 : i == 2 ? A1 : i == 3 ? X2 : i == 4 ? A2 : 0;
    }

    // k clamped to 0..1 in C: integer types take trunc(k.s + 0.5) (NaN
    // gives 0), float the smaller of k and 1 with -0 made +0 (NaN stays).
    void SetMasterCoeff(float k) override
    {
        masterCoeff = k;
        if constexpr (C == -3)
            coeff_ = Ops::clampedCoeff<C>(k) + 0.0f;
        else
            coeff_ = Ops::clampedCoeff<C>(k);
    }

    bool ForceMonotoneHint() const override { return kZero() || kFull(); }

    int MonotoneHint(const void* x1, const void* a1, const void* x2, const void* a2) const override
    {
        using namespace Ops;
        if (kZero())
            return 1;
        if (zeroAt<A1>(a1))
            return 3;
        const bool opaque = fullAt<A1>(a1);
        if (!a2) {
            shortcut_ = opaque ? (kFull() ? Blend::OpaqueBackdropFullCoeff : Blend::OpaqueBackdrop)
                               : (kFull() ? Blend::FullCoeff : Blend::General);
            return 0;
        }
        if (zeroAt<A2>(a2))
            return 1;
        if (fullAt<A2>(a2) && kFull())
            return 3;
        if (opaque) {
            shortcut_ = Blend::OpaqueBackdropUniformSourceAlpha;
            return x1 && x2 ? -1 : 0;
        }
        shortcut_ = Blend::UniformSourceAlpha;
        return x1 && a1 && x2 ? -1 : 0;
    }

    void Do(void* out, const void* x1, const void* a1, const void* x2, const void* a2, const Size& size,
            int tile) const override
    {
        const int path = shortcut_;
        shortcut_ = Blend::General;
        switch (path) {
        case Blend::UniformSourceAlpha: run<Blend::UniformSourceAlpha>(out, x1, a1, x2, a2, size); break;
        case Blend::FullCoeff: run<Blend::FullCoeff>(out, x1, a1, x2, a2, size); break;
        case Blend::OpaqueBackdropFullCoeff: run<Blend::OpaqueBackdropFullCoeff>(out, x1, a1, x2, a2, size); break;
        case Blend::OpaqueBackdropUniformSourceAlpha:
            run<Blend::OpaqueBackdropUniformSourceAlpha>(out, x1, a1, x2, a2, size);
            break;
        case Blend::OpaqueBackdrop: run<Blend::OpaqueBackdrop>(out, x1, a1, x2, a2, size); break;
        default: run<Blend::General>(out, x1, a1, x2, a2, size); break;
        }
    }

    Coeff coeff() const { return coeff_; }
    int shortcut() const { return shortcut_; }

private:
    bool kZero() const { return Ops::isZero<C>(coeff_); }
    bool kFull() const { return Ops::isFull<C>(coeff_); }

    using TW = Ops::SampleT<W>;

    // Interpolation over an opaque backdrop (float adds +0.0 at the end).
    template <int T>
    static Ops::SampleT<T> lerp(Ops::SampleT<T> a, Ops::SampleT<T> b, Ops::SampleT<T> t)
    {
        if constexpr (T == -3)
            return Ops::lerpIn<T>(a, b, t) + 0.0f;
        else
            return Ops::lerpIn<T>(a, b, t);
    }

    // The full rule in W for one sample; the backdrop sample itself (straight
    // into R) where the combined alpha is zero (in float: compares equal to
    // zero, -0 included; a NaN or, from alphas outside 0..1, a negative
    // combined alpha is divided by like any other).
    static Ops::SampleT<R> over(Ops::SampleT<X1> x1, Ops::SampleT<A1> a1, Ops::SampleT<X2> x2, TW as)
    {
        using namespace Ops;
        const TW x1w = conv<X1, W>(x1);
        const TW a1w = conv<A1, W>(a1);
        const TW x2w = conv<X2, W>(x2);
        if constexpr (W == -2) {
            const uint32_t ao = uint32_t(a1w) + as - mul16(a1w, as);
            if (ao == 0)
                return conv<X1, R>(x1);
            const uint32_t n = mul16(mul16(x1w, a1w), 65535u - as) + mul16(x2w, as);
            return conv<-2, R>(static_cast<uint16_t>((65535u * n) / ao));
        } else {
            const float ao = (a1w + as) - (a1w * as + 0.0f);
            if (ao == 0.0f)
                return conv<X1, R>(x1);
            const float n = (((x1w * a1w) * (1.0f - as)) + 0.0f) + (x2w * as + 0.0f);
            return conv<-3, R>(n / ao + 0.0f);
        }
    }

    template <int Path>
    void run(void* out, const void* x1, const void* a1, const void* x2, const void* a2, const Size& size) const
    {
        using namespace Ops;
        const Coeff kC = coeff_;
        const SampleT<A2> a2First = *static_cast<const SampleT<A2>*>(a2);
        // Weights computed once per call.
        TW asOnce = 0;
        SampleT<L> tOnce = 0;
        if constexpr (Path == Blend::UniformSourceAlpha)
            asOnce = conv<C, W>(mulIn<C>(conv<A2, C>(a2First), kC));
        if constexpr (Path == Blend::OpaqueBackdropUniformSourceAlpha)
            tOnce = conv<C, L>(mulIn<C>(conv<A2, C>(a2First), kC));
        const TW kW = conv<C, W>(kC);

        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<X1>* px1 = rowAt<SampleT<X1>>(x1, y);
            const SampleT<A1>* pa1 = rowAt<SampleT<A1>>(a1, y);
            const SampleT<X2>* px2 = rowAt<SampleT<X2>>(x2, y);
            const SampleT<A2>* pa2 = rowAt<SampleT<A2>>(a2, y);
            for (int x = 0; x < size.width; ++x) {
                if constexpr (Path == Blend::General) {
                    o[x] = over(px1[x], pa1[x], px2[x], mulIn<W>(conv<A2, W>(pa2[x]), kW));
                } else if constexpr (Path == Blend::UniformSourceAlpha) {
                    o[x] = over(px1[x], pa1[x], px2[x], asOnce);
                } else if constexpr (Path == Blend::FullCoeff) {
                    o[x] = over(px1[x], pa1[x], px2[x], conv<A2, W>(pa2[x]));
                } else if constexpr (Path == Blend::OpaqueBackdropFullCoeff || Path == Blend::OpaqueBackdropUniformSourceAlpha) {
                    const SampleT<L> t = Path == Blend::OpaqueBackdropFullCoeff ? conv<A2, L>(pa2[x]) : tOnce;
                    o[x] = conv<L, R>(lerp<L>(conv<X1, L>(px1[x]), conv<X2, L>(px2[x]), t));
                } else {
                    const Coeff t = mulIn<C>(conv<A2, C>(pa2[x]), kC);
                    o[x] = conv<C, R>(lerp<C>(conv<X1, C>(px1[x]), conv<X2, C>(px2[x]), t));
                }
            }
        }
    }

    Coeff coeff_ = Ops::fullValue<C>();
    mutable int shortcut_ = Blend::General;
};

} // namespace DataStorage
} // namespace Nuvel
