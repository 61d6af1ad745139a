// The gallery pages of the oil-stroke, stroke-variation and signature
// panels match their goldens in the light and dark skins, pixel for pixel.
// Renew the goldens only after a deliberate change, with
// `build/bin/widget_gallery app/tests/data` (keep only the
// widgets-{oil,varying,sign}-panel*.png files of its output), and look at
// them.
#include "gui/tools/WidgetGallery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstring>

namespace {

struct PanelPageCase
{
    char const* page;
    char const* style;
    char const* suffix;
};

class PanelPageGolden : public ::testing::TestWithParam<PanelPageCase>
{
};

TEST_P(PanelPageGolden, MatchesTheGolden)
{
    PanelPageCase const c = GetParam();
    WidgetGallery::Page const* page = nullptr;
    for (auto const& p : WidgetGallery::pages())
        if (std::strcmp(p.name, c.page) == 0)
            page = &p;
    ASSERT_TRUE(page) << "the page " << c.page << " is not registered";
    QImage const actual =
        WidgetGallery::renderPage(*page, QLatin1String(c.style)).convertToFormat(QImage::Format_ARGB32);
    QString const name = QStringLiteral("widgets-%1-%2.png").arg(QLatin1String(c.page), QLatin1String(c.suffix));
    QImage const golden = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + name).convertToFormat(QImage::Format_ARGB32);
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
        ADD_FAILURE() << "the page differs from " << name.toStdString() << " (" << differing << " pixels; sizes "
                      << actual.width() << "x" << actual.height() << " and " << golden.width() << "x"
                      << golden.height() << "); the rendering is in " << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PanelPageGolden,
    ::testing::Values(PanelPageCase{"oil-panel", "NuvelStyle", "light"}, PanelPageCase{"oil-panel", "DarkStyle", "dark"},
                      PanelPageCase{"varying-panel", "NuvelStyle", "light"},
                      PanelPageCase{"varying-panel", "DarkStyle", "dark"},
                      PanelPageCase{"sign-panel-text", "NuvelStyle", "light"},
                      PanelPageCase{"sign-panel-text", "DarkStyle", "dark"},
                      PanelPageCase{"sign-panel-picture", "NuvelStyle", "light"},
                      PanelPageCase{"sign-panel-picture", "DarkStyle", "dark"}));

} // namespace
