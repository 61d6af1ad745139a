/*
 * Keeps a linear history of strokes as pixel patches and steps through it by swapping patches with
 * the image. States before current_ can be undone, those from current_ on can be redone. Since a
 * swap leaves the replaced pixels in the state, one patch per stroke serves both directions. The
 * signals are sent when the ability to undo or redo changes, not on every step.
 */
#include "painting/BrushUndoRedo.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/Transfer.h"

namespace Nuvel {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

// The plane gets the size of box but not its position, so callers shift coordinates by the box
// origin. The type of the first channel is used for the whole plane, or u8 if there are no
// channels.
PixelPlane blankLike(const PixelPlane& source, const IRect& box)
{
    const ChannelSet channels = source.channelSet(DataStorage::cfAll);
    int type = DataStorage::ChannelType_u8;
    for (DataStorage::Channel c : channels) {
        type = source.channelType(c);
        break;
    }
    return PixelPlane(channels, type, ISize(box.width(), box.height()), PixelPlane::ProfilePtr());
}


// Overloads let the swapData template serve both image kinds: a plain plane has nobody to tell, a
// pyramid is notified of the change.
void notify(PixelPlane&) {}
void notify(DataStorage::DataPyramid& image) { image.NotifyChanges(); }

} // namespace

BrushUndoRedo::BrushUndoRedo(QObject* parent) : QObject(parent) {}

BrushUndoRedo::~BrushUndoRedo() = default;

void BrushUndoRedo::push(const PixelPlane& source, const Region& region)
{
    if (region.isEmpty())
        return;
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    // A new stroke discards whatever could be redone. With five states and two undone, current_ is
    // 3: the last two go, and the new state becomes the fourth.
    states_.erase(states_.begin() + std::ptrdiff_t(current_), states_.end());
    UndoRedoState state;
    state.region = region;
    const IRect box = region.BoundsBox();
    state.pixels = blankLike(source, box);
    // Pixels are stored relative to the bounding box. With its corner at (128, 64), image pixel
    // (130, 70) lands at (2, 6).
    DataStorage::copy(state.pixels, source, source.channelSet(DataStorage::cfAll), region,
        IPoint(-box.left, -box.top));
    states_.push_back(std::move(state));
    current_ = states_.size();
    if (couldRedo)
        emit canRedoChanged(false);
    if (!couldUndo)
        emit canUndoChanged(true);
}

// The current pixels must be saved to temp before the stored ones overwrite them. The region is
// given in source coordinates, so the copy back needs it shifted to the patch and then offset by
// origin. After the final swap the state holds what the opposite step needs.
template <class Image>
void BrushUndoRedo::swapData(Image& image, UndoRedoState& state)
{
    const IRect box = state.region.BoundsBox();
    const IPoint origin(box.left, box.top);
    PixelPlane temp = blankLike(state.pixels, box);
    const ChannelSet channels = state.pixels.channelSet(DataStorage::cfAll);
    DataStorage::copy(temp, image, channels, state.region, IPoint(-origin.x, -origin.y));
    DataStorage::copy(image, state.pixels, channels, state.region.translated(IPoint(-origin.x, -origin.y)),
        origin);
    state.pixels.swap(temp);
    notify(image);
}

template <class Image>
bool BrushUndoRedo::doUndo(Image& image, Region* changed)
{
    if (current_ == 0)
        return false;
    const bool couldRedo = canRedo();
    // The step down comes before the swap, as current_ is one past the last applied state. With
    // three states, undo swaps index 2 and leaves current_ at 2; redo swaps index 2 again and then
    // moves on to 3.
    --current_;
    swapData(image, states_[current_]);
    if (changed)
        *changed = states_[current_].region;
    if (!couldRedo)
        emit canRedoChanged(true);
    if (current_ == 0)
        emit canUndoChanged(false);
    return true;
}

template <class Image>
bool BrushUndoRedo::doRedo(Image& image, Region* changed)
{
    if (current_ >= states_.size())
        return false;
    const bool couldUndo = canUndo();
    swapData(image, states_[current_]);
    if (changed)
        *changed = states_[current_].region;
    ++current_;
    if (current_ == states_.size())
        emit canRedoChanged(false);
    if (!couldUndo)
        emit canUndoChanged(true);
    return true;
}

bool BrushUndoRedo::undo(PixelPlane& image, Region& changed) { return doUndo(image, &changed); }
bool BrushUndoRedo::redo(PixelPlane& image, Region& changed) { return doRedo(image, &changed); }
bool BrushUndoRedo::undo(DataStorage::DataPyramid& image) { return doUndo(image, nullptr); }
bool BrushUndoRedo::redo(DataStorage::DataPyramid& image) { return doRedo(image, nullptr); }

void BrushUndoRedo::clear()
{
    // Both answers are taken before the list is emptied, so a signal goes out just for an ability
    // that was really lost.
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    states_.clear();
    current_ = 0;
    if (couldRedo)
        emit canRedoChanged(false);
    if (couldUndo)
        emit canUndoChanged(false);
}

} // namespace Nuvel
