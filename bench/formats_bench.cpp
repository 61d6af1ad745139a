// Decoding a 24-megapixel PNG with our reader, and with ImageMagick on the
// same file in the same run (JPEG: bench_jpeg, bench/jpeg_bench.cpp).
#include "document/fileformat/formats/png/FileFormatPNG.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

// The names are fixed and lie in the system's temporary folder, so a test image made by one run is
// found again by the next.
QString file(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("corvanta-formats-bench-%1").arg(QLatin1String(name)));
}

// 6000 x 4000 made once by ImageMagick.
bool prepare(const char* name)
{
    // An existing file is used as it is; delete it to have it made again, for instance after
    // changing the arguments below. execute waits for the program and returns a nonzero value if
    // it fails or can't be started, which gives false.
    const QString path = file(name);
    if (QFile::exists(path))
        return true;
    return QProcess::execute(QStringLiteral("convert"),
                             {QStringLiteral("-size"), QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"),
                              QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-quality"),
                              QStringLiteral("90"), path}) == 0;
}

template <typename Format> void ours(benchmark::State& state, const char* name)
{
    if (!prepare(name)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    Format format;
    for (auto _ : state) {
        // The file is passed to LoadPlane unopened. The plane, profile and metadata are new each
        // time, so no iteration reuses the memory of the one before.
        QFile f(file(name));
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        if (!format.LoadPlane(&f, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

// Each "%f" in the arguments becomes the image path. Starting the process is part of the measured
// time, and the tool's work shows in the wall-clock column, since the CPU column doesn't cover
// child processes.
void tool(benchmark::State& state, const char* name, const char* program, QStringList args)
{
    if (!prepare(name)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    args.replaceInStrings(QStringLiteral("%f"), file(name));
    for (auto _ : state) {
        if (QProcess::execute(QLatin1String(program), args) != 0)
            state.SkipWithError("tool failed");
    }
}

void BM_OurPng(benchmark::State& s) { ours<FileFormatPNG>(s, "24mp.png"); }
// The "null:" output discards the image, so nothing is encoded or written.
void BM_MagickPng(benchmark::State& s) { tool(s, "24mp.png", "convert", {"%f", "null:"}); }

BENCHMARK(BM_OurPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
