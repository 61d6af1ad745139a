// Paints the preview pictures of the preset combo box: one picture per
// entry before the separator, 360 x 457 pixels, named 00_NN.png (00_00 the
// default entry, then the shipped presets in file order).
//
//   app_preset_previews PHOTO FOLDER
//
// The photo is cut to the pictures' proportions around its centre and
// scaled to their size; each preset paints its oil strokes and, when it
// asks for one, its canvas. No signature: the pictures are small.
#include "app/FilterEntry.h"
#include "app/HostImage.h"
#include "app/OptionsBlock.h"
#include "app/Presets.h"
#include "colorstorage/QImageExchange.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/CorvantaFilter.h"
#include "effect/surface/SurfaceRelief.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

const QSize kPreviewSize(360, 457);

QImage previewCut(QImage const& photo)
{
    QSize cut = kPreviewSize.scaled(photo.size(), Qt::KeepAspectRatio);
    QRect const area(QPoint((photo.width() - cut.width()) / 2, (photo.height() - cut.height()) / 2), cut);
    return photo.copy(area)
        .scaled(kPreviewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

bool paint(QImage const& photo, sPluginOption options, QString const& file)
{
    PixelPlane plane;
    QImage2DataStorage(plane, photo, false, true);
    toWorkingFormat(plane);
    Effect::CorvantaFilter filter;
    if (!filter.FilterCore(nullptr, options.oilstr, plane.rect(), plane, plane, nullptr, nullptr, nullptr))
        return false;
    if (options.surface.canvas &&
        (!loadCanvasTexture(options.surface) ||
         !Surface::SurfaceMakeResult(options.surface, plane.rect(), plane.size(), plane, nullptr)))
        return false;
    QImage out;
    DataStorage2QImage(out, plane, true);
    return out.convertToFormat(QImage::Format_RGB888).save(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_preset_previews PHOTO FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Document::FileFormat::RegisterImageFormats();
    QImage const source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 3;
    }
    QImage const photo = previewCut(source);
    QDir const folder(QString::fromLocal8Bit(argv[2]));
    QStringList const names = builtInPresetNames();
    for (int i = 0; i <= names.size(); ++i) {
        sPluginOption options;
        if (i > 0 && !builtInPresetOptions(names[i - 1], &options)) {
            std::fprintf(stderr, "unknown preset %s\n", qPrintable(names[i - 1]));
            return 3;
        }
        QString const file = folder.filePath(QStringLiteral("00_%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!paint(photo, options, file)) {
            std::fprintf(stderr, "cannot paint %s\n", qPrintable(file));
            return 4;
        }
        std::printf("%s %s\n", qPrintable(file), i > 0 ? qPrintable(names[i - 1]) : "(default)");
    }
    return 0;
}
