// The factories of the one- and two-input families: every combination of
// sample types, initial states, independent objects and the refusals.

#include "datastorage/ops/ArithmeticOps.h"
#include "datastorage/ops/MaskOps.h"
#include "datastorage/ops/OpFactories.h"
#include "datastorage/ops/WeightedOps.h"
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Nuvel::DataStorage;
using namespace OpsTest;

namespace {

// Checks what operation factories hand back: the concrete type, the argument types, the starting
// coefficient and the reference count. A table of factories feeds the parameterised suite, which
// picks its row by index and calls the stored function with sample-type codes. Refused calls run
// under a message capture, so both the null result and the logged text are compared. The last test
// covers the base class on its own, to fix what an operation inherits when it overrides nothing
// but its argument types.
struct FactoryFamily {
    const char* name;
    std::function<Nuvel::SmartPtr<BaseDataProcessing>(int, int, int)> make;
    float initialCoeff;
};

// The rows are selected by index, so their number has to match the range given at the
// instantiation; an extra row beyond it would not run. The product needs a lambda because its
// factory is overloaded for three and four codes, and a bare name would be ambiguous here.
const FactoryFamily kFamilies[] = {
    {"zero_threshold", GetDataProcessing_zero_threshold, 0.0f},
    {"copy_not_zero", GetDataProcessing_copy_not_zero, 0.0f},
    {"alpha_blend", GetDataProcessing_alpha_blend, 1.0f},
    {"ipol", GetDataProcessing_ipol, 0.5f},
    {"add_sat", GetDataProcessing_add_sat, 1.0f},
    {"sub_sat", GetDataProcessing_sub_sat, 0.0f},
    {"sub", GetDataProcessing_sub, 0.0f},
    {"add", GetDataProcessing_add, 0.0f},
    {"invert_mul", GetDataProcessing_invert_mul, 0.0f},
    {"mul", [](int r, int a, int b) { return GetDataProcessing_mul(r, a, b); }, 0.0f},
    {"max", GetDataProcessing_max, 0.0f},
    {"min", GetDataProcessing_min, 0.0f},
};

class TwoInputFactories : public ::testing::TestWithParam<int> {};

TEST_P(TwoInputFactories, EveryCombinationIsANewObjectWithItsTypes)
{
    const FactoryFamily& f = kFamilies[GetParam()];
    for (int r : kCodes)
        for (int a : kCodes)
            for (int b : kCodes) {
                auto op = f.make(r, a, b);
                ASSERT_TRUE(op) << f.name;
                EXPECT_EQ(op->refCount(), 1u);
                EXPECT_EQ(op->ArgumentType(0), r);
                EXPECT_EQ(op->ArgumentType(1), a);
                EXPECT_EQ(op->ArgumentType(2), b);
                // Index 2 is the last input, so 3 and the negative index both give 0, the answer
                // for no such argument.
                EXPECT_EQ(op->ArgumentType(3), 0);
                EXPECT_EQ(op->ArgumentType(-1), 0);
                EXPECT_EQ(op->masterCoeff, f.initialCoeff) << f.name;
                EXPECT_FALSE(op->invertFlag);
                // Two calls give two independent objects.
                auto other = f.make(r, a, b);
                // Both objects are still alive here, so different addresses prove different
                // objects. The 0.25 set next is no row's initial value, so shared state would show
                // up in the first object.
                EXPECT_NE(other.get(), op.get());
                other->SetMasterCoeff(0.25f);
                EXPECT_EQ(op->masterCoeff, f.initialCoeff);
            }
}

TEST_P(TwoInputFactories, UnsupportedCodesLogAllThreeAndGiveNull)
{
    const FactoryFamily& f = kFamilies[GetParam()];
    OpsTest::MessageCapture capture;
    // The bad code moves between the positions: third input code, result, first input, then a
    // positive 4 where only negative codes are accepted.
    EXPECT_FALSE(f.make(-1, -1, -4));
    EXPECT_FALSE(f.make(0, -1, -1));
    EXPECT_FALSE(f.make(-2, -4, -1));
    EXPECT_FALSE(f.make(-1, -1, 4));
    const auto& m = OpsTest::MessageCapture::messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "( -1, -1, -4 ) unsupported parameters type\n");
    EXPECT_EQ(m[1], "( 0, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(m[2], "( -2, -4, -1 ) unsupported parameters type\n");
    EXPECT_EQ(m[3], "( -1, -1, 4 ) unsupported parameters type\n");
}

// The range is half-open and gives the indices 0 to 11. Row names become test names, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, TwoInputFactories, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kFamilies[i.param].name); });

TEST(TwoInputFactories, InstancesKeepTheirCodesAndNativeCoefficients)
{
    auto min = GetDataProcessing_min(-3, -1, -2);
    // The cast succeeds only for this exact instantiation, and three different codes expose
    // swapped template arguments. The extra parentheses keep the commas of the template list from
    // splitting the macro's argument.
    EXPECT_TRUE((dynamic_cast<DataProcessing_min<-3, -1, -2>*>(min.get())));
    auto mul = GetDataProcessing_mul(-1, -2, -3);
    EXPECT_TRUE((dynamic_cast<DataProcessing_mul<-1, -2, -3>*>(mul.get())));
    auto copy = GetDataProcessing_copy_not_zero(-2, -3, -1);
    EXPECT_TRUE((dynamic_cast<DataProcessing_copy_not_zero<-2, -3, -1>*>(copy.get())));
    auto thr = GetDataProcessing_zero_threshold(-1, -3, -1);
    EXPECT_EQ((dynamic_cast<DataProcessing_zero_threshold<-1, -3, -1>*>(thr.get())->nativeCoeff()), 0);
    auto ab = GetDataProcessing_alpha_blend(-1, -1, -3);
    EXPECT_EQ((dynamic_cast<DataProcessing_alpha_blend<-1, -1, -3>*>(ab.get())->nativeCoeff()), 1.0f);
    auto ip = GetDataProcessing_ipol(-1, -1, -1);
    // The initial 0.5 on the 8-bit scale is 127.5, which rounds up to 128.
    EXPECT_EQ((dynamic_cast<DataProcessing_ipol<-1, -1, -1>*>(ip.get())->nativeCoeff()), 128);
    auto as = GetDataProcessing_add_sat(-3, -2, -1);
    auto* pas = dynamic_cast<DataProcessing_add_sat<-3, -2, -1>*>(as.get());
    // The result is float, yet the coefficient 1.0 is held as 65535: the inputs' wider type sets
    // the scale, not the result's.
    EXPECT_EQ(pas->nativeCoeff(), 65535);
    EXPECT_EQ(pas->hintMode(), 0);
}

TEST(OneInputFactories, CombinationsAndRefusals)
{
    for (int r : kCodes)
        for (int a : kCodes) {
            auto inv = GetDataProcessing_invert(r, a);
            auto dis = GetDataProcessing_alpha_dissolve(r, a, 0);
            ASSERT_TRUE(inv && dis);
            for (auto* op : {inv.get(), dis.get()}) {
                EXPECT_EQ(op->ArgumentType(0), r);
                EXPECT_EQ(op->ArgumentType(1), a);
                EXPECT_EQ(op->ArgumentType(2), 0);
                EXPECT_EQ(op->masterCoeff, 0.0f);
                EXPECT_EQ(op->refCount(), 1u);
            }
        }
    OpsTest::MessageCapture capture;
    EXPECT_FALSE(GetDataProcessing_invert(-4, -4));
    EXPECT_FALSE(GetDataProcessing_invert(-1, 3));
    // The third argument, 9, is no sample type and does not appear in the logged message.
    EXPECT_FALSE(GetDataProcessing_alpha_dissolve(-1, -4, 9));
    const auto& m = OpsTest::MessageCapture::messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], "( -4, -4 ) unsupported parameters type\n");
    EXPECT_EQ(m[1], "( -1, 3 ) unsupported parameters type\n");
    EXPECT_EQ(m[2], "( -1, -4 ) unsupported parameters type\n");
}

