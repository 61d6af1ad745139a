// Selection outline of a 24-megapixel mask per change of the mask, beside
// OpenCV's findContours on the same mask.
//
// The mask is a photograph (bench/data/coffee.png, or the file named by
// CORVANTA_SELECTION_PHOTO) scaled smoothly to 6000 x 4000 and thresholded
// on its grey value (CORVANTA_SELECTION_LEVEL, default 100): the outline of
// a real subject with its holes and specks.
//
//   BM_Outline_Vectorise     the mask vectorised and grouped (Init)
//   BM_Outline_ChangeFit     one change as the viewport sees it at the fit
//                            zoom 0.25: Init, then the shapes (simplified
//                            polylines, 50 packed shapes)
//   BM_Outline_Change100     the same at zoom 1 with a 1920 x 1080 view
//   BM_OpenCV_FindContours   cv::findContours(RETR_LIST) with
//                            CHAIN_APPROX_SIMPLE (corner points only, like
//                            our polylines) and CHAIN_APPROX_NONE

#include "gpu/SelectionOutline.h"

#include "datastorage/DataChannel.h"

#include <QImage>

#include <benchmark/benchmark.h>

#ifdef CORVANTA_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Nuvel;
using Nuvel::GPU::cVectorSelection;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

struct Mask {
    std::vector<uint8_t> bytes; // 0 or 255, rows of kWidth
    DataStorage::DataChannel channel;
};

const Mask& mask()
{
    static const Mask m = [] {
        const char* env = std::getenv("CORVANTA_SELECTION_PHOTO");
        const std::string path = env ? env : CORVANTA_BENCH_DATA "/coffee.png";
        const char* lv = std::getenv("CORVANTA_SELECTION_LEVEL");
        const int level = lv ? std::atoi(lv) : 100;
        QImage photo(QString::fromStdString(path));
        if (photo.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            std::exit(1);
        }
        const QImage grey = photo.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_Grayscale8);
        Mask out;
        out.bytes.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = 0; x < kWidth; ++x)
                out.bytes[size_t(y) * kWidth + size_t(x)] = row[x] > level ? 255 : 0;
        }
        out.channel = DataStorage::DataChannel(ISize(kWidth, kHeight), DataStorage::ChannelType_u8);
        DataStorage::setData(out.channel, out.channel.rect(), out.bytes.data(), unsigned(kWidth));
        return out;
    }();
    return m;
}

void countOutline(benchmark::State& state, const cVectorSelection& sel)
{
    state.counters["polylines"] = sel.PolylineCount();
    state.counters["points"] = double(sel.Polylines().size() - size_t(sel.PolylineCount()));
    state.counters["MPix/s"] = benchmark::Counter(
        double(kWidth) * kHeight / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Outline_Vectorise(benchmark::State& state)
{
    const Mask& m = mask();
    cVectorSelection sel;
    for (auto _ : state) {
        sel.MarkFullDirty();
        benchmark::DoNotOptimize(sel.Init(&m.channel));
    }
    countOutline(state, sel);
}
BENCHMARK(BM_Outline_Vectorise)->Unit(benchmark::kMillisecond)->UseRealTime();

// One change at a zoom, the view showing `visible` (image pixels).
void change(benchmark::State& state, double zoom, const Detail::RectT<int>& visible)
{
    const Mask& m = mask();
    cVectorSelection sel;
    const DAffineTransform t(zoom, 0, 0, zoom, -visible.left * zoom, -visible.top * zoom);
    for (auto _ : state) {
        sel.MarkFullDirty();
        sel.Init(&m.channel);
        sel.Transform(visible, Detail::RectT<int>(), t);
        benchmark::DoNotOptimize(sel.Shapes().data());
    }
    countOutline(state, sel);
    size_t drawn = 0;
    for (const auto& s : sel)
        drawn += s.segments.size() + s.strip.size();
    state.counters["drawnPoints"] = double(drawn);
}

void BM_Outline_ChangeFit(benchmark::State& state)
{
    change(state, 0.25, Detail::RectT<int>(0, 0, kWidth, kHeight));
}
BENCHMARK(BM_Outline_ChangeFit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Outline_Change100(benchmark::State& state)
{
    change(state, 1.0, Detail::RectT<int>(2040, 1460, 2040 + 1920, 1460 + 1080));
}
BENCHMARK(BM_Outline_Change100)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef CORVANTA_BENCH_OPENCV
void BM_OpenCV_FindContours(benchmark::State& state)
{
    const Mask& m = mask();
    const cv::Mat image(kHeight, kWidth, CV_8UC1, const_cast<uint8_t*>(m.bytes.data()));
    const int method = state.range(0) ? cv::CHAIN_APPROX_SIMPLE : cv::CHAIN_APPROX_NONE;
    std::vector<std::vector<cv::Point>> contours;
    for (auto _ : state) {
        contours.clear();
        cv::findContours(image, contours, cv::RETR_LIST, method);
        benchmark::DoNotOptimize(contours.data());
    }
    size_t points = 0;
    for (const auto& c : contours)
        points += c.size();
    state.counters["contours"] = double(contours.size());
    state.counters["points"] = double(points);
    state.counters["MPix/s"] = benchmark::Counter(
        double(kWidth) * kHeight / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenCV_FindContours)
    ->ArgName("simple")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
