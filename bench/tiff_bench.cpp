// Reading and writing 24-megapixel RGB TIFF files (8 and 16 bits a sample;
// no compression, LZW, Deflate; strips of 64 rows and 256 x 256 tiles):
// our reader and writer beside libtiff alone in this process, tiffcp and
// ImageMagick's convert (whole processes), timed alternately in every
// iteration of one run, so that a loaded machine slows them all alike.
//
// Reading goes from the file to the plane the program works on
// (FileFormatManager::LoadPlane with metadata, as corvanta-host reads a
// photo); libtiff alone decodes every strip or tile of the same file into
// one buffer (the reading half of tiffcp); `tiffcp -c none FILE OUT` decodes
// and writes the samples uncompressed; `convert FILE rgb:/dev/null` decodes
// into ImageMagick's pixel cache and writes raw samples to /dev/null.
//
// Writing goes from an RGB plane to the file through FileFormatManager::Save
// with the variant's compression and layout (our writer adds its ICC
// profile and a 256-pixel preview directory), against libtiff alone
// writing the same interleaved samples from memory with that compression
// and layout, `tiffcp -c C (-r 64 | -t -w 256 -l 256) BASE OUT` and
// `convert BASE -compress C -define tiff:... OUT` (predictor off), where
// BASE is the uncompressed striped file of that depth.
//
// The fixtures are made once in $TMPDIR/corvanta-tiff-bench/ from the
// committed photo (bench/data/coffee.png) scaled to 6000 x 4000 by
// ImageMagick (8 and 16 bits, uncompressed), and the variants from those by
// tiffcp; delete the folder to make them anew. Outputs go to the same
// folder.
//
// Columns: the benchmark's time is ours (after one untimed load or save);
// the counters give the means in milliseconds of ours, libtiff alone
// (`bare`), tiffcp and convert, and the ratios of ours to each, of the
// means and of the fastest runs (`min_`). TIFF_BENCH_ITERATIONS=N sets the
// iterations (3 by default). `--load FILE [N]` / `--save FILE VARIANT [N]`
// alone load or save N times and print each one's time (for profiling).
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;
namespace DS = Nuvel::DataStorage;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRowsPerStrip = 64;
constexpr std::uint32_t kTile = 256;

QString work(const QString& name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("corvanta-tiff-bench"));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

bool run(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args) == 0;
}

struct Variant {
    int depth;           // 8 or 16
    const char* codec;   // none, lzw, deflate
    bool tiled;
    std::string name() const
    {
        return std::to_string(depth) + "bit/" + codec + (tiled ? "/tiles" : "/strips");
    }
    std::uint16_t compression() const
    {
        return std::strcmp(codec, "lzw") == 0 ? COMPRESSION_LZW
               : std::strcmp(codec, "deflate") == 0 ? COMPRESSION_ADOBE_DEFLATE
                                                     : COMPRESSION_NONE;
    }
    QString tiffcpCodec() const
    {
        return std::strcmp(codec, "deflate") == 0 ? QStringLiteral("zip") : QString::fromLatin1(codec);
    }
    QString magickCodec() const
    {
        return std::strcmp(codec, "lzw") == 0 ? QStringLiteral("LZW")
               : std::strcmp(codec, "deflate") == 0 ? QStringLiteral("Zip")
                                                     : QStringLiteral("None");
    }
    QStringList tiffcpLayout() const
    {
        if (tiled)
            return {"-t", "-w", QString::number(kTile), "-l", QString::number(kTile)};
        return {"-r", QString::number(kRowsPerStrip)};
    }
    // ImageMagick's layout, without the predictor it adds to LZW and Deflate
    // by default (none of the others uses one).
    QStringList magickLayout() const
    {
        QStringList args{"-define"};
        if (compression() != COMPRESSION_NONE)
            args << "tiff:predictor=1" << "-define";
        if (tiled)
            return args << QStringLiteral("tiff:tile-geometry=%1x%1").arg(kTile);
        return args << QStringLiteral("tiff:rows-per-strip=%1").arg(kRowsPerStrip);
    }
};

const std::vector<Variant>& variants()
{
    static const std::vector<Variant> all = [] {
        std::vector<Variant> v;
        for (int depth : {8, 16})
            for (const char* codec : {"none", "lzw", "deflate"})
                for (bool tiled : {false, true})
                    v.push_back({depth, codec, tiled});
        return v;
    }();
    return all;
}