TEST(BaseOperation, DefaultBehaviour)
{
    struct Minimal : BaseDataProcessing {
        int ArgumentType(int) const override { return -1; }
    } op;
    EXPECT_EQ(op.masterCoeff, 0.0f);
    EXPECT_FALSE(op.invertFlag);
    // The base setter stores the value as given, without clamping to 0..1.
    op.SetMasterCoeff(-3.5f);
    EXPECT_EQ(op.masterCoeff, -3.5f);
    op.SetMasterCoeff(7.0f);
    EXPECT_EQ(op.masterCoeff, 7.0f);
    EXPECT_FALSE(op.ForceMonotoneHint());
    const int v = 1;
    // A null pointer stands for an input that is not uniform. The base answers -1 when all inputs
    // are uniform and 0 as soon as one is null, whatever its position.
    EXPECT_EQ(op.MonotoneHint(&v), -1);
    EXPECT_EQ(op.MonotoneHint(nullptr), 0);
    EXPECT_EQ(op.MonotoneHint(&v, &v), -1);
    EXPECT_EQ(op.MonotoneHint(&v, nullptr), 0);
    EXPECT_EQ(op.MonotoneHint(&v, &v, &v), -1);
    EXPECT_EQ(op.MonotoneHint(&v, nullptr, &v), 0);
    EXPECT_EQ(op.MonotoneHint(&v, &v, &v, &v), -1);
    EXPECT_EQ(op.MonotoneHint(&v, &v, &v, nullptr), 0);
    EXPECT_EQ(op.MonotoneHint(&v, &v, &v, &v, &v), -1);
    EXPECT_EQ(op.MonotoneHint(nullptr, &v, &v, &v, &v), 0);
    Tile out(-1, 9), in(-1, 3);
    const Size s(64, 64);
    // The base overloads write nothing: the output is filled with 9 and the input with 3, so even
    // a plain copy would be noticed.
    op.Do(out.data(), in.data(), s, 0);
    op.Do(out.data(), in.data(), in.data(), s, 0);
    op.Do(out.data(), in.data(), in.data(), in.data(), s, 0);
    op.Do(out.data(), in.data(), in.data(), in.data(), in.data(), s, 0);
    op.Do(out.data(), in.data(), in.data(), in.data(), in.data(), in.data(), s, 0);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(out.get(i), 9);
}

} // namespace
