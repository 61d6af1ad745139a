/*
 * Serves two queues with one worker: folders to list, and files whose image properties are to be
 * read, folders first. list and OnDirectoryChanged queue a path, getInfo queues a record.
 * PrepareJobData moves one entry into currentDir_ or currentImage_, EvalJob does the work, and
 * SignalFromWorkThread turns its results into newListOfFiles and UpdateFile. A null currentDir_
 * marks an image job, an empty one asks for the drives. progress_ is the cancel flag that cuts a
 * running listing short.
 */
#include "filedialog/FileInfoGatherer.h"

#include "document/fileformat/FileFormatManager.h"

#include <QDir>
#include <QDirIterator>

#include <unistd.h>

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

FileExtInfo::FileExtInfo(const QFileInfo& info, const QString& type, const QIcon& icon)
    : info_(info), icon_(icon), type_(type), displayName_(GetDisplayName(info))
{
}

void FileExtInfo::setImageInfo(const PImageInfoStruct& info)
{
    *imageInfo_ = *info;
}

bool FileExtInfo::isCaseSensitive() const
{
    // Qt's own file engine answers the same way: case-sensitive everywhere
    // but on Windows and macOS file systems.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return false;
#else
    return true;
#endif
}

NuvelFileInfoGatherer::NuvelFileInfoGatherer()
    : QObject(nullptr),
      iconProvider_(&defaultProvider_),
      watcher_(new QFileSystemWatcher(this)),
      formats_(std::make_unique<FileFormatManager>()),
      userId_(::getuid())
{
    groupIds_.append(uint(::getgid()));
    // With size 0 getgroups only reports how many groups there are; the second call fills the
    // buffer. If that call fails it returns -1 and the loop does not run. The list may repeat the
    // group added above, hence the contains test.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<size_t>(count));
        const int got = ::getgroups(count, groups.data());
        for (int i = 0; i < got; ++i)
            if (!groupIds_.contains(uint(groups[size_t(i)])))
                groupIds_.append(uint(groups[size_t(i)]));
    }
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &NuvelFileInfoGatherer::OnDirectoryChanged);
    formats_->SetSilentMode(true);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), true);
}

NuvelFileInfoGatherer::~NuvelFileInfoGatherer()
{
    // The worker uses the queues and the format manager: it must end first.
    progress_.setCanceled(true);
    StopJobContext();
}

PFileExtInfo NuvelFileInfoGatherer::getInfo(const QFileInfo& info) const
{
    QFileIconProvider* provider = iconProvider();
    PFileExtInfo record(info, provider->type(info), provider->icon(info));
    record->setPermissions(translatePermissions(info));
    // Everything that is not a folder is queued, whatever its type. The fill stores a second
    // handle of the same record in infoTable_, so properties read later show up in the record
    // returned here.
    if (!info.isDir())
        const_cast<NuvelFileInfoGatherer*>(this)->FillJobData(&record, 1);
    return record;
}

QFile::Permissions TranslatePermissions(QFile::Permissions p, uint owner, uint group, uint userId,
                                        const QVector<uint>& groupIds)
{
    // The user bits are worked out afresh, so the incoming ones go first. Example: with ReadOwner,
    // WriteOwner and ReadGroup set, the owner gets ReadUser and WriteUser, a mere group member
    // gets ReadUser, and anybody else gets none.
    QFile::Permissions out = p & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    const bool isOwner = owner == userId;
    const bool isMember = groupIds.contains(group);
    if ((p & QFile::ReadOther) || (isOwner && (p & QFile::ReadOwner)) || (isMember && (p & QFile::ReadGroup)))
        out |= QFile::ReadUser;
    if ((p & QFile::WriteOther) || (isOwner && (p & QFile::WriteOwner)) || (isMember && (p & QFile::WriteGroup)))
        out |= QFile::WriteUser;
    if ((p & QFile::ExeOther) || (isOwner && (p & QFile::ExeOwner)) || (isMember && (p & QFile::ExeGroup)))
        out |= QFile::ExeUser;
    return out;
}

QFile::Permissions NuvelFileInfoGatherer::translatePermissions(const QFileInfo& info) const
{
    return TranslatePermissions(info.permissions(), info.ownerId(), info.groupId(), userId_, groupIds_);
}

void NuvelFileInfoGatherer::QueuePath(const QString& path)
{
    // Zero-terminated UTF-16 text; the fill copies it.
    FillJobData(path.utf16(), 0);
}

void NuvelFileInfoGatherer::list(const QString& path)
{
    if (!path.isEmpty()) {
        QMutexLocker lock(JobMutex());
        watcher_->addPath(path);
        // A listing of another folder is cut so that the new path, which goes to the front of the
        // queue, is reached sooner. The cut folder is queued again by SignalFromWorkThread. Asking
        // for the same folder cuts nothing.
        if (!currentDir_.isEmpty() && currentDir_ != path)
            progress_.setCanceled(true);
    }
    QueuePath(path);
}

void NuvelFileInfoGatherer::OnDirectoryChanged(const QString& path)
{
    QueuePath(path);
}

void NuvelFileInfoGatherer::removePath(const QString& path)
{
    QMutexLocker lock(JobMutex());
    watcher_->removePath(path);
}

void NuvelFileInfoGatherer::setIconProvider(QFileIconProvider* provider)
{
    QMutexLocker lock(JobMutex());
    // Null brings back the built-in provider, so iconProvider never returns null. Records already
    // made keep their icons.
    iconProvider_ = provider ? provider : &defaultProvider_;
}

