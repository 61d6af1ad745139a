// Painting tools: building brush-tip masks and capturing a stroke's region
// for undo, each beside an outside reference doing comparable work in the
// same run.
//
//   build-release/bin/bench_painting --benchmark_min_time=0.5
//
// Tip masks (radius 10, 50, 200, soft round tip, hardness 50): ours against
// OpenCV drawing a filled anti-aliased ellipse of that radius into a 16-bit
// image of the same side (a hard rasterised tip, no falloff; only a
// reference for the order of magnitude) when OpenCV is there.
// Region undo on a 12-megapixel RGBA image (4000 x 3000): push of a dab's
// square region (side 2r + 4) plus undo and redo, against memcpy of the
// same rows out of and back into a flat buffer three times.
// Oil brush (radius 10, 50, 200: brush sizes 20, 100, 400) on a 12-megapixel
// RGBA image: a zig-zag stroke of 24 segments of 60 pixels drawn and
// rendered (one job's Apply) per iteration. Counters: dabs/s (steps of the
// whole bristle row, 0.6 pixel of the outermost path each) and deposits/s
// (one bristle's 5 x 5 footprint). The size limit 300 is raised to 400 for
// the radius-200 case.
// The lighting of one long diagonal stroke over that image (the Apply of
// one batch): time and how far the resident memory rises meanwhile.
#include "painting/BrushUndoRedo.h"
#include "painting/MaskBuild.h"
#include "painting/OilBrushTool.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifdef CORVANTA_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using Nuvel::BrushUndoRedo;
using Nuvel::IRect;
using Nuvel::ISize;
using Nuvel::DataStorage::PixelFormat;
using Nuvel::DataStorage::PixelPlane;

