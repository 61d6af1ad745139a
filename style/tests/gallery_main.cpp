// Writes the skin gallery of the light and dark skins as PNG files:
//   build/bin/style_gallery OUTPUT_FOLDER
// writes OUTPUT_FOLDER/gallery-light.png and gallery-dark.png, and the
// table of tabs tabs-light.png and tabs-dark.png (offscreen
// platform). Run with style/tests/data as the folder to renew the goldens
// the style tests compare with, after a deliberate change of the drawing.
#include "Gallery.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: style_gallery OUTPUT_FOLDER\n");
        return 2;
    }
    QDir const out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "style_gallery: cannot make %s\n", argv[1]);
        return 1;
    }
    struct {
        char const* style;
        char const* file;
        QImage (*render)(QString const&);
    } const pictures[] = {{"NuvelStyle", "gallery-light.png", GalleryTest::renderGallery},
                          {"DarkStyle", "gallery-dark.png", GalleryTest::renderGallery},
                          {"NuvelStyle", "tabs-light.png", GalleryTest::renderTabTable},
                          {"DarkStyle", "tabs-dark.png", GalleryTest::renderTabTable}};
    for (auto const& picture : pictures) {
        QString const path = out.filePath(QLatin1String(picture.file));
        if (!picture.render(QLatin1String(picture.style)).save(path)) {
            std::fprintf(stderr, "style_gallery: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
