#include "filedialog/MountWatcher.h"

#include "filedialog/DisplayPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// A mount table longer than this is not a mount table.
constexpr qint64 kMaxMountTableBytes = 16 * 1024 * 1024;

QMutex& SourceMutex()
{
    static QMutex mutex;
    return mutex;
}

VolumeSource& SourceSlot()
{
    static VolumeSource source = DefaultVolumeSource();
    return source;
}

QString UserName()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

// Decodes the "\ooo" escapes the kernel writes for blanks, line feeds and
// backslashes in paths.
QString DecodeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\') {
            const QByteArray digits = field.mid(i + 1, 3);
            const bool octal = digits.size() == 3 &&
                std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '7'; });
            if (octal) {
                out.append(static_cast<char>(digits.toInt(nullptr, 8) & 0xff));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QFile::decodeName(out);
}

// One line of the mount table: where and what is mounted.
struct MountEntry {
    QString point;
    QString device;
};

std::vector<MountEntry> ReadMountEntries(const QString& mountTable);

// udev writes a label's blanks and other unsafe bytes as "\xHH".
QString DecodeLabel(const QString& name)
{
    QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\\' && i + 3 < bytes.size() && bytes.at(i + 1) == 'x') {
            bool ok = false;
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(bytes.at(i));
    }
    return QString::fromUtf8(out);
}

QString CleanLocalPath(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

bool IsVolumePlaceOf(const QString& localPath, const QStringList& roots)
{
    const QString path = CleanLocalPath(localPath);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1)
        return false;
    const QString parent = slash == 0 ? QStringLiteral("/") : path.left(slash);
    bool parentIsRoot = false;
    for (const QString& root : roots) {
        const QString r = CleanLocalPath(root);
        if (r == path)
            return false;
        if (r == parent)
            parentIsRoot = true;
    }
    return parentIsRoot;
}

bool IsInsideVolumeOf(const QString& localPath, const QStringList& roots)
{
    for (const QString& root : roots) {
        const QString r = CleanLocalPath(root);
        const QString prefix = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
        if (localPath.startsWith(prefix) && localPath.size() > prefix.size())
            return true;
    }
    return false;
}

} // namespace

VolumeSource DefaultVolumeSource()
{
    VolumeSource source;
    source.mountTable = QStringLiteral("/proc/self/mountinfo");
    const QString user = UserName();
    if (!user.isEmpty() && !user.contains(QLatin1Char('/'))) {
        source.roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    }
    source.roots << QStringLiteral("/media") << QStringLiteral("/mnt");
    source.labelFolder = QStringLiteral("/dev/disk/by-label");
    return source;
}

VolumeSource CurrentVolumeSource()
{
    QMutexLocker lock(&SourceMutex());
    return SourceSlot();
}

void SetVolumeSource(const VolumeSource& source)
{
    QMutexLocker lock(&SourceMutex());
    SourceSlot() = source;
}

QStringList ReadMountPoints(const QString& mountTable)
{
    QStringList points;
    for (const MountEntry& entry : ReadMountEntries(mountTable))
        points << entry.point;
    return points;
}

