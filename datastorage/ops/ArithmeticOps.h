#pragma once
// Two-input arithmetic: minimum, maximum, product, product with the inverted
// second input, sum, difference and clamped difference.
//
// Each family is a class template over the ChannelType codes of the result
// (R), the first input a (A) and the second input b (B). A sample is
// computed in the working type W, the wider of A and B (R plays no part):
// a and b are converted to W, the family's formula is applied in W and the
// value is converted to R. Integer sums and differences wrap; only sub_sat
// limits its value. The objects keep no state: one may serve several driver
// calls at once.
//
// Uniform-tile hints (first test that holds gives the code; with no test
// holding, -1 when both inputs are uniform, else 0):
//   min        a is 0 -> 1; b is 0 -> 2
//   max        a full -> 1; b full -> 2
//   mul        a is 0 -> 1; b is 0 -> 2
//   invert_mul a is 0 -> 1; b is 0 -> 1; b full -> -1
//   add        a is 0 -> 2; b is 0 -> 1
//   sub        b is 0 -> 1
//   sub_sat    b is 0 -> 1
// A copy hint copies the input with the plain sample conversion, so it may
// differ from what Do would compute (a float copy is not clamped).

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

namespace Nuvel {
namespace DataStorage {

namespace Ops {

// Each function object: value<W, A, B>(a, b) in W, and hint<A, B>(ua, ub).
struct ArithMin {
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> b)
    {
        return b < a ? b : a; // ties and NaN give a
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        if (zeroAt<A>(ua))
            return 1;
        if (zeroAt<B>(ub))
            return 2;
        return -3;
    }
};

struct ArithMax {
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> b)
    {
        return b > a ? b : a;
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        if (fullAt<A>(ua))
            return 1;
        if (fullAt<B>(ub))
            return 2;
        return -3;
    }
};

struct ArithMul {
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> b)
    {
        return mulIn<W>(a, b);
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        if (zeroAt<A>(ua))
            return 1;
        if (zeroAt<B>(ub))
            return 2;
        return -3;
    }
};

// b is inverted in its own type before the conversion to W (see value()).
struct ArithInvertMul {
    static constexpr bool invertsB = true;
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> bInv)
    {
        return mulIn<W>(a, bInv);
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        if (zeroAt<A>(ua))
            return 1;
        if (zeroAt<B>(ub))
            return 1;
        if (fullAt<B>(ub))
            return -1;
        return -3;
    }
};

struct ArithAdd {
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> b)
    {
        if constexpr (W == -3)
            return a + b;
        else
            return static_cast<SampleT<W>>(uint32_t(a) + uint32_t(b)); // wraps
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        if (zeroAt<A>(ua))
            return 2;
        if (zeroAt<B>(ub))
            return 1;
        return -3;
    }
};

struct ArithSub {
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> b)
    {
        if constexpr (W == -3)
            return a - b;
        else
            return static_cast<SampleT<W>>(uint32_t(a) - uint32_t(b)); // wraps
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        return zeroAt<B>(ub) ? 1 : -3;
    }
};

struct ArithSubSat {
    template <int W>
    static SampleT<W> apply(SampleT<W> a, SampleT<W> b)
    {
        if constexpr (W == -3)
            return clamp01(a - b);
        else
            return b <= a ? static_cast<SampleT<W>>(a - b) : SampleT<W>(0);
    }
    template <int A, int B>
    static int hint(const void* ua, const void* ub)
    {
        return zeroAt<B>(ub) ? 1 : -3;
    }
};

template <class Fn, class = void>
struct InvertsB {
    static constexpr bool value = false;
};
template <class Fn>
struct InvertsB<Fn, std::void_t<decltype(Fn::invertsB)>> {
    static constexpr bool value = Fn::invertsB;
};

// One result sample of a two-input arithmetic family.
template <class Fn, int R, int A, int B>
inline SampleT<R> arithValue(SampleT<A> a, SampleT<B> b)
{
    constexpr int W = widerCode(A, B);
    SampleT<W> bw;
    if constexpr (InvertsB<Fn>::value)
        bw = conv<B, W>(invert<B>(b));
    else
        bw = conv<B, W>(b);
    return conv<W, R>(Fn::template apply<W>(conv<A, W>(a), bw));
}

} // namespace Ops

template <class Fn, int R, int A, int B>
class DataProcessing_arith : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    int ArgumentType(int i) const override { return i == 0 ? R : i == 1 ? A : i == 2 ? B : 0; }

    int MonotoneHint(const void* a, const void* b) const override
    {
        const int code = Fn::template hint<A, B>(a, b);
        if (code != -3)
            return code;
        return a && b ? -1 : 0;
    }

    void Do(void* out, const void* a, const void* b, const Size& size, int tile) const override
    {
        using namespace Ops;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            for (int x = 0; x < size.width; ++x)
                o[x] = arithValue<Fn, R, A, B>(pa[x], pb[x]);
        }
    }
};

template <int R, int A, int B>
class DataProcessing_min final : public DataProcessing_arith<Ops::ArithMin, R, A, B> {};
template <int R, int A, int B>
class DataProcessing_max final : public DataProcessing_arith<Ops::ArithMax, R, A, B> {};
template <int R, int A, int B>
class DataProcessing_mul final : public DataProcessing_arith<Ops::ArithMul, R, A, B> {};
template <int R, int A, int B>
class DataProcessing_invert_mul final : public DataProcessing_arith<Ops::ArithInvertMul, R, A, B> {};
template <int R, int A, int B>
class DataProcessing_add final : public DataProcessing_arith<Ops::ArithAdd, R, A, B> {};
template <int R, int A, int B>
class DataProcessing_sub final : public DataProcessing_arith<Ops::ArithSub, R, A, B> {};
template <int R, int A, int B>
class DataProcessing_sub_sat final : public DataProcessing_arith<Ops::ArithSubSat, R, A, B> {};

} // namespace DataStorage
} // namespace Nuvel
