/*
 * Checks each golden case in two ways: the signature stage alone, painted over a canvas image read
 * from disk, and the whole effect starting from the photo. Since the first test takes its canvas
 * from a stored golden, a change in an earlier stage can show only in the second.
 */
#include "effect/tests/golden/GoldenCompare.h"
#include "effect/tests/golden/GoldenSignature.h"

#include <gtest/gtest.h>

using namespace Golden;

namespace {

class SignatureGolden : public ::testing::TestWithParam<Case>
{
};

// Photo and slug together name the test, so each pair must be unique and hold only letters, digits
// and underscores, as gtest requires.
std::string caseName(::testing::TestParamInfo<Case> const& info)
{
    return (info.param.photo + QLatin1Char('_') + info.param.slug).toStdString();
}

} // namespace

// The stage alone, over the committed canvas golden.
TEST_P(SignatureGolden, SignatureOverTheCanvasMatchesTheGolden)
{
    Case const& c = GetParam();
    QImage canvas;
    ASSERT_TRUE(canvas.load(dataDir() + QLatin1Char('/') + goldenName(QStringLiteral("canvas"), c) +
                            QStringLiteral(".png")))
        << "canvas golden of " << goldenName(QStringLiteral("canvas"), c).toStdString() << " missing";
    ArtsignOption const option = signatureOptions(c);
    // A case without an enabled signature stops here instead of being compared.
    ASSERT_TRUE(option.enabled);
    QImage const result = paintSignature(canvas, option);
    ASSERT_FALSE(result.isNull());
    EXPECT_TRUE(matchesGolden(result, goldenName(QStringLiteral("signature"), c), paintingTolerance()));
}

// From the photo through the three stages the way the application runs
// them.
TEST_P(SignatureGolden, WholeEffectMatchesTheGolden)
{
    Case const& c = GetParam();
    QImage const photo = loadPhoto(c.photo);
    ASSERT_FALSE(photo.isNull());
    QImage const result = paintWhole(photo, c);
    ASSERT_FALSE(result.isNull());
    EXPECT_TRUE(matchesGolden(result, goldenName(QStringLiteral("whole"), c), paintingTolerance()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureGolden, ::testing::ValuesIn(cases()), caseName);
