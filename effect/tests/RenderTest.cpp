#include "effect/detail/OilRender.h"
#include "effect/detail/Random.h"
#include "effect/detail/Strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <limits>
#include <mutex>
#include <vector>

using namespace Nuvel::Effect;

namespace {

// A picture with edges, gradients and flat places; alpha varies.
std::vector<std::uint8_t> testPicture(int w, int h)
{
    std::vector<std::uint8_t> img(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            bool const disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < (h / 4) * (h / 4);
            p[0] = std::uint8_t(disc ? 220 : (x * 255) / w);
            p[1] = std::uint8_t(disc ? 60 : (y * 255) / h);
            p[2] = std::uint8_t(x > 2 * w / 3 ? 200 : 40);
            p[3] = std::uint8_t((x + y) % 256);
        }
    return img;
}

// Counts steps; cancels or stops after a number of steps.
class ScriptedProgress : public Progress
{
public:
    void setComplexity(double) override {}
    void startIsolation() override { ++depth; ++scopes; }
    void endIsolation() override { --depth; }
    void setEstimate(int) override {}
    void addStep(int n) override
    {
        steps += n;
        if (cancelAfter >= 0 && steps >= cancelAfter)
            cancel = true;
        if (stopAfter >= 0 && steps >= stopAfter)
            stop = true;
    }
    bool cancelled() const override { return cancel; }
    bool stopped() const override { return stop; }

    long long steps = 0;
    long long cancelAfter = -1;
    long long stopAfter = -1;
    int depth = 0;
    int scopes = 0;
    std::atomic<bool> cancel{false};
    std::atomic<bool> stop{false};
};

class CountingSink : public FrameSink
{
public:
    void show(std::uint8_t const* frame, int w, int h) override
    {
        bool white = true;
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i)
            white = white && frame[4 * i] == 255 && frame[4 * i + 1] == 255 && frame[4 * i + 2] == 255;
        allWhite.push_back(white);
    }
    std::vector<bool> allWhite; // each frame shown, in order: all white
};

std::vector<std::uint8_t> render(std::vector<std::uint8_t> frame, RenderGeometry const& g, OilstrOption const& o,
                                 LineList const* lines = nullptr, RenderOutcome* outcome = nullptr)
{
    RenderOutcome const r = renderOil(frame.data(), g, o, lines, nullptr, nullptr);
    if (outcome)
        *outcome = r;
    return frame;
}

} // namespace