void BM_TipMask(benchmark::State& state)
{
    const float r = float(state.range(0));
    Nuvel::Document::Tool::MaskBuild m;
    for (auto _ : state) {
        m.buildMaskForBrush(r / 2.0f, r);
        benchmark::DoNotOptimize(m.data.data());
    }
    state.counters["masks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TipMask)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

#ifdef CORVANTA_BENCH_OPENCV
void BM_TipMask_OpenCVEllipseAA(benchmark::State& state)
{
    const int r = int(state.range(0));
    const int s = 2 * r + 4;
    cv::Mat m(s, s, CV_16UC1);
    for (auto _ : state) {
        m.setTo(0);
        cv::ellipse(m, cv::Point(s / 2, s / 2), cv::Size(r, r), 0, 0, 360, cv::Scalar(65535), cv::FILLED,
            cv::LINE_AA);
        benchmark::DoNotOptimize(m.data);
    }
    state.counters["masks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TipMask_OpenCVEllipseAA)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
#endif

const int kW = 4000, kH = 3000;

PixelPlane& bigImage()
{
    static PixelPlane* p = [] {
        auto* plane = new PixelPlane(PixelFormat::qrgbaFormat(), ISize(kW, kH), PixelPlane::ProfilePtr());
        std::vector<uint8_t> row(size_t(kW) * 4);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW * 4; ++x)
                row[size_t(x)] = uint8_t(x * 7 + y * 13);
            Nuvel::DataStorage::setData(*plane, IRect(0, y, kW, y + 1), row.data(), kW * 4, PixelFormat::qrgbaFormat());
        }
        return plane;
    }();
    return *p;
}

void BM_RegionUndo(benchmark::State& state)
{
    const int r = int(state.range(0));
    PixelPlane& image = bigImage();
    BrushUndoRedo store;
    const int side = 2 * r + 4;
    int x = 100, y = 100;
    for (auto _ : state) {
        const IRect dab(x, y, x + side, y + side);
        store.push(image, BrushUndoRedo::Region(dab));
        BrushUndoRedo::Region changed;
        store.undo(image, changed);
        store.redo(image, changed);
        store.clear();
        x = (x + 37) % (kW - side);
        y = (y + 23) % (kH - side);
    }
    state.counters["dabs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RegionUndo)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RegionUndo_Memcpy(benchmark::State& state)
{
    const int r = int(state.range(0));
    const int side = 2 * r + 4;
    std::vector<uint8_t> image(size_t(kW) * kH * 4, 1);
    std::vector<uint8_t> saved(size_t(side) * side * 4), temp(saved.size());
    int x = 100, y = 100;
    for (auto _ : state) {
        // push (image to saved), undo (image to temp, saved to image), redo.
        for (int pass = 0; pass < 3; ++pass) {
            auto& out = pass == 0 ? saved : temp;
            for (int j = 0; j < side; ++j)
                std::memcpy(&out[size_t(j) * side * 4], &image[(size_t(y + j) * kW + size_t(x)) * 4], size_t(side) * 4);
            if (pass > 0)
                for (int j = 0; j < side; ++j)
                    std::memcpy(&image[(size_t(y + j) * kW + size_t(x)) * 4], &saved[size_t(j) * side * 4], size_t(side) * 4);
            saved.swap(temp);
        }
        benchmark::DoNotOptimize(image.data());
        x = (x + 37) % (kW - side);
        y = (y + 23) % (kH - side);
    }
    state.counters["dabs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RegionUndo_Memcpy)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

class BenchOilBrush : public Nuvel::OilBrushTool {
public:
    explicit BenchOilBrush(int size)
    {
        maxSize_ = 400;
        setBrushSize(size);
        // An enabled worker that stays idle: the bench thread draws itself.
        InitJobContext(nullptr, nullptr, true);
    }
    ~BenchOilBrush() override { StopJobContext(); }
    void begin(PixelPlane& plane)
    {
        target = &plane;
        TransactionBegin();
    }
    void draw(const std::vector<Nuvel::DPoint>& path)
    {
        drawOnly(path);
        applyOnly();
    }
    // The two halves of draw: the bristles' deposits, then the lighting and
    // composition of what they painted.
    void drawOnly(const std::vector<Nuvel::DPoint>& path)
    {
        NodeInfo prev, cur;
        prev.kind = NodeInfo::Press;
        prev.pos = path[0];
        DrawOne(prev);
        for (size_t i = 1; i < path.size(); ++i) {
            cur.kind = NodeInfo::Move;
            cur.pos = path[i];
            DrawPair(prev, cur);
            prev = cur;
        }
        cur.kind = NodeInfo::Release;
        DrawOne(cur);
    }
    void applyOnly()
    {
        Apply();
        strokeRegion_.clear();
    }
};

void BM_OilBrushDabs(benchmark::State& state)
{
    const int radius = int(state.range(0));
    static int argc = 1;
    static char name[] = "bench_painting";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    PixelPlane image(Nuvel::DataStorage::ChannelSet::standardChannels(Nuvel::DataStorage::csRGB, true),
        Nuvel::DataStorage::ChannelType_u8, ISize(4000, 3000), PixelPlane::ProfilePtr());
    std::vector<uint8_t> row(size_t(4000) * 4);
    for (int y = 0; y < 3000; y += 1) {
        for (int x = 0; x < 4000; ++x) {
            row[size_t(x) * 4] = uint8_t(x * 7 + y);
            row[size_t(x) * 4 + 1] = uint8_t(y * 3);
            row[size_t(x) * 4 + 2] = uint8_t(x ^ y);
            row[size_t(x) * 4 + 3] = 255;
        }
        Nuvel::DataStorage::setData(image, IRect(0, y, 4000, y + 1), row.data(), 16000, PixelFormat::qrgbaFormat());
    }
    BenchOilBrush brush(2 * radius);
    brush.begin(image);
    std::vector<Nuvel::DPoint> path;
    for (int i = 0; i <= 24; ++i)
        path.push_back(Nuvel::DPoint(1000 + i * 60, 1500 + ((i % 2) ? 40 : -40)));
    const uint64_t steps0 = brush.stepCount();
    for (auto _ : state)
        brush.draw(path);
    const double steps = double(brush.stepCount() - steps0);
    state.counters["dabs/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    state.counters["deposits/s"] = benchmark::Counter(steps * brush.bristleCount(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OilBrushDabs)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Resident memory of the process (VmRSS) and its peak since the last reset
// (VmHWM; Linux: clear_refs 5), in MiB.
double statusMiB(char const* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0.0;
}

// The lighting of one long stroke: a diagonal across the 12-megapixel image
// (4000 x 3000) in steps of 20 pixels, brush size 40, drawn outside the
// timing; timed is the one Apply that lights and composes what it painted.
// Counter peak_MiB: how far the resident memory rose above its level before
// the Apply (the lighting's buffers; the planes are all made by then).
void BM_OilBrushLongStrokeLighting(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_painting";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    PixelPlane image(Nuvel::DataStorage::ChannelSet::standardChannels(Nuvel::DataStorage::csRGB, true),
        Nuvel::DataStorage::ChannelType_u8, ISize(4000, 3000), PixelPlane::ProfilePtr());
    std::vector<uint8_t> row(size_t(4000) * 4);
    for (int y = 0; y < 3000; ++y) {
        for (int x = 0; x < 4000; ++x) {
            row[size_t(x) * 4] = uint8_t(x * 7 + y);
            row[size_t(x) * 4 + 1] = uint8_t(y * 3);
            row[size_t(x) * 4 + 2] = uint8_t(x ^ y);
            row[size_t(x) * 4 + 3] = 255;
        }
        Nuvel::DataStorage::setData(image, IRect(0, y, 4000, y + 1), row.data(), 16000, PixelFormat::qrgbaFormat());
    }
    BenchOilBrush brush(40);
    brush.begin(image);
    std::vector<Nuvel::DPoint> path;
    for (int i = 0; i <= 190; ++i)
        path.push_back(Nuvel::DPoint(50 + i * 20, 50 + i * 15));
    double peak = 0;
    brush.draw(path); // every plane made and touched once
    for (auto _ : state) {
        state.PauseTiming();
        brush.drawOnly(path);
        std::ofstream("/proc/self/clear_refs") << "5";
        double const before = statusMiB("VmRSS:");
        state.ResumeTiming();
        brush.applyOnly();
        state.PauseTiming();
        peak = std::max(peak, statusMiB("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_OilBrushLongStrokeLighting)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
