#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "effect/CorvantaFilter.h"
#include "effect/CorvantaFilterThread.h"
#include "effect/DataUtils.h"
#include "effect/RGBCallback.h"
#include "effect/detail/OilRender.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Effect;

namespace {

std::vector<std::uint8_t> picture(int w, int h)
{
    std::vector<std::uint8_t> img(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            bool const disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < (h / 4) * (h / 4);
            p[0] = std::uint8_t(disc ? 230 : (x * 255) / w);
            p[1] = std::uint8_t(disc ? 50 : (y * 255) / h);
            p[2] = std::uint8_t(x > 2 * w / 3 ? 210 : 30);
            p[3] = std::uint8_t(100 + (x * y) % 100);
        }
    return img;
}

// An RGBA plane of the sample type holding the picture.
PixelPlane makePlane(std::vector<std::uint8_t> const& rgba, int w, int h, int type, bool alpha = true)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, alpha), type, ISize(w, h), PixelPlane::ProfilePtr());
    Channel const ids[4] = {chRed, chGreen, chBlue, chAlpha};
    int const size = sampleSize(type);
    for (int c = 0; c < (alpha ? 4 : 3); ++c) {
        std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h) * std::size_t(size));
        convertMemory2D(samples.data(), rgba.data() + c, type, ChannelType_u8, w, h, size, 4, w * size, 4 * w);
        setData(*plane.channelWriteOnly(ids[c]), plane.rect(), samples.data(), unsigned(w * size));
    }
    return plane;
}

// The plane's rectangle as 8-bit RGBA (alpha 255 when absent).
std::vector<std::uint8_t> readPlane(PixelPlane const& plane, IRect const& rect)
{
    int const w = rect.width(), h = rect.height();
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4, 255);
    Channel const ids[4] = {chRed, chGreen, chBlue, chAlpha};
    for (int c = 0; c < 4; ++c) {
        if (!plane.hasChannel(ids[c]))
            continue;
        DataChannel const& ch = *plane.channelReadOnly(ids[c]);
        int const size = sampleSize(ch.type());
        std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h) * std::size_t(size));
        getData(ch, rect, samples.data(), unsigned(w * size));
        convertMemory2D(out.data() + c, samples.data(), ChannelType_u8, ch.type(), w, h, 4, size, 4 * w, w * size);
    }
    return out;
}

std::vector<std::uint8_t> rawRender(std::vector<std::uint8_t> frame, int w, int h, int left, int top, int W, int H,
                                    OilstrOption const& o, LineList const* lines = nullptr)
{
    Effect::RenderGeometry const g{w, h, left, top, W, H};
    Effect::renderOil(frame.data(), g, o, lines, nullptr, nullptr);
    return frame;
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "effect_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace

struct TypeCase { int type; };
class FilterTypes : public ::testing::TestWithParam<int> {};

// The plane renderer paints exactly what the buffer renderer paints, for
// every sample type (8-bit precision), and keeps the source's alpha.
TEST_P(FilterTypes, PaintsThePlaneLikeTheBuffer)
{
    int const type = GetParam();
    int const w = 80, h = 60;
    auto const rgba = picture(w, h);
    PixelPlane plane = makePlane(rgba, w, h, type);
    PixelPlane const original = plane;
    OilstrOption const o;
    CorvantaFilter filter;
    ASSERT_TRUE(filter.FilterCore(nullptr, o, plane.rect(), plane, plane, nullptr, nullptr, nullptr));
    auto const expected = rawRender(rgba, w, h, 0, 0, w, h, o);
    EXPECT_EQ(readPlane(plane, plane.rect()), expected);
    EXPECT_EQ(plane.channelType(chRed), type);
    // Alpha is the very channel of the source.
    EXPECT_TRUE(plane.channelReadOnly(chAlpha)->fastIsClone(*original.channelReadOnly(chAlpha)));
    EXPECT_NE(readPlane(original, original.rect()), expected);
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, FilterTypes,
                         ::testing::Values(ChannelType_u8, ChannelType_u16, ChannelType_float));

TEST(Filter, SmallRectanglesShareTheSource)
{
    int const w = 40, h = 30;
    PixelPlane const source = makePlane(picture(w, h), w, h, ChannelType_u8);
    CorvantaFilter filter;
    for (IRect r : {IRect(0, 0, 9, 30), IRect(5, 5, 35, 14), IRect(35, 0, 60, 30)}) {
        PixelPlane destination;
        ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), r, source, destination, nullptr, nullptr, nullptr));
        EXPECT_TRUE(destination.fastIsClone(source));
    }
    // 10 x 10 is painted.
    PixelPlane destination;
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), IRect(3, 4, 13, 14), source, destination, nullptr, nullptr,
                                  nullptr));
    EXPECT_EQ(destination.width(), 10);
    EXPECT_EQ(destination.height(), 10);
}