TEST(Random, LocalGeneratorsFollowTheirSequences)
{
    // The C library generator of a fresh program (glibc).
    std::srand(1);
    StdRand a(0), b(1);
    for (int i = 0; i < 1000; ++i) {
        int const expected = std::rand();
        ASSERT_EQ(a(), expected) << i;
        ASSERT_EQ(b(), expected) << i;
    }
    Lcg lcg(1);
    for (int v : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(lcg.next(), v);
}

TEST(Strokes, DerivedQuantities)
{
    OilstrOption o;
    // 10 x 10 plane: s = 0.01, thickness at its floor, length 1.
    StrokeParams sp = strokeParams(o, 10, 10, 10, 10);
    EXPECT_FLOAT_EQ(sp.thickness, 0.5f);
    EXPECT_FLOAT_EQ(sp.lengthScale, 1.0f);
    EXPECT_EQ(sp.strokeCount, (long long)(100.0 / (double(sp.p) * 180.0)));
    EXPECT_FLOAT_EQ(sp.bristleContrast, 2.0f); // 15 / 6
    sp = strokeParams(o, 1000, 1000, 1000, 1000);
    EXPECT_FLOAT_EQ(sp.s, 1.0f);
    EXPECT_FLOAT_EQ(sp.lengthScale, 50.0f);
    EXPECT_FLOAT_EQ(sp.thickness, 4.0f);
    EXPECT_FLOAT_EQ(sp.curvature, 16.0f);
}

TEST(Strokes, CanvasToRGBA8OverWhite)
{
    struct Case { float c, a; int expected; };
    Case const cases[] = {{100, 1, 100}, {100, 0, 255}, {0, 0.5f, 128}, {300, 1, 255},
                          {-20, 1, 0}, {10.5f, 1, 11}, {std::nanf(""), 1, 255}, {0, -1, 255},
                          // Halves up, and the float just below a half down.
                          {0.5f, 1, 1}, {254.5f, 1, 255}, {0.49999997f, 1, 0}, {127.49999f, 1, 127},
                          {255.0f, 1, 255}, {254.99998f, 1, 255}};
    for (Case const& c : cases) {
        float canvas[4] = {c.c, c.c, c.c, c.a};
        std::uint8_t out[4] = {1, 2, 3, 77};
        CanvasToRGBA8(canvas, out, 1, 1);
        EXPECT_EQ(out[0], c.expected) << c.c << " " << c.a;
        EXPECT_EQ(out[3], 77); // alpha untouched
    }
}

TEST(Strokes, JitterOnlyRaises)
{
    // With amplitudes 0 the colour goes through HSV unchanged.
    ColorJitter none{0, 0.0f, 0.0f};
    float c[3] = {120, 80, 40};
    JitterColor(none, c);
    EXPECT_NEAR(c[0], 120, 1e-3);
    EXPECT_NEAR(c[1], 80, 1e-3);
    EXPECT_NEAR(c[2], 40, 1e-3);
    // Luminance only: a first draw of 2 x 41 / 32767 - 1 < 0 leaves the
    // colour, later positive draws brighten it.
    ColorJitter lum{0, 0.0f, 1.0f};
    float d[3] = {120, 80, 40};
    JitterColor(lum, d);
    EXPECT_NEAR(d[0], 120, 1e-3);
    bool brighter = false;
    for (int i = 0; i < 10; ++i) {
        float e[3] = {120, 80, 40};
        JitterColor(lum, e);
        EXPECT_GE(e[0], 120 - 1e-3);
        brighter = brighter || e[0] > 121;
    }
    EXPECT_TRUE(brighter);
}

TEST(Strokes, FillingCoversEveryPixel)
{
    int const w = 40, h = 30;
    std::vector<float> working(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        working[3 * i] = float((i * 37) % 256);
        working[3 * i + 1] = float((i * 11) % 256);
        working[3 * i + 2] = 90;
    }
    std::vector<float> theta(std::size_t(w) * h, 1.5707964f); // to the right
    std::vector<std::int8_t> mult(std::size_t(w) * h, 1);
    std::vector<float> canvas(std::size_t(w) * h * 4, 0.0f);
    OilstrOption o;
    o.intensity = 3; // bristleContrast 0
    StrokeParams const sp = strokeParams(o, w, h, 500, 500);
    StdRand rng(0);
    StrokeInput const in{working.data(), theta.data(), mult.data(), w, h};
    ASSERT_EQ(strokeStage(in, o, sp, canvas.data(), rng, nullptr, 0.5, 0.5, {}), StrokeOutcome::Done);
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i)
        ASSERT_GE(canvas[4 * i + 3], 0.98f) << i;
}

TEST(Render, SameBytesTwiceAndOnAnotherThread)
{
    int const w = 96, h = 72;
    auto const input = testPicture(w, h);
    OilstrOption o;
    o.varying.strokeHue = 30;
    o.varying.strokeLuminance = 20;
    o.varying.deformAmount = 20;
    RenderGeometry const g{w, h, 0, 0, 400, 300};
    LineList const lines{{10, 10, 80, 60}};
    auto const a = render(input, g, o, &lines);
    auto const b = render(input, g, o, &lines);
    EXPECT_EQ(a, b);
    std::vector<std::uint8_t> c;
    std::thread t([&] { c = render(input, g, o, &lines); });
    t.join();
    EXPECT_EQ(a, c);
    EXPECT_NE(a, input);
    // The source's alpha is kept.
    for (std::size_t i = 0; i < a.size(); i += 4)
        ASSERT_EQ(a[i + 3], input[i + 3]);
}

