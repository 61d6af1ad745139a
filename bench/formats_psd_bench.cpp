// Loading the merged image of a 24-megapixel PSD (6000 x 4000, 8-bit RGB,
// run-length coded, as ImageMagick writes it with one layer) with our
// reader, with and without the 512-pixel preview, and with ImageMagick
// converting the same file to PPM (linked into bench_formats).
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include <QBuffer>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

QString psdPath(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("corvanta-formats-bench-%1").arg(QLatin1String(name)));
}

bool preparePsd()
{
    if (QFile::exists(psdPath("24mp.psd")))
        return true;
    return QProcess::execute(QStringLiteral("convert"),
                             {QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-size"),
                              QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"), QStringLiteral("-depth"),
                              QStringLiteral("8"), QStringLiteral("-compress"), QStringLiteral("RLE"),
                              psdPath("24mp.psd")}) == 0;
}

void oursPsd(benchmark::State& state, bool preview)
{
    if (!preparePsd()) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    FileFormatPSD format;
    for (auto _ : state) {
        QFile f(psdPath("24mp.psd"));
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        QImage image;
        if (!format.LoadPlane(&f, plane, profile, metadata, preview ? &image : nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

void magickPsd(benchmark::State& state, const QString& input)
{
    if (!preparePsd()) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    const QString out = psdPath("24mp.ppm");
    for (auto _ : state)
        if (QProcess::execute(QStringLiteral("convert"), {input, out}) != 0)
            state.SkipWithError("convert failed");
}

// Writing that merged image back as run-length coded PSD data (the
// composite section: compression word, row counts, rows) into memory.
void BM_OurPsdWriteMergedRle(benchmark::State& state)
{
    if (!preparePsd()) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    QFile f(psdPath("24mp.psd"));
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    if (!FileFormatPSD().LoadPlane(&f, plane, profile, metadata, nullptr, nullptr)) {
        state.SkipWithError("load failed");
        return;
    }
    QByteArray out;
    out.reserve(3 * 6000 * 4000 + (1 << 20));
    for (auto _ : state) {
        out.resize(0);
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        psd.WriteImage(plane, false, psdRLE, nullptr);
        benchmark::DoNotOptimize(out.size());
    }
}

void BM_OurPsdMerged(benchmark::State& s) { oursPsd(s, false); }
void BM_OurPsdMergedWithPreview(benchmark::State& s) { oursPsd(s, true); }
// "convert x.psd x.ppm": ImageMagick reads the merged image and the layer.
void BM_MagickPsdToPpm(benchmark::State& s) { magickPsd(s, psdPath("24mp.psd")); }
// Only the merged image ("x.psd[0]").
void BM_MagickPsdMergedToPpm(benchmark::State& s) { magickPsd(s, psdPath("24mp.psd") + "[0]"); }

BENCHMARK(BM_OurPsdMerged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurPsdMergedWithPreview)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurPsdWriteMergedRle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickPsdToPpm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickPsdMergedToPpm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
