#pragma once
// Separable blend modes of one colour channel: one kernel frame for every
// mode, the mode's blend function a template parameter.
//
// DataProcessing_combiner_fn<Func, R, X1, A1, X2, A2> blends the source
// colour x2 with alpha a2, weighted by the master coefficient k (an
// opacity), over the backdrop colour x1 with alpha a1 (A1 is always X1). On
// the 0..1 scale every mode computes
//   as = a2.k;  ao = a1 + as - a1.as;
//   co = B(cb, cs).a1.as + cb.a1.(1 - as) + cs.as.(1 - a1);
//   result = co / ao (full scale where co >= ao), x1 where ao = 0,
// each mode with its own grouping and rounding of co (its Func, below).
// The alpha of the composite is not computed here.
//
// Domain: the instance computes in the widest sample type among X1, X2 and
// A2 (u8, u16, float; R plays no part). The clamped opacity is held in that
// type (nativeCoeff()). Integer domains work in unsigned 32-bit integers
// with the rounded product [a.b] = (a.b + h) / M (h = 127 or 32767); the
// float domain in single precision, one rounding per operation, in the
// order written (the project compiles with -ffp-contract=off). The "+ 0.0f"
// terms are real additions: they turn a -0 into +0.
//
// invertFlag (the base's flag, set by the caller for CMYK destinations):
// both colours are complemented in their own types before the blend, the
// result is complemented in R's type when it is stored. The alphas never
// are. Every mode honours it, whether or not its caller sets it.
//
// Per sample, with x1', x2' the colours after the optional complement:
//  1. a1, a2 and the colours are converted into the domain (cb, cs);
//  2. as = a2 (k at full scale) or [a2.k]; a1as = [a1.as]; ao = a1 + as - a1as;
//  3. ao = 0 (float: compares equal, NaN does not): x1' converted from X1
//     straight into R, complemented back under the flag;
//  4. co = Func::co(...); co >= ao stores R's full scale directly (0 under
//     the flag); otherwise co.M / ao truncated (float: co / ao + 0) is
//     converted into R and complemented under the flag.
// Do picks one of four loops once per call (flag on/off, k full or not);
// out may alias x1.
//
// Hints: a zero k, or a uniform a2 of 0, copies x1 (hint 1); four uniform
// inputs are computed once (-1). The copy is the plain conversion of x1,
// which can differ by rounding from what Do writes for the same samples.
//
// Objects are made by the factories of BlendModeFactories.h; members are
// const during runs, so one configured object may serve several threads.

#include "datastorage/Channel.h"
#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Nuvel {
namespace DataStorage {

namespace BlendMath {

using Ops::SampleT;

// The arithmetic of one domain, named by its sample type's code.
template <int D>
struct Domain;

template <>
struct Domain<ChannelType_u8> {
    static constexpr bool isFloat = false;
    using value = uint32_t;
    static constexpr uint32_t M = 255;
    static constexpr uint32_t H = 127;
    static value mul(value a, value b) { return (a * b + H) / M; }
};
template <>
struct Domain<ChannelType_u16> {
    static constexpr bool isFloat = false;
    using value = uint32_t;
    static constexpr uint32_t M = 65535;
    static constexpr uint32_t H = 32767;
    static value mul(value a, value b) { return (a * b + H) / M; }
};
template <>
struct Domain<ChannelType_float> {
    static constexpr bool isFloat = true;
    using value = float;
    static value mul(value a, value b) { return a * b + 0.0f; }
};

// The domain of an instance: the widest of the backdrop, source colour and
// source alpha types.
constexpr int domainOf(int x1, int x2, int a2) { return Ops::widerCode(x1, x2, a2); }

// What the frame hands a blend function, all in the domain: the backdrop
// and source colours (straight, after the optional complement), the backdrop
// alpha, the effective source alpha and their rounded product.
template <int D>
struct Inputs {
    using value = typename Domain<D>::value;
    value cb, cs, a1, as, a1as;
};

// 8-bit domain: a product of three samples divided once by 255 * 255 with
// the bias 32258 (127 * 254).
inline uint32_t triple8(uint32_t a, uint32_t b, uint32_t c) { return (a * b * c + 32258u) / 65025u; }

// 8-bit domain: the two single-coverage shares of the straight colours,
// ((255 - a1).cs.as + (255 - as).a1.cb) rounded once as triple products.
inline uint32_t shares8(const Inputs<ChannelType_u8>& v)
{
    return ((255u - v.a1) * v.cs * v.as + (255u - v.as) * v.a1 * v.cb + 32258u) / 65025u;
}

// Integer domains: the single-coverage shares of the premultiplied colours,
// ((M - as).Dca + (M - a1).Sca + h) / M, the exact sum rounded once.
template <int D>
inline uint32_t shares(uint32_t dca, uint32_t sca, const Inputs<D>& v)
{
    using Dm = Domain<D>;
    return ((Dm::M - v.as) * dca + (Dm::M - v.a1) * sca + Dm::H) / Dm::M;
}

// The branch-free clamp to 0..1 of the float domain (SampleMath's clamp01).
inline float clampUnit(float s) { return Ops::clamp01(s); }

// Float to integer as the frame converts results: x.M rounded half away
// from zero, low bits kept (NaN gives 0).
template <int D>
inline uint32_t toDomainInt(float v)
{
    return Ops::conv<ChannelType_float, D>(v);
}

} // namespace BlendMath

// ---------------------------------------------------------------- the frame

template <class Func, int R, int X1, int A1, int X2, int A2>
class DataProcessing_combiner_fn : public BaseDataProcessing {
    static_assert(X1 == A1, "backdrop colour and alpha share one type");

public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    static constexpr int D = BlendMath::domainOf(X1, X2, A2);
    using Coeff = Ops::SampleT<D>;

