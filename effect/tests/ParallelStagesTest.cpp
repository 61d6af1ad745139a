// Each stage of the oil-stroke renderer on one thread and on several: the
// bytes must not depend on the number of workers. The photo is the small
// golden cat; a large source plane makes the strokes long and wide, so
// that they cross the borders of every band.

#include "effect/detail/OilRender.h"
#include "effect/detail/Orientation.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/PrePasses.h"
#include "effect/detail/Random.h"
#include "effect/detail/Strokes.h"
#include "golden/GoldenOil.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>
#include <functional>
#include <thread>
#include <vector>

using namespace Nuvel::Effect;

namespace {

using Bytes = std::vector<unsigned char>;

struct Photo
{
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};

Photo cat()
{
    QImage const img = Golden::loadPhoto(QStringLiteral("cat")).convertToFormat(QImage::Format_RGBA8888);
    Photo p;
    p.w = img.width();
    p.h = img.height();
    for (int y = 0; y < p.h; ++y)
        p.rgba.insert(p.rgba.end(), img.constScanLine(y), img.constScanLine(y) + 4 * p.w);
    return p;
}

template <class T>
void append(Bytes& out, T const* data, std::size_t count)
{
    auto const* b = reinterpret_cast<unsigned char const*>(data);
    out.insert(out.end(), b, b + count * sizeof(T));
}

// The working plane after the median (radius 3).
std::vector<float> working(Photo const& p)
{
    std::vector<float> out(p.rgba.size() / 4 * 3, 0.0f);
    EXPECT_TRUE(medianPass(p.rgba.data(), out.data(), p.w, p.h, 3, nullptr, 1.0));
    return out;
}

// Options and plane size giving long, wide strokes on the small photo.
OilstrOption longStrokes()
{
    OilstrOption o;
    o.strokeLength = 60;
    o.thickness = 8;
    o.curvature = 20;
    o.varying.strokeHue = 15;
    return o.clamped();
}
int const kPlaneW = 2400, kPlaneH = 1600;

Bytes strokesOf(Photo const& p, long long batchDots)
{
    std::vector<float> const w = working(p);
    OrientationResult field;
    StdRand fallback(1);
    EXPECT_TRUE(orientationStage(w.data(), p.w, p.h, 0, 0, nullptr, 3, fallback, nullptr, 1.0, field));
    OilstrOption const o = longStrokes();
    StrokeParams const sp = strokeParams(o, p.w, p.h, kPlaneW, kPlaneH);
    StrokeInput const in{w.data(), field.theta.data(), field.multiplier.data(), p.w, p.h};
    std::vector<float> canvas(p.rgba.size(), 0.0f);
    StdRand rng(0);
    EXPECT_EQ(strokeStage(in, o, sp, canvas.data(), rng, nullptr, 0.5, 0.5, {}, 0, batchDots), StrokeOutcome::Done);
    Bytes b;
    append(b, canvas.data(), canvas.size());
    std::vector<std::uint8_t> rgba(p.rgba.size(), 7);
    CanvasToRGBA8(canvas.data(), rgba.data(), p.w, p.h);
    append(b, rgba.data(), rgba.size());
    int const next = rng();
    append(b, &next, 1);
    return b;
}

struct Stage
{
    char const* name;
    std::function<Bytes(Photo const&)> run;
};

std::vector<Stage> stages()
{
    return {
        {"median",
         [](Photo const& p) {
             Bytes b;
             std::vector<float> const w = working(p);
             append(b, w.data(), w.size());
             return b;
         }},
        {"orientation",
         [](Photo const& p) {
             std::vector<float> const w = working(p);
             OrientationResult field;
             StdRand fallback(1);
             EXPECT_TRUE(orientationStage(w.data(), p.w, p.h, 0, 0, nullptr, 3, fallback, nullptr, 1.0, field));
             Bytes b;
             append(b, field.theta.data(), field.theta.size());
             append(b, field.multiplier.data(), field.multiplier.size());
             return b;
         }},
        {"strokes and canvas conversion", [](Photo const& p) { return strokesOf(p, 0); }},
        // Small batches: several of them are painted by the workers while
        // the next strokes are decided.
        {"strokes in small batches", [](Photo const& p) { return strokesOf(p, 3000); }},
        {"whole render of a rectangle of a large plane",
         [](Photo const& p) {
             std::vector<std::uint8_t> frame = p.rgba;
             RenderGeometry const g{p.w, p.h, 300, 200, kPlaneW, kPlaneH};
             EXPECT_EQ(renderOil(frame.data(), g, longStrokes(), nullptr, nullptr, nullptr), RenderOutcome::Done);
             return Bytes(frame.begin(), frame.end());
         }},
    };
}

} // namespace

TEST(ParallelStages, OneWorkerAndSeveralGiveTheSameBytes)
{
    Photo const p = cat();
    ASSERT_GT(p.w, 0);
    for (Stage const& stage : stages()) {
        SCOPED_TRACE(stage.name);
        Bytes one;
        {
            ScopedWorkerCount const workers(1);
            one = stage.run(p);
        }
        ASSERT_FALSE(one.empty());
        // Two, an odd count, and more workers than this machine may have.
        for (int n : {2, 3, 8}) {
            ScopedWorkerCount const workers(n);
            Bytes const many = stage.run(p);
            ASSERT_EQ(many.size(), one.size()) << n << " workers";
            EXPECT_EQ(std::memcmp(many.data(), one.data(), one.size()), 0) << n << " workers";
        }
    }
}

