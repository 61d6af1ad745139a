#pragma once
// The editor window's preview worker: renders the oil strokes of one
// rectangle of the source image, then the canvas over them, in a thread of
// its own. The strokes of the last completed rectangle are kept: a run with
// the same rectangle, stroke options and line state only redoes the canvas.
//
// The window sets the fields between runs (GUI thread) and reads `image`
// and `ok` once the thread has finished; while a run is on it only sets the
// cancel flag of `progress`.
//
// A run reads its own copy of the document's source pyramid, lines and
// line state, taken by startRun() on the GUI thread: a pyramid serves one
// thread at a time, reads included (reading brings tiles and the level's
// bookkeeping up to date), and the window's views read the document's
// source pyramid while the preview renders. The copy shares the source's
// tiles, which the storage lets several threads read.

#include "base/Rect.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "effect/LineT.h"
#include "effect/OilstrOption.h"
#include "effect/surface/SurfaceOption.h"

#include <QThread>

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
namespace Effect {
class DataUtils;
}
} // namespace Nuvel

class FilterPreviewThread : public QThread
{
    Q_OBJECT
public:
    explicit FilterPreviewThread(QObject* parent = nullptr);
    ~FilterPreviewThread() override;

    // Oil strokes of the last rectangle, kept between runs.
    Nuvel::DataStorage::PixelPlane strokes;
    Nuvel::Effect::DataUtils* dataUtils = nullptr;
    // Rectangle to render, source pixels, right and bottom exclusive.
    Nuvel::IRect rect;
    // Progress and cancel flag of the run; may be null.
    Nuvel::DataStorage::ProgressData* progress = nullptr;
    // What the preview shows: the strokes with the canvas applied.
    Nuvel::DataStorage::PixelPlane image;
    bool ok = false;
    Nuvel::Effect::OilstrOption option;
    Nuvel::Surface::SurfaceOption surface;
    // Key of the kept strokes.
    Nuvel::Effect::OilstrOption lastOption;
    Nuvel::IRect lastRect;
    int lastLineState = 0;

    // Whether the kept strokes answer `rect` and `option` over the
    // document's current lines (GUI thread).
    bool strokesReusable() const;
    // Forgets the kept strokes: the next run renders them again.
    void forget();
    // Takes the run's copies of the document's source pyramid, lines and
    // line state, then starts the thread (GUI thread, no run on).
    void startRun(QThread::Priority priority = QThread::InheritPriority);
    // True when no run is on; then the last run has ended whole (its end
    // is waited for: isRunning() turns false a moment before the thread is
    // done), so its fields may be read.
    bool idle();

protected:
    void run() override;

private:
    // What the run reads, taken by startRun().
    Nuvel::DataStorage::DataPyramid m_source;
    Nuvel::Effect::LineList m_lines;
    int m_lineState = 0;
};

// Size and place of the preview rectangle over an image of `imageSize`
// (`hasImage` false: no image loaded) whose sides are at most `side`
// pixels (the setting "PreviewRectSize"; 0 or less leaves the sides at
// that value). With `centre` false and `r` not empty the rectangle is
// centred on `r` and moved back inside the image; otherwise it is centred
// in the image.
Nuvel::IRect previewRectangle(Nuvel::IRect r, bool centre, bool hasImage, Nuvel::ISize imageSize, int side);
