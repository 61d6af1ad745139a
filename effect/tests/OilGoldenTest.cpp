/*
 * Paints the oil preset cases and compares them with stored pictures, then tests the comparison
 * helpers themselves. The parameterised test loads the photo of a case from cases(), paints it
 * with the case's preset and hands the result to matchesGolden(). The other tests check that
 * presets resolve to distinct options, that measure() counts differing pixels, and that a failed
 * match leaves pictures behind. Those failure tests write to a temporary folder of their own.
 */
#include "effect/tests/golden/GoldenCompare.h"
#include "effect/tests/golden/GoldenOil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Golden;

namespace {

class OilGolden : public ::testing::TestWithParam<Case>
{
};

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// so a photo or slug with a hyphen would not do.
std::string caseName(::testing::TestParamInfo<Case> const& info)
{
    return (info.param.photo + QLatin1Char('_') + info.param.slug).toStdString();
}

// A 12 x 8 picture of two colours for the comparison's own cases.
QImage twoColours()
{
    // The constructor leaves the pixels uninitialised; the loops set all 96 of them.
    QImage image(12, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, x < 6 ? qRgba(200, 40, 30, 255) : qRgba(20, 90, 220, 255));
    return image;
}

} // namespace

TEST_P(OilGolden, StrokesOfThePhotoMatchTheGolden)
{
    Case const& c = GetParam();
    QImage const photo = loadPhoto(c.photo);
    ASSERT_FALSE(photo.isNull()) << "photo " << c.photo.toStdString() << " missing";
    QImage const painting = paintOil(photo, presetOil(c.preset));
    ASSERT_FALSE(painting.isNull());
    EXPECT_TRUE(matchesGolden(painting, goldenName(QStringLiteral("oil"), c), paintingTolerance()));
}

INSTANTIATE_TEST_SUITE_P(Cases, OilGolden, ::testing::ValuesIn(cases()), caseName);

TEST(GoldenCases, PresetsAreShippedAndPaintDifferently)
{
    // A renamed or missing preset would silently give the defaults.
    OilstrOption const defaults;
    std::vector<OilstrOption> seen;
    for (Case const& c : cases()) {
        EXPECT_FALSE(presetRecords(c.preset).empty()) << c.preset.toStdString();
        OilstrOption const o = presetOil(c.preset);
        EXPECT_FALSE(o == defaults) << c.preset.toStdString();
        seen.push_back(o);
    }
    // cases(): photo-major, three presets each.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_FALSE(seen[0] == seen[1]);
    EXPECT_FALSE(seen[1] == seen[2]);
    EXPECT_FALSE(seen[0] == seen[2]);
    // Index 3 is the second photo's first preset, so it must equal index 0; this also shows that
    // the options do not depend on the photo.
    EXPECT_TRUE(seen[0] == seen[3]);
}

TEST(GoldenCompare, CountsPixelsBeyondTheTolerance)
{
    QImage const expected = twoColours();
    struct Row { int delta; int pixelsChanged; Tolerance tolerance; bool passes; };
    Row const rows[] = {
        {0, 0, {0, 0}, true},    // identical
        {1, 1, {0, 0}, false},   // exact: one step of one channel fails
        {1, 5, {1, 0}, true},    // within the channel tolerance
        {2, 3, {1, 3}, true},    // beyond it, but few enough pixels
        {2, 4, {1, 3}, false},   // one pixel too many
        {200, 1, {199, 0}, false},
    };
    for (Row const& r : rows) {
        QImage actual = expected;
        for (int i = 0; i < r.pixelsChanged; ++i) {
            // Each i gives a different column, so no pixel is changed twice. With at most five
            // changes they all stay in the left colour, whose blue is 30.
            QRgb const p = actual.pixel(i, i % 8);
            // Moves blue by exactly delta without leaving 0 to 255: a delta of 2 gives 28, while
            // 200 exceeds 30 and so gives 230.
            int const b = qBlue(p) >= r.delta ? qBlue(p) - r.delta : qBlue(p) + r.delta;
            actual.setPixel(i, i % 8, qRgba(qRed(p), qGreen(p), b, qAlpha(p)));
        }
        Difference const d = measure(actual, expected, r.tolerance.perChannel);
        ASSERT_TRUE(d.sameSize);
        // touched counts pixels with any difference, pixels only those beyond the tolerance. Five
        // pixels off by 1 under a tolerance of 1 give touched 5 and pixels 0.
        EXPECT_EQ(d.touched, r.pixelsChanged > 0 && r.delta > 0 ? r.pixelsChanged : 0);
        EXPECT_EQ(d.pixels <= r.tolerance.maxPixels, r.passes) << r.delta << " " << r.pixelsChanged;
    }
    // Alpha counts like a colour channel.
    QImage translucent = expected;
    translucent.setPixel(3, 3, qRgba(200, 40, 30, 254));
    EXPECT_EQ(measure(translucent, expected, 0).pixels, 1);
    // Sizes must match.
    EXPECT_FALSE(measure(expected.copy(0, 0, 12, 7), expected, 255).sameSize);
}

TEST(GoldenCompare, FailureKeepsActualExpectedAndDifference)
{
    // The golden folder is fixed, so the case uses a committed photo as the
    // "golden".
    QImage const photo = loadPhoto(QStringLiteral("rocket"));
    ASSERT_FALSE(photo.isNull());
    QImage changed = photo;
    // QImage shares its data until written, so this write detaches the copy and leaves photo as it
    // was loaded.
    changed.setPixel(10, 10, qRgba(0, 255, 0, 255));
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString const base = scratch.path() + QStringLiteral("/rocket");

    EXPECT_TRUE(matchesGolden(photo, QStringLiteral("rocket"), Tolerance{}, scratch.path()));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("-actual.png")));

    ::testing::AssertionResult const r = matchesGolden(changed, QStringLiteral("rocket"), Tolerance{}, scratch.path());
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find(base.toStdString()), std::string::npos) << r.message();
    QImage actual, expected, diff;
    ASSERT_TRUE(actual.load(base + QStringLiteral("-actual.png")));
    ASSERT_TRUE(expected.load(base + QStringLiteral("-expected.png")));
    ASSERT_TRUE(diff.load(base + QStringLiteral("-diff.png")));
    // PNG is lossless, so the saved pictures must equal their sources exactly, which also proves
    // that actual and expected were not swapped.
    EXPECT_EQ(measure(actual, changed, 0).touched, 0);
    EXPECT_EQ(measure(expected, photo, 0).touched, 0);
    // The difference picture is black except at the changed pixel.
    EXPECT_EQ(qRgb(0, 0, 0), diff.pixel(0, 0) | 0xFF000000u);
    EXPECT_NE(qRgb(0, 0, 0), diff.pixel(10, 10) | 0xFF000000u);
    // One pixel allowed: passes.
    EXPECT_TRUE(matchesGolden(changed, QStringLiteral("rocket"), Tolerance{255, 1}, scratch.path()));
}

TEST(GoldenCompare, MissingGoldenFails)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ::testing::AssertionResult const r =
        matchesGolden(twoColours(), QStringLiteral("no-such-golden"), Tolerance{255, 1 << 30}, scratch.path());
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("missing"), std::string::npos) << r.message();
    EXPECT_TRUE(QFile::exists(scratch.path() + QStringLiteral("/no-such-golden-actual.png")));
}
