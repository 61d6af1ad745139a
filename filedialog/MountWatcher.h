#pragma once

// The mounted volumes among the dialog's places, and the watcher that tells
// the dialog when volumes come and go.
//
// A volume is a file system mounted on a folder right below one of the volume
// roots: /media/<user> and /run/media/<user> (where the desktop mounts
// removable media), /media and /mnt (where administrators mount by hand). A
// place is a volume place when its path has that shape, whether or not
// something is mounted there now. The mount table is the kernel's
// /proc/self/mountinfo; tests point both at a table and roots of their own.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFile;
class QFileSystemWatcher;
class QSocketNotifier;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Where volumes are looked for.
struct VolumeSource {
    // A file in the format of /proc/self/mountinfo.
    QString mountTable;
    // Folders whose direct subfolders are volumes when mounted.
    QStringList roots;
    // The folder of links named by file system labels to their devices
    // (udev's /dev/disk/by-label).
    QString labelFolder;
};

// "/proc/self/mountinfo" with the roots /media/<user>, /run/media/<user>,
// /media and /mnt.
VolumeSource DefaultVolumeSource();
// The source that GetVolumeUrls, the volume-place tests and new watchers use:
// the default until SetVolumeSource replaces it (process-wide, thread-safe).
VolumeSource CurrentVolumeSource();
void SetVolumeSource(const VolumeSource& source);

// The mount points of a mount table, in table order, with the table's octal
// escapes ("\040" for a space) decoded. Lines too short to hold a mount point
// are skipped; a missing or unreadable table gives an empty list.
QStringList ReadMountPoints(const QString& mountTable);
// The mount points of `source`'s table that are volume places of its roots,
// each once, sorted by name ignoring case (then by path).
QStringList VolumePaths(const VolumeSource& source);

// The local-file URLs of the current volumes (VolumePaths of the current
// source). Empty when the table cannot be read.
QList<QUrl> GetVolumeUrls();
// The place of the computer's own disk, the root folder "/": the first
// place, before the volumes, always there (never stored with the places).
QUrl GetComputerPlaceUrl();
bool IsComputerPlace(const QUrl& url);
// Every place the dialog starts with: the computer's disk, the volumes,
// then the user's own places.
QList<QUrl> GetStartPlaceUrls();
// The user's own places: the home, Documents, Pictures and Desktop folders,
// in this order, as local-file URLs; a folder that does not exist (a fresh
// account has no Pictures) is left out, and a folder is listed once.
QList<QUrl> GetUserPlaceUrls();

// The label of the file system mounted at `mountPath` (a volume place of the
// current source): the name of the link in the label folder that leads to
// the mount's device, with udev's "\x20" escapes decoded. Empty when the
// mount has no label or none is mounted there.
QString VolumeLabel(const QString& mountPath);

// True when `localPath` is a folder right below a volume root and not itself
// a root ("/media/anna/CARD", "/mnt/backup"; not "/media/anna", not
// "/mnt/backup/photos").
bool IsVolumePlace(const QString& localPath);
// True when `localPath` lies anywhere below a volume root: the volume places
// and every folder on a volume.
bool IsInsideVolume(const QString& localPath);

// The places after `mountPath` was mounted: its URL inserted after the
// computer's disk and the leading run of places that lie inside volumes. A URL already listed is not
// looked for (the place model keeps one row per URL).
QList<QUrl> InsertVolumePlace(const QList<QUrl>& places, const QString& mountPath);
// The places after an unmount: every place that is no volume place, and the
// volume places that are among `volumes` (the current ones), in order.
QList<QUrl> PruneVolumePlaces(const QList<QUrl>& places, const QList<QUrl>& volumes);

class MountWatcher;

// Watches the mount table for its watcher: the kernel flags every change of
// /proc/self/mountinfo as an exceptional condition on the open file; any
// other table (a test's) is watched as a file. On each change the volumes
// are listed again and compared with the last list.
class MountHelperClass : public QObject {
    Q_OBJECT
public:
    MountHelperClass(MountWatcher* watcher, const VolumeSource& source);
    ~MountHelperClass() override;

    // Lists the volumes again and reports what came and went. Called on every
    // notification; safe to call at any time.
    void processMountTable();

private:
    MountWatcher* _watcher;
    VolumeSource source_;
    QStringList known_;
    QFile* table_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    QFileSystemWatcher* fileWatcher_ = nullptr;
};

// Turns mounts and unmounts of volumes into signals. Lives on the GUI thread.
class MountWatcher : public QObject {
    Q_OBJECT
public:
    // Starts watching the current volume source.
    explicit MountWatcher(QObject* parent = nullptr);
    ~MountWatcher() override;

    void notifyMounted(const QString& path);
    void notifyUnmounted();

signals:
    // The mount path of a new volume.
    void volumeMounted(const QString& path);
    // A volume went away (which one is not said).
    void volumeUnmounted();

private:
    MountHelperClass* observer;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