TEST(Filter, SubRectangleOfTheSamePlane)
{
    int const W = 90, H = 70;
    auto const rgba = picture(W, H);
    PixelPlane plane = makePlane(rgba, W, H, ChannelType_u8);
    IRect const rect(20, 10, 70, 50);
    CorvantaFilter filter;
    LineList const lines{{25, 15, 65, 45}};
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), rect, plane, plane, &lines, nullptr, nullptr));
    auto const after = readPlane(plane, plane.rect());
    // Inside: the rectangle's painting, with the whole plane's size scale
    // and the lines in plane coordinates.
    std::vector<std::uint8_t> cut(std::size_t(rect.width()) * std::size_t(rect.height()) * 4);
    for (int y = 0; y < rect.height(); ++y)
        std::copy(rgba.begin() + (std::ptrdiff_t(y + rect.top) * W + rect.left) * 4,
                  rgba.begin() + (std::ptrdiff_t(y + rect.top) * W + rect.right) * 4,
                  cut.begin() + std::ptrdiff_t(y) * rect.width() * 4);
    auto const painted = rawRender(cut, rect.width(), rect.height(), rect.left, rect.top, W, H, OilstrOption(), &lines);
    EXPECT_EQ(readPlane(plane, rect), painted);
    // Outside: untouched.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
                continue;
            std::size_t const i = (std::size_t(y) * W + std::size_t(x)) * 4;
            ASSERT_EQ(std::vector<std::uint8_t>(after.begin() + std::ptrdiff_t(i), after.begin() + std::ptrdiff_t(i) + 4),
                      std::vector<std::uint8_t>(rgba.begin() + std::ptrdiff_t(i), rgba.begin() + std::ptrdiff_t(i) + 4));
        }
}

TEST(Filter, PreviewIntoAnotherPlane)
{
    int const W = 90, H = 70;
    auto const rgba = picture(W, H);
    PixelPlane const source = makePlane(rgba, W, H, ChannelType_u16);
    IRect const rect(30, 20, 80, 65); // reaches past nothing; 50 x 45
    PixelPlane preview; // empty: made to the rectangle's size
    CorvantaFilter filter;
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), rect, source, preview, nullptr, nullptr, nullptr));
    EXPECT_EQ(preview.width(), 50);
    EXPECT_EQ(preview.height(), 45);
    PixelPlane again(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(50, 45), PixelPlane::ProfilePtr());
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), rect, source, again, nullptr, nullptr, nullptr));
    EXPECT_EQ(readPlane(preview, preview.rect()), readPlane(again, again.rect()));
    // A rectangle reaching out of the source is cut to it.
    PixelPlane clipped;
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), IRect(60, 40, 200, 200), source, clipped, nullptr, nullptr,
                                  nullptr));
    EXPECT_EQ(clipped.width(), 30);
    EXPECT_EQ(clipped.height(), 30);
}

TEST(Filter, CancelWritesNothing)
{
    int const w = 60, h = 40;
    PixelPlane plane = makePlane(picture(w, h), w, h, ChannelType_u8);
    PixelPlane const original = plane;
    ProgressData progress;
    progress.setCanceled();
    CorvantaFilter filter;
    EXPECT_FALSE(filter.FilterCore(nullptr, OilstrOption(), plane.rect(), plane, plane, nullptr, &progress, nullptr));
    EXPECT_TRUE(plane.fastIsClone(original));
}

// ---------------------------------------------------------------------------
// Document

TEST(Document, UndoRedoAndIdentifiers)
{
    DataUtils doc;
    int emitted = 0;
    QObject::connect(&doc, &DataUtils::UndoRedoChanged, [&] { ++emitted; });
    EXPECT_EQ(doc.history().getId(), 1);
    doc.undo();
    doc.redo();
    EXPECT_EQ(emitted, 0);

    LineList const a{{1, 2, 3, 4}}, b{{5, 6, 7, 8}}, c{{9, 9, 1, 1}};
    doc.lines() = a;
    doc.pushState();
    doc.lines() = b;
    doc.pushState();
    doc.lines() = c;
    doc.pushState();
    EXPECT_EQ(doc.history().getId(), 4);
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.history().getId(), 2);
    EXPECT_EQ(doc.lines(), a);
    doc.redo();
    EXPECT_EQ(doc.history().getId(), 3);
    EXPECT_EQ(doc.lines(), b);
    doc.undo();
    doc.lines() = c;
    doc.pushState(); // drops the two later states
    EXPECT_EQ(doc.history().getId(), 5);
    EXPECT_EQ(doc.history().count(), 3);
    EXPECT_EQ(emitted, 3 + 3 + 1 + 1);

    // initStroke: one empty state under a new identifier.
    for (int i = 0; i < 2; ++i)
        doc.pushState();
    EXPECT_EQ(doc.history().getId(), 7);
    doc.initStroke();
    EXPECT_EQ(doc.history().getId(), 8);
    EXPECT_TRUE(doc.lines().empty());
    int const before = emitted;
    doc.undo();
    EXPECT_EQ(emitted, before);
}

