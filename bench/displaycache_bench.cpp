// The viewport's display data cache: texels of one 128 x 128 node per call
// (what the texture grid asks for a node), and the colour-managed conversion
// of a whole image into the cache's converted copy, against Little CMS 2
// (cmsDoTransform, one thread, default optimisation) on the same pixels and
// profiles. Pixels: a 2048 x 2048 image of noise (no uniform tiles).
//   taskset -c 2 build-release/bin/bench_displaycache --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "gpu/DisplayCache.h"

#include "cmm/cProfile.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QString>

#include <memory>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::GPU;

namespace {

const char* const kSRGB = "/usr/share/color/icc/sRGB.icc";
const char* const kMonitor = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
const char* const kCMYK = CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc";
constexpr int kSide = 2048;
constexpr int kNode = 128;

CMM::cProfile::ptr_t load(const char* path)
{
    CMM::cProfile::ptr_t p(new CMM::cProfile);
    return p->Load(QString::fromLatin1(path)) ? p : CMM::cProfile::ptr_t();
}

// Noise samples of the channels in one type, written row band by band.
std::unique_ptr<DataPyramid> noise(const ChannelSet& channels, ChannelType type, const CMM::cProfile::ptr_t& profile)
{
    auto p = std::make_unique<DataPyramid>(channels, type, ISize(kSide, kSide), profile);
    const PixelFormat f(channels, type);
    std::vector<uint8_t> band(size_t(kSide) * 64 * f.pixelSize());
    std::mt19937 rng(7);
    for (int y = 0; y < kSide; y += 64) {
        if (type == ChannelType_float) {
            float* v = reinterpret_cast<float*>(band.data());
            for (size_t i = 0; i < band.size() / 4; ++i)
                v[i] = float(rng() & 0xFFFF) / 65535.f;
        } else {
            for (auto& b : band)
                b = uint8_t(rng());
        }
        setData(*p, Detail::RectT<int>(0, y, kSide, y + 64), band.data(), kSide * f.pixelSize(), f);
    }
    p->NotifyChanges();
    return p;
}

std::unique_ptr<DataPyramid> indexed()
{
    DataPalette::shared_ptr_t palette(new DataPalette);
    palette.exclusiveData();
    palette.data()->count = 256;
    std::mt19937 rng(3);
    for (auto& c : palette.data()->colors)
        c = 0xFF000000u | (rng() & 0xFFFFFFu);
    auto p = std::make_unique<DataPyramid>(palette, ISize(kSide, kSide), nullptr);
    DataChannel* ch = p->channelReadWrite(chIndexed);
    std::vector<uint8_t> tile(64 * 64);
    for (int t = 0; t < ch->tilesAcross() * ch->tilesAcross(); ++t) {
        DataChannel::TileReadWrite w(ch, t, DataChannel::TileReadWrite::FullCheck, DataChannel::TileReadWrite::Overwrite);
        uint8_t* d = static_cast<uint8_t*>(w.data());
        for (int i = 0; i < 64 * 64; ++i)
            d[i] = uint8_t(rng());
        w.done();
    }
    return p;
}

struct Source {
    const char* name;
    std::unique_ptr<DataPyramid> pyramid;
    ChannelSet shown;
    CMM::cProfile::ptr_t screen;
};

// Cases: 0 RGB8, 1 RGB16, 2 RGB float, 3 one CMYK ink (8-bit, inverted),
// 4 indexed, 5 RGB8 colour-managed (reads of the converted copy).
Source& source(int i)
{
    static std::vector<Source> all = [] {
        std::vector<Source> s;
        const ChannelSet rgb(3, chRed, chGreen, chBlue);
        const ChannelSet cmyk(4, chCyan, chMagenta, chYellow, chBlack);
        s.push_back({ "RGB8", noise(rgb, ChannelType_u8, nullptr), rgb, nullptr });
        s.push_back({ "RGB16", noise(rgb, ChannelType_u16, nullptr), rgb, nullptr });
        s.push_back({ "RGBfloat", noise(rgb, ChannelType_float, nullptr), rgb, nullptr });
        s.push_back({ "CMYK8ink", noise(cmyk, ChannelType_u8, nullptr), ChannelSet(1, chMagenta), nullptr });
        s.push_back({ "indexed", indexed(), ChannelSet(1, chIndexed), nullptr });
        s.push_back({ "RGB8managed", noise(rgb, ChannelType_u8, load(kSRGB)), rgb, load(kMonitor) });
        return s;
    }();
    return all[size_t(i)];
}

// One node per iteration, walking the nodes of level 0.
void BM_GetDataNode(benchmark::State& state)
{
    Source& s = source(int(state.range(0)));
    state.SetLabel(s.name);
    DisplayCacheHolder holder;
    if (!holder.InitCache(s.pyramid.get(), s.shown, s.screen)) {
        state.SkipWithError("cache not valid");
        return;
    }
    std::vector<uint8_t> buf(kNode * kNode * 4);
    const int nodes = kSide / kNode;
    // The converted copy is made once, before timing.
    for (int n = 0; n < nodes * nodes; ++n)
        holder.GetData(0, Detail::RectT<int>((n % nodes) * kNode, (n / nodes) * kNode, (n % nodes + 1) * kNode, (n / nodes + 1) * kNode),
            buf.data(), kNode * 4);
    int n = 0;
    for (auto _ : state) {
        const int x = (n % nodes) * kNode, y = (n / nodes) * kNode;
        holder.GetData(0, Detail::RectT<int>(x, y, x + kNode, y + kNode), buf.data(), kNode * 4);
        benchmark::DoNotOptimize(buf.data());
        n = (n + 1) % (nodes * nodes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNode * kNode);
}
BENCHMARK(BM_GetDataNode)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The colour-managed conversion of the whole level 0 into the converted
// copy (every tile out of date before each round), one thread.
void BM_ManagedConversion(benchmark::State& state)
{
    const bool cmyk = state.range(0) == 1;
    static auto rgb = noise(ChannelSet(3, chRed, chGreen, chBlue), ChannelType_u8, load(kSRGB));
    static auto cm = noise(ChannelSet(4, chCyan, chMagenta, chYellow, chBlack), ChannelType_u8, load(kCMYK));
    DataPyramid* p = cmyk ? cm.get() : rgb.get();
    state.SetLabel(cmyk ? "CMYK8 -> monitor" : "RGB8 sRGB -> monitor");
    DisplayCacheHolder holder;
    if (!holder.InitCache(p, p->levels[0].channelSet(cfColor), load(kMonitor))
        || holder.Entry()->mode != sCacheEntry::ModeConvertedCopy) {
        state.SkipWithError("no converted copy");
        return;
    }
    std::vector<uint8_t> buf(kNode * kNode * 4);
    const int nodes = kSide / kNode;
    for (auto _ : state) {
        state.PauseTiming();
        holder.Entry()->convertedCopy.InvalidateData(holder.Entry()->displayFormat.withoutSkips().channels());
        state.ResumeTiming();
        for (int n = 0; n < nodes * nodes; ++n) {
            const int x = (n % nodes) * kNode, y = (n / nodes) * kNode;
            holder.GetData(0, Detail::RectT<int>(x, y, x + kNode, y + kNode), buf.data(), kNode * 4);
        }
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ManagedConversion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Little CMS on the same pixels and profiles: interleaved input in memory,
// 8-bit B, G, R output, one thread.
void BM_LittleCMS(benchmark::State& state)
{
    const bool cmyk = state.range(0) == 1;
    const int channels = cmyk ? 4 : 3;
    static std::vector<uint8_t> pixels[2];
    std::vector<uint8_t>& in = pixels[cmyk ? 1 : 0];
    if (in.empty()) {
        auto p = noise(cmyk ? ChannelSet(4, chCyan, chMagenta, chYellow, chBlack) : ChannelSet(3, chRed, chGreen, chBlue),
            ChannelType_u8, nullptr);
        in.resize(size_t(kSide) * kSide * channels);
        getData(*p, Detail::RectT<int>(0, 0, kSide, kSide), in.data(), unsigned(kSide * channels),
            p->levels[0].pixelFormat(cfColor));
    }
    state.SetLabel(cmyk ? "CMYK8 -> monitor" : "RGB8 sRGB -> monitor");
    cmsHPROFILE src = cmsOpenProfileFromFile(cmyk ? kCMYK : kSRGB, "r");
    cmsHPROFILE dst = cmsOpenProfileFromFile(kMonitor, "r");
    cmsHTRANSFORM x = src && dst
        ? cmsCreateTransform(src, cmyk ? TYPE_CMYK_8 : TYPE_RGB_8, dst, TYPE_BGR_8, INTENT_PERCEPTUAL, 0)
        : nullptr;
    if (!x) {
        state.SkipWithError("Little CMS could not open the profiles");
        return;
    }
    std::vector<uint8_t> out(size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        cmsDoTransform(x, in.data(), out.data(), cmsUInt32Number(kSide) * kSide);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
    cmsDeleteTransform(x);
    cmsCloseProfile(src);
    cmsCloseProfile(dst);
}
BENCHMARK(BM_LittleCMS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
