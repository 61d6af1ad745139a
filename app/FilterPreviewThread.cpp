/*
 * Renders a preview on a worker thread in two stages, strokes first and then an optional canvas,
 * and works out which rectangle to show. startRun() copies the document's state into the private
 * members, and run() works from those copies. The key of rectangle, option and line state decides
 * whether the stroke stage can be skipped. The caller reads the results after idle() returns true.
 */
#include "app/FilterPreviewThread.h"

#include "datastorage/ProgressData.h"
#include "effect/CorvantaFilter.h"
#include "effect/DataUtils.h"
#include "effect/surface/SurfaceRelief.h"

using Nuvel::IRect;
using Nuvel::ISize;
using Nuvel::Effect::DataUtils;

FilterPreviewThread::FilterPreviewThread(QObject* parent)
    : QThread(parent)
{
}

FilterPreviewThread::~FilterPreviewThread()
{
    // An owner that unwinds during a run stops it and waits for it: a
    // thread object must not go while its thread runs.
    if (isRunning()) {
        // Cancelling first keeps the wait below short; the run still has to notice the flag and
        // return.
        if (progress)
            progress->setCanceled(true);
        wait();
    }
}

bool FilterPreviewThread::strokesReusable() const
{
    // Compares with the document's present history id, whereas run() compares the id copied at the
    // start.
    return dataUtils && rect == lastRect && option == lastOption && dataUtils->history().getId() == lastLineState;
}

void FilterPreviewThread::forget()
{
    ok = false;
    lastOption = Nuvel::Effect::OilstrOption::zero();
    lastRect = IRect();
    lastLineState = 0;
}

void FilterPreviewThread::startRun(QThread::Priority priority)
{
    if (dataUtils) {
        m_source = dataUtils->sourcePyramid();
        m_lines = dataUtils->lines();
        m_lineState = dataUtils->history().getId();
    } else {
        m_source = Nuvel::DataStorage::DataPyramid();
        m_lines.clear();
        m_lineState = 0;
    }
    start(priority);
}

bool FilterPreviewThread::idle()
{
    if (isRunning())
        return false;
    // Returns almost at once here, since the thread is finished or was never started.
    wait();
    return true;
}

void FilterPreviewThread::run()
{
    if (progress)
        progress->startIsolation();
    ok = false;
    // With a canvas, strokes take 0.8 of the progress and the canvas 0.2; without one, strokes
    // take it all.
    double const canvasShare = surface.canvas ? 0.2 : 0.0;
    if (progress)
        progress->setComplexity(1.0 - canvasShare);

    bool render = true;
    if (dataUtils && rect == lastRect && option == lastOption && m_lineState == lastLineState) {
        ok = true;
        render = false;
    }
    if (render && dataUtils) {
        // The effect makes `strokes` the rectangle's size with the source's
        // channels and profile when it has another size.
        Nuvel::Effect::CorvantaFilter filter;
        ok = filter.FilterCore(dataUtils, option, rect, m_source, strokes, &m_lines, progress, nullptr);
        if (!ok || (progress && progress->canceled())) {
            // A failed or cancelled render may leave partial strokes, so their key must not match
            // later.
            lastRect = IRect();
            ok = false;
        } else {
            lastRect = rect;
            lastOption = option;
            lastLineState = m_lineState;
        }
    }
    if (ok) {
        // The canvas is applied to image, so strokes stay bare for reuse. Cancelling in this stage
        // clears ok but keeps the key, and the next run need only redo the canvas.
        image = strokes;
        if (surface.canvas) {
            if (progress)
                progress->setComplexity(canvasShare);
            ISize const size = DataUtils::fullSize(m_source);
            ok = Nuvel::Surface::SurfaceMakeResult(surface, rect, size, image, progress);
            if (ok && progress && progress->canceled())
                ok = false;
        }
    }
    if (progress)
        progress->endIsolation();
}

IRect previewRectangle(IRect r, bool centre, bool hasImage, ISize imageSize, int side)
{
    if (!hasImage)
        return IRect(0, 0, side, side);
    int const W = imageSize.width;
    int const H = imageSize.height;
    int sw = side;
    int sh = side;
    if (side > 0) {
        sw = std::min(W, side);
        sh = std::min(H, side);
    }
    if (!centre && r.right > r.left && r.bottom > r.top) {
        IRect q;
        q.left = (r.left + r.right) / 2 - sw / 2;
        q.top = (r.top + r.bottom) / 2 - sh / 2;
        q.right = q.left + sw;
        q.bottom = q.top + sh;
        if (q.isEmpty())
            return q;
        if (q.left >= 0 && q.top >= 0 && q.right <= W && q.bottom <= H)
            return q;
        // Shifts keep the size: for side 400 and r 0 to 100, q spans -150 to 250 and becomes 0 to
        // 400. As sw and sh never exceed the image, the later shifts cannot push left or top below
        // zero.
        if (q.left < 0) {
            q.right -= q.left;
            q.left = 0;
        }
        if (q.top < 0) {
            q.bottom -= q.top;
            q.top = 0;
        }
        if (q.right >= W) {
            q.left -= q.right - W;
            q.right = W;
        }
        if (q.bottom >= H) {
            q.top -= q.bottom - H;
            q.bottom = H;
        }
        return q;
    }
    IRect q;
    q.left = W / 2 - sw / 2;
    q.top = H / 2 - sh / 2;
    q.right = q.left + sw;
    q.bottom = q.top + sh;
    return q;
}