// ---------------------------------------------------------------------------
// Effect thread

namespace {

struct ThreadFixture
{
    ThreadFixture() : thread(&doc)
    {
        doc.sourcePyramid() = makePlane(picture(64, 48), 64, 48, ChannelType_u8);
        doc.effectPlane() = source();
        doc.initStroke();
        thread.initOption();
    }
    // Runs once; true when the renderer was called (it counts progress).
    bool run(OilstrOption const& o)
    {
        thread.setFilterParam(o);
        thread.progress().reset();
        thread.start();
        thread.wait();
        return thread.progress().done() > 0.0;
    }
    PixelPlane source() const { return DataUtils::fullPlane(doc.sourcePyramid()); }
    DataUtils doc;
    CorvantaFilterThread thread;
};

} // namespace

// An owner that unwinds during a run (an exception from the host's channel)
// destroys the thread object while its thread runs: the run is stopped and
// waited for, the process goes on (Qt would end it, "QThread: Destroyed
// while thread is still running").
TEST(EffectThread, DestroyedDuringARunStopsItAndWaits)
{
    DataUtils doc;
    doc.sourcePyramid() = makePlane(picture(1600, 1200), 1600, 1200, ChannelType_u8);
    doc.effectPlane() = DataUtils::fullPlane(doc.sourcePyramid());
    doc.initStroke();
    auto thread = std::make_unique<CorvantaFilterThread>(&doc);
    thread->initOption();
    thread->setFilterParam(OilstrOption());
    thread->progress().reset();
    thread->start();
    ASSERT_TRUE(thread->isRunning());
    thread.reset();
    SUCCEED();
}

TEST(EffectThread, CacheFollowsOptionsAndLines)
{
    ThreadFixture f;
    OilstrOption o;
    EXPECT_TRUE(f.run(o));
    PixelPlane const first = f.doc.effectPlane();
    EXPECT_FALSE(first.fastIsClone(f.source()));
    f.doc.effectPlane() = f.source(); // the window shows something else meanwhile
    EXPECT_FALSE(f.run(o));
    EXPECT_TRUE(f.doc.effectPlane().fastIsClone(first)); // the very tiles of the cached result

    OilstrOption detailOnly = o;
    detailOnly.varying.deformDetail = 20; // no warp: no difference
    EXPECT_FALSE(f.run(detailOnly));
    detailOnly.varying.deformAmount = 10;
    EXPECT_TRUE(f.run(detailOnly));
    EXPECT_TRUE(f.run(o));

    f.doc.lines().push_back({5, 5, 60, 40});
    f.doc.pushState();
    EXPECT_TRUE(f.run(o));
    f.doc.undo(); // back to the state of an earlier result
    EXPECT_TRUE(f.run(o)); // the cache holds the result with the line
    f.doc.redo();
    EXPECT_TRUE(f.run(o));
    EXPECT_FALSE(f.run(o));
    // A new state pushed after the cached run, then undone: the cache holds.
    f.doc.lines().push_back({1, 40, 60, 2});
    f.doc.pushState();
    f.doc.undo();
    EXPECT_FALSE(f.run(o));

    f.thread.initOption();
    EXPECT_TRUE(f.run(o));
}

// A run paints the source, lines and line state handed over with its
// options (setFilterParam, on the document's thread): the window's views
// read the document's source pyramid while the effect paints, and a
// pyramid serves one thread at a time, so the run never reads the
// document's pyramid itself. A source put into the document after the
// hand-over is not what the run paints.
TEST(EffectThread, RunPaintsTheSourceHandedOverWithItsOptions)
{
    ThreadFixture f;
    OilstrOption o;
    EXPECT_TRUE(f.run(o));
    std::vector<std::uint8_t> const painted = readPlane(f.doc.effectPlane(), f.doc.effectPlane().rect());

    f.thread.initOption();
    f.thread.setFilterParam(o);
    std::vector<std::uint8_t> other = picture(64, 48);
    for (std::uint8_t& v : other)
        v = std::uint8_t(255 - v);
    f.doc.sourcePyramid() = makePlane(other, 64, 48, ChannelType_u8);
    f.doc.lines().push_back({5, 5, 60, 40});
    f.doc.pushState();
    f.thread.progress().reset();
    f.thread.start();
    f.thread.wait();
    ASSERT_TRUE(f.thread.completed());
    EXPECT_EQ(readPlane(f.doc.effectPlane(), f.doc.effectPlane().rect()), painted);
}