    DataProcessing_combiner_fn() { masterCoeff = 1.0f; }

    // Integer domains: k < 0 gives 0, k > 1 full scale, else the float
    // conversion of k (NaN gives 0). Float: k < 0 gives 0, else min(k, 1)
    // + 0 (NaN stays NaN, -0 becomes +0).
    void SetMasterCoeff(float k) override
    {
        masterCoeff = k;
        if constexpr (D == ChannelType_float) {
            if (k < 0.0f)
                nativeCoeff_ = 0.0f;
            else
                nativeCoeff_ = 0.0f + (1.0f < k ? 1.0f : k);
        } else {
            const float c = k < 0.0f ? 0.0f : k > 1.0f ? float(Ops::Sample<D>::full) : k * float(Ops::Sample<D>::full);
            nativeCoeff_ = static_cast<Coeff>(uint32_t(truncToInt32(c + 0.5f)) & Ops::Sample<D>::full);
        }
    }

    int ArgumentType(int i) const override
    {
        return i == 0 ? R : i == 1 ? X1 : i == 2 ? A1 : i == 3 ? X2 : i == 4 ? A2 : 0;
    }

    bool ForceMonotoneHint() const override { return Ops::isZero<D>(nativeCoeff_); }

    int MonotoneHint(const void* x1, const void* a1, const void* x2, const void* a2) const override
    {
        if (Ops::isZero<D>(nativeCoeff_) || Ops::zeroAt<A2>(a2))
            return 1;
        return x1 && a1 && x2 && a2 ? -1 : 0;
    }

    void Do(void* out, const void* x1, const void* a1, const void* x2, const void* a2, const Size& size,
            int tile) const override
    {
        const bool inv = invertFlag;
        const Coeff k = nativeCoeff_;
        const bool full = k == Ops::fullValue<D>();
        if (inv) {
            if (full)
                run<true, true>(out, x1, a1, x2, a2, size, k);
            else
                run<true, false>(out, x1, a1, x2, a2, size, k);
        } else {
            if (full)
                run<false, true>(out, x1, a1, x2, a2, size, k);
            else
                run<false, false>(out, x1, a1, x2, a2, size, k);
        }
    }

    Coeff nativeCoeff() const { return nativeCoeff_; }

private:
    using Dm = BlendMath::Domain<D>;
    using V = typename Dm::value;

