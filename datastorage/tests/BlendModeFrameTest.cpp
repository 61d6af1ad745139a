// Separable blend modes: what every mode shares (factories, coefficient,
// hints, the empty-alpha rule, the inversion flag, walking a piece) and
// the structural properties of the mode functions.

#include "StorageFixture.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/SeparableBlendOps.h"
#include "BlendModeTestSupport.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace Nuvel::DataStorage;
using namespace BlendTest;

namespace {

const float kFrameNaN = std::numeric_limits<float>::quiet_NaN();

// GoogleTest wants a unique suffix of letters, digits and underscores for each parameter, which
// names such as color_burn satisfy.
std::string modeParamName(const ::testing::TestParamInfo<Mode>& i) { return separableBlendModeName(i.param); }

// ------------------------------------------------------------ factories

class BlendModeFactory : public ::testing::TestWithParam<Mode> {};

// The checks on a fresh object come before SetMasterCoeff, since they expect the starting state:
// one reference, coefficient 1, flag off and no forced hint.
TEST_P(BlendModeFactory, EveryCombinationIsANewObjectOfItsTypesAndDomain)
{
    const Mode m = GetParam();
    for (const Codes& c : allCodes()) {
        auto op = make(m, c.r, c.x1, c.x2, c.a2);
        ASSERT_TRUE(op);
        EXPECT_EQ(op->refCount(), 1u);
        // Slot 0 is the result. Slots 1 and 2 both carry c.x1 because backdrop colour and backdrop
        // alpha must have one type; slots 3 and 4 are the source colour and its alpha. An index
        // outside 0..4 gives 0, which the factory refuses as a type code.
        const int expected[] = {c.r, c.x1, c.x1, c.x2, c.a2};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(op->ArgumentType(i), expected[i]);
        EXPECT_EQ(op->ArgumentType(5), 0);
        EXPECT_EQ(op->ArgumentType(-1), 0);
        EXPECT_EQ(op->masterCoeff, 1.0f);
        EXPECT_FALSE(op->invertFlag);
        EXPECT_FALSE(op->ForceMonotoneHint());
        // 0.001 rounds to 0 only in the 8-bit domain (66 in 16 bits).
        op->SetMasterCoeff(0.001f);
        EXPECT_EQ(op->ForceMonotoneHint(), domainOf(c) == U8) << OpsTest::codesName({c.r, c.x1, c.x2, c.a2});
        // The second object is made after the first had its coefficient lowered to 0.001, so
        // finding 1.0 in it shows that the factory shares no state between the objects it hands
        // out.
        auto other = make(m, c.r, c.x1, c.x2, c.a2);
        EXPECT_NE(other.get(), op.get());
        EXPECT_EQ(other->masterCoeff, 1.0f);
    }
}

// The factory takes five codes (result, backdrop colour, backdrop alpha, source colour, source
// alpha), but the message prints only the result and the two colours. A refused alpha code
// therefore does not appear in it: the first call fails on its last argument, -4, and still
// reports ( -1, -1, -1 ).
TEST_P(BlendModeFactory, UnsupportedCodesShowResultAndColourTypes)
{
    const Mode m = GetParam();
    OpsTest::MessageCapture capture;
    auto f = separableBlendFactory(m);
    EXPECT_FALSE(f(-1, -1, -1, -1, -4));
    EXPECT_FALSE(f(-4, -1, -1, -1, -1));
    EXPECT_FALSE(f(-1, -4, -4, -1, -1));
    EXPECT_FALSE(f(0, -1, -1, -1, -1));
    EXPECT_FALSE(f(-1, -1, -1, 7, -1));
    EXPECT_FALSE(f(-1, -1, -1, -3, 0));
    const auto& msg = OpsTest::MessageCapture::messages();
    // This has to be an ASSERT, because the lines below index the list and would read past its end
    // if a message were absent.
    ASSERT_EQ(msg.size(), 6u);
    EXPECT_EQ(msg[0], "( -1, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(msg[1], "( -4, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(msg[2], "( -1, -4, -1 ) unsupported parameters type\n");
    EXPECT_EQ(msg[3], "( 0, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(msg[4], "( -1, -1, 7 ) unsupported parameters type\n");
    EXPECT_EQ(msg[5], "( -1, -1, -3 ) unsupported parameters type\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendModeFactory, ::testing::ValuesIn(allModes()), modeParamName);

TEST(BlendModeFactoryDeathTest, BackdropColourAndAlphaOfDifferentTypesEndTheProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    // The second argument is a pattern searched for in what the dying child process prints, so the
    // wording of the assertion in the factory and this text have to change together.
    EXPECT_DEATH(GetDataProcessing_difference(-1, -1, -2, -1, -1), "Assert x1 channelType same as a1 channelType");
    // The comparison comes before the test of the codes.
    EXPECT_DEATH(GetDataProcessing_plus(-4, -1, -2, -1, -1), "Assert x1 channelType same as a1 channelType");
    // Result code 7 is unsupported as well, and here the backdrop colour is the wider type of the
    // pair, so the check works in both directions and again precedes the refusal of a code.
    EXPECT_DEATH(GetDataProcessing_color_dodge(7, -2, -1, -1, -1), "Assert x1 channelType same as a1 channelType");
}

// The factory makes the named class of its mode with the codes of the call;
// its coefficient lives in the domain's type.
template <template <int, int, int, int, int> class Named>
void expectNamedInstances(Mode m)
{
    auto f = separableBlendFactory(m);
    auto u8 = f(-1, -1, -1, -1, -1);
    // dynamic_cast gives null unless the object is exactly this instantiation or derives from it,
    // so a factory table entry with two codes mixed up fails here even if the blend results happen
    // to agree.
    auto* n8 = dynamic_cast<Named<-1, -1, -1, -1, -1>*>(u8.get());
    ASSERT_TRUE(n8) << separableBlendModeName(m);
    EXPECT_EQ(n8->nativeCoeff(), 255);
    // The result is float here, yet the coefficient is 65535: the domain follows the input types,
    // and the widest input is the 16-bit source alpha. The result type has no say in it.
    auto u16 = f(-3, -1, -1, -1, -2);
    auto* n16 = dynamic_cast<Named<-3, -1, -1, -1, -2>*>(u16.get());
    ASSERT_TRUE(n16);
    EXPECT_EQ(n16->nativeCoeff(), 65535);
    // One float input, here the source colour, is enough to move the whole operation into the
    // float domain, although the result and the other inputs have 8 bits.
    auto fl = f(-1, -1, -1, -3, -1);
    auto* nf = dynamic_cast<Named<-1, -1, -1, -3, -1>*>(fl.get());
    ASSERT_TRUE(nf);
    EXPECT_EQ(nf->nativeCoeff(), 1.0f);
    // The extra parentheses keep the preprocessor from splitting the template argument list at its
    // commas.
    EXPECT_FALSE((dynamic_cast<Named<-1, -1, -1, -1, -1>*>(fl.get())));
}

TEST(BlendModeFactory, EachModeMakesItsNamedClass)
{
    expectNamedInstances<DataProcessing_difference>(Mode::Difference);
    expectNamedInstances<DataProcessing_exclusion>(Mode::Exclusion);
    expectNamedInstances<DataProcessing_subtract>(Mode::Subtract);
    expectNamedInstances<DataProcessing_divide>(Mode::Divide);
    expectNamedInstances<DataProcessing_overlay>(Mode::Overlay);
    expectNamedInstances<DataProcessing_hard_light>(Mode::HardLight);
    expectNamedInstances<DataProcessing_soft_light>(Mode::SoftLight);
    expectNamedInstances<DataProcessing_darken>(Mode::Darken);
    expectNamedInstances<DataProcessing_multiply>(Mode::Multiply);
    expectNamedInstances<DataProcessing_color_burn>(Mode::ColorBurn);
    expectNamedInstances<DataProcessing_lighten>(Mode::Lighten);
    expectNamedInstances<DataProcessing_screen>(Mode::Screen);
    expectNamedInstances<DataProcessing_color_dodge>(Mode::ColorDodge);
    expectNamedInstances<DataProcessing_plus>(Mode::Plus);
    expectNamedInstances<DataProcessing_plus_noclip>(Mode::PlusNoclip);
    // A value that names no mode gives a null factory, so a caller that gets its mode from a
    // number must test the factory before calling it.
    EXPECT_EQ(separableBlendFactory(SeparableBlendMode(15)), nullptr);
    EXPECT_STREQ(separableBlendModeName(Mode::ColorBurn), "color_burn");
}

// ------------------------------------------------------------ coefficient

TEST(BlendModeCoefficient, HeldInTheDomainsType)
{
    using Op8 = DataProcessing_multiply<-1, -1, -1, -1, -1>;
    using Op16 = DataProcessing_multiply<-1, -2, -2, -1, -1>;
    using OpF = DataProcessing_multiply<-1, -1, -1, -1, -3>;
    // The three types differ in what sets their domain: all inputs 8-bit, a 16-bit backdrop, and a
    // float source alpha.
    Op8 op8;
    Op16 op16;
    OpF opf;
    // Each row holds a given coefficient and its stored form per domain. Values are limited to
    // 0..1, then the integer domains store k * M + 0.5 truncated, M being 255 or 65535. For 0.5
    // that is 127.5 + 0.5 = 128; for 0.998 it is 254.49 + 0.5, cut to 254, so only coefficients
    // from about 0.99804 up count as full in 8 bits.
    struct Row {
        float k;
        int u8, u16;
        float f;
    } rows[] = {
        {0.5f, 128, 32768, 0.5f},     {0.25f, 64, 16384, 0.25f},   {0.75f, 191, 49151, 0.75f},
        {0.3f, 77, 19661, 0.3f},      {0.998f, 254, 65404, 0.998f}, {0.999f, 255, 65469, 0.999f},
        {0.001f, 0, 66, 0.001f},      {0.002f, 1, 131, 0.002f},     {1 / 510.0f, 1, 129, 1 / 510.0f},
        {1.5f, 255, 65535, 1.0f},     {-0.25f, 0, 0, 0.0f},         {1.0f, 255, 65535, 1.0f},
        // the smallest coefficients that do not round to 0
        {0.0019f, 0, 125, 0.0019f},   {0.0000076f, 0, 0, 0.0000076f}, {0.0000077f, 0, 1, 0.0000077f},
        {std::numeric_limits<float>::infinity(), 255, 65535, 1.0f},
        {-std::numeric_limits<float>::infinity(), 0, 0, 0.0f},
    };
    for (const Row& r : rows) {
        op8.SetMasterCoeff(r.k);
        op16.SetMasterCoeff(r.k);
        opf.SetMasterCoeff(r.k);
        EXPECT_EQ(op8.nativeCoeff(), r.u8) << r.k;
        EXPECT_EQ(op16.nativeCoeff(), r.u16) << r.k;
        EXPECT_EQ(opf.nativeCoeff(), r.f) << r.k;
        EXPECT_EQ(op8.masterCoeff, r.k); // kept as given
        // The hint follows the stored value, not the given one: after 0.001 masterCoeff still
        // reads 0.001, but the 8-bit operation holds 0 and reports the hint.
        EXPECT_EQ(op8.ForceMonotoneHint(), r.u8 == 0) << r.k;
        EXPECT_EQ(opf.ForceMonotoneHint(), r.f == 0.0f) << r.k;
    }
    // NaN: 0 in the integer domains, NaN in float (which is not zero).
    op8.SetMasterCoeff(kFrameNaN);
    op16.SetMasterCoeff(kFrameNaN);
    opf.SetMasterCoeff(kFrameNaN);
    EXPECT_EQ(op8.nativeCoeff(), 0);
    EXPECT_EQ(op16.nativeCoeff(), 0);
    EXPECT_TRUE(std::isnan(opf.nativeCoeff()));
    EXPECT_TRUE(std::isnan(opf.masterCoeff));
    EXPECT_TRUE(op8.ForceMonotoneHint());
    EXPECT_FALSE(opf.ForceMonotoneHint());
    // -0 is stored as +0.
    opf.SetMasterCoeff(-0.0f);
    // The sign bit has to be read directly, because -0.0f == 0.0f is true and an ordinary
    // comparison would accept either zero.
    EXPECT_FALSE(std::signbit(opf.nativeCoeff()));
    EXPECT_TRUE(opf.ForceMonotoneHint());
}

// Both alphas are 0, so with an ordinary coefficient the empty-alpha rule would copy the
// backdrop's 0.5. NaN times 0 is NaN, which makes the combined alpha NaN too; it does not compare
// equal to 0, so the copy is not taken and the blend yields NaN.
TEST(BlendModeCoefficient, NanOpacityMakesEveryComputedFloatSampleNan)
{
    auto op = GetDataProcessing_screen(-3, -3, -3, -3, -3);
    op->SetMasterCoeff(kFrameNaN);
    Tile out(-3), x1(-3, 0.5), a1(-3, 0.0), x2(-3, 0.5), a2(-3, 0.0);
    op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(3, 1), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isnan(out.get(i)));
}

// ------------------------------------------------------------ hints

TEST(BlendModeHint, FollowsTheFiveRules)
{
    // The pointers stand for backdrop colour, backdrop alpha, source colour and source alpha. Each
    // points to the value of a uniform input, or is null when that input varies, and must point to
    // the input's own type; that is why the source colour c is a uint16_t here.
    auto op = GetDataProcessing_overlay(-1, -1, -1, -2, -1);
    const uint8_t v = 100, zero = 0;
    const uint16_t c = 3000;
    // rule 2: a uniform zero source alpha, whatever the others are
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, &zero), 1);
    // All four inputs are uniform, which would also satisfy rule 3, but the zero source alpha is
    // tested first and the answer is 1, not -1.
    EXPECT_EQ(op->MonotoneHint(&v, &v, &c, &zero), 1);
    // rule 3: all four uniform
    EXPECT_EQ(op->MonotoneHint(&v, &v, &c, &v), -1);
    // rules 4 and 5
    EXPECT_EQ(op->MonotoneHint(&v, &v, nullptr, &v), 0);
    // One varying input is enough to lose the -1, whichever it is; a uniform source alpha helps
    // only when it is zero.
    EXPECT_EQ(op->MonotoneHint(nullptr, &v, &c, &v), 0);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, nullptr), 0);
    // rule 1: a zero coefficient copies the backdrop always
    op->SetMasterCoeff(0.0f);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, nullptr), 1);
    // The same four pointers gave -1 before the coefficient became 0, so rule 1 comes ahead of
    // rule 3.
    EXPECT_EQ(op->MonotoneHint(&v, &v, &c, &v), 1);

    // The source alpha is read in its own type: a float -0 counts as zero,
    // NaN and tiny values do not.
    auto opf = GetDataProcessing_plus(-1, -1, -1, -1, -3);
    const float negZero = -0.0f, nan = kFrameNaN, tiny = 1e-30f;
    EXPECT_EQ(opf->MonotoneHint(nullptr, nullptr, nullptr, &negZero), 1);
    EXPECT_EQ(opf->MonotoneHint(&v, &v, &v, &nan), -1);
    EXPECT_EQ(opf->MonotoneHint(nullptr, nullptr, nullptr, &nan), 0);
    EXPECT_EQ(opf->MonotoneHint(nullptr, nullptr, nullptr, &tiny), 0);
    // A 16-bit source alpha of 0x0100 is not zero although its first byte is.
    auto op16 = GetDataProcessing_plus(-1, -1, -1, -1, -2);
    const uint16_t hiByte = 0x0100;
    EXPECT_EQ(op16->MonotoneHint(nullptr, nullptr, nullptr, &hiByte), 0);
    // The other hint codes are never given, even at full coefficient with an
    // opaque source.
    const uint8_t full = 255;
    // The coefficient is still 0 from the rule 1 check above, so even an opaque source gives 1.
    // Only after the next line restores it do the same pointers give -1.
    EXPECT_EQ(op->MonotoneHint(&full, &full, &c, &full), 1);
    op->SetMasterCoeff(1.0f);
    EXPECT_EQ(op->MonotoneHint(&full, &full, &c, &full), -1);
    EXPECT_EQ(op->MonotoneHint(nullptr, &full, nullptr, &full), 0);
}

