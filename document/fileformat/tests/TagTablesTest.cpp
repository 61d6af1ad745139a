#include "document/fileformat/TagTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel::Document::FileFormat;

struct RationalCase {
    double value;
    int numerator;
    int denominator;
};

class FloatToRationalCases : public ::testing::TestWithParam<RationalCase> {};

TEST_P(FloatToRationalCases, GivesTheExpectedFraction)
{
    const RationalCase& c = GetParam();
    const Rational r = FloatToRational<double>(c.value);
    EXPECT_EQ(r.numerator, c.numerator) << c.value;
    EXPECT_EQ(r.denominator, c.denominator) << c.value;
    const Rational f = FloatToRational<float>(float(c.value));
    EXPECT_EQ(f.numerator, c.numerator) << c.value;
    EXPECT_EQ(f.denominator, c.denominator) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatToRationalCases,
                         ::testing::Values(RationalCase{0.5, 1, 2}, RationalCase{0.3, 3, 10},
                                           RationalCase{1.0 / 3.0, 1, 3}, RationalCase{72.0, 72, 1},
                                           RationalCase{-2.5, -5, 2}, RationalCase{-0.5, -1, 2},
                                           RationalCase{0.0, 0, 1}, RationalCase{1.0 / 125.0, 1, 125}));

TEST(FloatToRational, StaysWithinToleranceForAwkwardValues)
{
    for (double x : {3.14159265358979, 0.001, 123.456, 2.8, 1e-3 / 7, 65535.75}) {
        const Rational r = FloatToRational<double>(x);
        ASSERT_NE(r.denominator, 0);
        EXPECT_LE(std::fabs(double(r) - x), std::fabs(x) / 1e5) << x;
    }
}

TEST(FloatToRational, OutOfRangeValuesAreDefined)
{
    EXPECT_EQ(FloatToRational<double>(std::nan("")).numerator, 0);
    EXPECT_EQ(FloatToRational<double>(std::nan("")).denominator, 1);
    EXPECT_EQ(FloatToRational<double>(1e300).numerator, std::numeric_limits<int>::max());
    EXPECT_EQ(FloatToRational<double>(-std::numeric_limits<double>::infinity()).numerator,
              -std::numeric_limits<int>::max());
    const Rational tiny = FloatToRational<double>(1e-12);
    EXPECT_NE(tiny.denominator, 0);
}

TEST(Rationals, UnsignedFormsAndConversions)
{
    const URational half(3.5);
    EXPECT_EQ(half.numerator, 7u);
    EXPECT_EQ(half.denominator, 2u);
    const URational minus(-1.0);
    EXPECT_EQ(minus.numerator, 4294967295u);
    EXPECT_EQ(minus.denominator, 1u);
    EXPECT_EQ(float(URational(1u, 3u)), 1.0f / 3.0f);
    EXPECT_TRUE(std::isinf(double(Rational(1, 0))));
}

TEST(TagTables, SizesAndLookups)
{
    EXPECT_EQ(IFDtagsCount, 33u);
    EXPECT_EQ(EXIFtagsCount, 49u);
    EXPECT_EQ(InteroperabilityIFDtagsCount, 2u);
    EXPECT_EQ(PrivateIFDtagsCount, 24u);
    const TAG* dt = FindTag(IFDtags, IFDtagsCount, "DateTime");
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->tag, 0x0132);
    EXPECT_EQ(WrittenType(dt->types), int(TIFF_DATETIME));
    EXPECT_EQ(dt->count, 20u);
    EXPECT_EQ(WrittenType(FindTag(EXIFtags, EXIFtagsCount, "PixelXDimension")->types), int(TIFF_LONG));
    EXPECT_EQ(WrittenType(FindTag(EXIFtags, EXIFtagsCount, "GainControl")->types), int(TIFF_SHORT));
    EXPECT_EQ(WrittenType(FindTag(IFDtags, IFDtagsCount, "DotRange")->types), int(TIFF_SHORT));
    EXPECT_EQ(FindTag(IFDtags, IFDtagsCount, "datetime"), nullptr);
    EXPECT_EQ(WrittenType(0x6), 0);
}