    // One sample, all four inputs read before anything is returned.
    template <bool Inv, bool Full>
    static Ops::SampleT<R> sample(Ops::SampleT<X1> x1, Ops::SampleT<A1> a1s, Ops::SampleT<X2> x2,
                                  Ops::SampleT<A2> a2s, Coeff k)
    {
        using namespace Ops;
        if constexpr (Inv) {
            x1 = invert<X1>(x1);
            x2 = invert<X2>(x2);
        }
        BlendMath::Inputs<D> v;
        v.a1 = V(conv<A1, D>(a1s));
        const V a2 = V(conv<A2, D>(a2s));
        v.as = Full ? a2 : Dm::mul(a2, V(k));
        v.a1as = Dm::mul(v.a1, v.as);
        SampleT<R> r;
        if constexpr (Dm::isFloat) {
            const float ao = (v.a1 + v.as) - v.a1as;
            if (ao == 0.0f)
                return finish<Inv>(conv<X1, R>(x1));
            v.cb = conv<X1, D>(x1);
            v.cs = conv<X2, D>(x2);
            const float co = Func::template co<D>(v);
            if (co >= ao)
                r = fullValue<R>();
            else
                r = conv<D, R>(co / ao + 0.0f);
        } else {
            const uint32_t ao = v.a1 + v.as - v.a1as;
            if (ao == 0)
                return finish<Inv>(conv<X1, R>(x1));
            v.cb = V(conv<X1, D>(x1));
            v.cs = V(conv<X2, D>(x2));
            const uint32_t co = Func::template co<D>(v);
            if (ao > co)
                r = conv<D, R>(static_cast<SampleT<D>>(co * Dm::M / ao));
            else
                r = fullValue<R>();
        }
        return finish<Inv>(r);
    }

    template <bool Inv>
    static Ops::SampleT<R> finish(Ops::SampleT<R> r)
    {
        if constexpr (Inv)
            return Ops::invert<R>(r);
        else
            return r;
    }

    template <bool Inv, bool Full>
    static void run(void* out, const void* x1, const void* a1, const void* x2, const void* a2, const Size& size,
                    Coeff k)
    {
        using namespace Ops;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<X1>* px1 = rowAt<SampleT<X1>>(x1, y);
            const SampleT<A1>* pa1 = rowAt<SampleT<A1>>(a1, y);
            const SampleT<X2>* px2 = rowAt<SampleT<X2>>(x2, y);
            const SampleT<A2>* pa2 = rowAt<SampleT<A2>>(a2, y);
            for (int x = 0; x < size.width; ++x)
                o[x] = sample<Inv, Full>(px1[x], pa1[x], px2[x], pa2[x], k);
        }
    }

    Coeff nativeCoeff_ = Ops::fullValue<D>();
};

// ---------------------------------------------------------------- blend functions
//
// Each tag's co<D>(v) returns the premultiplied result colour: an unsigned
// 32-bit value in the integer domains (it may pass ao by rounding; the
// frame clamps), a float in the float domain. mul is the domain's rounded
// product. The groupings are part of the result: every float step is one
// rounding, in the order written.

namespace BlendMath {

template <int D>
using V = typename Domain<D>::value;

template <int D>
inline V<D> mul(V<D> a, V<D> b)
{
    return Domain<D>::mul(a, b);
}

} // namespace BlendMath

// |cb - cs|: both premultiplied colours plus the smaller cross product
// taken twice off.
struct internalFuncDifference {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using BlendMath::mul;
        const auto dca = mul<D>(v.cb, v.a1), sca = mul<D>(v.cs, v.as);
        const auto s = sca + dca;
        const auto pd = mul<D>(sca, v.a1), pb = mul<D>(dca, v.as);
        const auto m = pd < pb ? pd : pb;
        if constexpr (BlendMath::Domain<D>::isFloat)
            return s + m * -2.0f;
        else
            return s - 2u * m;
    }
};

// cb + cs - 2.cb.cs, as four rounded terms.
struct internalFuncExclusion {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using BlendMath::mul;
        using Dm = BlendMath::Domain<D>;
        const auto dca = mul<D>(v.cb, v.a1), sca = mul<D>(v.cs, v.as);
        if constexpr (Dm::isFloat) {
            const float p1 = v.a1 * sca + 0.0f, p2 = dca * v.as + 0.0f;
            float t = p1 + p2;
            t = t + (sca * -2.0f) * dca;
            const float q = (((1.0f - v.a1) * sca) + ((1.0f - v.as) * dca)) + 0.0f;
            return t + q;
        } else {
            const uint32_t p1 = mul<D>(v.a1, sca), p2 = mul<D>(dca, v.as);
            const uint32_t d = uint32_t((2ull * dca * sca) / Dm::M);
            const uint32_t q = BlendMath::shares<D>(dca, sca, v);
            return p1 + p2 - d + q; // unsigned: p2 - d alone may pass below zero
        }
    }
};

