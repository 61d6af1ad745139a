#pragma once
// Two-input operations in which the second input b acts as a mask that
// decides, sample by sample, whether the first input a reaches the result.
//
// DataProcessing_zero_threshold<R, A, B>: a (converted to R) where b > t,
// else 0; with invertFlag set, a where b <= t. t (nativeCoeff) is the
// coefficient on b's own scale; a NaN mask never passes. SetMasterCoeff
// writes only the threshold: masterCoeff keeps its value.
//
// DataProcessing_copy_if<Pred, R, A, B> with the predicate
// internalFuncNotZero, named DataProcessing_copy_not_zero: a (converted to
// R) where b is not zero; elsewhere the result keeps its sample. A float -0.0
// counts as zero; NaN and negative values do not.
//
// Neither family writes to the object during a run.

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

namespace Nuvel {
namespace DataStorage {

template <int R, int A, int B>
class DataProcessing_zero_threshold final : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
    using Coeff = Ops::SampleT<B>;

    int ArgumentType(int i) const override { return i == 0 ? R : i == 1 ? A : i == 2 ? B : 0; }

    // The threshold on b's scale: k x 255 or k x 65535 rounded half away
    // from zero, keeping the low bits (values outside 0..1 wrap, NaN gives
    // 0); float keeps k.
    void SetMasterCoeff(float k) override
    {
        if constexpr (B == -3)
            nativeCoeff_ = k;
        else if constexpr (B == -2)
            nativeCoeff_ = Ops::quant16(k);
        else
            nativeCoeff_ = Ops::quant8(k);
    }

    int MonotoneHint(const void* ua, const void* ub) const override
    {
        if (!ub)
            return 0;
        return passes(*static_cast<const Coeff*>(ub), invertFlag) ? 1 : -1;
    }

    void Do(void* out, const void* a, const void* b, const Size& size, int tile) const override
    {
        if (invertFlag)
            run<true>(out, a, b, size);
        else
            run<false>(out, a, b, size);
    }

    Coeff nativeCoeff() const { return nativeCoeff_; }

private:
    bool passes(Coeff b, bool inverted) const { return inverted ? b <= nativeCoeff_ : b > nativeCoeff_; }

    template <bool Inverted>
    void run(void* out, const void* a, const void* b, const Size& size) const
    {
        using namespace Ops;
        const Coeff t = nativeCoeff_;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const Coeff* pb = rowAt<Coeff>(b, y);
            for (int x = 0; x < size.width; ++x) {
                const bool pass = Inverted ? pb[x] <= t : pb[x] > t;
                o[x] = pass ? conv<A, R>(pa[x]) : SampleT<R>(0);
            }
        }
    }

    Coeff nativeCoeff_ = Coeff(0);
};

// Predicate tag of the conditional copy: the mask sample is not zero.
struct internalFuncNotZero {
    template <class T>
    static bool test(T b)
    {
        return b != T(0);
    }
};

template <class Pred, int R, int A, int B>
class DataProcessing_copy_if : public BaseDataProcessing {
public:
    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    int ArgumentType(int i) const override { return i == 0 ? R : i == 1 ? A : i == 2 ? B : 0; }

    int MonotoneHint(const void* ua, const void* ub) const override
    {
        if (!ub)
            return 0;
        return Pred::test(*static_cast<const Ops::SampleT<B>*>(ub)) ? 1 : -2;
    }

    void Do(void* out, const void* a, const void* b, const Size& size, int tile) const override
    {
        using namespace Ops;
        for (int y = 0; y < size.height; ++y) {
            SampleT<R>* o = rowAt<SampleT<R>>(out, y);
            const SampleT<A>* pa = rowAt<SampleT<A>>(a, y);
            const SampleT<B>* pb = rowAt<SampleT<B>>(b, y);
            for (int x = 0; x < size.width; ++x)
                if (Pred::test(pb[x]))
                    o[x] = conv<A, R>(pa[x]);
        }
    }
};

template <int R, int A, int B>
class DataProcessing_copy_not_zero final : public DataProcessing_copy_if<internalFuncNotZero, R, A, B> {};

} // namespace DataStorage
} // namespace Nuvel
