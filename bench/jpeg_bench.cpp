// JPEG decoding and encoding of 24-megapixel files: our reader and writer
// beside libjpeg-turbo alone in this process and beside the djpeg and cjpeg
// programs (whole process), timed alternately in every iteration of one
// run, so that a loaded machine slows all three alike.
//
// Decoding goes from the file to the plane the program works on
// (FileFormatManager::LoadPlane with metadata, as corvanta-host reads a
// photo); the bare library decodes the same file into a band of
// interleaved rows (what djpeg does before writing them out); djpeg writes
// its PPM to /dev/null. Encoding goes from an RGB (or grey) plane to the
// file through FileFormatManager::Save (quality 90, no subsampling,
// optimized Huffman tables: our writer's settings), against the bare
// library compressing the same samples from memory with those settings
// and against `cjpeg -quality 90 -sample 1x1 -optimize` on a PPM (PGM).
//
// The fixtures are made once in the temporary folder from the committed
// photo (bench/data/coffee.png) scaled to 6000 x 4000 by ImageMagick:
// baseline and progressive, 4:2:0 and 4:4:4, grey and CMYK, quality 90.
//
// Columns: the benchmark's time is ours (after one untimed load or save);
// the counters give the means in milliseconds and the ratios ours/tool,
// ours/bare library and, for decoding, our whole process (`--load FILE`)
// against the tool's, of the means and of the fastest runs. `--load FILE
// [N]` alone loads the file N times and prints each load's time.
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegSaveOptions.h"
#include "datastorage/PixelPlane.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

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

extern "C" {
#include <jpeglib.h>
}

extern char** environ;

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;
namespace DS = Nuvel::DataStorage;

namespace {

using Clock = std::chrono::steady_clock;

QString work(const QString& name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("corvanta-jpeg-bench"));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

bool run(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args) == 0;
}

// The photo at 6000 x 4000 as PPM (and PGM), made once.
bool preparePixels()
{
    const QString ppm = work(QStringLiteral("24mp.ppm")), pgm = work(QStringLiteral("24mp.pgm"));
    if (!QFile::exists(ppm) &&
        !run(QStringLiteral("/usr/bin/convert"), {QStringLiteral(CORVANTA_BENCH_DATA "/coffee.png"),
                                                  QStringLiteral("-resize"), QStringLiteral("6000x4000!"), ppm}))
        return false;
    if (!QFile::exists(pgm) &&
        !run(QStringLiteral("/usr/bin/convert"), {ppm, QStringLiteral("-colorspace"), QStringLiteral("Gray"), pgm}))
        return false;
    return true;
}

struct Variant {
    const char* name;
    QStringList options; // ImageMagick's, between the PPM and the JPEG
};

const std::vector<Variant>& variants()
{
    static const std::vector<Variant> all = {
        {"baseline-420", {"-sampling-factor", "2x2,1x1,1x1"}},
        {"baseline-444", {"-sampling-factor", "1x1,1x1,1x1"}},
        {"progressive-420", {"-sampling-factor", "2x2,1x1,1x1", "-interlace", "JPEG"}},
        {"progressive-444", {"-sampling-factor", "1x1,1x1,1x1", "-interlace", "JPEG"}},
        {"grey", {"-colorspace", "Gray"}},
        {"cmyk", {"-colorspace", "CMYK"}},
    };
    return all;
}

QString fixture(const Variant& v)
{
    return work(QStringLiteral("24mp-%1.jpg").arg(QLatin1String(v.name)));
}

bool prepare(const Variant& v)
{
    if (!preparePixels())
        return false;
    const QString path = fixture(v);
    if (QFile::exists(path))
        return true;
    QStringList args{work(QStringLiteral("24mp.ppm"))};
    args << v.options << QStringLiteral("-quality") << QStringLiteral("90") << path;
    return run(QStringLiteral("/usr/bin/convert"), args);
}

// Whole-process wall time of one program run (stdout and stderr kept).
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

// libjpeg-turbo alone: the file decoded into a band of interleaved rows in
// the colour space libjpeg chooses (RGB, grey, CMYK), rows discarded.
double bareDecodeMs(const QString& path)
{
    const auto start = Clock::now();
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return -1;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const int band = 16;
    std::vector<JSAMPLE> buffer(std::size_t(cinfo.output_width) * cinfo.output_components * band);
    JSAMPROW rows[band];
    for (int i = 0; i < band; ++i)
        rows[i] = buffer.data() + std::size_t(i) * cinfo.output_width * cinfo.output_components;
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, rows, band);
    benchmark::DoNotOptimize(buffer.data());
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return since(start);
}