TEST(Render, WarpSeedMattersOnlyWithTheWarpOn)
{
    int const w = 64, h = 48;
    auto const input = testPicture(w, h);
    RenderGeometry const g{w, h, 0, 0, 300, 200};
    OilstrOption o;
    OilstrOption p = o;
    p.varying.deformRandom = 55;
    EXPECT_EQ(render(input, g, o), render(input, g, p));
    o.varying.deformAmount = p.varying.deformAmount = 40;
    EXPECT_NE(render(input, g, o), render(input, g, p));
}

TEST(Render, OptionsOutsideTheirRangesAreHeldInThem)
{
    int const w = 30, h = 20;
    auto const input = testPicture(w, h);
    RenderGeometry const g{w, h, 0, 0, 300, 200};
    OilstrOption wild = OilstrOption::zero(); // kVDd 0 would divide by zero
    wild.varying.deformAmount = 1000;
    wild.widthMultiplier = 1000;
    OilstrOption const held = wild.clamped();
    EXPECT_EQ(held.varying.deformDetail, 2);
    EXPECT_EQ(held.widthMultiplier, 10);
    EXPECT_EQ(held.region, 1);
    EXPECT_EQ(render(input, g, wild), render(input, g, held));
}

TEST(Render, LiveFramesStartWhite)
{
    int const w = 50, h = 40;
    auto frame = testPicture(w, h);
    CountingSink sink;
    OilstrOption o;
    RenderGeometry const g{w, h, 0, 0, 500, 400};
    ASSERT_EQ(renderOil(frame.data(), g, o, nullptr, nullptr, &sink), RenderOutcome::Done);
    // The first frame is the blank canvas; every frame after it, however
    // many the machine's speed brings, holds strokes.
    ASSERT_GE(sink.allWhite.size(), 1u);
    EXPECT_TRUE(sink.allWhite[0]);
    for (std::size_t i = 1; i < sink.allWhite.size(); ++i)
        EXPECT_FALSE(sink.allWhite[i]) << "frame " << i << " of " << sink.allWhite.size() << " is the blank canvas";
    EXPECT_EQ(frame, render(testPicture(w, h), g, o)); // frames do not change the painting
}