namespace BlendMath {

// The straight-colour form shared by subtract, divide and plus: B weighted by
// both alphas plus the two single-coverage shares. 8-bit: triple products;
// 16-bit: chained rounded products; float: ((B.a1).as) + the shares.
template <int D>
inline V<D> weightedBlend(V<D> b, const Inputs<D>& v)
{
    if constexpr (D == ChannelType_u8) {
        return triple8(b, v.a1, v.as) + shares8(v);
    } else if constexpr (D == ChannelType_u16) {
        return mul<D>(mul<D>(b, v.a1), v.as) + shares<D>(mul<D>(v.cb, v.a1), mul<D>(v.cs, v.as), v);
    } else {
        const float t = ((b * v.a1) * v.as) + 0.0f;
        const float u = (((v.cb * v.a1) * (1.0f - v.as)) + ((v.cs * v.as) * (1.0f - v.a1))) + 0.0f;
        return t + u;
    }
}

} // namespace BlendMath

// B = max(cb - cs, 0).
struct internalFuncSubtract {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        const BlendMath::V<D> b = v.cb > v.cs ? v.cb - v.cs : BlendMath::V<D>(0);
        return BlendMath::weightedBlend<D>(b, v);
    }
};

// B = min(cb / cs, 1); cs = 0 and cb >= cs give 1 without a division.
struct internalFuncDivide {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using Dm = BlendMath::Domain<D>;
        BlendMath::V<D> b;
        if constexpr (Dm::isFloat)
            b = v.cb >= v.cs ? 1.0f : v.cb / v.cs;
        else
            b = v.cb < v.cs ? (v.cb * Dm::M) / v.cs : Dm::M;
        return BlendMath::weightedBlend<D>(b, v);
    }
};

// B = min(cb + cs, 1); the float sum is limited by the branch-free clamp.
struct internalFuncPlus {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using Dm = BlendMath::Domain<D>;
        if constexpr (Dm::isFloat) {
            const float s = v.cb + v.cs;
            const float b = BlendMath::clampUnit(s);
            const float t1 = (b * v.a1) * v.as;
            const float t2 = (v.cb * v.a1) * (1.0f - v.as) + (v.cs * v.as) * (1.0f - v.a1);
            return t1 + t2;
        } else {
            const uint32_t s = v.cb + v.cs;
            return BlendMath::weightedBlend<D>(s < Dm::M ? s : Dm::M, v);
        }
    }
};

// The sum of the two premultiplied colours, limited to full scale.
struct internalFuncPlusNoclip {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using Dm = BlendMath::Domain<D>;
        if constexpr (Dm::isFloat) {
            const float t1 = v.cb * v.a1, t2 = v.cs * v.as;
            return BlendMath::clampUnit(t1 + t2);
        } else {
            using BlendMath::mul;
            const uint32_t s = mul<D>(v.cb, v.a1) + mul<D>(v.cs, v.as);
            return s <= Dm::M ? s : Dm::M;
        }
    }
};

namespace BlendMath {

// Darken and lighten: the smaller (larger) of the two premultiplied terms
// cb.a1.as and cs.as.a1, each rounded on its own, plus the shares.
template <bool Larger, int D>
inline V<D> extremum(const Inputs<D>& v)
{
    if constexpr (D == ChannelType_u8) {
        const uint32_t t1 = triple8(v.cb, v.a1, v.as), t2 = triple8(v.cs, v.as, v.a1);
        const uint32_t m = Larger ? (t1 > t2 ? t1 : t2) : (t1 < t2 ? t1 : t2);
        return m + shares8(v);
    } else if constexpr (D == ChannelType_u16) {
        const uint32_t dca = mul<D>(v.cb, v.a1), sca = mul<D>(v.cs, v.as);
        const uint32_t t1 = mul<D>(dca, v.as), t2 = mul<D>(sca, v.a1);
        const uint32_t m = Larger ? (t1 > t2 ? t1 : t2) : (t1 < t2 ? t1 : t2);
        return m + shares<D>(dca, sca, v);
    } else {
        const float dca = v.cb * v.a1, sca = v.cs * v.as;
        const float t1 = (dca * v.as) + 0.0f, t2 = (sca * v.a1) + 0.0f;
        // Ties and NaN take the backdrop term.
        const float m = Larger ? (t2 > t1 ? t2 : t1) : (t2 < t1 ? t2 : t1);
        const float s = (((1.0f - v.a1) * sca) + ((1.0f - v.as) * dca)) + 0.0f;
        return m + s;
    }
}

} // namespace BlendMath

struct internalFuncDarken {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        return BlendMath::extremum<false, D>(v);
    }
};