// libjpeg-turbo alone: interleaved samples in memory compressed into a
// file with our writer's settings.
double bareEncodeMs(const std::vector<JSAMPLE>& pixels, int width, int height, int components,
                    const QString& out)
{
    const auto start = Clock::now();
    FILE* f = std::fopen(QFile::encodeName(out).constData(), "wb");
    if (!f)
        return -1;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(width) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[16];
        const JDIMENSION n = std::min<JDIMENSION>(16, cinfo.image_height - cinfo.next_scanline);
        for (JDIMENSION i = 0; i < n; ++i)
            rows[i] = const_cast<JSAMPLE*>(pixels.data()) + (cinfo.next_scanline + i) * stride;
        jpeg_write_scanlines(&cinfo, rows, n);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return since(start);
}

// The iterations' times in milliseconds: ours in this process, the bare
// library in this process, the outside tool's whole process and, for
// decoding, ours as a whole process (this program with --load). Reported as
// means and as minima (the least disturbed run of each on a busy machine),
// with the ratios of both.
struct Means {
    std::vector<double> ours, bare, tool, process;
    void add(double o, double b, double t, double p = -1)
    {
        ours.push_back(o);
        bare.push_back(b);
        tool.push_back(t);
        if (p >= 0)
            process.push_back(p);
    }
    static double mean(const std::vector<double>& v)
    {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0 : sum / double(v.size());
    }
    static double least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    void report(benchmark::State& state, const std::string& toolName) const
    {
        if (ours.empty())
            return;
        auto& c = state.counters;
        c["ours_ms"] = mean(ours);
        c["bare_ms"] = mean(bare);
        c[toolName + "_ms"] = mean(tool);
        c["ours/bare"] = mean(ours) / mean(bare);
        c["ours/" + toolName] = mean(ours) / mean(tool);
        c["min_ours/bare"] = least(ours) / least(bare);
        c["min_ours/" + toolName] = least(ours) / least(tool);
        if (!process.empty()) {
            c["process_ms"] = mean(process);
            c["process/" + toolName] = mean(process) / mean(tool);
            c["min_process/" + toolName] = least(process) / least(tool);
        }
    }
};

// Iterations of every benchmark: JPEG_BENCH_ITERATIONS, else 5.
int iterations()
{
    const char* text = std::getenv("JPEG_BENCH_ITERATIONS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 5;
}

std::string selfPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// One load from the file to the plane, as corvanta-host reads a photo.
bool loadOnce(FileFormatManager& manager, const QString& path)
{
    DS::PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    if (!manager.LoadPlane(path, plane, metadata, nullptr, nullptr))
        return false;
    benchmark::DoNotOptimize(plane.width());
    return true;
}

void decode(benchmark::State& state, const Variant& v)
{
    if (!prepare(v)) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    const QString path = fixture(v);
    const std::string file = QFile::encodeName(path).toStdString();
    const std::vector<std::string> djpeg{"/usr/bin/djpeg", "-outfile", "/dev/null", file};
    const std::vector<std::string> process{selfPath(), "--load", file};
    FileFormatManager manager;
    manager.SetSilentMode(true);
    // the plane's tile memory and the lazily made objects (profiles,
    // settings) exist after a first load, as in a program that has loaded
    // an image before
    if (!loadOnce(manager, path)) {
        state.SkipWithError("load failed");
        return;
    }
    Means m;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!loadOnce(manager, path)) {
            state.SkipWithError("load failed");
            return;
        }
        const double ours = since(start);
        state.SetIterationTime(ours / 1000);
        const double bare = bareDecodeMs(path);
        const double oursProcess = spawnMs(process);
        const double tool = spawnMs(djpeg);
        if (bare < 0 || tool < 0 || oursProcess < 0) {
            state.SkipWithError("djpeg, libjpeg or the load process failed");
            return;
        }
        m.add(ours, bare, tool, oursProcess);
    }
    m.report(state, "djpeg");
}