// A machine slow to decide the first batch of strokes (a loaded or a
// sanitized build's run) reaches the frame clock's second before any stroke
// is on the canvas: no frame but the first may be the blank canvas, which
// the window keeps its picture for. The run is made slow where the strokes
// begin: the first look at the progress after the first frame waits past
// the clock's second. The picture is large enough that the placement fills
// a batch before it ends (the frame between two batches).
class SlowAfterTheFirstFrame : public Progress, public FrameSink
{
public:
    void setComplexity(double) override {}
    void startIsolation() override {}
    void endIsolation() override {}
    void setEstimate(int) override {}
    void addStep(int) override {}
    bool cancelled() const override
    {
        if (shown.load() == 1 && !slept.exchange(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        return false;
    }
    bool stopped() const override { return false; }
    void show(std::uint8_t const* frame, int w, int h) override
    {
        bool white = true;
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i)
            white = white && frame[4 * i] == 255 && frame[4 * i + 1] == 255 && frame[4 * i + 2] == 255;
        frames.push_back(white);
        ++shown;
    }
    std::vector<bool> frames; // each frame: all white
    std::atomic<int> shown{0};
    mutable std::atomic<bool> slept{false};
};

TEST(Render, LiveFramesAfterTheFirstHoldStrokesOnASlowMachine)
{
    int const w = 480, h = 360;
    auto frame = testPicture(w, h);
    SlowAfterTheFirstFrame slow;
    RenderGeometry const g{w, h, 0, 0, 4800, 3600};
    ASSERT_EQ(renderOil(frame.data(), g, OilstrOption(), nullptr, &slow, &slow), RenderOutcome::Done);
    ASSERT_TRUE(slow.slept);
    ASSERT_GE(slow.frames.size(), 2u) << "the slow run showed no frame past the clock's second";
    EXPECT_TRUE(slow.frames[0]);
    for (std::size_t i = 1; i < slow.frames.size(); ++i)
        EXPECT_FALSE(slow.frames[i]) << "frame " << i << " of " << slow.frames.size() << " is the blank canvas";
    EXPECT_EQ(frame, render(testPicture(w, h), g, OilstrOption())); // frames do not change the painting
}

TEST(Render, CancelWritesNothingAndClosesScopes)
{
    int const w = 60, h = 50;
    auto const input = testPicture(w, h);
    RenderGeometry const g{w, h, 0, 0, 600, 500};
    ScriptedProgress full;
    auto done = input;
    ASSERT_EQ(renderOil(done.data(), g, OilstrOption(), nullptr, &full, nullptr), RenderOutcome::Done);
    ASSERT_GT(full.steps, 100);
    // Cancel in the median, the orientation stage and late in the strokes.
    for (long long after : {1LL, full.steps / 4, full.steps / 2, full.steps - 2}) {
        auto frame = input;
        ScriptedProgress progress;
        progress.cancelAfter = after;
        EXPECT_EQ(renderOil(frame.data(), g, OilstrOption(), nullptr, &progress, nullptr), RenderOutcome::Cancelled)
            << after;
        EXPECT_EQ(frame, input) << after;
        EXPECT_EQ(progress.depth, 0) << after;
    }
}

TEST(Render, StopKeepsThePartialPainting)
{
    int const w = 60, h = 50;
    auto const input = testPicture(w, h);
    RenderGeometry const g{w, h, 0, 0, 600, 500};
    auto frame = input;
    ScriptedProgress progress;
    progress.stopAfter = 1; // honoured only in the stroke stage: after the first stroke
    ASSERT_EQ(renderOil(frame.data(), g, OilstrOption(), nullptr, &progress, nullptr), RenderOutcome::Stopped);
    EXPECT_EQ(progress.depth, 0);
    int white = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        white += frame[i] == 255 && frame[i + 1] == 255 && frame[i + 2] == 255;
        ASSERT_EQ(frame[i + 3], input[i + 3]);
    }
    EXPECT_GT(white, w * h / 2); // one stroke covers little; the rest is white
    EXPECT_LT(white, w * h);
}

// Rows in from a picture, rows out into another, with a record of the
// calls.
class PictureRows : public FrameRows
{
public:
    PictureRows(std::vector<std::uint8_t> const& input, int w)
        : input(input), output(input.size(), 0), w(w)
    {
    }
    void read(int first, int count, std::uint8_t* rgba) override
    {
        {
            std::lock_guard<std::mutex> lock(callsMutex);
            reads.push_back({first, count});
        }
        std::copy(input.begin() + std::ptrdiff_t(first) * w * 4,
                  input.begin() + std::ptrdiff_t(first + count) * w * 4, rgba);
    }
    void write(int first, int count, std::uint8_t* rgba) override
    {
        {
            std::lock_guard<std::mutex> lock(callsMutex);
            writes.push_back({first, count});
        }
        for (std::size_t i = 0; i < std::size_t(count) * std::size_t(w); ++i)
            for (std::size_t c = 0; c < 3; ++c)
                output[(std::size_t(first) * std::size_t(w) + i) * 4 + c] = rgba[4 * i + c];
    }
    // The calls' rows cover [0, h) once each, in whatever order.
    static bool coverOnce(std::vector<std::pair<int, int>> calls, int h)
    {
        std::sort(calls.begin(), calls.end());
        return coverInOrder(calls, h);
    }
    // The calls' rows cover [0, h) once each, in order.
    static bool coverInOrder(std::vector<std::pair<int, int>> const& calls, int h)
    {
        int next = 0;
        for (auto const& c : calls) {
            if (c.first != next || c.second <= 0)
                return false;
            next += c.second;
        }
        return next == h;
    }