// The strokes really cross the band borders: on 8 bands the painting of
// many half-strokes is split between neighbouring bands.
TEST(ParallelStages, LongStrokesSpanSeveralBands)
{
    Photo const p = cat();
    std::vector<float> const w = working(p);
    OilstrOption const o = longStrokes();
    StrokeParams const sp = strokeParams(o, p.w, p.h, kPlaneW, kPlaneH);
    // Bands of the tallest split are about p.h / 8 rows; a stroke's length
    // is several times that.
    EXPECT_GT(sp.lengthScale, 2.0f * float(p.h) / 8.0f);
    EXPECT_GT(sp.thickness, 2.0f);
    EXPECT_GT(sp.strokeCount, 100);
}

// A plane touched whole has memory of its own on every page, still zero,
// whatever its size against the huge pages and however many workers.
TEST(PlaneBufferTouch, EveryPageIsResidentAndZero)
{
    std::size_t const page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::size_t const mib = std::size_t(1) << 20;
    for (std::size_t bytes : {std::size_t(1), page - 1, page + 1, 2 * mib - 1, 2 * mib + page + 3, 5 * mib + 17}) {
        for (int workers : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, " << workers << " workers");
            ScopedWorkerCount const count(workers);
            PlaneBuffer<unsigned char> plane(bytes);
            plane.touch();
            std::size_t const pages = (bytes + page - 1) / page;
            std::vector<unsigned char> resident(pages);
            ASSERT_EQ(::mincore(plane.data(), bytes, resident.data()), 0);
            std::size_t missing = 0;
            for (unsigned char r : resident)
                missing += (r & 1) ? 0 : 1;
            EXPECT_EQ(missing, 0u);
            std::size_t nonZero = 0;
            for (std::size_t i = 0; i < bytes; ++i)
                nonZero += plane[i] != 0;
            EXPECT_EQ(nonZero, 0u);
        }
    }
    PlaneBuffer<float> empty;
    empty.touch();
    EXPECT_EQ(empty.data(), nullptr);
}

// Touching a range that starts and ends within pages gives memory to every
// page it overlaps and writes nothing outside it.
TEST(PlaneBufferTouch, ARangeGetsItsPagesAndLeavesTheBytesAround)
{
    std::size_t const page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::size_t const mib = std::size_t(1) << 20;
    struct Range { std::size_t offset, bytes; };
    Range const ranges[] = {
        {1, 1},                      // one byte inside the first page
        {page - 1, 2},               // across a page boundary
        {13, page},                  // one page's length, over two pages
        {page + 5, 2 * mib},         // into the next huge page
        {3 * page + 7, 5 * mib + 3}, // several huge pages, both ends inside pages
    };
    for (Range const& r : ranges) {
        for (int workers : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << r.offset << " + " << r.bytes << " bytes, " << workers << " workers");
            ScopedWorkerCount const count(workers);
            std::size_t const size = r.offset + r.bytes + page + 9;
            PlaneBuffer<unsigned char> plane(size);
            // The bytes around the range hold a value of their own.
            std::fill(plane.data(), plane.data() + r.offset, 0x5a);
            std::fill(plane.data() + r.offset + r.bytes, plane.data() + size, 0x5a);
            touchPages(plane.data() + r.offset, r.bytes);
            std::size_t const pages = (size + page - 1) / page;
            std::vector<unsigned char> resident(pages);
            ASSERT_EQ(::mincore(plane.data(), size, resident.data()), 0);
            std::size_t missing = 0;
            for (unsigned char res : resident)
                missing += (res & 1) ? 0 : 1;
            EXPECT_EQ(missing, 0u);
            std::size_t changed = 0;
            for (std::size_t i = 0; i < size; ++i) {
                bool const inside = i >= r.offset && i < r.offset + r.bytes;
                changed += plane[i] != (inside ? 0 : 0x5a);
            }
            EXPECT_EQ(changed, 0u);
        }
    }
}

// A serial scope keeps the loops of its own thread on that thread, and only
// those: another thread still shares its loops out, and the scope's end
// gives the thread its workers back.
TEST(ScopedSerialTest, OnlyTheScopesThreadRunsAlone)
{
    ScopedWorkerCount const workers(4);
    EXPECT_EQ(workerCount(1000, 1), 4);
    {
        ScopedSerial const serial;
        EXPECT_EQ(workerCount(1000, 1), 1);
        int other = 0;
        std::thread([&] { other = workerCount(1000, 1); }).join();
        EXPECT_EQ(other, 4);
        int calls = 0, rows = 0;
        parallelBands(1000, [&](int first, int last) {
            ++calls;
            rows += last - first;
        }, 1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(rows, 1000);
        {
            ScopedSerial const nested;
        }
        EXPECT_EQ(workerCount(1000, 1), 1);
    }
    EXPECT_EQ(workerCount(1000, 1), 4);
}