struct internalFuncLighten {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        return BlendMath::extremum<true, D>(v);
    }
};

// Sca.Dca + the shares.
struct internalFuncMultiply {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using BlendMath::mul;
        const auto dca = mul<D>(v.cb, v.a1), sca = mul<D>(v.cs, v.as);
        if constexpr (BlendMath::Domain<D>::isFloat)
            return ((sca * dca) + 0.0f) + ((((1.0f - v.a1) * sca) + ((1.0f - v.as) * dca)) + 0.0f);
        else
            return mul<D>(sca, dca) + BlendMath::shares<D>(dca, sca, v);
    }
};

// Dca + Sca - Dca.Sca (the reduced form only).
struct internalFuncScreen {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using BlendMath::mul;
        const auto dca = mul<D>(v.cb, v.a1), sca = mul<D>(v.cs, v.as);
        return (dca + sca) - mul<D>(sca, dca);
    }
};

namespace BlendMath {

// Overlay (the backdrop chooses the branch) and hard light (the source
// does): multiply branch 2.Ps.Pb, screen branch as.a1 - 2.(as - Ps).(a1 - Pb),
// plus the shares. Exactly at one half both take the multiply branch.
template <bool SourceDecides, int D>
inline V<D> overlayTerm(const Inputs<D>& v)
{
    using Dm = Domain<D>;
    const V<D> pb = mul<D>(v.cb, v.a1), ps = mul<D>(v.cs, v.as);
    if constexpr (Dm::isFloat) {
        const bool multiply = SourceDecides ? v.as >= ps + ps : v.a1 >= pb + pb;
        float t;
        if (multiply) {
            const float m = pb * ps + 0.0f;
            t = m + m;
        } else {
            const float d = (v.a1 - pb) * (v.as - ps) + 0.0f;
            t = v.a1as + d * -2.0f;
        }
        return ((((1.0f - v.as) * pb) + ((1.0f - v.a1) * ps)) + 0.0f) + t;
    } else {
        const bool screen = SourceDecides ? 2u * ps > v.as : 2u * pb > v.a1;
        // The screen branch may give -1 by rounding.
        const int32_t t = screen ? int32_t(v.a1as) - 2 * int32_t(mul<D>(v.as - ps, v.a1 - pb))
                                 : 2 * int32_t(mul<D>(ps, pb));
        const uint32_t cross = ((Dm::M - v.a1) * ps + (Dm::M - v.as) * pb + Dm::H) / Dm::M;
        return uint32_t(int32_t(cross) + t);
    }
}

} // namespace BlendMath

struct internalFuncOverlay {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        return BlendMath::overlayTerm<false, D>(v);
    }
};

struct internalFuncHardLight {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        return BlendMath::overlayTerm<true, D>(v);
    }
};

// The soft-light function of W3C compositing (with the square root), in
// premultiplied form, always in single precision; the case tests use the
// premultiplied values. Integer domains convert their values to float (by
// the rounded reciprocal of M) and round co back to the domain before the
// frame divides it by ao.
struct internalFuncSoftLight {
    static float blend(float cb, float cs, float da, float sa)
    {
        const float sca = cs * sa, dca = cb * da;
        const float t = sca + sca;
        float p;
        if (sa >= t) {
            p = (((t - sa) * (1.0f - cb)) + sa) * dca;
        } else if (t > sa && da >= dca * 4.0f) {
            const float u = cb * 4.0f;
            p = (dca * sa) + (((cb * 7.0f) + ((cb + -1.0f) * ((u + 1.0f) * u))) * ((t - sa) * da));
        } else {
            p = (dca * sa) + (((t - sa) * da) * (std::sqrt(cb) - cb));
        }
        return ((((1.0f - sa) * dca) + ((1.0f - da) * sca)) + 0.0f) + p;
    }

    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        if constexpr (BlendMath::Domain<D>::isFloat) {
            return blend(v.cb, v.cs, v.a1, v.as);
        } else {
            using T = Ops::SampleT<D>;
            const auto f = [](uint32_t x) { return Ops::conv<D, ChannelType_float>(T(x)); };
            return BlendMath::toDomainInt<D>(blend(f(v.cb), f(v.cs), f(v.a1), f(v.as)));
        }
    }
};