// ------------------------------------------------------------ the frame

// Where no alpha covers a sample the backdrop is converted straight into R;
// under the flag the complement of the conversion of the complement.
TEST(BlendModeFrame, EmptyAlphaGivesTheBackdropConvertedStraight)
{
    // The columns are the codes, the raw backdrop and the expected result without and with the
    // flag. 16 to 8 bits is (v + 127) / 257: 128 gives 255 / 257 = 0, while its complement 65407
    // gives 65534 / 257 = 254 and 255 - 254 = 1. Float values outside 0..1 wrap instead of being
    // limited: 1.5 * 255 + 0.5 = 383, whose low eight bits are 127. Past 2^31 the sample becomes
    // 0, as 40000.0 shows in 16 bits.
    struct Row {
        Codes codes;
        double x1;
        double plain, inverted;
    } rows[] = {
        {{U8, U16, U16, U16}, 128, 0, 1},
        {{U8, U16, U16, U16}, 129, 0, 1},
        {{U8, U16, U16, U16}, 130, 1, 1},
        {{U8, U16, U16, U16}, 1000, 4, 4},
        {{U8, U16, U8, U8}, 127, 0, 0},
        {{U16, U8, U16, U16}, 77, 19789, 19789},
        {{U8, U8, F32, F32}, 200, 200, 200},
        {{F32, U8, U8, U8}, 7, 0.027450982, 0.027450919},
        {{F32, U8, U8, U16}, 1, bitsF(0x3B808081), bitsF(0x3B808000)},
        {{F32, F32, F32, F32}, 1e-10, 1e-10, 0.0},
        {{F32, F32, F32, F32}, 0.1, bitsF(0x3DCCCCCD), 0.10000002384},
        {{U8, F32, F32, F32}, 0.5, 128, 127},
        {{U8, F32, F32, F32}, 1.5, 127, 127},
        {{U8, F32, F32, F32}, -1.0, 1, 1},
        {{U16, F32, F32, F32}, 2.0, 65534, 65534},
        {{U16, F32, F32, F32}, -0.25, 49152, 49152},
        {{U16, F32, F32, F32}, 40000.0, 0, 65535},
    };
    for (Mode m : allModes())
        for (const Row& r : rows)
            for (bool flag : {false, true}) {
                // Both alphas are 0 while the source colour is 0.3 of its full value, so a mode
                // that let the source through without coverage would miss the expected number.
                const double got = runSample(m, r.codes, 1.0f, flag, r.x1, 0, 0.3 * OpsTest::fullOf(r.codes.x2), 0);
                const double want = flag ? r.inverted : r.plain;
                if (r.codes.r == F32)
                    EXPECT_EQ(bitsOf(float(got)), bitsOf(float(want)))
                        << separableBlendModeName(m) << " x1=" << r.x1 << " flag=" << flag << " got " << got;
                else
                    EXPECT_EQ(got, want) << separableBlendModeName(m) << " x1=" << r.x1 << " flag=" << flag;
            }
}