QString base(int depth)
{
    return work(QStringLiteral("base-%1.tif").arg(depth));
}

QString fixture(const Variant& v)
{
    return work(QStringLiteral("24mp-%1-%2-%3.tif")
                    .arg(v.depth)
                    .arg(QLatin1String(v.codec))
                    .arg(v.tiled ? QStringLiteral("tiles") : QStringLiteral("strips")));
}

// The uncompressed striped file of one depth and the variant made from it.
bool prepare(const Variant& v)
{
    const QString b = base(v.depth);
    if (!QFile::exists(b) &&
        !run(QStringLiteral("/usr/bin/convert"),
             {QStringLiteral(CORVANTA_BENCH_DATA "/coffee.png"), "-resize", "6000x4000!", "-alpha", "off", "-type",
              "TrueColor", "-depth", QString::number(v.depth), "-compress", "None", "-define",
              QStringLiteral("tiff:rows-per-strip=%1").arg(kRowsPerStrip), b}))
        return false;
    const QString path = fixture(v);
    if (QFile::exists(path))
        return true;
    QStringList args{"-c", v.tiffcpCodec()};
    args << v.tiffcpLayout() << b << path;
    return run(QStringLiteral("/usr/bin/tiffcp"), args);
}

// Whole-process wall time of one program run.
double spawnMs(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// libtiff alone: every strip or tile of the file decoded into one buffer.
double bareDecodeMs(const QString& path)
{
    const auto start = Clock::now();
    TIFF* tif = TIFFOpen(local(path).c_str(), "r");
    if (!tif)
        return -1;
    bool ok = true;
    if (TIFFIsTiled(tif)) {
        std::vector<unsigned char> buffer(std::size_t(TIFFTileSize(tif)));
        for (ttile_t t = 0, n = TIFFNumberOfTiles(tif); t < n && ok; ++t)
            ok = TIFFReadEncodedTile(tif, t, buffer.data(), tmsize_t(buffer.size())) >= 0;
        benchmark::DoNotOptimize(buffer.data());
    } else {
        std::vector<unsigned char> buffer(std::size_t(TIFFStripSize(tif)));
        for (tstrip_t s = 0, n = TIFFNumberOfStrips(tif); s < n && ok; ++s)
            ok = TIFFReadEncodedStrip(tif, s, buffer.data(), tmsize_t(buffer.size())) >= 0;
        benchmark::DoNotOptimize(buffer.data());
    }
    TIFFClose(tif);
    return ok ? since(start) : -1;
}

// libtiff alone: interleaved RGB samples in memory written with the
// variant's compression and layout.
double bareEncodeMs(const std::vector<unsigned char>& pixels, std::uint32_t width, std::uint32_t height,
                    const Variant& v, const QString& out)
{
    const auto start = Clock::now();
    TIFF* tif = TIFFOpen(local(out).c_str(), "w");
    if (!tif)
        return -1;
    const std::size_t bytes = std::size_t(v.depth / 8);
    const std::size_t stride = std::size_t(width) * 3 * bytes;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(v.depth));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, v.compression());
    bool ok = true;
    if (v.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        std::vector<unsigned char> tile(kTile * kTile * 3 * bytes);
        const std::size_t tileRow = kTile * 3 * bytes;
        for (std::uint32_t y = 0; y < height && ok; y += kTile)
            for (std::uint32_t x = 0; x < width && ok; x += kTile) {
                const std::uint32_t rows = std::min(kTile, height - y), cols = std::min(kTile, width - x);
                if (rows < kTile || cols < kTile)
                    std::fill(tile.begin(), tile.end(), 0);
                for (std::uint32_t r = 0; r < rows; ++r)
                    std::memcpy(&tile[r * tileRow], &pixels[(y + r) * stride + x * 3 * bytes], cols * 3 * bytes);
                ok = TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, 0), tile.data(),
                                          tmsize_t(tile.size())) >= 0;
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
        for (std::uint32_t y = 0; y < height && ok; y += kRowsPerStrip) {
            const std::uint32_t rows = std::min(kRowsPerStrip, height - y);
            ok = TIFFWriteEncodedStrip(tif, y / kRowsPerStrip, const_cast<unsigned char*>(&pixels[y * stride]),
                                       tmsize_t(rows * stride)) >= 0;
        }
    }
    TIFFClose(tif);
    return ok ? since(start) : -1;
}

