// Decoding 24-megapixel PNG files (8-bit RGB, 8-bit RGBA, 16-bit RGB) with
// our reader into a plane, against libpng reading the same file row by row
// in this process and against ImageMagick (`convert x.png rgba:/dev/null`,
// libpng underneath) as a separate process, in the same run.
//
// The files are made once by ImageMagick in the temporary folder
// (corvanta-png-bench-*.png; delete them to make them again). Our reader
// writes the decoded rows into the plane on a second thread, so the CPU
// column of our lines and libpng's is the time of all the process's
// threads (for convert it is nothing: the work is in the child). Run
// (bench/README.md, "PNG"):
//   taskset -c 2,3 build-rel/bin/bench_png --benchmark_repetitions=5
//     --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
// and compare the medians of each file's three lines.

#include "document/fileformat/formats/png/FileFormatPNG.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

struct Fixture {
    const char* name;
    QStringList make; // ImageMagick arguments before the output
};

const Fixture kFixtures[] = {
    {"rgb8", {"-size", "6000x4000", "plasma:fractal", "-seed", "7", "PNG24:%f"}},
    {"rgba8",
     {"-size", "6000x4000", "plasma:fractal", "-seed", "8", "(", "-size", "6000x4000", "gradient:white-black", ")",
      "-alpha", "off", "-compose", "CopyOpacity", "-composite", "PNG32:%f"}},
    {"rgb16", {"-size", "6000x4000", "plasma:fractal", "-seed", "9", "-depth", "16", "PNG48:%f"}},
};

QString path(const Fixture& f)
{
    return QDir::temp().filePath(QStringLiteral("corvanta-png-bench-%1.png").arg(QLatin1String(f.name)));
}

bool prepare(const Fixture& f)
{
    const QString p = path(f);
    if (QFile::exists(p))
        return true;
    QStringList args = f.make;
    args.replaceInStrings(QStringLiteral("%f"), p);
    return QProcess::execute(QStringLiteral("/usr/bin/convert"), args) == 0;
}

void BM_Ours(benchmark::State& state, const Fixture* f)
{
    if (!prepare(*f)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    FileFormatPNG format;
    for (auto _ : state) {
        QFile file(path(*f));
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        if (!format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

// libpng's own read: every row inflated and unfiltered into one row buffer.
void BM_Libpng(benchmark::State& state, const Fixture* f)
{
    if (!prepare(*f)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    const QByteArray name = QFile::encodeName(path(*f));
    for (auto _ : state) {
        FILE* fp = std::fopen(name.constData(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            std::fclose(fp);
            state.SkipWithError("libpng failed");
            return;
        }
        png_init_io(png, fp);
        png_read_info(png, info);
        std::vector<png_byte> row(png_get_rowbytes(png, info));
        const png_uint_32 height = png_get_image_height(png, info);
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row.data(), nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        benchmark::DoNotOptimize(row.data());
    }
}

void BM_Magick(benchmark::State& state, const Fixture* f)
{
    if (!prepare(*f)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    for (auto _ : state)
        if (QProcess::execute(QStringLiteral("/usr/bin/convert"), {path(*f), QStringLiteral("rgba:/dev/null")}) != 0)
            state.SkipWithError("convert failed");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const Fixture& f : kFixtures) {
        const std::string n = f.name;
        benchmark::RegisterBenchmark(("PngDecode/" + n + "/ours").c_str(), BM_Ours, &f)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("PngDecode/" + n + "/libpng").c_str(), BM_Libpng, &f)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("PngDecode/" + n + "/convert").c_str(), BM_Magick, &f)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