namespace {

std::vector<MountEntry> ReadMountEntries(const QString& mountTable)
{
    std::vector<MountEntry> entries;
    QFile file(mountTable);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    // Files under /proc report no size: read until the end, within a bound.
    QByteArray data;
    while (data.size() < kMaxMountTableBytes) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        data.append(chunk);
    }
    if (data.size() >= kMaxMountTableBytes)
        return entries;
    for (const QByteArray& line : data.split('\n')) {
        // id, parent id, major:minor, root, mount point, options, optional
        // fields, "-", file system type, source, super options.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || fields.at(4).isEmpty())
            continue;
        MountEntry entry;
        entry.point = DecodeMountField(fields.at(4));
        const int dash = fields.indexOf("-", 5);
        if (dash > 0 && dash + 2 < fields.size())
            entry.device = DecodeMountField(fields.at(dash + 2));
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

QStringList VolumePaths(const VolumeSource& source)
{
    QStringList paths;
    for (const QString& point : ReadMountPoints(source.mountTable)) {
        const QString path = CleanLocalPath(point);
        if (IsVolumePlaceOf(path, source.roots) && !paths.contains(path))
            paths << path;
    }
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        const int byName = GetDisplayName(a).compare(GetDisplayName(b), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    return paths;
}

QList<QUrl> GetVolumeUrls()
{
    QList<QUrl> urls;
    for (const QString& path : VolumePaths(CurrentVolumeSource()))
        urls << QUrl::fromLocalFile(path);
    return urls;
}

QUrl GetComputerPlaceUrl()
{
    return QUrl::fromLocalFile(QStringLiteral("/"));
}

bool IsComputerPlace(const QUrl& url)
{
    return url.isLocalFile() && CleanLocalPath(url.toLocalFile()) == QLatin1String("/");
}

QList<QUrl> GetStartPlaceUrls()
{
    QList<QUrl> urls{GetComputerPlaceUrl()};
    for (const QUrl& url : GetVolumeUrls() + GetUserPlaceUrls())
        if (!urls.contains(url))
            urls << url;
    return urls;
}

QList<QUrl> GetUserPlaceUrls()
{
    QList<QUrl> urls;
    for (auto location : {QStandardPaths::HomeLocation, QStandardPaths::DocumentsLocation,
                          QStandardPaths::PicturesLocation, QStandardPaths::DesktopLocation}) {
        const QString path = CleanLocalPath(QStandardPaths::writableLocation(location));
        const QUrl url = QUrl::fromLocalFile(path);
        if (!path.isEmpty() && QFileInfo(path).isDir() && !urls.contains(url))
            urls << url;
    }
    return urls;
}

QString VolumeLabel(const QString& mountPath)
{
    const VolumeSource source = CurrentVolumeSource();
    const QString path = CleanLocalPath(mountPath);
    if (source.labelFolder.isEmpty() || !IsVolumePlaceOf(path, source.roots))
        return QString();
    // The device of the last mount on that folder (the one in view).
    QString device;
    for (const MountEntry& entry : ReadMountEntries(source.mountTable))
        if (CleanLocalPath(entry.point) == path)
            device = entry.device;
    if (!device.startsWith(QLatin1Char('/')))
        return QString();
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    const QDir labels(source.labelFolder);
    for (const QFileInfo& link : labels.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return DecodeLabel(link.fileName());
    }
    return QString();
}

bool IsVolumePlace(const QString& localPath)
{
    return IsVolumePlaceOf(localPath, CurrentVolumeSource().roots);
}

bool IsInsideVolume(const QString& localPath)
{
    return IsInsideVolumeOf(localPath, CurrentVolumeSource().roots);
}

QList<QUrl> InsertVolumePlace(const QList<QUrl>& places, const QString& mountPath)
{
    const QStringList roots = CurrentVolumeSource().roots;
    int at = 0;
    while (at < places.size() &&
           (IsComputerPlace(places.at(at)) || IsInsideVolumeOf(places.at(at).toLocalFile(), roots)))
        ++at;
    QList<QUrl> out = places;
    out.insert(at, QUrl::fromLocalFile(mountPath));
    return out;
}

QList<QUrl> PruneVolumePlaces(const QList<QUrl>& places, const QList<QUrl>& volumes)
{
    const QStringList roots = CurrentVolumeSource().roots;
    QList<QUrl> out;
    for (const QUrl& place : places) {
        if (!IsVolumePlaceOf(place.toLocalFile(), roots) || volumes.contains(place))
            out << place;
    }
    return out;
}

MountHelperClass::MountHelperClass(MountWatcher* watcher, const VolumeSource& source)
    : QObject(nullptr), _watcher(watcher), source_(source), known_(VolumePaths(source))
{
    if (source_.mountTable.startsWith(QLatin1String("/proc/"))) {
        // The kernel raises POLLPRI on an open mount table after each change.
        table_ = new QFile(source_.mountTable, this);
        if (table_->open(QIODevice::ReadOnly)) {
            notifier_ = new QSocketNotifier(table_->handle(), QSocketNotifier::Exception, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] { processMountTable(); });
        }
    } else {
        fileWatcher_ = new QFileSystemWatcher(this);
        fileWatcher_->addPath(source_.mountTable);
        connect(fileWatcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
            // A table replaced by a rename is a new file: watch it again.
            if (!fileWatcher_->files().contains(path))
                fileWatcher_->addPath(path);
            processMountTable();
        });
    }
}

MountHelperClass::~MountHelperClass() = default;

void MountHelperClass::processMountTable()
{
    const QStringList now = VolumePaths(source_);
    const QStringList before = known_;
    known_ = now;
    for (const QString& path : now) {
        if (!before.contains(path))
            _watcher->notifyMounted(path);
    }
    for (const QString& path : before) {
        if (!now.contains(path))
            _watcher->notifyUnmounted();
    }
}

MountWatcher::MountWatcher(QObject* parent)
    : QObject(parent), observer(new MountHelperClass(this, CurrentVolumeSource()))
{
}

MountWatcher::~MountWatcher()
{
    delete observer;
}

void MountWatcher::notifyMounted(const QString& path)
{
    emit volumeMounted(path);
}

void MountWatcher::notifyUnmounted()
{
    emit volumeUnmounted();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
