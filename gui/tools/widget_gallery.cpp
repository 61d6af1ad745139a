// Writes every page of the widget gallery in the light and dark skins:
//   build/bin/widget_gallery OUTPUT_FOLDER
// writes OUTPUT_FOLDER/widgets-PAGE-light.png and widgets-PAGE-dark.png
// (offscreen platform) and prints each path.
#include "WidgetGallery.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt reads the platform name while the application object is constructed, so the variable is
    // set before. The last argument 0 of setenv keeps a value the user has already set.
    QApplication app(argc, argv);
    // Counted after QApplication has taken its own options, such as -platform, out of argv. Wrong
    // usage returns 2, a failed folder or file 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget_gallery OUTPUT_FOLDER\n");
        return 2;
    }
    QDir const out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "widget_gallery: cannot make %s\n", argv[1]);
        return 1;
    }
    struct {
        char const* style;
        char const* suffix;
    } const skins[] = {{"NuvelStyle", "light"}, {"DarkStyle", "dark"}};
    // An empty gallery is reported but is no failure: the loop does nothing and the result is 0.
    if (WidgetGallery::pages().empty())
        std::fprintf(stderr, "widget_gallery: no pages registered\n");
    for (auto const& page : WidgetGallery::pages()) {
        for (auto const& skin : skins) {
            QString const path = out.filePath(
                QStringLiteral("widgets-%1-%2.png").arg(QLatin1String(page.name), QLatin1String(skin.suffix)));
            // The first image that cannot be written ends the run; those written before it stay.
            if (!WidgetGallery::renderPage(page, QLatin1String(skin.style)).save(path)) {
                std::fprintf(stderr, "widget_gallery: cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
        }
    }
    return 0;
}