// The iterations' times in milliseconds; means and minima with the ratios
// of ours to each of the others.
struct Times {
    std::vector<double> ours, bare, tiffcp, convert;
    static double mean(const std::vector<double>& v)
    {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0 : sum / double(v.size());
    }
    static double least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    void report(benchmark::State& state) const
    {
        if (ours.empty())
            return;
        auto& c = state.counters;
        c["ours_ms"] = mean(ours);
        c["bare_ms"] = mean(bare);
        c["tiffcp_ms"] = mean(tiffcp);
        c["convert_ms"] = mean(convert);
        c["ours/bare"] = mean(ours) / mean(bare);
        c["ours/tiffcp"] = mean(ours) / mean(tiffcp);
        c["ours/convert"] = mean(ours) / mean(convert);
        c["min_ours/bare"] = least(ours) / least(bare);
        c["min_ours/tiffcp"] = least(ours) / least(tiffcp);
    }
};

int iterations()
{
    const char* text = std::getenv("TIFF_BENCH_ITERATIONS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3;
}

// One load from the file to the plane, as corvanta-host reads a photo.
bool loadOnce(FileFormatManager& manager, const QString& path, DS::PixelPlane* keep = nullptr)
{
    DS::PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    if (!manager.LoadPlane(path, plane, metadata, nullptr, nullptr))
        return false;
    benchmark::DoNotOptimize(plane.width());
    if (keep)
        keep->swap(plane);
    return true;
}

// One plane to file through the manager with the variant's settings.
bool saveOnce(FileFormatManager& manager, const DS::PixelPlane& plane, const Variant& v, const QString& out)
{
    shared_ptr<MetaData> metadata(new MetaData);
    SaveOptionsPtr options = manager.GetNativeSaveOptions(out, plane, metadata);
    auto* to = dynamic_cast<FileSaveOptionsTiff*>(options.get());
    if (!to)
        return false;
    to->compression = v.compression();
    to->planar = PLANARCONFIG_CONTIG;
    to->division = v.tiled ? idTiles : idStrips;
    to->rowsPerStrip = kRowsPerStrip;
    to->tileWidth = to->tileHeight = kTile;
    return manager.Save(options, nullptr);
}

void decode(benchmark::State& state, const Variant& v)
{
    if (!prepare(v)) {
        state.SkipWithError("ImageMagick or tiffcp missing");
        return;
    }
    const QString path = fixture(v);
    const std::vector<std::string> tiffcp{"/usr/bin/tiffcp", "-c", "none", local(path),
                                          local(work(QStringLiteral("read-tiffcp.tif")))};
    const std::vector<std::string> convert{"/usr/bin/convert", local(path), "-depth", std::to_string(v.depth),
                                           "rgb:/dev/null"};
    FileFormatManager manager;
    manager.SetSilentMode(true);
    if (!loadOnce(manager, path)) {
        state.SkipWithError("load failed");
        return;
    }
    Times t;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!loadOnce(manager, path)) {
            state.SkipWithError("load failed");
            return;
        }
        const double ours = since(start);
        state.SetIterationTime(ours / 1000);
        const double bare = bareDecodeMs(path);
        const double cp = spawnMs(tiffcp);
        const double im = spawnMs(convert);
        if (bare < 0 || cp < 0 || im < 0) {
            state.SkipWithError("libtiff, tiffcp or convert failed");
            return;
        }
        t.ours.push_back(ours);
        t.bare.push_back(bare);
        t.tiffcp.push_back(cp);
        t.convert.push_back(im);
    }
    t.report(state);
}

// The interleaved samples of a plane's colour channels (8 or 16 bits).
std::vector<unsigned char> interleaved(const DS::PixelPlane& plane)
{
    const DS::PixelFormat pf = plane.pixelFormat(DS::cfColor);
    const std::size_t bytes = std::size_t(DS::sampleSize(plane.channelType(DS::chRed)));
    const std::size_t stride = std::size_t(plane.width()) * pf.count() * bytes;
    std::vector<unsigned char> out(stride * std::size_t(plane.height()));
    DS::getData(plane, plane.rect(), out.data(), unsigned(stride), pf);
    return out;
}

