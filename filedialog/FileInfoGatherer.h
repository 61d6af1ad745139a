#pragma once

// The file dialog model's background worker: lists folders (in growing
// partial lists), watches them and lists them again when they change, and
// reads the image properties of the files the model learns of.

#include "document/fileformat/FileFormatBase.h"
#include "filedialog/DisplayPaths.h"
#include "filedialog/WorkThread.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;

// What the dialog knows of one file-system entry. Touched on the GUI thread
// only.
class FileExtInfo {
public:
    FileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon);

    const QFileInfo& fileInfo() const { return info_; }
    QIcon icon() const { return icon_; }
    QString type() const { return type_; }
    const PImageInfoStruct& imageInfo() const { return imageInfo_; }
    QString displayName() const { return displayName_; }
    QFile::Permissions permissions() const { return permissions_; }
    void setPermissions(QFile::Permissions p) { permissions_ = p; }
    // Copies the values into the record's own struct (which is kept for life).
    void setImageInfo(const PImageInfoStruct& info);

    bool isCaseSensitive() const;
    // A broken symbolic link: a link whose target does not exist.
    bool isSystem() const { return !info_.exists() && info_.isSymLink(); }
    bool isHidden() const { return info_.isHidden(); }
    bool isFile() const { return info_.isFile(); }
    bool isDir() const { return info_.isDir(); }
    bool isSymLink() const { return info_.isSymLink(); }
    qint64 size() const { return info_.size(); }
    QDateTime lastModified() const { return info_.lastModified(); }

private:
    QFileInfo info_;
    QIcon icon_;
    QString type_;
    PImageInfoStruct imageInfo_;
    QFile::Permissions permissions_;
    QString displayName_;
};

// Shared handle of a FileExtInfo (model node and pending image job).
class PFileExtInfo {
public:
    PFileExtInfo() : d(std::make_shared<FileExtInfo>(QFileInfo(), QString(), QIcon())) {}
    PFileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon)
        : d(std::make_shared<FileExtInfo>(info, type, icon)) {}
    FileExtInfo* operator->() const { return d.get(); }
    FileExtInfo& operator*() const { return *d; }
    long useCount() const { return d.use_count(); }

private:
    std::shared_ptr<FileExtInfo> d;
};

class NuvelFileInfoGatherer : public QObject, public WorkJobContext {
    Q_OBJECT
public:
    // Result codes of the worker.
    enum { codeListingCut = 0, codeEntries = 1, codeImageInfo = 2 };

    NuvelFileInfoGatherer();
    ~NuvelFileInfoGatherer() override;

    // The record of an entry; a file's image properties are queued to be read.
    PFileExtInfo getInfo(const QFileInfo& info) const;
    void removePath(const QString& path);
    // Serves this file's image job next; drops at most one stale job met on
    // the way; enables and wakes the worker.
    void MoveToBegin(const QString& path);

    void setIconProvider(QFileIconProvider* provider);
    QFileIconProvider* iconProvider() const;
    void setResolveSymlinks(bool) {}
    bool resolveSymlinks() const { return false; }

    void SetEnableJobContext(bool on) override;

    // For tests and the model: what is queued.
    int pendingImageJobs() const;

public slots:
    // Lists a folder ("" lists the drives) and watches it.
    void list(const QString& path);
    void OnDirectoryChanged(const QString& path);
    QFile::Permissions translatePermissions(const QFileInfo& info) const;

signals:
    void newListOfFiles(const QString& path, const QFileInfoList& entries);
    void UpdateFile(const QString& path);

protected:
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private slots:
    void SignalFromWorkThread(int code, const void* data);

private:
    void QueuePath(const QString& path);

    QFileIconProvider defaultProvider_;
    QFileIconProvider* iconProvider_;
    QFileSystemWatcher* watcher_;
    std::unique_ptr<FileFormatManager> formats_;
    QStringList dirQueue_;
    QString currentDir_;
    QMap<QString, PFileExtInfo> infoTable_;
    QStringList imageQueue_;
    QString currentImage_;
    uint userId_;
    // The process's group and its further groups: a member of an entry's
    // group has the group's rights, whichever of them it is.
    QVector<uint> groupIds_;
};

// The current user's rights of an entry with permissions `p`, owner `owner`
// and group `group`, as QFile::ReadUser, WriteUser and ExeUser (the other
// bits unchanged): a right is granted by the others' bit, by the owner's
// bit when `userId` owns the entry, or by the group's bit when the entry's
// group is among `groupIds`.
QFile::Permissions TranslatePermissions(QFile::Permissions p, uint owner, uint group, uint userId,
                                        const QVector<uint>& groupIds);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
