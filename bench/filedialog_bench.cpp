// Listing a folder of 10,000 files: the file dialog's gatherer (from the
// request to the last, complete list on the GUI thread) and its model (to
// the sorted folder with every row shown) beside a plain QDir listing of the
// same folder with the same filters. Thumbnails: from showing a folder of
// 500 photographs in the thumbnail view to the first screen's thumbnails.
#include "document/fileformat/formats/RegisterFormats.h"
#include "filedialog/FileDialogLink.h"
#include "filedialog/FileIconProvider.h"
#include "filedialog/FileInfoGatherer.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/ThumbView.h"

#include <QImage>
#include <QSet>
#include <QThread>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Nuvel::Document::FileFormat;

namespace {

// This count is both the number of files made and the value the wait loops compare with by
// equality. Those loops have no timeout, so the folder must hold exactly this many entries.
constexpr int kFiles = 10000;

// The folder is filled on the first call and shared by the three listing benchmarks. Each calls
// this before its timed loop, so making the files is never measured. The static QTemporaryDir
// keeps the folder until the program exits.
const QString& Folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kFiles; ++i) {
            // Zero padding to five digits makes name order equal number order: i = 42 gives
            // photo_00042.jpg. The files stay empty, because listing needs only their directory
            // entries.
            QFile f(dir.path() + QStringLiteral("/photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

void BM_GathererList10k(benchmark::State& state)
{
    const QString dir = Folder();
    NuvelFileInfoGatherer gatherer;
    int last = -1;
    // The connection is made once, before the first request. Each list that arrives overwrites
    // last with its own size, so a partial list leaves the loop below waiting and only one of
    // 10,000 entries ends it.
    QObject::connect(&gatherer, &NuvelFileInfoGatherer::newListOfFiles,
                     [&](const QString&, const QFileInfoList& e) { last = e.size(); });
    for (auto _ : state) {
        // Without this reset the 10,000 left by the previous iteration would end the wait before
        // the new listing had arrived.
        last = -1;
        gatherer.list(dir);
        while (last != kFiles)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
// Wall-clock time sets the iteration count and the rate, because the CPU time of this thread would
// leave out work done on other threads.
BENCHMARK(BM_GathererList10k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QDirList10k(benchmark::State& state)
{
    const QString dir = Folder();
    for (auto _ : state) {
        // NoDotAndDotDot keeps "." and ".." out, so the size can be checked against kFiles below.
        // NoSort leaves the cost of ordering out of the comparison.
        QFileInfoList list = QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot, QDir::NoSort);
        // Arg(0) measures the bare listing and Arg(1) adds the size and date of each entry. The
        // sum goes to DoNotOptimize so that the compiler can't drop those reads.
        if (state.range(0)) {
            // With the size and date the detail view shows (one stat each).
            qint64 sum = 0;
            for (const QFileInfo& fi : list)
                sum += fi.size() + fi.lastModified().toSecsSinceEpoch();
            benchmark::DoNotOptimize(sum);
        }
        if (list.size() != kFiles)
            state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_QDirList10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModelShowFolder10k(benchmark::State& state)
{
    const QString dir = Folder();
    for (auto _ : state) {
        // A new model in each iteration means that no rows from an earlier listing are there
        // already. The index is looked up again on every pass, and the wait ends when all 10,000
        // rows are counted under it.
        NuvelFileSystemModel model;
        model.setRootPath(dir);
        while (model.rowCount(model.index(dir)) != kFiles)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The gatherer is stopped while the clock stands still, before the model is destroyed at
        // the end of the iteration.
        state.PauseTiming();
        model.Gatherer().StopJobContext();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ModelShowFolder10k)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kPhotos = 500;

// 500 JPEG photographs: the sample photograph given in CORVANTA_BENCH_PHOTO
// (default: the project's example) written as JPEG under numbered names.
const QString& PhotoFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QString source = QString::fromLocal8Bit(qgetenv("CORVANTA_BENCH_PHOTO"));
        if (source.isEmpty())
            source = QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/chelsea.png");
        QByteArray bytes;
        // A .jpg source is copied byte for byte and keeps its own compression. The test is
        // case-sensitive, so photo.JPG, like a PNG, is decoded and encoded again at quality 90.
        if (source.endsWith(QLatin1String(".jpg"))) {
            QFile f(source);
            f.open(QIODevice::ReadOnly);
            bytes = f.readAll();
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImage(source).save(&buffer, "JPEG", 90);
        }
        // The encoded bytes are made once and written 500 times, so each thumbnail starts from the
        // same amount of data. Four digits are enough here: i = 7 gives photo_0007.jpg.
        for (int i = 0; i < kPhotos; ++i) {
            QFile f(dir.path() + QStringLiteral("/photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

// The smallest dialog link the icon provider and the view can be given: a fixed thumbnail size, no
// header and no keyboard handling. It doesn't own the model, and model must be set before anything
// asks for it.
class BenchDialog : public FileDialogLink {
public:
    int ThumbnailSize() const override { return 96; }
    HeaderWidget* header() const override { return nullptr; }
    NuvelFileSystemModel* fileSystemModel() const override { return model; }
    bool itemViewKeyboardEvent(QKeyEvent*) override { return false; }
    NuvelFileSystemModel* model = nullptr;
};

// From setRootPath to every item of the first screen (an 800 x 600 view,
// 96-pixel thumbnails) having its thumbnail.
void BM_FirstScreenThumbnails500(benchmark::State& state)
{
    const QString dir = PhotoFolder();
    for (auto _ : state) {
        // The dialog is declared first and so destroyed last, after the view, the model and the
        // provider, two of which were given its address.
        BenchDialog dialog;
        FileIconProvider provider(&dialog);
        NuvelFileSystemModel model;
        dialog.model = &model;
        model.setIconProvider(&provider);
        FileDialogThumbView view;
        view.init(&dialog);
        QSet<QString> loaded;
        QStringList screen;
        // The signals are connected before the folder is set, so no request or finished thumbnail
        // goes unrecorded. loaded collects paths over the whole iteration, while screen keeps only
        // the latest list the view sent.
        QObject::connect(&provider, &FileIconProvider::UpdateThumbnail, [&](const QString& p) { loaded.insert(p); });
        QObject::connect(&view, &FileDialogThumbView::SendFileList, &provider, &FileIconProvider::OnGetPaths);
        QObject::connect(&view, &FileDialogThumbView::SendFileList, [&](const QStringList& p) { screen = p; });
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        const QModelIndex root = model.setRootPath(dir);
        view.setRootIndex(root);
        auto done = [&] {
            // The minimum of 30 paths matters: an empty list would pass the loop below without a
            // single thumbnail, and a short early list could end the measurement too soon.
            if (model.rowCount(root) != kPhotos || screen.size() < 30)
                return false;
            for (const QString& p : screen)
                if (!loaded.contains(p))
                    return false;
            return true;
        };
        while (!done()) {
            // A repaint is asked for on every pass, so the view keeps painting while rows and
            // thumbnails come in, and processEvents delivers those paints.
            view.viewport()->update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        state.counters["screen"] = screen.size();
        state.PauseTiming();
        // Both job contexts are stopped off the clock while the objects they work with still
        // exist. The locals are destroyed only after this.
        provider.StopJobContext();
        model.Gatherer().StopJobContext();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstScreenThumbnails500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. This must come before
    // QApplication, which picks its platform plugin when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegisterImageFormats();
    // QApplication has already removed the Qt options it knows from argc and argv, so the
    // benchmark library parses what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