void encode(benchmark::State& state, const Variant& v)
{
    if (!prepare(v)) {
        state.SkipWithError("ImageMagick or tiffcp missing");
        return;
    }
    FileFormatManager manager;
    manager.SetSilentMode(true);
    DS::PixelPlane plane;
    if (!loadOnce(manager, base(v.depth), &plane)) {
        state.SkipWithError("load failed");
        return;
    }
    const std::vector<unsigned char> pixels = interleaved(plane);
    const QString ours = work(QStringLiteral("write-ours.tif")), bare = work(QStringLiteral("write-bare.tif")),
                  cp = work(QStringLiteral("write-tiffcp.tif")), im = work(QStringLiteral("write-convert.tif"));
    std::vector<std::string> tiffcp{"/usr/bin/tiffcp", "-c", local(v.tiffcpCodec())};
    for (const QString& a : v.tiffcpLayout())
        tiffcp.push_back(local(a));
    tiffcp.push_back(local(base(v.depth)));
    tiffcp.push_back(local(cp));
    std::vector<std::string> convert{"/usr/bin/convert", local(base(v.depth)), "-compress", local(v.magickCodec())};
    for (const QString& a : v.magickLayout())
        convert.push_back(local(a));
    convert.push_back(local(im));
    if (!saveOnce(manager, plane, v, ours)) {
        state.SkipWithError("save failed");
        return;
    }
    Times t;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!saveOnce(manager, plane, v, ours)) {
            state.SkipWithError("save failed");
            return;
        }
        const double oursMs = since(start);
        state.SetIterationTime(oursMs / 1000);
        const double bareMs = bareEncodeMs(pixels, std::uint32_t(plane.width()), std::uint32_t(plane.height()), v, bare);
        const double cpMs = spawnMs(tiffcp);
        const double imMs = spawnMs(convert);
        if (bareMs < 0 || cpMs < 0 || imMs < 0) {
            state.SkipWithError("libtiff, tiffcp or convert failed");
            return;
        }
        t.ours.push_back(oursMs);
        t.bare.push_back(bareMs);
        t.tiffcp.push_back(cpMs);
        t.convert.push_back(imMs);
    }
    t.report(state);
    state.counters["ours_MB"] = double(QFileInfo(ours).size()) / 1e6;
    state.counters["tiffcp_MB"] = double(QFileInfo(cp).size()) / 1e6;
}

const Variant* variantNamed(const char* name)
{
    for (const Variant& v : variants())
        if (v.name() == name)
            return &v;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterImageFormats();
    // One operation N times with each one's time (for profiling):
    //   --load FILE [N]            load FILE
    //   --save VARIANT [N]         save the variant's plane, e.g. 8bit/lzw/strips
    if (argc >= 3 && (std::strcmp(argv[1], "--load") == 0 || std::strcmp(argv[1], "--save") == 0)) {
        FileFormatManager manager;
        manager.SetSilentMode(true);
        const int times = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 1;
        const bool saving = std::strcmp(argv[1], "--save") == 0;
        const Variant* v = saving ? variantNamed(argv[2]) : nullptr;
        DS::PixelPlane plane;
        if (saving && (!v || !prepare(*v) || !loadOnce(manager, base(v->depth), &plane))) {
            std::fprintf(stderr, "no such variant, or its fixture failed\n");
            return 1;
        }
        for (int i = 0; i < times; ++i) {
            const auto start = Clock::now();
            const bool ok = saving ? saveOnce(manager, plane, *v, work(QStringLiteral("write-ours.tif")))
                                   : loadOnce(manager, QFile::decodeName(argv[2]));
            if (!ok)
                return 1;
            std::printf("%s %d: %.1f ms\n", saving ? "save" : "load", i + 1, since(start));
        }
        return 0;
    }
    for (const Variant& v : variants()) {
        benchmark::RegisterBenchmark(("TiffRead/" + v.name()).c_str(), [&v](benchmark::State& s) { decode(s, v); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(iterations());
        benchmark::RegisterBenchmark(("TiffWrite/" + v.name()).c_str(), [&v](benchmark::State& s) { encode(s, v); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(iterations());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
