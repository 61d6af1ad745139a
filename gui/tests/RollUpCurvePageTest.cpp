// The gallery page of roll-up boxes, roll-up bars and tone curves against
// its goldens (made by `build/bin/widget_gallery gui/tests/data`), exactly.
#include "gui/tools/WidgetGallery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace {

struct SkinCase {
    char const* style;
    char const* suffix;
};

class RollUpCurvePage : public ::testing::TestWithParam<SkinCase> {};

TEST_P(RollUpCurvePage, MatchesItsGolden)
{
    WidgetGallery::Page const* page = nullptr;
    for (WidgetGallery::Page const& p : WidgetGallery::pages())
        if (QByteArray(p.name) == "rollup-curve")
            page = &p;
    ASSERT_NE(page, nullptr);
    QString const name = QStringLiteral("widgets-rollup-curve-%1.png").arg(QLatin1String(GetParam().suffix));
    QImage const expected(QStringLiteral(CORVANTA_TEST_DATA "/") + name);
    ASSERT_FALSE(expected.isNull()) << "missing golden " << name.toStdString();
    QImage const actual =
        WidgetGallery::renderPage(*page, QLatin1String(GetParam().style)).convertToFormat(expected.format());
    if (actual != expected) {
        QDir().mkpath(QStringLiteral("gallery-diff"));
        actual.save(QStringLiteral("gallery-diff/actual-") + name);
        expected.save(QStringLiteral("gallery-diff/expected-") + name);
    }
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << "written to gallery-diff/ in the working folder";
}

INSTANTIATE_TEST_SUITE_P(Skins, RollUpCurvePage,
                         ::testing::Values(SkinCase{"NuvelStyle", "light"}, SkinCase{"DarkStyle", "dark"}));

} // namespace
