/*
 * Gives files their system icon at once and fills in thumbnails from a worker thread. icon()
 * caches the shared icon data and queues the file; PrepareJobData() takes the front entry,
 * EvalJob() loads one missing size, and SignalFromWorkThread() stores the picture and queues the
 * file again while sizes are missing. FileIconEngine holds the same icon data as the cache, so an
 * icon already handed out shows new pictures at its next repaint. OnGetPaths() reports what is on
 * screen, which reorders the queue and wakes the worker. Queue and cache are shared between the
 * threads under JobMutex().
 */
#include "filedialog/FileIconProvider.h"

#include "document/fileformat/FileFormatManager.h"
#include "filedialog/FileDialogLink.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Icons drawn smaller than this show the system icon.
constexpr int kThumbnailFrom = 96;
// Every file gets a thumbnail of this size.
constexpr int kMainThumbnail = 256;

// A 4x4 tile of 2x2 squares behind transparent thumbnails; made once.
const QBrush& CheckerBrush()
{
    static const QBrush brush = [] {
        QPixmap tile(4, 4);
        tile.fill(QColor(0xFF, 0xFF, 0xFF));
        QPainter p(&tile);
        p.fillRect(0, 0, 2, 2, QColor(0xC0, 0xC0, 0xC0));
        p.fillRect(2, 2, 2, 2, QColor(0xC0, 0xC0, 0xC0));
        // The painter has to let go of the tile before the brush takes it.
        p.end();
        return QBrush(tile);
    }();
    return brush;
}

// Where a pw x ph picture sits centred in `rect` (halves truncated).
QRect Centred(const QRect& rect, int pw, int ph)
{
    // A picture 64 wide in a cell 97 wide starts 16 pixels in, as 33 / 2 is cut to 16. A picture
    // larger than the cell gets a negative offset and overhangs on both sides.
    return QRect(rect.left() + (rect.width() - pw) / 2, rect.top() + (rect.height() - ph) / 2, pw, ph);
}

} // namespace

// ---- queued files

PDataContainer::PDataContainer(const QFileInfo& info) : d(std::make_shared<DataContainer>())
{
    d->info = info;
    d->filePath = info.absoluteFilePath();
    d->folder = info.absolutePath();
}

bool PDataContainer::hasPixmap(int size) const
{
    const auto it = d->sizes.find(size);
    return it != d->sizes.end() && it->second;
}

bool PDataContainer::IsFull() const
{
    // No sizes means that GetSizes() has not run yet, not that everything is loaded; otherwise
    // MoveToBegin() would drop a new file before its first load.
    if (d->sizes.empty())
        return false;
    for (const auto& s : d->sizes)
        if (!s.second)
            return false;
    return true;
}

void PDataContainer::AddSize(int size)
{
    d->sizes[size] = false;
}

// Sorts what is needed soonest to the front: files of the shown folder, then files lacking the
// wanted size, then visible ones. A visible file that already has the size therefore comes after a
// hidden one that lacks it. Equal entries return false, as a strict ordering requires, and keep
// their order in the stable sort.
bool Greater::operator()(const PDataContainer& a, const PDataContainer& b) const
{
    const bool folderA = a.Path() == folder;
    const bool folderB = b.Path() == folder;
    if (folderA != folderB)
        return folderA;
    const bool hasA = a.hasPixmap(size);
    const bool hasB = b.hasPixmap(size);
    if (hasA != hasB)
        return !hasA;
    if (a.Visible() != b.Visible())
        return a.Visible();
    return false;
}

// ---- icon engine

QPixmap FileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    // Callers that ask for a pixmap get the system icon; thumbnails appear through paint() alone.
    return properties_->icon.pixmap(size, mode, state);
}

void FileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const int w = rect.width();
    const int h = rect.height();
    const int m = std::max(w, h);
    if (m < kThumbnailFrom) {
        painter->drawPixmap(rect, properties_->icon.pixmap(QSize(w, h), mode, state));
        return;
    }

    QPixmap chosen;
    const QPixmap* below = nullptr;
    // Counts on ascending sizes. With 64, 128 and 256 loaded and a cell of 96, the 64 is
    // remembered and the 128 scaled down to 96. With just the 64 loaded, it is drawn at its own
    // size instead of being enlarged.
    for (const auto& entry : properties_->pixmaps) {
        if (entry.second.isNull())
            continue;
        if (entry.first == m) {
            chosen = entry.second;
            break;
        }
        if (entry.first > m) {
            chosen = entry.second.scaled(m, m, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            break;
        }
        below = &entry.second;
    }
    if (chosen.isNull() && below)
        chosen = *below;

    if (!chosen.isNull()) {
        const QRect target = Centred(rect, chosen.width(), chosen.height());
        // The checkerboard starts at the thumbnail's corner.
        painter->save();
        painter->setBrushOrigin(target.topLeft());
        painter->fillRect(target, CheckerBrush());
        painter->restore();
        painter->drawPixmap(target, chosen);
    } else {
        const QPixmap system = properties_->icon.pixmap(QSize(w, h), mode, state);
        if (!system.isNull()) {
            // Converts device pixels to the painter's units: 64 pixels at a ratio of 2 take up 32.
            const QSize s = system.size() / system.devicePixelRatio();
            painter->drawPixmap(Centred(rect, s.width(), s.height()), system);
        }
    }
    painter->save();
    painter->setPen(QPen(Qt::lightGray));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

// ---- provider

FileIconProvider::FileIconProvider(FileDialogLink* dialog)
    : QObject(nullptr), dialog(dialog), formats(std::make_unique<FileFormatManager>())
{
    formats->SetSilentMode(true);
    // The slot is named as text, so a changed name or signature fails when the program runs, not
    // when it compiles.
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), false);
}

