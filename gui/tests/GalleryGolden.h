#pragma once
// Checks a page of the widget gallery against its golden picture, pixel for
// pixel. The goldens are "widgets-<page>-<suffix>.png" in a test data
// folder, made by `build/bin/widget_gallery DIR`; on a difference the
// rendering is written as "actual-widgets-<page>-<suffix>.png" to the
// working folder so that it can be looked at and, after a deliberate
// change, copied over the golden.
#include "gui/tools/WidgetGallery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <cstring>

namespace GalleryGolden {

// A page drawn in one skin: the page's name, the style's name and the
// golden's suffix ("light", "dark").
struct Case {
    char const* page;
    char const* style;
    char const* suffix;
};

inline void expectPageMatches(Case const& c, QString const& dataDir)
{
    WidgetGallery::Page const* page = nullptr;
    for (auto const& p : WidgetGallery::pages())
        if (std::strcmp(p.name, c.page) == 0)
            page = &p;
    ASSERT_TRUE(page) << "the page " << c.page << " is not registered";
    QImage const actual =
        WidgetGallery::renderPage(*page, QLatin1String(c.style)).convertToFormat(QImage::Format_ARGB32);
    QString const name = QStringLiteral("widgets-%1-%2.png").arg(QLatin1String(c.page), QLatin1String(c.suffix));
    QImage const golden = QImage(dataDir + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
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

} // namespace GalleryGolden
