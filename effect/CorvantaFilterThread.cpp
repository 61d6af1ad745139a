#include "effect/CorvantaFilterThread.h"

#include "datastorage/SwapFile.h"
#include "effect/CorvantaFilter.h"
#include "effect/DataUtils.h"

#include <QtGlobal>

#include <new>

namespace Nuvel {
namespace Effect {

namespace {
int const kMustRender = 2;
}

CorvantaFilterThread::CorvantaFilterThread(DataUtils* document) : m_document(document) {}

CorvantaFilterThread::~CorvantaFilterThread()
{
    // An owner that unwinds during a run (an exception from the host's
    // channel) stops the run and waits for it: a thread object must not go
    // while its thread runs.
    if (isRunning()) {
        setCancel();
        wait();
    }
}

void CorvantaFilterThread::setFilterParam(OilstrOption const& options)
{
    if (m_document) {
        m_source = DataUtils::fullPlane(m_document->sourcePyramid());
        m_lines = m_document->lines();
        m_lineState = m_document->history().getId();
    }
    m_options = options;
    m_flags = 0;
    if (!(m_cachedOptions == options))
        m_flags = kMustRender;
}

void CorvantaFilterThread::initOption()
{
    m_cached = DataStorage::PixelPlane();
    m_cachedLines = 0;
    m_cachedOptions = OilstrOption::zero();
}

void CorvantaFilterThread::setCancel()
{
    m_progress.setCanceled(true);
}

void CorvantaFilterThread::run()
{
    m_completed = false;
    m_outOfMemory = false;
    m_swapFileFull = false;
    struct Scope
    {
        explicit Scope(DataStorage::ProgressData& p) : p(p) { p.startIsolation(); }
        ~Scope() { p.endIsolation(); }
        DataStorage::ProgressData& p;
    } scope(m_progress);

    if (m_lineState != m_cachedLines)
        m_flags |= kMustRender;
    if (!(m_flags & kMustRender)) {
        m_document->effectPlane() = m_cached;
        m_completed = true;
        return;
    }
    m_progress.setComplexity(1.0);
    DataStorage::PixelPlane& plane = m_document->effectPlane();
    plane = m_source;
    try {
        CorvantaFilter filter;
        bool const done = filter.FilterCore(m_document, m_options, plane.rect(), plane, plane, &m_lines,
                                            &m_progress, liveView);
        // A stop request seen at any time of the run may have cut the
        // strokes short: only a run that ends without one is complete.
        if (done && !m_progress.canceled() && !m_progress.stopEarly()) {
            m_cachedOptions = m_options;
            m_cached = plane;
            m_cachedLines = m_lineState;
            m_completed = true;
        }
    } catch (std::bad_alloc const&) {
        // Not enough memory for this image: the run fails like a cancelled
        // one instead of ending the program.
        qCritical("CorvantaFilterThread: not enough memory to paint the image");
        m_outOfMemory = true;
        m_progress.setCanceled(true);
    } catch (DataStorage::SwapFileFull const&) {
        // The disk under the swap file is full: the tiles are intact, the
        // run fails and the caller reports it.
        qCritical("CorvantaFilterThread: not enough disk space for the swap file");
        m_swapFileFull = true;
        m_progress.setCanceled(true);
    }
}

} // namespace Effect
} // namespace Nuvel