FileIconProvider::~FileIconProvider()
{
    if (!switching) {
        // Asks a running load to give up, which shortens the wait for the worker below.
        progress_.setCanceled(true);
        SetEnableJobContext(false);
    }
    // The worker uses the queue and the format manager: it ends first.
    StopJobContext();
}

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    auto properties = std::make_shared<IconPropertyes>();
    properties->icon = QFileIconProvider::icon(info);
    if (!info.isDir()) {
        std::pair<QString, PIconPropertyes> data(info.absoluteFilePath(), properties);
        // The base class declares icon() const, yet the file must be queued. Folders skip this and
        // keep their system icon.
        const_cast<FileIconProvider*>(this)->FillJobData(&data, 0);
    }
    return QIcon(new FileIconEngine(properties));
}

void FileIconProvider::DoFillJobData(const void* data, int)
{
    // The cast has to match the pair that icon() passes. The path is also the cache key by which
    // the queue entry finds its icon again.
    const auto& entry = *static_cast<const std::pair<QString, PIconPropertyes>*>(data);
    cache.insert(entry.first, entry.second);
    queue.append(PDataContainer(QFileInfo(entry.first)));
}

void FileIconProvider::ClearVisible()
{
    QMutexLocker lock(JobMutex());
    for (PDataContainer& c : queue)
        c.SetVisible(false);
}

QString FileIconProvider::MoveToBegin(const QString& path)
{
    QMutexLocker lock(JobMutex());
    for (int i = 0; i < queue.size(); ++i) {
        const QString entryPath = queue.at(i).FilePath();
        const auto cached = cache.find(entryPath);
        // Nobody but the cache holds the icon any more: the model dropped it.
        if (cached != cache.end() && cached->use_count() == 1) {
            cache.erase(cached);
            queue.removeAt(i);
            return QString();
        }
        if (entryPath != path)
            continue;
        PDataContainer entry = queue.takeAt(i);
        entry.SetVisible(true);
        // A file with all its sizes needs no more work: it leaves queue and cache, and the
        // returned path tells OnGetPaths() to announce it.
        if (entry.IsFull()) {
            cache.remove(path);
            return path;
        }
        queue.prepend(entry);
        return QString();
    }
    return QString();
}

void FileIconProvider::OnGetPaths(const QStringList& paths)
{
    ClearVisible();
    if (dialog)
        wantedSize.store(dialog->ThumbnailSize());
    // Each path goes to the front, so A, B, C ends as C, B, A until the worker sorts. The signal
    // is sent after MoveToBegin() has released the mutex, so a slot may call back into the
    // provider.
    for (const QString& path : paths) {
        const QString complete = MoveToBegin(path);
        if (!complete.isEmpty())
            emit UpdateThumbnail(complete);
    }
    resort.store(1);
    SetEnableJobContext(true);
    WakeJobThread();
}

void FileIconProvider::OnChangePath(QString newFolder)
{
    QMutexLocker lock(JobMutex());
    folder = newFolder;
    // A load for the folder just left is given up. The flag stays set until
    // SetEnableJobContext(true) clears it, which OnGetPaths() does.
    if (!job.isNull() && job.Path() != folder)
        progress_.setCanceled(true);
}

void FileIconProvider::SetEnableJobContext(bool on)
{
    // A nested call made while the base class is switching is ignored. The cancel flag changes
    // before the base call, so a running load learns of a stop first.
    if (switching)
        return;
    switching = true;
    progress_.setCanceled(!on);
    WorkJobContext::SetEnableJobContext(on);
    switching = false;
}

bool FileIconProvider::PrepareJobData()
{
    // exchange() clears the request, so a batch of changes costs one sort, made just before the
    // next file is taken.
    if (resort.exchange(0) && queue.size() >= 2)
        std::stable_sort(queue.begin(), queue.end(), Greater(wantedSize.load(), folder));
    current.clear();
    if (queue.isEmpty())
        return false;
    job = queue.front();
    if (job.Sizes().empty())
        GetSizes(job);
    // From here the file lives in job and not in the queue, until SignalFromWorkThread() appends
    // it again.
    queue.removeFirst();
    current = job.FilePath();
    return true;
}