    std::vector<std::uint8_t> const& input;
    std::vector<std::uint8_t> output; // R, G, B written; alpha left 0
    int w;
    std::mutex callsMutex;
    std::vector<std::pair<int, int>> reads, writes;
};

// The render through rows paints the bytes of the render of a whole frame,
// on pictures taller than the bands it reads and writes.
TEST(Render, RowsPaintLikeTheFrame)
{
    struct Case
    {
        char const* what;
        int w, h, planeW, planeH;
        int region, saturation, deform;
    };
    Case const cases[] = {
        {"default options", 70, 300, 700, 3000, 3, 15, 0},
        {"no median (radius 0), no colour correction", 40, 200, 300, 200, 1, 0, 0},
        {"warped, one row", 90, 1, 900, 10, 3, 15, 30},
        {"a band's height and one more", 33, 129, 330, 1290, 2, 40, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const input = testPicture(c.w, c.h);
        OilstrOption o;
        o.region = c.region;
        o.saturation = c.saturation;
        o.varying.deformAmount = c.deform;
        RenderGeometry const g{c.w, c.h, 0, 0, c.planeW, c.planeH};
        LineList const lines{{5, 5, 60, float(c.h - 5)}};
        auto frame = input;
        ASSERT_EQ(renderOil(frame.data(), g, o, &lines, nullptr, nullptr), RenderOutcome::Done);
        PictureRows rows(input, c.w);
        ASSERT_EQ(renderOil(rows, g, o, &lines, nullptr), RenderOutcome::Done);
        EXPECT_TRUE(PictureRows::coverOnce(rows.reads, c.h));
        EXPECT_TRUE(PictureRows::coverOnce(rows.writes, c.h));
        for (std::size_t i = 0; i < frame.size(); i += 4)
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_EQ(rows.output[i + k], frame[i + k]) << "pixel " << i / 4 << " channel " << k;
    }
}

// A cancelled render through rows writes nothing; a stopped one writes the
// partial painting of the frame's render.
TEST(Render, RowsCancelledWriteNothingStoppedWriteThePartialPainting)
{
    int const w = 60, h = 150;
    auto const input = testPicture(w, h);
    RenderGeometry const g{w, h, 0, 0, 600, 1500};
    ScriptedProgress full;
    PictureRows done(input, w);
    ASSERT_EQ(renderOil(done, g, OilstrOption(), nullptr, &full), RenderOutcome::Done);
    for (long long after : {1LL, full.steps / 4, full.steps / 2, full.steps - 2}) {
        PictureRows rows(input, w);
        ScriptedProgress progress;
        progress.cancelAfter = after;
        EXPECT_EQ(renderOil(rows, g, OilstrOption(), nullptr, &progress), RenderOutcome::Cancelled) << after;
        EXPECT_TRUE(rows.writes.empty()) << after;
        EXPECT_EQ(progress.depth, 0) << after;
    }

    auto frame = input;
    ScriptedProgress frameProgress;
    frameProgress.stopAfter = 1;
    ASSERT_EQ(renderOil(frame.data(), g, OilstrOption(), nullptr, &frameProgress, nullptr), RenderOutcome::Stopped);
    PictureRows rows(input, w);
    ScriptedProgress progress;
    progress.stopAfter = 1;
    ASSERT_EQ(renderOil(rows, g, OilstrOption(), nullptr, &progress), RenderOutcome::Stopped);
    EXPECT_TRUE(PictureRows::coverOnce(rows.writes, h));
    for (std::size_t i = 0; i < frame.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_EQ(rows.output[i + k], frame[i + k]) << "pixel " << i / 4;
}

TEST(Strokes, CanvasRoundingIsHalfAwayFromZero)
{
    // 0.5 steps and the float just below them.
    float const below = std::nextafter(10.5f, 0.0f);
    struct Case { float c; int expected; };
    for (Case c : {Case{10.5f, 11}, Case{below, 10}, Case{254.5f, 255}, Case{0.49999997f, 0}, Case{0.5f, 1}}) {
        float canvas[4] = {c.c, c.c, c.c, 1.0f};
        std::uint8_t out[4] = {0, 0, 0, 0};
        CanvasToRGBA8(canvas, out, 1, 1);
        EXPECT_EQ(out[0], c.expected) << c.c;
    }
}

// Long strokes painted in bands on several threads give the canvas of one
// sequential pass, bit for bit.
TEST(Strokes, BandsPaintLikeOnePass)
{
    int const w = 160, h = 120;
    auto const pic = testPicture(w, h);
    // The RGBA picture's colours as the RGB working image.
    std::vector<float> working(pic.size() / 4 * 3);
    for (std::size_t i = 0; i < pic.size() / 4; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            working[3 * i + c] = float(pic[4 * i + c]);
    std::vector<float> theta(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            theta[std::size_t(y) * w + std::size_t(x)] = 0.03f * float(x) + 0.05f * float(y);
    std::vector<std::int8_t> mult(theta.size(), 2);
    OilstrOption o;
    o.strokeLength = 40;
    o.varying.strokeHue = 20;
    // A large source plane: thick, long strokes over this rectangle.
    StrokeParams const sp = strokeParams(o, w, h, 4000, 3000);
    StrokeInput const in{working.data(), theta.data(), mult.data(), w, h};
    std::vector<float> one(pic.size(), 0.0f), bands(pic.size(), 0.0f);
    StdRand r1(0), r2(0);
    ASSERT_EQ(strokeStage(in, o, sp, one.data(), r1, nullptr, 0.5, 0.5, {}, 1), StrokeOutcome::Done);
    ASSERT_EQ(strokeStage(in, o, sp, bands.data(), r2, nullptr, 0.5, 0.5, {}, 7), StrokeOutcome::Done);
    EXPECT_EQ(std::memcmp(one.data(), bands.data(), one.size() * sizeof(float)), 0);
    EXPECT_EQ(r1(), r2());
}

// Pixels four at a time give each pixel's bytes of one at a time: every
// special value (NaN, infinities, out of range, halves and the floats next
// to them, uncovered and NaN coverage) in every lane, rows whose length is
// not a multiple of four, alpha bytes kept.
TEST(Strokes, CanvasToRGBA8FourAtATimeEqualsOneAtATime)
{
    float const inf = std::numeric_limits<float>::infinity();
    float const values[] = {0.0f, -0.0f, 0.5f, std::nextafter(0.5f, 0.0f), 10.5f, std::nextafter(10.5f, 0.0f),
                            127.49999f, 254.5f, 254.99998f, 255.0f, std::nextafter(255.0f, 256.0f), 300.0f,
                            -20.0f, std::nanf(""), inf, -inf, 1e9f, -1e9f, 37.25f, 200.75f};
    float const alphas[] = {1.0f, 0.0f, -1.0f, std::nanf(""), 0.5f, 1e-30f, 0.999999f, 0.25f, inf};
    std::size_t const nv = sizeof values / sizeof values[0], na = sizeof alphas / sizeof alphas[0];
    for (int w : {1, 3, 4, 5, 7, 13}) {
        int const h = 11;
        std::vector<float> canvas(std::size_t(w) * h * 4);
        for (std::size_t i = 0; i < canvas.size(); ++i)
            canvas[i] = (i % 4 == 3) ? alphas[(i * 7 + i / 13) % na] : values[(i * 5 + i / 11) % nv];
        std::vector<std::uint8_t> all(canvas.size()), one(canvas.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = one[i] = std::uint8_t(i * 31);
        CanvasToRGBA8(canvas.data(), all.data(), w, h);
        for (std::size_t p = 0; p < canvas.size() / 4; ++p)
            CanvasToRGBA8(canvas.data() + 4 * p, one.data() + 4 * p, 1, 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(one[i], all[i]) << "width " << w << " byte " << i << " value " << canvas[i - i % 4 + (i % 4 == 3 ? 3 : i % 4)]
                                      << " alpha " << canvas[i - i % 4 + 3];
    }
}
