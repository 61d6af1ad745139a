// The gallery page of the parameter controls matches its goldens in the
// light and dark skins, pixel for pixel. Renew the goldens only after a
// deliberate change, with `build/bin/widget_gallery gui/tests/data` (keep
// only widgets-param-*.png of its output), and look at them.
#include "gui/tools/WidgetGallery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstring>

namespace {

struct GoldenCase {
    char const* style;
    char const* suffix;
};

class ParamPageGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ParamPageGolden, MatchesTheGolden)
{
    WidgetGallery::Page const* page = nullptr;
    for (auto const& p : WidgetGallery::pages())
        if (std::strcmp(p.name, "param") == 0)
            page = &p;
    ASSERT_TRUE(page) << "the page \"param\" is not registered";
    QImage const actual =
        WidgetGallery::renderPage(*page, QLatin1String(GetParam().style)).convertToFormat(QImage::Format_ARGB32);
    QString const name = QStringLiteral("widgets-param-%1.png").arg(QLatin1String(GetParam().suffix));
    QImage const golden =
        QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + name).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(golden.isNull()) << "missing golden " << name.toStdString();
    int differing = 0;
    if (actual.size() == golden.size()) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (actual.pixel(x, y) != golden.pixel(x, y))
                    ++differing;
    }
    if (actual.size() != golden.size() || differing > 0) {
        QString const out = QDir::current().filePath(QStringLiteral("actual-") + name);
        actual.save(out);
        ADD_FAILURE() << "the page differs from " << name.toStdString() << " (" << differing
                      << " pixels; sizes " << actual.width() << "x" << actual.height() << " and " << golden.width()
                      << "x" << golden.height() << "); the rendering is in " << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, ParamPageGolden,
                         ::testing::Values(GoldenCase{"NuvelStyle", "light"}, GoldenCase{"DarkStyle", "dark"}));

} // namespace
