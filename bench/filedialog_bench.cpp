// Listing a folder of 10,000 files: the file dialog's gatherer (from the
// request to the last, complete list on the GUI thread) beside a plain
// QDir listing of the same folder with the same filters.
#include "document/fileformat/formats/RegisterFormats.h"
#include "filedialog/FileInfoGatherer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Nuvel::Document::FileFormat;

namespace {

constexpr int kFiles = 10000;

const QString& Folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kFiles; ++i) {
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
    QObject::connect(&gatherer, &NuvelFileInfoGatherer::newListOfFiles,
                     [&](const QString&, const QFileInfoList& e) { last = e.size(); });
    for (auto _ : state) {
        last = -1;
        gatherer.list(dir);
        while (last != kFiles)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_GathererList10k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QDirList10k(benchmark::State& state)
{
    const QString dir = Folder();
    for (auto _ : state) {
        QFileInfoList list = QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot, QDir::NoSort);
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

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegisterImageFormats();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