// B = 1 - min(1, (1 - cb) / cs). A source that rounds to nothing (csas = 0)
// counts B as 1 where cb.a1 rounds to a1, else 0.
struct internalFuncColorBurn {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using BlendMath::mul;
        using Dm = BlendMath::Domain<D>;
        const auto cba1 = mul<D>(v.cb, v.a1), csas = mul<D>(v.cs, v.as);
        if constexpr (Dm::isFloat) {
            if (csas == 0.0f) {
                float c = ((1.0f - v.as) * cba1) + 0.0f;
                if (cba1 == v.a1)
                    c = c + v.a1as;
                return c;
            }
            float t = ((1.0f - v.as) * cba1) + ((1.0f - v.a1) * csas);
            t = t + 0.0f;
            t = t + v.a1as;
            const float d = (1.0f - v.cb) / v.cs;
            const float m = 1.0f < d ? 1.0f : d;
            return t - ((m * v.a1as) + 0.0f);
        } else {
            if (csas == 0)
                return mul<D>(Dm::M - v.as, cba1) + (cba1 == v.a1 ? v.a1as : 0u);
            uint32_t t = ((v.cs >> 1) + (Dm::M - v.cb) * Dm::M) / v.cs;
            t = t < Dm::M ? t : Dm::M;
            return BlendMath::shares<D>(cba1, csas, v) + v.a1as - mul<D>(t, v.a1as);
        }
    }
};

// B = min(1, cb / (1 - cs)), by three ordered cases: a source below its
// alpha divides; else a visible backdrop gives B = 1; else B = 0.
struct internalFuncColorDodge {
    template <int D>
    static BlendMath::V<D> co(const BlendMath::Inputs<D>& v)
    {
        using BlendMath::mul;
        using Dm = BlendMath::Domain<D>;
        if constexpr (Dm::isFloat) {
            const float t = v.a1 * v.as;
            const float sca = v.cs * v.as, dca = v.cb * v.a1;
            const float rest = ((1.0f - v.as) * dca) + ((1.0f - v.a1) * sca);
            if (v.as > sca) {
                const float q = v.cb / (1.0f - v.cs);
                const float m = 1.0f < q ? 1.0f : q;
                return (t * m) + rest;
            }
            if (dca != 0.0f)
                return t + rest;
            return sca * (1.0f - v.a1);
        } else {
            const uint32_t dca = mul<D>(v.cb, v.a1), sca = mul<D>(v.cs, v.as);
            const uint32_t rest = BlendMath::shares<D>(dca, sca, v);
            if (sca < v.as) {
                const uint32_t d = Dm::M - v.cs; // at least 1 here
                uint32_t q = (v.cb * Dm::M + d / 2) / d;
                q = q < Dm::M ? q : Dm::M;
                if constexpr (D == ChannelType_u8)
                    return rest + BlendMath::triple8(q, v.as, v.a1);
                else
                    return rest + mul<D>(q, v.a1as);
            }
            if (dca != 0)
                return v.a1as + rest;
            return mul<D>(Dm::M - v.a1, sca);
        }
    }
};

// ---------------------------------------------------------------- named classes
//
// One class template per mode, made by its factory (BlendModeFactories.h).

template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_difference final : public DataProcessing_combiner_fn<internalFuncDifference, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_exclusion final : public DataProcessing_combiner_fn<internalFuncExclusion, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_subtract final : public DataProcessing_combiner_fn<internalFuncSubtract, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_divide final : public DataProcessing_combiner_fn<internalFuncDivide, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_overlay final : public DataProcessing_combiner_fn<internalFuncOverlay, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_hard_light final : public DataProcessing_combiner_fn<internalFuncHardLight, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_soft_light final : public DataProcessing_combiner_fn<internalFuncSoftLight, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_darken final : public DataProcessing_combiner_fn<internalFuncDarken, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_multiply final : public DataProcessing_combiner_fn<internalFuncMultiply, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_color_burn final : public DataProcessing_combiner_fn<internalFuncColorBurn, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_lighten final : public DataProcessing_combiner_fn<internalFuncLighten, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_screen final : public DataProcessing_combiner_fn<internalFuncScreen, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_color_dodge final
    : public DataProcessing_combiner_fn<internalFuncColorDodge, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_plus final : public DataProcessing_combiner_fn<internalFuncPlus, R, X1, A1, X2, A2> {
};
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_plus_noclip final
    : public DataProcessing_combiner_fn<internalFuncPlusNoclip, R, X1, A1, X2, A2> {
};

} // namespace DataStorage
} // namespace Nuvel
