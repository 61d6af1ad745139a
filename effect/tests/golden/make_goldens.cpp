// Remakes the golden paintings: for every case the oil stage from the
// photo, the canvas stage over that painting, the signature stage over the
// canvas, and the whole effect from the photo, written as PNG files into
// the folder given (the committed goldens are in effect/tests/data/golden).
//
// Run on purpose only, after a deliberate change of how the effect paints,
// and look at every picture before committing it (docs/goldens.md).
//
//   make_goldens FOLDER

#include "effect/tests/golden/GoldenCanvas.h"
#include "effect/tests/golden/GoldenCompare.h"
#include "effect/tests/golden/GoldenSignature.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_goldens FOLDER\n");
        return 2;
    }
    QString const folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_goldens: cannot make %s\n", argv[1]);
        return 1;
    }
    auto save = [&](QImage const& image, QString const& name) {
        QString const path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (image.isNull() || !image.save(path, "PNG")) {
            std::fprintf(stderr, "make_goldens: could not make %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    };
    int failures = 0;
    for (Golden::Case const& c : Golden::cases()) {
        QImage const photo = Golden::loadPhoto(c.photo);
        if (photo.isNull()) {
            std::fprintf(stderr, "make_goldens: no photo %s in %s\n", qPrintable(c.photo),
                         qPrintable(Golden::dataDir()));
            return 1;
        }
        QImage const oil = Golden::paintOil(photo, Golden::presetOil(c.preset));
        failures += !save(oil, Golden::goldenName(QStringLiteral("oil"), c));
        Golden::SurfaceOption canvasOption = Golden::canvasOptions(c);
        QImage canvas;
        if (Golden::loadCanvasTexture(canvasOption))
            canvas = Golden::paintCanvas(oil, canvasOption);
        failures += !save(canvas, Golden::goldenName(QStringLiteral("canvas"), c));
        QImage const signature = Golden::paintSignature(canvas, Golden::signatureOptions(c));
        failures += !save(signature, Golden::goldenName(QStringLiteral("signature"), c));
        QImage const whole = Golden::paintWhole(photo, c);
        failures += !save(whole, Golden::goldenName(QStringLiteral("whole"), c));
        // The stages in a row must give the whole effect.
        Golden::Difference const d = Golden::measure(whole, signature, 0);
        if (!d.sameSize || d.touched != 0)
            std::fprintf(stderr, "make_goldens: %s: the whole effect differs from the stages in %lld pixels\n",
                         qPrintable(Golden::goldenName(QStringLiteral("whole"), c)), d.touched);
    }
    return failures ? 1 : 0;
}
