#pragma once
// The effect's document for one filter call: the images it works on and the
// stroke-direction lines with their undo history.
//
// Lives in the GUI thread; nothing here is locked. The effect and preview
// threads take their own copies of the source, the lines and the history's
// identifier on this thread before each run (a pyramid serves one thread at
// a time, reads included, and the window's views read the source pyramid
// meanwhile); the effect thread writes the effect plane while the window
// keeps the document unchanged.
//
// Images: the source pyramid (the host image as loaded), the result
// pyramid (the After image the post-filters write and the host gets back),
// the effect plane (the oil-stroke output of the whole image) and the work
// plane (what the brushes retouch and the later stages read). Assigning one
// to another shares tiles; no pixels are copied.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "effect/LineT.h"
#include "effect/stackUndoRedo.h"

#include <QObject>

#include <memory>

namespace Nuvel {
namespace Effect {

class DataUtils : public QObject
{
    Q_OBJECT
public:
    // Empty images, no lines, a history holding the empty line list
    // (identifier 1).
    DataUtils();
    ~DataUtils() override;

    // The host image as loaded for this call.
    DataStorage::DataPyramid& sourcePyramid() { return m_source; }
    DataStorage::DataPyramid const& sourcePyramid() const { return m_source; }
    // The After image: written by the post-filters, returned to the host.
    DataStorage::DataPyramid& resultPyramid() { return m_result; }
    DataStorage::DataPyramid const& resultPyramid() const { return m_result; }
    // The full-image output of the oil-stroke effect.
    DataStorage::PixelPlane& effectPlane() { return m_effect; }
    DataStorage::PixelPlane const& effectPlane() const { return m_effect; }
    // The image the brushes retouch and the later stages read.
    DataStorage::PixelPlane& workPlane() { return m_work; }
    DataStorage::PixelPlane const& workPlane() const { return m_work; }

    // A plane sharing the channels of the pyramid's full-resolution level
    // (brought up to date from the base level first when that is another
    // level), with the pyramid's palette and profile; an empty plane when
    // the pyramid has no level.
    static DataStorage::PixelPlane fullPlane(DataStorage::DataPyramid const& pyramid);
    // Size of the full-resolution level (0 x 0 without levels).
    static ISize fullSize(DataStorage::DataPyramid const& pyramid);

    // The current stroke-direction lines (pixels of the full image).
    LineList& lines() { return m_lines; }
    LineList const& lines() const { return m_lines; }
    stackUndoRedo<LineList> const& history() const { return *m_history; }

    // Empties the lines and restarts the history with the empty list under
    // a new identifier.
    void initStroke();
    // Saves the current lines as a new state.
    void pushState();
    // Step through the history; nothing happens (and no signal) at its ends.
    void undo();
    void redo();

signals:
    void UndoRedoChanged();

private:
    DataStorage::DataPyramid m_source;
    DataStorage::DataPyramid m_result;
    DataStorage::PixelPlane m_effect;
    DataStorage::PixelPlane m_work;
    LineList m_lines;
    std::unique_ptr<stackUndoRedo<LineList>> m_history;
};

} // namespace Effect
} // namespace Nuvel
