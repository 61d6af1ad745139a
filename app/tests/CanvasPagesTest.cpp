// The gallery pages of the canvas panel, the texture browser and the image
// well with the light widget match their goldens in the light and dark
// skins, pixel for pixel. Renew the goldens only after a deliberate change,
// with `build/bin/widget_gallery DIR` and copying widgets-canvas-panel-*,
// widgets-texture-browser-* and widgets-well-light-* from DIR into
// app/tests/data; look at them first.
#include "gui/tools/WidgetGallery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstring>

namespace {

struct CanvasPageCase {
    char const* page;
    char const* style;
    char const* suffix;
};

class CanvasPageGolden : public ::testing::TestWithParam<CanvasPageCase> {};

TEST_P(CanvasPageGolden, MatchesTheGolden)
{
    CanvasPageCase const& c = GetParam();
    WidgetGallery::Page const* page = nullptr;
    for (auto const& p : WidgetGallery::pages())
        if (std::strcmp(p.name, c.page) == 0)
            page = &p;
    ASSERT_TRUE(page) << "the page " << c.page << " is not registered";
    QImage const actual =
        WidgetGallery::renderPage(*page, QLatin1String(c.style)).convertToFormat(QImage::Format_ARGB32);
    QString const name = QStringLiteral("widgets-%1-%2.png").arg(QLatin1String(c.page), QLatin1String(c.suffix));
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
        ADD_FAILURE() << "the page differs from " << name.toStdString() << " (" << differing << " pixels; sizes "
                      << actual.width() << "x" << actual.height() << " and " << golden.width() << "x"
                      << golden.height() << "); the rendering is in " << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CanvasPageGolden,
                         ::testing::Values(CanvasPageCase{"canvas-panel", "NuvelStyle", "light"},
                                           CanvasPageCase{"canvas-panel", "DarkStyle", "dark"},
                                           CanvasPageCase{"texture-browser", "NuvelStyle", "light"},
                                           CanvasPageCase{"texture-browser", "DarkStyle", "dark"},
                                           CanvasPageCase{"well-light", "NuvelStyle", "light"},
                                           CanvasPageCase{"well-light", "DarkStyle", "dark"}));

} // namespace
