#pragma once
// The editor window's preview worker: renders the oil strokes of one
// rectangle of the source image, then the canvas over them, in a thread of
// its own. The strokes of the last completed rectangle are kept: a run with
// the same rectangle, stroke options and line state only redoes the canvas.
//
// The window sets the fields between runs (GUI thread) and reads `image`
// and `ok` once the thread has finished; while a run is on it only sets the
// cancel flag of `progress`.

#include "base/Rect.h"
#include "datastorage/PixelPlane.h"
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
    // document's current lines.
    bool strokesReusable() const;
    // Forgets the kept strokes: the next run renders them again.
    void forget();

protected:
    void run() override;
};

// Size and place of the preview rectangle over an image of `imageSize`
// (`hasImage` false: no image loaded) whose sides are at most `side`
// pixels (the setting "PreviewRectSize"; 0 or less leaves the sides at
// that value). With `centre` false and `r` not empty the rectangle is
// centred on `r` and moved back inside the image; otherwise it is centred
// in the image.
Nuvel::IRect previewRectangle(Nuvel::IRect r, bool centre, bool hasImage, Nuvel::ISize imageSize, int side);
