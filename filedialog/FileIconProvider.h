#pragma once

// Thumbnails for the file dialog. The provider is the model's icon provider:
// for every file it answers at once with an icon whose engine draws the best
// thumbnail loaded so far, and queues a job that loads the file's thumbnail
// sizes on its job thread, one size per job. The files the thumbnail view
// paints go first (OnGetPaths). Each loaded thumbnail is stored into the
// icon's shared properties and announced with UpdateThumbnail.
//
// Below 96 pixels the icons show the system's file icon. Load failures are
// silent: a file whose thumbnail cannot be read keeps its system icon.

#include "filedialog/WorkThread.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIconEngine>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>

#include <atomic>
#include <map>
#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileDialogLink;
class FileFormatManager;

// One queued file.
class PDataContainer {
public:
    PDataContainer() = default;
    explicit PDataContainer(const QFileInfo& info);

    bool isNull() const { return !d; }
    const QFileInfo& Info() const { return d->info; }
    bool Visible() const { return d->visible; }
    void SetVisible(bool on) { d->visible = on; }
    // `size` is one of the sizes and is loaded.
    bool hasPixmap(int size) const;
    // Every size is loaded (and there is at least one).
    bool IsFull() const;
    QString Path() const { return d->folder; }
    QString FilePath() const { return d->filePath; }
    void AddSize(int size);
    std::map<int, bool>& Sizes() const { return d->sizes; }
    // Loads whose image matched none of the sizes.
    int& Misses() const { return d->misses; }

private:
    struct DataContainer {
        QFileInfo info;
        QString filePath;
        QString folder;
        std::map<int, bool> sizes;
        bool visible = false;
        int misses = 0;
    };
    std::shared_ptr<DataContainer> d;
};

// The data behind one icon: the system icon and the loaded thumbnails by
// size (pixels of the larger side).
struct IconPropertyes {
    QIcon icon;
    std::map<int, QPixmap> pixmaps;

    QIcon Icon() const { return icon; }
};
using PIconPropertyes = std::shared_ptr<IconPropertyes>;

class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(const PIconPropertyes& properties) : properties_(properties) {}

    // Below 96 pixels the system icon stretched over `rect`; otherwise the
    // thumbnail nearest the size (never enlarged) on a checkerboard, or the
    // centred system icon, inside a light-grey outline.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    // The system icon's pixmap; never a thumbnail.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override { return new FileIconEngine(properties_); }

    const PIconPropertyes& Properties() const { return properties_; }

private:
    PIconPropertyes properties_;
};

// The queue's priority: entries of the current folder first, then those
// without a thumbnail of the wanted size, then the visible ones.
struct Greater {
    Greater(int size, const QString& folder) : size(size), folder(folder) {}
    bool operator()(const PDataContainer& a, const PDataContainer& b) const;

    int size;
    QString folder;
};

class FileIconProvider : public QObject, public QFileIconProvider, public WorkJobContext {
    Q_OBJECT
public:
    // Result codes of the job thread.
    enum { codeCanceled = 0, codeImage = 1 };
    // A file whose loaded images match none of its sizes this often leaves
    // the queue.
    static constexpr int kMaxMisses = 3;

    // `dialog` gives the wanted size and the extended log; may be null.
    explicit FileIconProvider(FileDialogLink* dialog);
    ~FileIconProvider() override;

    QIcon icon(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

    void SetEnableJobContext(bool on) override;

    // Prioritising, under the worker mutex. ClearVisible: no queued file is
    // visible. MoveToBegin: the file's entry goes to the front of the queue
    // (a complete one leaves it and its path is returned, to be announced);
    // the walk ends early at the first stale entry (an icon nobody holds
    // any more), which it drops.
    void ClearVisible();
    QString MoveToBegin(const QString& path);

    // ---- for tests: the queue's file paths in order, the number of icon
    // properties cached, and the folder last announced.
    QStringList QueuedPaths() const;
    int CachedCount() const;
    QString Folder() const;

public slots:
    // The files the thumbnail view paints, last first: they go to the front.
    void OnGetPaths(const QStringList& paths);
    // The dialog shows another folder: a running load of a file elsewhere
    // is cancelled (and retried later).
    void OnChangePath(QString folder);

signals:
    void UpdateThumbnail(QString path);

protected:
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private slots:
    void SignalFromWorkThread(int code, const void* data);

private:
    void GetSizes(PDataContainer& job);
    bool AddPixmap(PDataContainer& job, const QPixmap& pixmap, int requested);

    QMap<QString, PIconPropertyes> cache;
    QList<PDataContainer> queue;
    FileDialogLink* dialog;
    std::unique_ptr<FileFormatManager> formats;
    QString current;
    QString folder;
    PDataContainer job;
    std::atomic<int> resort{0};
    std::atomic<int> wantedSize{0};
    // The size the running job loads (written by the job thread before it
    // hands the image over).
    int loadingSize = 0;
    bool switching = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
