#pragma once
// The effect's document for one filter call: the images it works on and the
// stroke-direction lines with their undo history.
//
// Lives in the GUI thread. The effect and preview threads read the source,
// the lines and the history's identifier and write the effect plane while
// the window keeps the document unchanged; nothing here is locked.
//
// The source is kept as its full-resolution plane (the document's source
// pyramid takes its place once pyramids exist in the storage).

#include "datastorage/PixelPlane.h"
#include "effect/LineT.h"
#include "effect/stackUndoRedo.h"

#include <QObject>

#include <memory>

namespace Nuvel {

class DataUtils : public QObject
{
    Q_OBJECT
public:
    // Empty images, no lines, a history holding the empty line list
    // (identifier 1).
    DataUtils();
    ~DataUtils() override;

    // The host image at full resolution.
    DataStorage::PixelPlane& sourcePlane() { return m_source; }
    DataStorage::PixelPlane const& sourcePlane() const { return m_source; }
    // The full-image output of the oil-stroke effect.
    DataStorage::PixelPlane& effectPlane() { return m_effect; }
    // The image the brushes retouch and the later stages read.
    DataStorage::PixelPlane& workPlane() { return m_work; }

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
    DataStorage::PixelPlane m_source;
    DataStorage::PixelPlane m_effect;
    DataStorage::PixelPlane m_work;
    LineList m_lines;
    std::unique_ptr<stackUndoRedo<LineList>> m_history;
};

} // namespace Nuvel
