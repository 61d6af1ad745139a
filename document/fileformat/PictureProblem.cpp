/*
 * Turns the outcome of reading a picture into one translated sentence for the user.
 * UnreadPictureText starts from the manager's last error kind and text and hands most cases to the
 * smaller functions, which each word one kind of failure. The DamagedPictureText overload that
 * takes metadata starts from the hints stored under "/TMP/FileHints" instead. The functions keep
 * no state, but UnreadPictureText depends on the manager's last error, so call it before that
 * manager is used again.
 */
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
QString shownName(const QString& path, const QString& shown)
{
    // A name given by the caller wins over the path. A path that ends in a slash has no file name,
    // so "/a/b/" is shown whole rather than as an empty name.
    if (!shown.isEmpty())
        return shown;
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

QString UnopenedPictureText(const QString& path, const QString& reason, const QString& shown)
{
    const QString name = shownName(path, shown);
    // QFileInfo::exists follows links, so a link whose target is gone counts as missing. The
    // second test keeps "does not exist" for paths where not even a link stands.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return QCoreApplication::translate("FileFormat", "%1 does not exist").arg(name);
    // The two-argument arg() fills both places in one pass, so a file name that contains "%2" is
    // not replaced by the reason.
    return QCoreApplication::translate("FileFormat", "%1 cannot be opened: %2").arg(name, reason);
}

QString NotAPictureText(const QString& path, const QString& shown)
{
    return QCoreApplication::translate("FileFormat", "%1 is not a picture this program reads")
        .arg(shownName(path, shown));
}

QString UnreadPictureText(const QString& path, const FileFormatManager& manager, const QString& shown)
{
    const QString name = shownName(path, shown);
    switch (manager.LastErrorKind()) {
    case ErrorKind::OpenError:
        return UnopenedPictureText(path, manager.LastErrorText(), shown);
    case ErrorKind::BadFileFormat:
        return NotAPictureText(path, shown);
    case ErrorKind::ReadError: {
        // A reader that found a value the format rules out says which
        // ("Damaged file! The white level 910180 lies above ..."): that is
        // the reason, not a file cut short. The bare "Damaged file!" is a
        // structure the format does not allow, which need not be a short
        // file; other words (a library's, "Read error!") mean the data ended.
        const QString damaged = QCoreApplication::translate("FileFormat", "Damaged file!");
        // The match is on translated words, so it holds only while the reader's text came from the
        // same translation.
        const QString text = manager.LastErrorText().trimmed();
        if (text == damaged)
            return MalformedPictureText(path, shown);
        const QString prefix = damaged + QLatin1Char(' ');
        if (text.startsWith(prefix) && !text.mid(prefix.size()).trimmed().isEmpty())
            return CorruptPictureText(path, text.mid(prefix.size()).trimmed(), shown);
        return DamagedPictureText(path, shown);
    }
    case ErrorKind::LimitExceeded:
        return QCoreApplication::translate("FileFormat", "%1 is larger than this program reads (%2)")
            .arg(name, manager.LastErrorText());
    default:
        break;
    }
    // Reached by the kinds without a case above; without an error text there is no reason to
    // quote.
    if (manager.LastErrorText().isEmpty())
        return NoPictureText(path, shown);
    return QCoreApplication::translate("FileFormat", "%1 cannot be read: %2").arg(name, manager.LastErrorText());
}

QString MalformedPictureText(const QString& path, const QString& shown)
{
    return QCoreApplication::translate("FileFormat", "%1 is damaged: its data does not follow its format")
        .arg(shownName(path, shown));
}

QString DamagedPictureText(const QString& path, const QString& shown)
{
    return QCoreApplication::translate("FileFormat", "%1 is damaged: the file ends before the image is complete")
        .arg(shownName(path, shown));
}

QString NoPictureText(const QString& path, const QString& shown)
{
    return QCoreApplication::translate("FileFormat", "%1 holds no picture").arg(shownName(path, shown));
}

QString CorruptPictureText(const QString& path, const QString& reason, const QString& shown)
{
    return QCoreApplication::translate("FileFormat", "%1 is damaged: %2").arg(shownName(path, shown), reason);
}

// An empty result means that the metadata reports no damage, null metadata included.
QString DamagedPictureText(const QString& path, const shared_ptr<MetaData>& metadata, const QString& shown)
{
    if (!metadata || !metadata->IsExistSection("/TMP/FileHints"))
        return QString();
    const shared_ptr<MetaDataSection>& hints = metadata->GetSection("/TMP/FileHints");
    if (!hints)
        return QString();
    // This hint acts as a flag whose words are not shown, and it wins when both hints are set; the
    // text of kCorruptData becomes the reason.
    if (!hints->GetValue(kDamaged).toString().isEmpty())
        return DamagedPictureText(path, shown);
    const QString corrupt = hints->GetValue(kCorruptData).toString();
    if (!corrupt.isEmpty())
        return CorruptPictureText(path, corrupt, shown);
    return QString();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