void FileIconProvider::GetSizes(PDataContainer& entry)
{
    std::list<Detail::SizeT<int>> sizes;
    try {
        sizes = formats->GetThumbnailSizes(entry.FilePath());
    } catch (...) {
        sizes.clear();
    }
    for (const auto& s : sizes) {
        const int m = std::max(s.width, s.height);
        // Expects the sizes in ascending order. A file offering 96, 160 and 512 gets 96, 160 and
        // 256. If the format manager throws, 256 is the one size left, so the list is never empty.
        if (m >= kMainThumbnail)
            break;
        entry.AddSize(m);
    }
    entry.AddSize(kMainThumbnail);
}

void FileIconProvider::EvalJob()
{
    PDataContainer running;
    QString path;
    {
        // Copies the job under the lock and loads without it, so the dialog can go on queueing
        // meanwhile.
        QMutexLocker lock(JobMutex());
        running = job;
        path = current;
    }
    if (running.isNull())
        return;
    if (dialog)
        dialog->WriteExtendedLog(path);

    // The smallest size at or above the wanted one when it is missing,
    // otherwise the smallest missing one.
    const std::map<int, bool>& sizes = running.Sizes();
    int pick = -1;
    // With 96 loaded and 160 and 256 missing, a wanted size of 128 picks 160. When nothing is
    // missing, pick stays -1 and no load is made.
    const auto atLeast = sizes.lower_bound(wantedSize.load());
    if (atLeast != sizes.end() && !atLeast->second) {
        pick = atLeast->first;
    } else {
        for (const auto& s : sizes)
            if (!s.second) {
                pick = s.first;
                break;
            }
    }

    if (pick > 0) {
        QImage image;
        bool ok = false;
        try {
            ok = formats->LoadThumbnail(running.FilePath(), image, unsigned(pick), &progress_);
        } catch (...) {
            ok = false;
        }
        loadingSize = pick;
        // The image lives on this stack, which works because the call returns after the receiver
        // is done. A load that fails without being cancelled sends nothing, so the file is not
        // queued again.
        if (ok && !image.isNull())
            SendSignalToGUI(codeImage, &image);
        else if (progress_.canceled())
            SendSignalToGUI(codeCanceled, nullptr);
    }
    // Cleared after the signal, because the receiver still works on job.
    QMutexLocker lock(JobMutex());
    job = PDataContainer();
}

bool FileIconProvider::AddPixmap(PDataContainer& entry, const QPixmap& pixmap, int requested)
{
    const int m = std::max(pixmap.width(), pixmap.height());
    std::map<int, bool>& sizes = entry.Sizes();
    int key = -1;
    // Allows one pixel for rounding: a picture of 255 or 257 counts as 256. A picture of 100
    // loaded for 256 is stored under 100, and both sizes are marked as loaded.
    for (int k : {m, m + 1, m - 1})
        if (sizes.count(k)) {
            key = k;
            break;
        }
    // An image smaller than the size asked for is the largest the file
    // gives: it stands at its own size, and the size asked for counts as
    // loaded, so that the file does not come back for it again and again.
    const bool smaller = m + 1 < requested && sizes.count(requested);
    if (key < 0 && smaller)
        key = m;
    if (key < 0)
        return false;
    const auto cached = cache.find(entry.FilePath());
    if (cached != cache.end())
        (*cached)->pixmaps[key] = pixmap.copy();
    sizes[key] = true;
    if (smaller)
        sizes[requested] = true;
    return true;
}

void FileIconProvider::SignalFromWorkThread(int code, const void* data)
{
    // The job thread waits in SendSignalToGUI meanwhile.
    const QString path = current;
    if (code == codeImage) {
        const QPixmap pixmap = QPixmap::fromImage(*static_cast<const QImage*>(data));
        const bool matched = AddPixmap(job, pixmap, loadingSize);
        // Counts pictures that fit no listed size; at kMaxMisses the file is given up, which ends
        // the retries.
        if (!matched)
            ++job.Misses();
        emit UpdateThumbnail(path);
        {
            QMutexLocker lock(JobMutex());
            // Dropping the cache entry does not take the thumbnail away, since the icon's engine
            // holds the data as well. An unfinished file goes to the back, so others get their
            // turn before its next size.
            if (job.IsFull() || job.Misses() >= kMaxMisses)
                cache.remove(path);
            else
                queue.append(job);
            current.clear();
        }
        WakeJobThread();
    } else if (code == codeCanceled) {
        {
            QMutexLocker lock(JobMutex());
            // A cancelled load is no miss; the file returns to the queue with its sizes unchanged.
            queue.append(job);
            current.clear();
        }
        WakeJobThread();
    } else {
        current.clear();
    }
}

QStringList FileIconProvider::QueuedPaths() const
{
    // The file being loaded at the moment is not in this list, as it has left the queue.
    QMutexLocker lock(JobMutex());
    QStringList out;
    for (const PDataContainer& c : queue)
        out.append(c.FilePath());
    return out;
}

int FileIconProvider::CachedCount() const
{
    QMutexLocker lock(JobMutex());
    return cache.size();
}

QString FileIconProvider::Folder() const
{
    QMutexLocker lock(JobMutex());
    return folder;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
