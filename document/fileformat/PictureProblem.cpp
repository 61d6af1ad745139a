#include "document/fileformat/PictureProblem.h"

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatManager.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The name a user knows the file by.
QString shownName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

QString UnreadPictureText(const QString& path, const FileFormatManager& manager)
{
    const QString name = shownName(path);
    switch (manager.LastErrorKind()) {
    case ErrorKind::OpenError:
        if (!QFileInfo::exists(path))
            return QCoreApplication::translate("FileFormat", "%1 does not exist").arg(name);
        return QCoreApplication::translate("FileFormat", "%1 cannot be opened: %2").arg(name, manager.LastErrorText());
    case ErrorKind::BadFileFormat:
        return QCoreApplication::translate("FileFormat", "%1 is not a picture this program reads").arg(name);
    case ErrorKind::ReadError:
        return DamagedPictureText(path);
    case ErrorKind::LimitExceeded:
        return QCoreApplication::translate("FileFormat", "%1 is larger than this program reads (%2)")
            .arg(name, manager.LastErrorText());
    default:
        break;
    }
    if (manager.LastErrorText().isEmpty())
        return NoPictureText(path);
    return QCoreApplication::translate("FileFormat", "%1 cannot be read: %2").arg(name, manager.LastErrorText());
}

QString DamagedPictureText(const QString& path)
{
    return QCoreApplication::translate("FileFormat", "%1 is damaged: the file ends before the image is complete")
        .arg(shownName(path));
}

QString NoPictureText(const QString& path)
{
    return QCoreApplication::translate("FileFormat", "%1 holds no picture").arg(shownName(path));
}

QString CorruptPictureText(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("FileFormat", "%1 is damaged: %2").arg(shownName(path), reason);
}

QString DamagedPictureText(const QString& path, const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TMP/FileHints"))
        return QString();
    const shared_ptr<MetaDataSection>& hints = metadata->GetSection("/TMP/FileHints");
    if (!hints)
        return QString();
    if (!hints->GetValue(kDamaged).toString().isEmpty())
        return DamagedPictureText(path);
    const QString corrupt = hints->GetValue(kCorruptData).toString();
    if (!corrupt.isEmpty())
        return CorruptPictureText(path, corrupt);
    return QString();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
