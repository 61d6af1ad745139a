// The viewport's texture grid: nodes refilled per second from the display
// cache into their existing textures, per source type, against a plain
// glTexSubImage2D loop of the same bytes (the texel bytes the grid
// uploads); and the per-frame budget the grid measures on this machine.
//
// Needs an X display with OpenGL (bench/README.md, "Texture grid"):
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1
//     build-release/bin/bench_texturegrid --benchmark_enable_random_interleaving=true
// (one command line).
#include "gpu/GLCaps.h"
#include "gpu/GPUWidget.h"
#include "gpu/Texture.h"
#include "gpu/TextureGrid.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using namespace Nuvel::DataStorage;

namespace {

class GridBenchWidget : public GPUWidget {
public:
    bool DoTestDrawCaps() override { return TestDrawCaps(*getGPUCaps()); }
};

struct Source {
    const char* name;
    std::vector<Channel> ids;
    ChannelType type;
};
const Source kSources[] = {
    {"RGB8", {chRed, chGreen, chBlue}, ChannelType_u8},
    {"RGB16", {chRed, chGreen, chBlue}, ChannelType_u16},
    {"RGBfloat", {chRed, chGreen, chBlue}, ChannelType_float},
    {"CMYK8", {chCyan, chMagenta, chYellow, chBlack}, ChannelType_u8},
};

constexpr int kSide = 1024; // 8 x 8 nodes

// A pyramid of the source's channels filled with noise.
std::unique_ptr<DataPyramid> makeSource(const Source& s, int side)
{
    ChannelSet set;
    for (Channel c : s.ids)
        set.add(c);
    auto p = std::make_unique<DataPyramid>(set, s.type, ISize(side, side), nullptr);
    const int bytes = sampleSize(s.type);
    std::vector<uint8_t> buf(size_t(side) * side * bytes);
    uint32_t seed = 0x2468ace1u;
    for (Channel c : s.ids) {
        for (size_t i = 0; i < buf.size(); i += size_t(bytes)) {
            seed = seed * 1664525u + 1013904223u;
            if (s.type == ChannelType_float) {
                const float f = float(seed >> 8) / float(1 << 24);
                std::memcpy(&buf[i], &f, sizeof f);
            } else {
                std::memcpy(&buf[i], &seed, size_t(bytes));
            }
        }
        PixelFormat f;
        f.addChannel(c, s.type);
        setData(*p, IRect(0, 0, side, side), buf.data(), unsigned(side * bytes), f);
    }
    return p;
}

ChannelSet channelsOf(const Source& s)
{
    ChannelSet set;
    for (Channel c : s.ids)
        set.add(c);
    return set;
}

// Every node of the level refilled into its texture object per iteration.
void BM_Grid_RefillNodes(benchmark::State& state)
{
    const Source& s = kSources[state.range(0)];
    auto pyramid = makeSource(s, kSide);
    cTextureGrid grid;
    if (!grid.InitCache(pyramid.get(), channelsOf(s), nullptr)) {
        state.SkipWithError("no display cache for the source");
        return;
    }
    const IRect range(0, 0, kSide / 128, kSide / 128);
    grid.UpdateTextures(range, 0, DPoint(1, 1), DAffineTransform(), TEX_FILTER_POINT, TEX_FILTER_POINT, false);
    glFinish();
    int stamp = 1;
    pyramid->changeRegion = Detail::tRegion<int>(IRect(0, 0, kSide, kSide));
    for (auto _ : state) {
        grid.MarkPartialDirty(++stamp);
        grid.SetBudget(-1); // one update fills every node
        grid.UpdateTextures(range, 0, DPoint(1, 1), DAffineTransform(), TEX_FILTER_POINT, TEX_FILTER_POINT, false);
        glFinish();
    }
    pyramid->changeRegion = Detail::tRegion<int>();
    const int nodes = range.width() * range.height();
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes);
    state.SetBytesProcessed(int64_t(state.iterations()) * nodes * 128 * 128 * TexPixelSize(grid.TextureFmt()));
    state.SetLabel(std::string(s.name) + " texels " + std::to_string(int(grid.TextureFmt())));
}

// The same texel bytes with a bare glTexSubImage2D loop into one texture.
void BM_Grid_PlainTexSubImage(benchmark::State& state)
{
    const Source& s = kSources[state.range(0)];
    eTexFormat format;
    {
        auto probe = makeSource(s, 128);
        cTextureGrid grid;
        grid.InitCache(probe.get(), channelsOf(s), nullptr);
        format = grid.TextureFmt();
    }
    const int bytes = TexPixelSize(format);
    const GLenum glFormat = bytes == 4 ? GL_BGRA : (bytes == 2 ? GL_LUMINANCE_ALPHA : GL_LUMINANCE);
    const GLenum internal = bytes == 4 ? GL_RGBA8 : (bytes == 2 ? GL_LUMINANCE8_ALPHA8 : GL_LUMINANCE8);
    const int nodes = (kSide / 128) * (kSide / 128);
    std::vector<uint8_t> texels(size_t(nodes) * 128 * 128 * size_t(bytes));
    uint32_t seed = 99;
    for (uint8_t& b : texels) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), 128, 128, 0, glFormat, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < nodes; ++i)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 128, 128, glFormat, GL_UNSIGNED_BYTE,
                texels.data() + size_t(i) * 128 * 128 * size_t(bytes));
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texels.size()));
}

// The budget a first fill measures: the nodes this machine fills in one
// thirtieth of a second (-1: the whole fill took less than that, so none
// was measured). RGB8 over 4096 x 4096 (1024 nodes), CMYK8 (converted
// through the default profile) over 2048 x 2048 (256 nodes).
void BM_Grid_MeasuredBudget(benchmark::State& state)
{
    const Source& s = kSources[state.range(0)];
    const int side = state.range(0) == 0 ? 4096 : 2048;
    auto pyramid = makeSource(s, side);
    int budget = -1;
    for (auto _ : state) {
        cTextureGrid grid;
        grid.InitCache(pyramid.get(), channelsOf(s), nullptr);
        grid.UpdateTextures(IRect(0, 0, side / 128, side / 128), 0, DPoint(1, 1), DAffineTransform(),
            TEX_FILTER_POINT, TEX_FILTER_POINT, false);
        glFinish();
        budget = grid.Budget();
        grid.CleanupGPU();
        grid.ResetCacheEntry(); // the next grid converts afresh
    }
    state.counters["budget"] = budget;
    state.SetLabel(s.name);
}

} // namespace

BENCHMARK(BM_Grid_RefillNodes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_PlainTexSubImage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_MeasuredBudget)->Arg(0)->Arg(3)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    OGL::SetDefaultSurfaceFormat();
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_texturegrid: needs an X display with OpenGL (run it under xvfb-run)\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    GridBenchWidget widget;
    widget.resize(64, 64);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget) || !widget.IsValidGPU() || !widget.MakeCurrentGPU()) {
        std::fprintf(stderr, "bench_texturegrid: no OpenGL context: %s\n", qPrintable(widget.getGPUCaps()->errorText));
        return 2;
    }
    const GPUCapsPtr caps = widget.getGPUCaps();
    benchmark::AddCustomContext("renderer", caps->renderer.toStdString());
    benchmark::RunSpecifiedBenchmarks();
    widget.OnCleanupGPU(false);
    widget.DoneCurrentGPU();
    benchmark::Shutdown();
    return 0;
}