TEST(EffectThread, CancelledAndStoppedRunsAreNotPaintingsAndCacheNothing)
{
    ThreadFixture f;
    OilstrOption o;
    f.thread.setFilterParam(o);
    f.thread.progress().reset();
    f.thread.setCancel();
    f.thread.start();
    f.thread.wait();
    EXPECT_TRUE(f.thread.progress().canceled());
    EXPECT_FALSE(f.thread.outOfMemory());
    EXPECT_FALSE(f.thread.completed());
    EXPECT_TRUE(f.run(o)); // nothing was cached
    EXPECT_TRUE(f.thread.completed());
    PixelPlane const whole = f.doc.effectPlane();

    // Stopped right away: the canvas is left all white, and that is no
    // painting. The next run of the same options paints again, the same
    // painting as the complete run before.
    f.thread.initOption();
    f.thread.setFilterParam(o);
    f.thread.progress().reset();
    f.thread.progress().setStopEarly();
    f.thread.start();
    f.thread.wait();
    EXPECT_FALSE(f.thread.progress().canceled());
    EXPECT_FALSE(f.thread.completed());
    EXPECT_NE(readPlane(f.doc.effectPlane(), f.doc.effectPlane().rect()), readPlane(whole, whole.rect()));
    EXPECT_TRUE(f.run(o)); // rendered, not taken from a cache
    EXPECT_TRUE(f.thread.completed());
    EXPECT_EQ(readPlane(f.doc.effectPlane(), f.doc.effectPlane().rect()), readPlane(whole, whole.rect()));
    // That complete run is cached.
    PixelPlane const again = f.doc.effectPlane();
    EXPECT_FALSE(f.run(o));
    EXPECT_TRUE(f.thread.completed());
    EXPECT_TRUE(f.doc.effectPlane().fastIsClone(again));
}

#ifndef CORVANTA_SANITIZE
// A render that cannot get its memory ends as a failed run, not the
// program. The address space is capped so that the allocation fails on any
// machine (sanitizers reserve huge address ranges: not under them).
TEST(EffectThread, OutOfMemoryEndsTheRunNotTheProgram)
{
    DataUtils doc;
    doc.sourcePyramid() = PixelPlane(ChannelSet::standardChannels(csRGB, false), ChannelType_u8, ISize(50000, 50000),
                                   PixelPlane::ProfilePtr());
    CorvantaFilterThread thread(&doc);
    thread.setFilterParam(OilstrOption());
    thread.progress().reset();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit capped = old;
    capped.rlim_cur = rlim_t(6) << 30;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    thread.start();
    thread.wait();
    setrlimit(RLIMIT_AS, &old);
    EXPECT_TRUE(thread.outOfMemory());
    EXPECT_TRUE(thread.progress().canceled());
}
#endif

class FrameReceiver : public QObject
{
    Q_OBJECT
public:
    int shown = 0;
public slots:
    void OnShow() { ++shown; }
};

