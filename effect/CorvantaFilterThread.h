#pragma once
// Renders the oil-stroke stage of the whole image in a worker thread and
// keeps the last complete result: a run with the same options (by
// OilstrOption's equality) and the same line state as the cached result
// only shares the cached plane into the document's effect plane.
//
// A run ended by the stop request (the progress object's stop flag) is not
// a painting: the renderer leaves its unfinished canvas in the effect
// plane, but the run does not count as complete (completed() is false) and
// nothing is cached, so that no later run hands it out as the painting of
// its options.
//
// The object lives in the GUI thread; run() executes in the worker. Between
// runs the GUI thread calls setFilterParam / initOption; while a run is on
// it only calls setCancel() (or sets the progress object's stop request).
// setFilterParam also takes the run's own copies of the document's source
// (its base level as a plane sharing the tiles), lines and line state: a
// pyramid serves one thread at a time, reads included, and the window's
// views read the document's source pyramid while the effect paints. Call it
// before each run, on the thread that owns the document.
// A run that runs out of memory, or finds no room in the swap file, ends like
// a cancelled one (cancel flag set, nothing cached) and reports it through
// outOfMemory() or swapFileFull().

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "effect/LineT.h"
#include "effect/OilstrOption.h"

#include <QThread>

#include <atomic>

namespace Nuvel {
namespace Effect {

class DataUtils;

class CorvantaFilterThread : public QThread
{
    Q_OBJECT
public:
    explicit CorvantaFilterThread(DataUtils* document);
    ~CorvantaFilterThread() override;

    // The options of the next run; the next run renders unless they equal
    // the cached result's. Takes the document's source, lines and line
    // state for that run.
    void setFilterParam(OilstrOption const& options);
    // Forgets the cached result: the next run renders.
    void initOption();

    DataStorage::ProgressData& progress() { return m_progress; }
    // True after a run that left the whole painting of its options in the
    // document's effect plane (rendered or from the cache); false after a
    // cancelled, stopped or failed one.
    bool completed() const { return m_completed.load(); }
    // True after a run that ended for want of memory.
    bool outOfMemory() const { return m_outOfMemory.load(); }
    // True after a run that ended because the swap file had no room.
    bool swapFileFull() const { return m_swapFileFull.load(); }

    // The window shown intermediate frames (its slot OnShow()); null: none.
    QObject const* liveView = nullptr;

public slots:
    void setCancel();

protected:
    void run() override;

private:
    DataUtils* m_document;
    // What the next run reads, taken by setFilterParam().
    DataStorage::PixelPlane m_source;
    LineList m_lines;
    int m_lineState = 0;
    DataStorage::PixelPlane m_cached;
    int m_flags = 0;
    int m_cachedLines = 0;
    OilstrOption m_options;
    OilstrOption m_cachedOptions;
    DataStorage::ProgressData m_progress;
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_outOfMemory{false};
    std::atomic<bool> m_swapFileFull{false};
};

} // namespace Effect
} // namespace Nuvel
