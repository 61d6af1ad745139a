#pragma once
// History of brush strokes on an image as a list of regions with their
// pixels. A committed stroke pushes what its region held before the stroke;
// undo and redo exchange those pixels with the image, so each state always
// holds the other version of its region. No limit on states or memory:
// states go by clear(), by a push that drops the redo branch, or with the
// store. GUI thread only.
#include "datastorage/PixelPlane.h"
#include "base/Region.h"

#include <QObject>

#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}

class BrushUndoRedo : public QObject {
    Q_OBJECT
public:
    using Region = Detail::tRegion<int>;

    struct UndoRedoState {
        Region region;
        // The region's bounding box: image pixel (x, y) is at
        // (x - left, y - top); outside the region the content means nothing.
        DataStorage::PixelPlane pixels;
    };

    explicit BrushUndoRedo(QObject* parent = nullptr);
    ~BrushUndoRedo() override;

    // Records source over region as a new undo state, dropping the redo
    // branch; an empty region is ignored.
    void push(const DataStorage::PixelPlane& source, const Region& region);
    // Reverts the newest applied state; changed receives its region (left
    // alone when there is nothing to undo). True when something changed.
    bool undo(DataStorage::PixelPlane& image, Region& changed);
    bool redo(DataStorage::PixelPlane& image, Region& changed);
    // The same on the base level of a pyramid, then its change notification.
    bool undo(DataStorage::DataPyramid& image);
    bool redo(DataStorage::DataPyramid& image);
    void clear();

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ < states_.size(); }
    size_t count() const { return states_.size(); }

signals:
    void canUndoChanged(bool possible);
    void canRedoChanged(bool possible);

private:
    template <class Image>
    void swapData(Image& image, UndoRedoState& state);
    template <class Image>
    bool doUndo(Image& image, Region* changed);
    template <class Image>
    bool doRedo(Image& image, Region* changed);

    std::vector<UndoRedoState> states_;
    size_t current_ = 0;
};

} // namespace Nuvel
