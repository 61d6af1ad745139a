/*
 * Skin files are opened through the shared regular-file check, and images are decoded from the
 * opened file, with a failure reported as false.
 */
#include "style/SkinFiles.h"

#include "base/RegularFile.h"

#include <QImage>
#include <QImageReader>

namespace Nuvel {
namespace Style {

bool openSkinFile(QFile& file, QString const& path)
{
    QString why;
    switch (openRegularFile(file, path, kMaxSkinFileBytes, &why)) {
    case RegularFileResult::Ok:
        return true;
    case RegularFileResult::Missing:
        return false;  // a skin need not hold every file
    default:
        qWarning("skin file %s: %s; not read", qPrintable(path), qPrintable(why));
        return false;
    }
}

bool loadSkinImage(QString const& path, QPixmap& out)
{
    QFile file;
    if (!openSkinFile(file, path))
        return false;
    // The reader works on the open file, not its path, so the checks made by openSkinFile also
    // cover the image.
    QImageReader reader(&file);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    out = QPixmap::fromImage(image);
    return !out.isNull();
}

} // namespace Style
} // namespace Nuvel
