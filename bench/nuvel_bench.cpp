// Writing and reading a 24-megapixel RGB plane (6000 x 4000, 8 bits) as a
// layered document body through the tile store, with each tile codec (0 raw,
// 1 zlib, 2 zlib with lead byte, 3 lossy DCT). The counters give the
// throughput in megapixels per second and the size of the written file.
#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photo-like plane: smooth gradients and waves with some grain.
const PixelPlane& Photo()
{
    // Built on the first call only and then shared by the write and read benchmarks; both call it
    // before their timed loop. The fixed seed gives the same pixels, and so comparable file sizes,
    // in each run.
    static const PixelPlane plane = [] {
        PixelPlane p(ChannelSet::standardChannels(csRGB, false), ChannelType_u8, ISize(kWidth, kHeight),
            PixelPlane::ProfilePtr());
        std::mt19937 rng(5);
        std::vector<unsigned char> row(kWidth);
        int c = 0;
        for (Channel id : { chRed, chGreen, chBlue }) {
            DataChannel* channel = p.channelWriteOnly(id);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // The factor c + 1 gives each channel its own horizontal wave (0.002, 0.004,
                    // 0.006), so the three planes differ. The grain adds -4 to 4, so v stays
                    // between 128 - 60 - 40 - 4 = 24 and 232, inside the clamp below.
                    const double v = 128 + 60 * std::sin(x * 0.002 * (c + 1)) * std::cos(y * 0.003)
                        + 40 * std::sin((x + y) * 0.0005) + int(rng() % 9) - 4;
                    row[size_t(x)] = static_cast<unsigned char>(std::min(255.0, std::max(0.0, v)));
                }
                setData(*channel, IRect(0, y, kWidth, y + 1), row.data(), kWidth);
            }
            ++c;
        }
        return p;
    }();
    return plane;
}

QByteArray WriteDocument(const PixelPlane& plane, eCodecType codec)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    NuvelFileStruct file(&buffer);
    file.WriteSignature();
    file.WriteWord(0);
    std::vector<std::pair<unsigned, long long>> entries;
    // The plane goes first: WriteTiles is given only the codec, so it depends on what the file
    // object kept from this call.
    entries.emplace_back(TAG_COMPOSITE, file.WritePixelPlane(plane));
    entries.emplace_back(TAG_TILES, file.WriteTiles(codec, nullptr));
    // Comes last because it needs the values both writes returned.
    file.WriteTagsTable(entries);
    return bytes;
}

void ReadDocument(const QByteArray& data, PixelPlane& plane)
{
    // QBuffer wants a non-const array; this copy shares the data implicitly, so no pixels are
    // duplicated.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NuvelFileStruct file(&buffer);
    BlockFileStruct body(&file, 8, bytes.size() - 8);
    const auto table = body.ReadTable();
    // Goes back to the start of the body after the table read, then steps over the word that
    // WriteDocument put after the signature. The position reached is the base from which entries
    // are opened.
    body.Seek(0);
    body.ReadWord();
    const unsigned long long base = body.Position();
    std::unique_ptr<TilesDump> dump;
    // Two passes, because ReadPixelPlane needs the tile dump whatever order the table lists the
    // entries in.
    for (const auto& e : table)
        if (e.tag == TAG_TILES)
            dump.reset(new TilesDump(body.OpenChild(e, base).release(), true));
    for (const auto& e : table)
        if (e.tag == TAG_COMPOSITE)
            body.OpenChild(e, base)->ReadPixelPlane(*dump, plane, nullptr);
}

void BM_NuvelWrite(benchmark::State& state)
{
    const PixelPlane& plane = Photo();
    const eCodecType codec = eCodecType(state.range(0));
    long long size = 0;
    for (auto _ : state) {
        const QByteArray bytes = WriteDocument(plane, codec);
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    // The library multiplies this by the iterations and divides by the elapsed time: 24 megapixels
    // at 0.1 s each give 240 MP/s.
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file MB"] = double(size) / 1e6;
}

void BM_NuvelRead(benchmark::State& state)
{
    // Encoded once outside the loop, so only decoding is timed.
    const QByteArray bytes = WriteDocument(Photo(), eCodecType(state.range(0)));
    for (auto _ : state) {
        // A new plane each time, so no iteration reuses pixels from the one before; its
        // construction and destruction are timed too.
        PixelPlane plane;
        ReadDocument(bytes, plane);
        benchmark::DoNotOptimize(plane.width());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// The range includes both ends, giving codecs 0 to 3.
BENCHMARK(BM_NuvelWrite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NuvelRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Must be set before the application object is constructed, which is when Qt picks its
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