// The samples of a PPM or PGM (maxval 255) as written by ImageMagick.
bool readNetpbm(const QString& path, std::vector<JSAMPLE>& pixels, int& width, int& height, int& components)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    int maxval = 0, used = 0;
    char magic[3] = {};
    if (std::sscanf(all.constData(), "%2s %d %d %d%n", magic, &width, &height, &maxval, &used) != 4 || maxval != 255)
        return false;
    components = std::strcmp(magic, "P6") == 0 ? 3 : 1;
    const std::size_t bytes = std::size_t(width) * height * components;
    if (std::size_t(all.size()) < std::size_t(used) + 1 + bytes)
        return false;
    pixels.assign(all.constData() + used + 1, all.constData() + used + 1 + bytes);
    return true;
}

void encode(benchmark::State& state, bool grey)
{
    if (!preparePixels()) {
        state.SkipWithError("ImageMagick missing");
        return;
    }
    const QString source = work(grey ? QStringLiteral("24mp.pgm") : QStringLiteral("24mp.ppm"));
    std::vector<JSAMPLE> pixels;
    int width = 0, height = 0, components = 0;
    if (!readNetpbm(source, pixels, width, height, components)) {
        state.SkipWithError("cannot read the PPM");
        return;
    }
    // The plane: the samples moved into the tiled channels.
    const std::vector<DS::Channel> order =
        grey ? std::vector<DS::Channel>{DS::chGray} : std::vector<DS::Channel>{DS::chRed, DS::chGreen, DS::chBlue};
    DS::PixelPlane plane(DS::ChannelSet::standardChannels(grey ? DS::csGray : DS::csRGB, false),
                         DS::ChannelType_u8, ISize(width, height), DefaultProfile(grey ? DS::csGray : DS::csRGB));
    {
        std::vector<JSAMPLE> planar(std::size_t(width) * height);
        for (int c = 0; c < components; ++c) {
            for (std::size_t i = 0; i < planar.size(); ++i)
                planar[i] = pixels[i * components + c];
            DS::setData(*plane.channelReadWrite(order[c]), plane.rect(), planar.data(), unsigned(width));
        }
    }
    const QString ours = work(QStringLiteral("ours.jpg")), bare = work(QStringLiteral("bare.jpg")),
                  tool = work(QStringLiteral("cjpeg.jpg"));
    const std::vector<std::string> cjpeg{"/usr/bin/cjpeg",   "-quality", "90", "-sample", "1x1", "-optimize",
                                         "-outfile",         QFile::encodeName(tool).toStdString(),
                                         QFile::encodeName(source).toStdString()};
    FileFormatManager manager;
    manager.SetSilentMode(true);
    // One plane to file through the manager, as corvanta-host writes.
    auto save = [&]() -> bool {
        shared_ptr<MetaData> metadata(new MetaData);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(ours, plane, metadata);
        auto* jo = dynamic_cast<FileSaveOptionsJpeg*>(options.get());
        if (!jo)
            return false;
        jo->quality = 90;
        jo->jpegColorSpace = grey ? 1 : 2;
        return manager.Save(options, nullptr);
    };
    if (!save()) {
        state.SkipWithError("save failed");
        return;
    }
    Means m;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!save()) {
            state.SkipWithError("save failed");
            return;
        }
        const double oursMs = since(start);
        state.SetIterationTime(oursMs / 1000);
        const double bareMs = bareEncodeMs(pixels, width, height, components, bare);
        const double toolMs = spawnMs(cjpeg);
        if (bareMs < 0 || toolMs < 0) {
            state.SkipWithError("cjpeg or libjpeg failed");
            return;
        }
        m.add(oursMs, bareMs, toolMs);
    }
    m.report(state, "cjpeg");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterImageFormats();
    // The whole-process figure of ours: one load and out. With a count,
    // that many loads, each one's time printed (for profiling).
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--load") == 0) {
        FileFormatManager manager;
        manager.SetSilentMode(true);
        const int times = argc == 4 ? std::max(1, std::atoi(argv[3])) : 1;
        for (int i = 0; i < times; ++i) {
            const auto start = Clock::now();
            if (!loadOnce(manager, QFile::decodeName(argv[2])))
                return 1;
            if (argc == 4)
                std::printf("load %d: %.1f ms\n", i + 1, since(start));
        }
        return 0;
    }
    for (const Variant& v : variants())
        benchmark::RegisterBenchmark((std::string("BM_JpegDecode/") + v.name).c_str(),
                                     [&v](benchmark::State& s) { decode(s, v); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(iterations());
    benchmark::RegisterBenchmark("BM_JpegEncode/rgb-444", [](benchmark::State& s) { encode(s, false); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations());
    benchmark::RegisterBenchmark("BM_JpegEncode/grey", [](benchmark::State& s) { encode(s, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
