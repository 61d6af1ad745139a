// Viewport textures: uploads through cTexture2D against a plain
// glTexSubImage2D loop of the same bytes, and the pixel work of the unlock
// (mipmap levels, format conversion) against Qt's image functions.
//
// Needs an X display with OpenGL (bench/README.md, "Viewport textures"):
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1
//     build-release/bin/bench_texture --benchmark_enable_random_interleaving=true
// (one command line).
#include "gpu/GLCaps.h"
#include "gpu/GPUWidget.h"
#include "gpu/Texture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Nuvel::GPU;

namespace {

// Window that owns the OpenGL context. main makes it current before the benchmarks run, because
// the upload functions call GL without setting up a context of their own.
class BenchWidget : public GPUWidget {
public:
    bool DoTestDrawCaps() override { return TestDrawCaps(*getGPUCaps()); }
};

// Noise-like pixels, so that no uniform-texture shortcut applies.
std::vector<uint8_t> pixels(size_t bytes)
{
    std::vector<uint8_t> v(bytes);
    uint32_t s = 0x12345678u;
    for (uint8_t& b : v) {
        // Unsigned overflow wraps modulo 2^32, which the generator needs. Multiplier and increment
        // are both odd, so the lowest bit merely alternates; the byte is therefore taken from the
        // top bits. The fixed seed gives equal-sized buffers equal contents.
        s = s * 1664525u + 1013904223u;
        b = uint8_t(s >> 24);
    }
    return v;
}

// Our class: lock a rectangle of the whole texture, write the bytes,
// unlock (glTexSubImage2D into the existing object).
void BM_Upload_Texture2D_Rect(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<uint8_t> src = pixels(size_t(size) * size_t(size) * 4);
    cTexture2D texture;
    texture.Init(size, size, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    sTexLockInfo lock;
    // This first full lock and unlock happens before timing, so the loop measures updates of an
    // existing object and not its creation.
    texture.Lock(lock, 0);
    // One memcpy for the whole image requires the locked rows to be contiguous at size * 4 bytes;
    // for size 1024 it writes 4194304 bytes.
    std::memcpy(lock.data, src.data(), src.size());
    texture.Unlock(lock); // creates the object
    const Nuvel::Detail::RectT<int> whole(0, 0, size, size);
    for (auto _ : state) {
        texture.Lock(lock, whole, 0);
        std::memcpy(lock.data, src.data(), src.size());
        texture.Unlock(lock);
        // GL calls may return before the work is done. Waiting here charges each upload to its own
        // iteration.
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// Our class: full lock without the uniform test (glTexImage2D).
void BM_Upload_Texture2D_Full(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<uint8_t> src = pixels(size_t(size) * size_t(size) * 4);
    cTexture2D texture;
    texture.Init(size, size, TEX_A8R8G8B8, TEX_ADDR_CLAMP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    sTexLockInfo lock;
    // Unlike the rectangle variant there is no upload before the loop, so the first iteration also
    // pays for whatever the first unlock sets up.
    for (auto _ : state) {
        // The second benchmark argument goes straight into the lock call, so the 128 size can be
        // compared with both values.
        texture.Lock(lock, state.range(1));
        std::memcpy(lock.data, src.data(), src.size());
        texture.Unlock(lock);
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// The ceiling: glTexSubImage2D of the same bytes into one texture.
void BM_Upload_PlainTexSubImage(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<uint8_t> src = pixels(size_t(size) * size_t(size) * 4);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Allocates the storage once, so the loop only replaces its contents. On a little-endian
    // machine this format and type pair reads the bytes as B, G, R, A.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, src.data());
    for (auto _ : state) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, src.data());
        glFinish();
    }
    // The context is shared by all benchmarks, so the name is released here and does not linger
    // into the next one.
    glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// One mipmap level of a 1024 x 1024 BGRA level.
void BM_GenMipMap(benchmark::State& state)
{
    const int size = 1024;
    const std::vector<uint8_t> src = pixels(size_t(size) * size_t(size) * 4);
    // Half the width and half the height is a quarter of the bytes: 4194304 become 1048576.
    std::vector<uint8_t> dst(src.size() / 4);
    for (auto _ : state) {
        // The destination stride is 512 * 4 = 2048 bytes. The source has no stride argument, only
        // its size and format.
        GenMipMap(dst.data(), size / 2 * 4, src.data(), Nuvel::Detail::SizeT<int>(size, size), TEX_A8R8G8B8);
        benchmark::DoNotOptimize(dst.data());
    }
    // Counts source bytes, as the QImage variant does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// Qt's smooth halving of the same pixels (a box mean at exactly 50 %).
void BM_GenMipMap_QImageScaled(benchmark::State& state)
{
    const int size = 1024;
    std::vector<uint8_t> src = pixels(size_t(size) * size_t(size) * 4);
    // The image wraps the vector's memory without copying it, so src must outlive it; declaring
    // src first ensures that.
    const QImage image(src.data(), size, size, size * 4, QImage::Format_ARGB32);
    for (auto _ : state) {
        // Each call returns a new image, so its allocation and release are timed too, while
        // BM_GenMipMap reuses one destination.
        QImage half = image.scaled(size / 2, size / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(half.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// L8 to BGRA, 1024 x 1024.
void BM_ConvertTexture_L8(benchmark::State& state)
{
    const int size = 1024;
    const std::vector<uint8_t> src = pixels(size_t(size) * size_t(size));
    std::vector<uint8_t> dst(src.size() * 4);
    for (auto _ : state) {
        ConvertTexture(dst.data(), TEX_A8R8G8B8, size * 4, src.data(), Nuvel::Detail::SizeT<int>(size, size), TEX_L8);
        benchmark::DoNotOptimize(dst.data());
    }
    // Counts the bytes written, four per source byte. The QImage variant reaches the same figure
    // with src.size() * 4.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.size()));
}

void BM_ConvertTexture_L8_QImage(benchmark::State& state)
{
    const int size = 1024;
    std::vector<uint8_t> src = pixels(size_t(size) * size_t(size));
    const QImage image(src.data(), size, size, size, QImage::Format_Grayscale8);
    for (auto _ : state) {
        QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        benchmark::DoNotOptimize(argb.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()) * 4);
}

// X8R8G8B8 to A8R8G8B8 in place (the unlock of a texture without alpha).
void BM_ConvertTexture_X8InPlace(benchmark::State& state)
{
    const int size = 1024;
    std::vector<uint8_t> buffer = pixels(size_t(size) * size_t(size) * 4);
    for (auto _ : state) {
        // Source and destination are the same pointer with the same stride. From the second
        // iteration on the input is the previous output, but it is still declared X8R8G8B8, so the
        // conversion is requested anew each time.
        ConvertTexture(buffer.data(), TEX_A8R8G8B8, size * 4, buffer.data(), Nuvel::Detail::SizeT<int>(size, size),
                       TEX_X8R8G8B8);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

void BM_ConvertTexture_X8InPlace_QImage(benchmark::State& state)
{
    const int size = 1024;
    std::vector<uint8_t> buffer = pixels(size_t(size) * size_t(size) * 4);
    QImage image(buffer.data(), size, size, size * 4, QImage::Format_RGB32);
    for (auto _ : state) {
        // Called on a named image, convertToFormat leaves it unchanged and returns another one, so
        // this figure includes a new 4 MB buffer per iteration.
        QImage opaque = image.convertToFormat(QImage::Format_ARGB32);
        benchmark::DoNotOptimize(opaque.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

} // namespace

BENCHMARK(BM_Upload_Texture2D_Rect)->Arg(128)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Pairs of texture size and lock argument; the value 1 is run at size 128 only.
BENCHMARK(BM_Upload_Texture2D_Full)->Args({128, 0})->Args({1024, 0})->Args({128, 1})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Upload_PlainTexSubImage)->Arg(128)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GenMipMap)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GenMipMap_QImageScaled)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConvertTexture_L8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConvertTexture_L8_QImage)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConvertTexture_X8InPlace)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConvertTexture_X8InPlace_QImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The default format has to be set before the widget creates its context, or it would not
    // apply to it.
    OGL::SetDefaultSurfaceFormat();
    // Runs ahead of QApplication and removes the benchmark flags it recognises from argv.
    benchmark::Initialize(&argc, argv);
    // Checked before QApplication is constructed, because Qt aborts the process when the xcb
    // platform finds no display; this way the caller gets a message and exit code 2.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_texture: needs an X display with OpenGL (run it under xvfb-run)\n");
        return 2;
    }
    // Qt reads the variable while QApplication is constructed, so it is set first. A platform
    // chosen by the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    BenchWidget widget;
    widget.resize(64, 64);
    widget.show();
    // The order counts: the window must be exposed before its GPU state is examined, and the
    // context is made current only if that state is valid. On success it stays current for the
    // whole run.
    if (!QTest::qWaitForWindowExposed(&widget) || !widget.IsValidGPU() || !widget.MakeCurrentGPU()) {
        std::fprintf(stderr, "bench_texture: no OpenGL context: %s\n", qPrintable(widget.getGPUCaps()->errorText));
        return 2;
    }
    const GPUCapsPtr caps = widget.getGPUCaps();
    // Custom context is printed in the report header, so it must be added before the benchmarks
    // run.
    benchmark::AddCustomContext("renderer", caps->renderer.toStdString());
    benchmark::AddCustomContext("gl_version", caps->version.toStdString());
    benchmark::RunSpecifiedBenchmarks();
    // GL resources can only be released while their context is current, so the cleanup precedes
    // DoneCurrentGPU.
    widget.OnCleanupGPU(false);
    widget.DoneCurrentGPU();
    benchmark::Shutdown();
    return 0;
}
