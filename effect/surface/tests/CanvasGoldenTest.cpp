#include "effect/tests/golden/GoldenCanvas.h"
#include "effect/tests/golden/GoldenCompare.h"

#include <gtest/gtest.h>

using namespace Golden;

namespace {

class CanvasGolden : public ::testing::TestWithParam<Case>
{
};

std::string caseName(::testing::TestParamInfo<Case> const& info)
{
    return (info.param.photo + QLatin1Char('_') + info.param.slug).toStdString();
}

} // namespace

// The stage alone: its input is the committed oil golden, so a change of
// the strokes does not show here.
TEST_P(CanvasGolden, CanvasOverThePaintingMatchesTheGolden)
{
    Case const& c = GetParam();
    QImage painting;
    ASSERT_TRUE(painting.load(dataDir() + QLatin1Char('/') + goldenName(QStringLiteral("oil"), c) +
                              QStringLiteral(".png")))
        << "oil golden of " << goldenName(QStringLiteral("oil"), c).toStdString() << " missing";
    SurfaceOption option = canvasOptions(c);
    ASSERT_TRUE(option.canvas);
    ASSERT_TRUE(loadCanvasTexture(option)) << option.texture.fileName.toStdString();
    QImage const result = paintCanvas(painting, option);
    ASSERT_FALSE(result.isNull());
    EXPECT_TRUE(matchesGolden(result, goldenName(QStringLiteral("canvas"), c), paintingTolerance()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasGolden, ::testing::ValuesIn(cases()), caseName);

TEST(CanvasGoldenCases, TheDefaultPresetBringsItsOwnCanvas)
{
    // The default preset's canvas comes from its records, not from the
    // table of the other presets.
    for (Case const& c : cases()) {
        if (c.slug != QLatin1String("intense"))
            continue;
        SurfaceOption const o = canvasOptions(c);
        EXPECT_TRUE(o.canvas);
        EXPECT_EQ(o.texture.fileName, QStringLiteral("3-Surface/001.jpg"));
        EXPECT_DOUBLE_EQ(o.lightX, -0.46);
        EXPECT_DOUBLE_EQ(o.lightY, -0.59);
    }
}