QFileIconProvider* NuvelFileInfoGatherer::iconProvider() const
{
    return iconProvider_;
}

int NuvelFileInfoGatherer::pendingImageJobs() const
{
    QMutexLocker lock(JobMutex());
    return imageQueue_.size();
}

void NuvelFileInfoGatherer::MoveToBegin(const QString& path)
{
    {
        QMutexLocker lock(JobMutex());
        for (int i = 0; i < imageQueue_.size(); ++i) {
            const QString entry = imageQueue_.at(i);
            auto it = infoTable_.find(entry);
            // A use count of 1 means that only the table still holds the record, so nobody would
            // see the result. Removing the entry shifts the positions, so the walk stops there:
            // with a, b, c queued and b stale, asking for c leaves a, c.
            if (it == infoTable_.end() || it->useCount() == 1) {
                if (it != infoTable_.end())
                    infoTable_.erase(it);
                imageQueue_.removeAt(i);
                break;
            }
            if (entry == path) {
                imageQueue_.move(i, 0);
                break;
            }
        }
    }
    // Outside the mutex: enabling wakes the worker under it.
    SetEnableJobContext(true);
}

void NuvelFileInfoGatherer::SetEnableJobContext(bool on)
{
    // The flag changes before the base call, so a worker woken by it does not meet an old cancel.
    progress_.setCanceled(!on);
    WorkJobContext::SetEnableJobContext(on);
}

void NuvelFileInfoGatherer::DoFillJobData(const void* data, int kind)
{
    if (kind == 0) {
        // Newest first: PrepareJobData takes from the front, so the folder asked for last is
        // listed first.
        dirQueue_.prepend(QString::fromUtf16(static_cast<const ushort*>(data)));
    } else if (kind == 1) {
        const PFileExtInfo& record = *static_cast<const PFileExtInfo*>(data);
        const QString key = record->fileInfo().absoluteFilePath();
        infoTable_[key] = record;
        imageQueue_.append(key);
    }
}

bool NuvelFileInfoGatherer::PrepareJobData()
{
    if (!dirQueue_.isEmpty()) {
        currentDir_ = dirQueue_.takeFirst();
        // EvalJob takes a null currentDir_ for an image job, so a null path is replaced by one
        // that is empty but not null.
        if (currentDir_.isNull())
            currentDir_ = QLatin1String("");
        return true;
    }
    if (!imageQueue_.isEmpty()) {
        currentImage_ = imageQueue_.takeFirst();
        return true;
    }
    return false;
}

void NuvelFileInfoGatherer::EvalJob()
{
    if (currentDir_.isNull()) {
        if (currentImage_.isEmpty())
            return;
        PImageInfoStruct info;
        // Readers throw on malformed files; the manager reports failure, and
        // anything that escapes still leaves the record at zero.
        bool ok = false;
        try {
            ok = formats_->GetImageInfo(currentImage_, *info);
        } catch (...) {
            ok = false;
        }
        if (ok) {
            std::pair<QString, PImageInfoStruct> result(currentImage_, info);
            SendSignalToGUI(codeImageInfo, &result);
        }
        QMutexLocker lock(JobMutex());
        currentImage_.clear();
        return;
    }

    QFileInfoList entries;
    if (currentDir_.isEmpty()) {
        entries = QDir::drives();
    } else {
        QDirIterator it(QDir::fromNativeSeparators(currentDir_),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Partial lists go out at growing distances: the first after 17 entries, the next after 33
        // more (50 in all), then after 65 more. The list is never emptied in between, so every
        // send carries all entries found so far; the model drops children that a list lacks.
        int batch = 16;
        int countdown = 16;
        while (it.hasNext()) {
            it.next();
            entries.append(it.fileInfo());
            // When no entry follows, the send after the loop delivers the list, so it does not go
            // out twice.
            if (countdown == 0 && it.hasNext()) {
                batch *= 2;
                SendSignalToGUI(codeEntries, &entries);
                countdown = batch;
            } else {
                --countdown;
            }
            // After a cut the loop ends, but the entries found so far are still sent below.
            if (progress_.canceled()) {
                SendSignalToGUI(codeListingCut, nullptr);
                break;
            }
        }
    }
    SendSignalToGUI(codeEntries, &entries);
    QMutexLocker lock(JobMutex());
    // Null again, so that the next image job is recognised. This waits until after the last send
    // because SignalFromWorkThread reads the folder's name from here.
    currentDir_ = QString();
}

void NuvelFileInfoGatherer::SignalFromWorkThread(int code, const void* data)
{
    if (code == codeImageInfo) {
        const auto& result = *static_cast<const std::pair<QString, PImageInfoStruct>*>(data);
        auto it = infoTable_.find(result.first);
        // The record may have been dropped as stale by MoveToBegin meanwhile; UpdateFile is
        // emitted all the same. Once the values are copied the table gives up its handle.
        if (it != infoTable_.end()) {
            (*it)->setImageInfo(result.second);
            infoTable_.erase(it);
        }
        emit UpdateFile(result.first);
    } else if (code == codeEntries) {
        const QString dir = currentDir_;
        const QFileInfoList entries = *static_cast<const QFileInfoList*>(data);
        emit newListOfFiles(dir, entries);
    } else if (code == codeListingCut) {
        // To the back of the queue, behind the folder that caused the cut.
        dirQueue_.append(currentDir_);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
