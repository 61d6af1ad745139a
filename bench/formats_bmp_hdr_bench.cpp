// Decoding a 24-megapixel BMP (24-bit) and Radiance HDR (run-length) with
// our readers, and with ImageMagick on the same files in the same run
// (linked into bench_formats, whose main runs them).
#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/hdr/FileFormatHDR.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

// The prefix is the one formats_bench.cpp uses, so the two files' images lie side by side and must
// differ in their short names.
QString path(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("corvanta-formats-bench-%1").arg(QLatin1String(name)));
}

// 6000 x 4000 made once by ImageMagick.
bool prepare(const char* name)
{
    if (QFile::exists(path(name)))
        return true;
    // The "BMP3:" prefix picks the BMP variant explicitly instead of leaving it to the .bmp
    // extension. The fixed seed makes the fractal repeatable.
    return QProcess::execute(QStringLiteral("convert"),
                             {QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-size"),
                              QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"),
                              QStringLiteral("BMP3:") + path(name)}) == 0;
}

// No format prefix is needed here: ImageMagick takes the format from the file's extension, so the
// name passed in must end in .hdr.
bool prepareHdr(const char* name)
{
    if (QFile::exists(path(name)))
        return true;
    return QProcess::execute(QStringLiteral("convert"),
                             {QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-size"),
                              QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"), path(name)}) == 0;
}

// The unnamed namespace keeps this template and prepare apart from their namesakes in
// formats_bench.cpp, which is linked into the same program. make is passed in because the two
// formats need different convert commands.
template <typename Format> void ours(benchmark::State& state, const char* name, bool (*make)(const char*))
{
    // The image is made before the loop, so its creation, which can take far longer than a decode,
    // isn't timed.
    if (!make(name)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    Format format;
    for (auto _ : state) {
        QFile f(path(name));
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        if (!format.LoadPlane(&f, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

// Times a whole convert process that decodes the image and throws it away. As the work happens in
// a child process, the wall-clock column is the one to compare.
void magick(benchmark::State& state, const char* name, bool (*make)(const char*))
{
    if (!make(name)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    for (auto _ : state)
        if (QProcess::execute(QStringLiteral("convert"), {path(name), QStringLiteral("null:")}) != 0)
            state.SkipWithError("convert failed");
}

// Each pair below uses the same file name and maker, so whichever runs first makes the image and
// both decode the same bytes.
void BM_OurBmp(benchmark::State& s) { ours<FileFormatBMP>(s, "24mp.bmp", prepare); }
void BM_MagickBmp(benchmark::State& s) { magick(s, "24mp.bmp", prepare); }
void BM_OurHdr(benchmark::State& s) { ours<FileFormatHDR>(s, "24mp.hdr", prepareHdr); }
void BM_MagickHdr(benchmark::State& s) { magick(s, "24mp.hdr", prepareHdr); }

BENCHMARK(BM_OurBmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickBmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurHdr)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickHdr)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
