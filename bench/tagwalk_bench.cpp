// The directory walks of the TIFF-based readers on damaged copies: per
// format, the slowest copy of a folder made by bench/tagwalk_copies.py
// (the differential check's damage, entries retyped to 13, and the walks
// that used to take minutes on small files) beside the slowest sound file
// of the same folder, each loaded in this process from the file to the
// plane (FileFormatManager::LoadPlane with every reader on, as mutdiff-read
// loads; a refusal is an answer too).
//
//   /usr/bin/python3 bench/tagwalk_copies.py make /tmp/tagwalk
//   TAGWALK_COPIES=/tmp/tagwalk build/bin/bench_tagwalk
//
// A first pass loads every copy once and picks the slowest per format (the
// counters `copies` and `pass_s` say how many and how long the pass took);
// the benchmarks then time those files (`TagWalk/FORMAT/slowest/FILE`,
// `TagWalk/FORMAT/sound/FILE`). TAGWALK_ITERATIONS=N sets the iterations
// (3 by default). The figures before and after a change of the walks come
// from `tagwalk_copies.py time DIR HOST_BEFORE HOST_AFTER` (whole
// corvanta-host processes of two builds, with a time-out for the slow ones).
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

namespace FF = Nuvel::Document::FileFormat;
using Clock = std::chrono::steady_clock;

double loadSeconds(const QString& path)
{
    FF::FileFormatManager manager(true, true, true, true, true);
    manager.SetSilentMode(true);
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    const auto start = Clock::now();
    manager.LoadPlane(path, plane, metadata, nullptr, nullptr);
    benchmark::DoNotOptimize(plane.width());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int iterations()
{
    const char* text = std::getenv("TAGWALK_ITERATIONS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3;
}

struct Slowest {
    QString path;
    double seconds = -1;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FF::RegisterImageFormats();
    const char* folder = std::getenv("TAGWALK_COPIES");
    if (!folder) {
        std::fprintf(stderr, "TAGWALK_COPIES=DIR (made by bench/tagwalk_copies.py make DIR)\n");
        return 2;
    }
    // format -> the slowest copy and the slowest sound file.
    std::map<std::string, std::pair<Slowest, Slowest>> slowest;
    std::map<std::string, int> copies;
    const auto passStart = Clock::now();
    for (const QFileInfo& f : QDir(QString::fromLocal8Bit(folder)).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = f.fileName();
        const std::string format = name.section('-', 0, 0).toStdString();
        const bool sound = name.section('-', 1, 1) == QLatin1String("sound");
        const double t = loadSeconds(f.filePath());
        Slowest& s = sound ? slowest[format].second : slowest[format].first;
        if (t > s.seconds)
            s = {f.filePath(), t};
        ++copies[format];
    }
    const double pass = std::chrono::duration<double>(Clock::now() - passStart).count();
    for (const auto& entry : slowest) {
        for (int k = 0; k < 2; ++k) {
            const Slowest& s = k == 0 ? entry.second.first : entry.second.second;
            if (s.seconds < 0)
                continue;
            const QString path = s.path;
            const std::string label = "TagWalk/" + entry.first + (k == 0 ? "/slowest/" : "/sound/") +
                                      QFileInfo(path).fileName().toStdString();
            const int n = copies[entry.first];
            benchmark::RegisterBenchmark(label.c_str(),
                                         [path, n, pass](benchmark::State& state) {
                                             for (auto _ : state)
                                                 state.SetIterationTime(loadSeconds(path));
                                             state.counters["copies"] = n;
                                             state.counters["pass_s"] = pass;
                                             state.counters["KB"] = double(QFileInfo(path).size()) / 1024.0;
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(iterations());
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
