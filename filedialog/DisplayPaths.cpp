#include "filedialog/DisplayPaths.h"

#include "filedialog/MountWatcher.h"

#include <QDir>
#include <QStringList>

#include <sys/stat.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The desktop's lookup of an item: succeeds when the item (a link's target)
// can be reached.
bool ItemReachable(const QString& path)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), &st) == 0;
}

// `path` without trailing separators; the root stays "/".
QString WithoutTrailingSlash(const QString& path)
{
    int end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    return path.left(end);
}

} // namespace

QString GetDisplayName(const QString& path)
{
    const QString trimmed = WithoutTrailingSlash(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    // A mounted volume shows its label, as the desktop names a stick.
    if (IsVolumePlace(trimmed)) {
        const QString label = VolumeLabel(trimmed);
        if (!label.isEmpty())
            return label;
    }
    const int slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString GetDisplayName(const QFileInfo& info)
{
    return GetDisplayName(info.absoluteFilePath());
}

QString GetDisplayPath(const QString& path)
{
    const QString absolute =
        path.startsWith(QLatin1Char('/')) ? path : QFileInfo(path).absoluteFilePath();
    QStringList parts;
    // A trailing "/" names the same folder, not a further component.
    QString prefix = WithoutTrailingSlash(absolute);
    while (!prefix.isEmpty()) {
        if (!ItemReachable(prefix))
            return path;
        parts.prepend(GetDisplayName(prefix));
        const int slash = prefix.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        prefix.truncate(slash);
    }
    // This desktop names its folders from the root: "/home/anna/Pictures".
    if (parts.size() == 1 && parts.first() == QLatin1String("/"))
        return parts.first();
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString GetRelativePath(const QString& base, const QString& path)
{
    if (!path.startsWith(base))
        return QString();
    const QString rest = path.mid(base.size());
    // "/a/bc" is not inside "/a/b": the rest must start a new component.
    if (!rest.isEmpty() && !base.endsWith(QLatin1Char('/')) && !rest.startsWith(QLatin1Char('/')))
        return QString();
    const int depth = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
    const QStringList name = GetDisplayName(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (name.size() < depth)
        return QString();
    return name.mid(name.size() - depth).join(QLatin1Char('/'));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