// The flag complements both colours, blends and complements the result in
// R: bit for bit the unflagged result on complemented colours, complemented.
class BlendModeInversion : public ::testing::TestWithParam<Mode> {};

// Complement in the raw units of the type: 255 - v, 65535 - v or 1 - v. The float case must
// subtract in single precision, since the result is compared by bits. It is not its own inverse
// there: 0.1 comes back as 0.10000002384, and 1e-10 as 0 because 1 - 1e-10 rounds to 1.
double complementRaw(double v, int code)
{
    if (code == F32)
        return double((1.0f - float(v)) + 0.0f);
    return OpsTest::fullOf(code) - v;
}

TEST_P(BlendModeInversion, IsTheComplementOfTheBlendOfTheComplements)
{
    const Mode m = GetParam();
    for (const Codes& c : allCodes()) {
        // The three possible codes act as base-three digits and the mode steps by 100, more than
        // the 81 combinations, so each case has its own fixed seed and a failure can be repeated
        // alone.
        std::mt19937 rng(5 + int(m) * 100 + c.r * 27 + c.x1 * 9 + c.x2 * 3 + c.a2);
        Tile x1(c.x1), a1(c.x1), x2(c.x2), a2(c.a2), nx1(c.x1), nx2(c.x2);
        x1.randomize(rng);
        a1.randomize(rng);
        x2.randomize(rng);
        a2.randomize(rng);
        for (int i = 0; i < 4096; ++i) {
            // Only the colours are complemented. The alphas go unchanged into both runs, as
            // coverage has no inverse under the flag.
            nx1.set(i, complementRaw(x1.get(i), c.x1));
            nx2.set(i, complementRaw(x2.get(i), c.x2));
        }
        for (float k : {1.0f, 0.6f}) {
            auto op = make(m, c.r, c.x1, c.x2, c.a2);
            op->SetMasterCoeff(k);
            Tile flagged(c.r), plain(c.r);
            // The flag is read when Do runs, not when the object is made, so one object serves
            // both runs and the coefficient stays the same between them.
            op->invertFlag = true;
            op->Do(flagged.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
            op->invertFlag = false;
            op->Do(plain.data(), nx1.data(), a1.data(), nx2.data(), a2.data(), Size(4096, 1), 0);
            int failures = 0;
            for (int i = 0; i < 4096 && failures < 3; ++i) {
                const double want = complementRaw(plain.get(i), c.r);
                // Float results are compared by their bits, which also tells -0 from +0; integer
                // samples are exact as doubles.
                const bool same = c.r == F32 ? bitsOf(float(flagged.get(i))) == bitsOf(float(want))
                                             : flagged.get(i) == want;
                if (!same) {
                    ++failures;
                    ADD_FAILURE() << OpsTest::codesName({c.r, c.x1, c.x2, c.a2}) << " k=" << k << " sample " << i
                                  << ": " << flagged.get(i) << " vs " << want;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendModeInversion, ::testing::ValuesIn(allModes()), modeParamName);

TEST(BlendModeFrame, WritesOnlyThePieceAndReadsBeforeWritingInPlace)
{
    for (Mode m : allModes()) {
        std::mt19937 rng(17 + int(m));
        // The source colour has 8 bits and the other inputs 16, so a walk that stepped all
        // pointers by the same number of bytes would go wrong here.
        Tile x1(U16), a1(U16), x2(U8), a2(U16);
        x1.randomize(rng);
        a1.randomize(rng);
        x2.randomize(rng);
        a2.randomize(rng);
        auto op = make(m, U16, U16, U8, U16);
        op->SetMasterCoeff(0.7f);
        // One row of 4096 equals 64 rows of 64.
        Tile flat(U16), rows(U16);
        // This works because the rows of a tile follow each other without a gap, 64 samples apart.
        // The other tests rely on it when they pass Size(4096, 1) to cover a whole tile.
        op->Do(flat.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
        op->Do(rows.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(64, 64), 0);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(flat.get(i), rows.get(i)) << separableBlendModeName(m) << " " << i;
        // A 37 x 3 piece writes 37 samples of each of three rows, nothing else.
        Tile piece(U16, 4242);
        // Rows still start 64 samples apart, not 37. Sample 100 is column 36 of row 1 and is
        // written; sample 101 is column 37 and must keep the 4242 it was filled with.
        op->Do(piece.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(37, 3), 0);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(piece.get(i), (i % 64 < 37 && i / 64 < 3) ? flat.get(i) : 4242) << i;
        // Zero and negative sizes write nothing.
        Tile untouched(U16, 4242);
        op->Do(untouched.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(0, 5), 0);
        op->Do(untouched.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(5, -1), 0);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(untouched.get(i), 4242);
        // The result may be the backdrop itself.
        Tile inPlace = x1;
        // Result and backdrop share one type here, so each written sample covers exactly the
        // backdrop sample it came from. An implementation that wrote ahead of its reads would
        // destroy backdrop values it still needs. The driver test at the end depends on the same
        // property.
        op->Do(inPlace.data(), inPlace.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(inPlace.get(i), flat.get(i)) << separableBlendModeName(m) << " " << i;
    }
}

// ------------------------------------------------------------ properties

// Modes whose function is symmetric in the two layers: at full coefficient
// the result does not change when backdrop and source swap (where some
// alpha covers the sample).
TEST(BlendModeProperties, SymmetricModesIgnoreWhichLayerIsOnTop)
{
    // Plus is absent although its formula is symmetric on paper: in float it multiplies the
    // clamped sum by one alpha and then by the other, and swapping the layers changes that
    // rounding order. PlusNoclip just adds the two premultiplied colours, and a single addition
    // gives the same bits either way round.
    const Mode symmetric[] = {Mode::Difference, Mode::Exclusion, Mode::Multiply, Mode::Screen,
                              Mode::Darken,     Mode::Lighten,   Mode::PlusNoclip};
    for (Mode m : symmetric)
        for (int t : OpsTest::kCodes) {
            std::mt19937 rng(23 + int(m) * 3 + t);
            Tile x1(t), a1(t), x2(t), a2(t), ab(t), ba(t);
            x1.randomize(rng);
            a1.randomize(rng);
            x2.randomize(rng);
            a2.randomize(rng);
            // The coefficient stays at its starting value 1. It scales only the source alpha, so
            // any other value would break the symmetry.
            auto op = make(m, t, t, t, t);
            op->Do(ab.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
            op->Do(ba.data(), x2.data(), a2.data(), x1.data(), a1.data(), Size(4096, 1), 0);
            for (int i = 0; i < 4096; ++i) {
                // With no coverage at all the result is a copy of whatever stands as backdrop, x1
                // in one run and x2 in the other, so these samples differ legitimately.
                if (a1.get(i) == 0 && a2.get(i) == 0)
                    continue;
                ASSERT_EQ(ab.get(i), ba.get(i)) << separableBlendModeName(m) << " type " << t << " sample " << i;
            }
        }
}

// The two modes share their arithmetic and differ in which layer decides between multiplying and
// screening: overlay tests the backdrop, hard light the source. Swapping the layers therefore has
// to give equal samples, also under the flag, which complements both colours alike.
TEST(BlendModeProperties, HardLightIsOverlayWithTheLayersSwapped)
{
    for (int t : OpsTest::kCodes)
        for (bool flag : {false, true}) {
            // The seed leaves out the flag, so both flag settings see the same samples.
            std::mt19937 rng(29 + t);
            Tile x1(t), a1(t), x2(t), a2(t), hard(t), over(t);
            x1.randomize(rng);
            a1.randomize(rng);
            x2.randomize(rng);
            a2.randomize(rng);
            auto h = make(Mode::HardLight, t, t, t, t);
            auto o = make(Mode::Overlay, t, t, t, t);
            h->invertFlag = o->invertFlag = flag;
            h->Do(hard.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
            o->Do(over.data(), x2.data(), a2.data(), x1.data(), a1.data(), Size(4096, 1), 0);
            for (int i = 0; i < 4096; ++i) {
                if (a1.get(i) == 0 && a2.get(i) == 0)
                    continue;
                ASSERT_EQ(hard.get(i), over.get(i)) << "type " << t << " flag " << flag << " sample " << i;
            }
        }
}

// Opaque layers at full coefficient: the integer domains give the blend
// function of the two colours exactly.
TEST(BlendModeProperties, OpaqueLayersGiveTheBlendFunctionExactly)
{
    for (int t : {U8, U16}) {
        const uint32_t M = uint32_t(OpsTest::fullOf(t)), H = M / 2;
        // Product rounded to nearest: 200 * 200 = 40000, plus 127, over 255 gives 157 (156.86
        // unrounded). In 16 bits the largest case, 65535 * 65535 + 32767 = 4294868992, still fits
        // in 32 unsigned bits, so no wider type is needed.
        auto mul = [&](uint32_t a, uint32_t b) { return (a * b + H) / M; };
        // The expected function of backdrop a and source b. Divide truncates, so 100 over 200
        // gives 25500 / 200 = 127, and its a < b test also keeps a zero b away from the division:
        // that case gives M. The lambdas that capture by reference are used only inside this pass
        // of the loop, while M and mul still exist.
        struct Rule {
            Mode mode;
            std::function<uint32_t(uint32_t, uint32_t)> f;
        } rules[] = {
            {Mode::Darken, [](uint32_t a, uint32_t b) { return std::min(a, b); }},
            {Mode::Lighten, [](uint32_t a, uint32_t b) { return std::max(a, b); }},
            {Mode::Difference, [](uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }},
            {Mode::Plus, [&](uint32_t a, uint32_t b) { return std::min(a + b, M); }},
            {Mode::PlusNoclip, [&](uint32_t a, uint32_t b) { return std::min(a + b, M); }},
            {Mode::Subtract, [](uint32_t a, uint32_t b) { return a > b ? a - b : 0u; }},
            {Mode::Divide, [&](uint32_t a, uint32_t b) { return a < b ? a * M / b : M; }},
            {Mode::Multiply, [&](uint32_t a, uint32_t b) { return mul(a, b); }},
            {Mode::Screen, [&](uint32_t a, uint32_t b) { return a + b - mul(a, b); }},
        };
        for (const Rule& r : rules) {
            std::mt19937 rng(31 + int(r.mode) + t);
            // The same full tile serves as both alphas, which removes the parts of the formula
            // where one layer shows alone and leaves the blend function itself.
            Tile x1(t), full(t, M), x2(t), out(t);
            x1.randomize(rng);
            x2.randomize(rng);
            auto op = make(r.mode, t, t, t, t);
            op->Do(out.data(), x1.data(), full.data(), x2.data(), full.data(), Size(4096, 1), 0);
            for (int i = 0; i < 4096; ++i)
                ASSERT_EQ(out.get(i), r.f(uint32_t(x1.get(i)), uint32_t(x2.get(i))))
                    << separableBlendModeName(r.mode) << " type " << t << " " << x1.get(i) << ", " << x2.get(i);
        }
    }
}

// ------------------------------------------------------------ functions

TEST(BlendModeFunctions, FloatGroupingDecidesTheLastBit)
{
    using In = BlendMath::Inputs<F32>;
    // Difference with cbp = a1 = 0.1 and csp = as = 0.2 (x1 = x2 = 1).
    In d{1.0f, 1.0f, 0.1f, 0.2f, 0.1f * 0.2f};
    // The inputs are, in order, backdrop colour, source colour, backdrop alpha, source alpha and
    // the product of the alphas. The value is 0.1 + 0.2 - 2 * 0.02 = 0.26; the sum comes first and
    // the doubled minimum is taken off in one step. The line below names a nearby float that
    // another grouping could produce.
    EXPECT_EQ(internalFuncDifference::co<F32>(d), 0.260000020f);
    EXPECT_NE(internalFuncDifference::co<F32>(d), 0.259999990f);
    // Exclusion with cbp = 0.2, a1 = 0.7, csp = 0.4, as = 0.8.
    // (colours chosen so that their premultiplied forms are those floats)
    float cb = 0.2f / 0.7f;
    // 0.2f / 0.7f is rounded, so multiplying back need not give 0.2f. The loop moves to
    // neighbouring floats, at most eight times, toward the side that closes the gap; the ASSERT
    // after it stops the test if no such colour was found.
    for (int step = 0; step < 8 && cb * 0.7f != 0.2f; ++step)
        cb = std::nextafter(cb, cb * 0.7f < 0.2f ? 1.0f : 0.0f);
    ASSERT_EQ(cb * 0.7f, 0.2f);
    ASSERT_EQ(0.5f * 0.8f, 0.4f);
    In e{cb, 0.5f, 0.7f, 0.8f, 0.7f * 0.8f};
    // By steps: 0.7 * 0.4 + 0.2 * 0.8 = 0.44, less 2 * 0.4 * 0.2 = 0.28, plus the uncovered parts
    // 0.3 * 0.4 + 0.2 * 0.2 = 0.44 again. Each step rounds, so the order fixes the last bit.
    EXPECT_EQ(internalFuncExclusion::co<F32>(e), 0.439999968f);
    EXPECT_NE(internalFuncExclusion::co<F32>(e), 0.439999998f);
    // Difference with an infinite source over an empty backdrop.
    const float inf = std::numeric_limits<float>::infinity();
    In i{0.0f, inf, 0.0f, 1.0f, 0.0f};
    // Infinity times the zero backdrop alpha is NaN, and the other product is 0. The minimum has
    // to pick the 0 when the comparison with NaN is false; with its operands the other way round
    // the result would be NaN instead of infinity.
    EXPECT_EQ(internalFuncDifference::co<F32>(i), inf);
    In n{kFrameNaN, 0.5f, 1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(std::isnan(internalFuncExclusion::co<F32>(n)));
    // Integer domains: the doubled colour product of exclusion needs 33 bits.
    BlendMath::Inputs<U16> w{65535, 65535, 65535, 65535, 65535};
    // 2 * 65535 * 65535 = 8589672450 lies above 2^32, so 32-bit arithmetic would wrap before the
    // division. White on white must come out as exactly 0.
    EXPECT_EQ(internalFuncExclusion::co<U16>(w), 0u);
    BlendMath::Inputs<U8> x{255, 255, 10, 13, 1};
    // The exact value would be 10 + 13 - 2 * 130 / 255, about 21.98. The expected 23 includes the
    // rounding of the integer steps and pins it down.
    EXPECT_EQ(internalFuncExclusion::co<U8>(x), 23u);
}

TEST(BlendModeFunctions, BranchFreeClampHasItsDocumentedLowBits)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The clamp forms u = s + |s|, then ((u + 2) - |u - 2|) / 4. For 1.5 that is (5 - 1) / 4 = 1,
    // for -0.25 it is (2 - 2) / 4 = 0. Adding 2 drops the lowest bits, hence the small deviations
    // below. At 2^24, u + 2 rounds back to 2^25 while u - 2 is exact, which leaves 2 / 4 = 0.5
    // instead of 1.
    struct Row {
        float s;
        float expected;
    } rows[] = {
        {1.5f, 1.0f},
        {-0.25f, 0.0f},
        {std::ldexp(1.0f, -25), 0.0f},
        {std::ldexp(1.0f, -24), std::ldexp(1.0f, -25)},
        {1e-7f, std::ldexp(1.0f, -23)},
        {1.0f - std::ldexp(1.0f, -24), 1.0f},
        {1.0f + std::ldexp(1.0f, -23), 1.0f - std::ldexp(1.0f, -24)},
        {float(bitsF(0x3F202015)), float(bitsF(0x3F202014))},
        {std::ldexp(1.0f, 24), 0.5f},
    };
    for (const Row& r : rows)
        EXPECT_EQ(bitsOf(BlendMath::clampUnit(r.s)), bitsOf(r.expected)) << r.s;
    // Both infinities end in infinity minus infinity, so they give NaN and are not limited to 1 or
    // 0.
    EXPECT_TRUE(std::isnan(BlendMath::clampUnit(inf)));
    EXPECT_TRUE(std::isnan(BlendMath::clampUnit(-inf)));
    EXPECT_TRUE(std::isnan(BlendMath::clampUnit(kFrameNaN)));
}

// ------------------------------------------------------------ through the driver

class BlendModeDriver : public Nuvel::DataStorage::Testing::StorageTest {};

TEST_F(BlendModeDriver, InPlaceOverChannelsWithUniformTiles)
{
    using IRect = Nuvel::Detail::RectT<int>;
    const Nuvel::ISize size(128, 64); // two tiles
    std::mt19937 rng(41);
    std::vector<uint8_t> bx(128 * 64), ba(128 * 64), sx(128 * 64), sa(128 * 64, 0);
    for (auto* v : {&bx, &ba, &sx})
        for (auto& s : *v)
            s = uint8_t(rng() % 256);
    // The source alpha is 0 over the first tile (the backdrop is copied) and
    // varies over the second.
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            sa[y * 128 + x] = uint8_t(rng() % 256);
    DataChannel dst(size, U8), dstA(size, U8), src(size, U8), srcA(size, U8);
    setData(dst, dst.rect(), bx.data(), 128);
    setData(dstA, dstA.rect(), ba.data(), 128);
    setData(src, src.rect(), sx.data(), 128);
    // Only the second tile is written: the first stays the uniform 0 tile
    // that a new channel starts with.
    setData(srcA, IRect(64, 0, 128, 64), sa.data() + 64, 128);
    auto op = GetDataProcessing_color_dodge(U8, U8, U8, U8, U8);
    op->SetMasterCoeff(0.8f);
    DataProcessingResult res;
    res.channel = &dst;
    res.region = Nuvel::Detail::tRegion<int>(IRect(0, 0, 128, 64));
    DataProcessingArgument x1, a1, x2, a2;
    // The backdrop colour is the same channel as the result, so the driver must hand tiles to the
    // operation without losing backdrop values that are still to be read.
    x1.channel = &dst;
    a1.channel = &dstA;
    x2.channel = &src;
    a2.channel = &srcA;
    DataProcessing(*op, res, x1, a1, x2, a2, nullptr);
    std::vector<uint8_t> got(128 * 64);
    getData(dst, dst.rect(), got.data(), 128);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const int i = y * 128 + x;
            // Over the first tile the expected value is the backdrop byte itself, whatever its own
            // alpha is. Over the second, each sample is worked out alone with the same coefficient
            // 0.8, so any difference comes from how the driver walks or pairs the tiles.
            const double want = x < 64 ? bx[i]
                                       : runSample(Mode::ColorDodge, {U8, U8, U8, U8}, 0.8f, false, bx[i], ba[i],
                                                   sx[i], sa[i]);
            ASSERT_EQ(got[i], want) << x << "," << y;
        }
}

} // namespace
