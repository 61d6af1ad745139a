// The animated redraw and the cancellable progress object with the real
// oil-stroke renderer in a worker thread: every frame reaches the window's
// slot in the GUI thread while the worker waits, the frame is in the
// document's effect plane when the slot runs, a Cancel button connected to
// the progress object ends the run early, and a run without a receiver
// neither waits nor paints differently.
#include "app/ProgressObject.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "effect/CorvantaFilter.h"
#include "effect/DataUtils.h"
#include "effect/RGBCallback.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using Nuvel::Effect::CorvantaFilter;
using Nuvel::Effect::DataUtils;
using Nuvel::Effect::OilstrOption;
using Nuvel::Effect::RGBCallback;

namespace {

Channel const kRGBA[4] = {chRed, chGreen, chBlue, chAlpha};

// An 8-bit RGBA plane with a picture that gives the renderer work.
PixelPlane redrawPicture(int w, int h)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double const v = 128 + 100 * std::sin(x * 0.05 * (c + 1) + y * 0.031) * std::cos(y * 0.043 - x * 0.01 * c);
                samples[std::size_t(y * w + x)] = c == 3 ? 255 : std::uint8_t(std::lround(v));
            }
        setData(*plane.channelWriteOnly(kRGBA[c]), plane.rect(), samples.data(), unsigned(w));
    }
    return plane;
}

// Red, green and blue of a plane's rectangle, interleaved.
std::vector<std::uint8_t> readRGB(PixelPlane const& plane, IRect const& rect)
{
    int const w = rect.width(), h = rect.height();
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 3);
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 3; ++c) {
        getData(*plane.channelReadOnly(kRGBA[c]), rect, samples.data(), unsigned(w));
        for (std::size_t i = 0; i < samples.size(); ++i)
            out[i * 3 + std::size_t(c)] = samples[i];
    }
    return out;
}

// The window side: takes each frame in the GUI thread, checks it against
// the document's effect plane and may press Cancel at a chosen frame.
class RedrawWindow : public QObject
{
    Q_OBJECT
public:
    DataUtils* document = nullptr;
    QPushButton* cancel = nullptr;
    int cancelAt = 0; // press Cancel at this frame (0: never)
    int frames = 0;
    int framesMatchingPlane = 0;
    int framesOffGuiThread = 0;

public slots:
    void OnShow()
    {
        ++frames;
        if (QThread::currentThread() != qApp->thread())
            ++framesOffGuiThread;
        auto const* cb = qobject_cast<RGBCallback const*>(sender());
        if (cb && cb->frame && document) {
            IRect const rect(0, 0, cb->width, cb->height);
            std::vector<std::uint8_t> rgb(std::size_t(cb->width) * std::size_t(cb->height) * 3);
            for (std::size_t i = 0; i < rgb.size() / 3; ++i)
                for (int c = 0; c < 3; ++c)
                    rgb[i * 3 + std::size_t(c)] = cb->frame[i * 4 + std::size_t(c)];
            if (readRGB(document->effectPlane(), rect) == rgb)
                ++framesMatchingPlane;
        }
        if (cancel && frames == cancelAt)
            QTest::mouseClick(cancel, Qt::LeftButton);
    }
};

struct RedrawRun
{
    int const w = 360, h = 240;
    PixelPlane source = redrawPicture(w, h);
    DataUtils doc;
    PixelPlane result;
    progressObject progress;
    bool ok = false;

    RedrawRun() { doc.effectPlane() = redrawPicture(w, h); }

    // Renders in a worker thread while the GUI thread serves events; false
    // when the worker did not end within a minute.
    bool run(QObject const* receiver)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            CorvantaFilter filter;
            ok = filter.FilterCore(&doc, OilstrOption(), source.rect(), source, result, nullptr, &progress, receiver);
            done = true;
        });
        QElapsedTimer timer;
        timer.start();
        while (!done && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done)
            return false; // leaves the worker blocked: the test fails loudly
        worker.join();
        return true;
    }
};

} // namespace

TEST(ProgressObject, StartsClearAndCancelsFromASignal)
{
    progressObject progress;
    EXPECT_FALSE(progress.canceled());
    EXPECT_EQ(progress.progressBarDone(), 0);
    progress.setEstimate(4);
    progress.addStep(2);
    EXPECT_EQ(progress.progressBarDone(), 50); // bar range 100
    QPushButton cancel(QStringLiteral("Cancel"));
    QObject::connect(&cancel, SIGNAL(clicked()), &progress, SLOT(setCanceled()));
    QTest::mouseClick(&cancel, Qt::LeftButton);
    EXPECT_TRUE(progress.canceled());
    // The record's own form still clears it.
    progress.setCanceled(false);
    EXPECT_FALSE(progress.canceled());
}

TEST(AnimatedRedraw, EveryFrameReachesTheWindowWithThePlaneFilled)
{
    RedrawRun r;
    RedrawWindow window;
    window.document = &r.doc;
    ASSERT_TRUE(r.run(&window));
    EXPECT_TRUE(r.ok);
    // The first frame comes before the first stroke, later ones once a
    // second; this run is shorter than that.
    EXPECT_GE(window.frames, 1);
    EXPECT_EQ(window.framesOffGuiThread, 0);
    // The worker waited in each Show() until the window had taken the
    // frame: the plane always held exactly that frame.
    EXPECT_EQ(window.framesMatchingPlane, window.frames);

    // Without a receiver: no wait (the worker ends while this thread only
    // joins it) and the same painting.
    RedrawRun quiet;
    std::thread worker([&] {
        CorvantaFilter filter;
        quiet.ok = filter.FilterCore(&quiet.doc, OilstrOption(), quiet.source.rect(), quiet.source, quiet.result,
                                     nullptr, &quiet.progress, nullptr);
    });
    worker.join();
    EXPECT_TRUE(quiet.ok);
    EXPECT_EQ(readRGB(quiet.result, quiet.result.rect()), readRGB(r.result, r.result.rect()));
    // Nothing was written into the document without a window.
    EXPECT_EQ(readRGB(quiet.doc.effectPlane(), quiet.doc.effectPlane().rect()),
              readRGB(redrawPicture(quiet.w, quiet.h), IRect(0, 0, quiet.w, quiet.h)));
}

TEST(AnimatedRedraw, CancelButtonEndsTheRunEarly)
{
    RedrawRun full;
    RedrawWindow fullWindow;
    ASSERT_TRUE(full.run(&fullWindow));
    ASSERT_TRUE(full.ok);
    ASSERT_EQ(full.result.size(), ISize(full.w, full.h));

    RedrawRun r;
    QPushButton cancel(QStringLiteral("Cancel"));
    QObject::connect(&cancel, SIGNAL(clicked()), &r.progress, SLOT(setCanceled()));
    RedrawWindow window;
    window.document = &r.doc;
    window.cancel = &cancel;
    window.cancelAt = 1;
    ASSERT_TRUE(r.run(&window));
    // Cancelled at the first frame, before any stroke: the run fails and
    // hands back no painting.
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.progress.canceled());
    EXPECT_EQ(window.frames, 1);
    EXPECT_EQ(r.result.width(), 0);
}

#include "RedrawProgressTest.moc"