TEST(EffectThread, LiveViewBlocksUntilTheWindowTookTheFrame)
{
    ensureApplication();
    ThreadFixture f;
    FrameReceiver window;
    f.thread.liveView = &window;
    f.thread.setFilterParam(OilstrOption());
    f.thread.progress().reset();
    f.thread.start();
    QElapsedTimer timer;
    timer.start();
    while (!f.thread.wait(10) && timer.elapsed() < 60000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(f.thread.isFinished());
    EXPECT_GE(window.shown, 1);
    // The renderer in the receiver's own thread calls it directly.
    FrameReceiver same;
    PixelPlane plane = f.source();
    CorvantaFilter filter;
    ASSERT_TRUE(filter.FilterCore(&f.doc, OilstrOption(), plane.rect(), plane, plane, nullptr, nullptr, &same));
    EXPECT_GE(same.shown, 1);
}

// Each live frame lands in the document's effect plane cut by the plane's
// own width and by its own height: a plane narrower and taller than the
// frame, and one wider and shorter. When the window takes a frame, the
// plane holds the frame's pixels where both overlap, its own (7) elsewhere.
class FrameInThePlane : public QObject
{
    Q_OBJECT
public:
    DataUtils* doc = nullptr;
    int frames = 0, wrong = 0;
    std::string firstWrong;
public slots:
    void OnShow()
    {
        auto const* frame = qobject_cast<RGBCallback const*>(sender());
        if (!frame || !frame->frame) {
            ++wrong;
            return;
        }
        ++frames;
        PixelPlane const& plane = doc->effectPlane();
        std::vector<std::uint8_t> const held = readPlane(plane, plane.rect());
        int const cutW = std::min(frame->width, plane.width()), cutH = std::min(frame->height, plane.height());
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x)
                for (int c = 0; c < 3; ++c) {
                    bool const inside = x < cutW && y < cutH;
                    std::uint8_t const want =
                        inside ? frame->frame[(std::size_t(y) * std::size_t(frame->width) + std::size_t(x)) * 4 + c] : 7;
                    std::uint8_t const got = held[(std::size_t(y) * std::size_t(plane.width()) + std::size_t(x)) * 4 + c];
                    if (got != want && wrong++ == 0)
                        firstWrong = "frame " + std::to_string(frames) + " at " + std::to_string(x) + ", " +
                                     std::to_string(y) + " component " + std::to_string(c) + ": " +
                                     std::to_string(got) + " for " + std::to_string(want);
                }
    }
};

TEST(Filter, LiveFramesAreCutByEachSideOfTheEffectPlane)
{
    int const w = 60, h = 40;
    PixelPlane const source = makePlane(picture(w, h), w, h, ChannelType_u8);
    for (ISize const planeSize : {ISize(30, 90), ISize(90, 30)}) {
        SCOPED_TRACE(testing::Message() << "plane " << planeSize.width << " x " << planeSize.height);
        DataUtils doc;
        doc.effectPlane() = PixelPlane(ChannelSet::standardChannels(csRGB, false), ChannelType_u8, planeSize,
                                       PixelPlane::ProfilePtr());
        std::uint8_t const seven = 7;
        for (Channel c : {chRed, chGreen, chBlue})
            doc.effectPlane().channelWriteOnly(c)->fillRect(doc.effectPlane().rect(), &seven);
        FrameInThePlane window;
        window.doc = &doc;
        PixelPlane destination;
        CorvantaFilter filter;
        ASSERT_TRUE(filter.FilterCore(&doc, OilstrOption(), IRect(0, 0, w, h), source, destination, nullptr, nullptr,
                                      &window));
        EXPECT_GE(window.frames, 1);
        EXPECT_EQ(window.wrong, 0) << window.firstWrong;
    }
}

TEST(Filter, PyramidSourcePaintsTheSameBytesAsItsPlane)
{
    int const w = 90, h = 70;
    PixelPlane const source = makePlane(picture(w, h), w, h, ChannelType_u8);
    DataPyramid pyramid(source.channelSet(cfAll), ChannelType_u8, ISize(w, h), DataPyramid::ProfilePtr());
    for (Channel c : source.channelSet(cfAll)) {
        std::vector<unsigned char> bytes(std::size_t(w) * h);
        getData(*source.channelReadOnly(c), IRect(0, 0, w, h), bytes.data(), unsigned(w));
        setData(*pyramid.channelWriteOnly(c), IRect(0, 0, w, h), bytes.data(), unsigned(w));
    }
    CorvantaFilter filter;
    IRect const rect(7, 5, 80, 66);
    PixelPlane fromPlane, fromPyramid;
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), rect, source, fromPlane, nullptr, nullptr, nullptr));
    ASSERT_TRUE(filter.FilterCore(nullptr, OilstrOption(), rect, pyramid, fromPyramid, nullptr, nullptr, nullptr));
    ASSERT_EQ(fromPyramid.size(), fromPlane.size());
    EXPECT_EQ(readPlane(fromPyramid, fromPyramid.rect()), readPlane(fromPlane, fromPlane.rect()));
    // A pyramid taken over from a plane hands back the plane's very tiles.
    DataPyramid const shared(source);
    EXPECT_TRUE(DataUtils::fullPlane(shared).fastIsClone(source));
    EXPECT_EQ(DataUtils::fullSize(shared), ISize(w, h));
    // A pyramid without levels paints nothing and hands back an empty plane.
    DataPyramid empty;
    EXPECT_EQ(DataUtils::fullSize(empty), ISize(0, 0));
    PixelPlane none;
    EXPECT_TRUE(filter.FilterCore(nullptr, OilstrOption(), rect, empty, none, nullptr, nullptr, nullptr));
    EXPECT_EQ(none.width(), 0);
}

#include "FilterTest.moc"
