/*
 * Keeps the working line list and its undo history in step, and builds planes from a pyramid's
 * first level. Edits change the lines alone until pushState() records them; undo() and redo() move
 * the history, then overwrite the lines.
 */
#include "effect/DataUtils.h"

namespace Nuvel {
namespace Effect {

DataUtils::DataUtils() : m_history(new stackUndoRedo<LineList>)
{
    m_history->pushState(m_lines);
}

DataUtils::~DataUtils() = default;

DataStorage::PixelPlane DataUtils::fullPlane(DataStorage::DataPyramid const& pyramid)
{
    DataStorage::PixelPlane plane;
    if (pyramid.levels.empty())
        return plane;
    DataStorage::PyramidLevel const& full = pyramid.levels.front();
    // A channel that comes back null is left out.
    for (DataStorage::Channel c : full.channelSet(DataStorage::cfAll))
        if (DataStorage::DataChannel const* channel = full.channelReadOnly(full.rect(), c))
            plane.addChannel(c, *channel);
    plane.setPalette(pyramid.palette());
    plane.setProfile(pyramid.profile());
    return plane;
}

ISize DataUtils::fullSize(DataStorage::DataPyramid const& pyramid)
{
    return pyramid.levels.empty() ? ISize(0, 0) : pyramid.levels.front().size;
}

void DataUtils::initStroke()
{
    m_lines.clear();
    // The lines must already be empty here, or the old ones would become the state undo ends at.
    m_history->clear();
    m_history->pushState(m_lines);
    emit UndoRedoChanged();
}

void DataUtils::pushState()
{
    m_history->pushState(m_lines);
    emit UndoRedoChanged();
}

void DataUtils::undo()
{
    if (!m_history->canUndo())
        return;
    // Edits made since the last pushState() are lost below.
    m_history->stepBack();
    m_lines = m_history->currentState();
    emit UndoRedoChanged();
}

void DataUtils::redo()
{
    if (!m_history->canRedo())
        return;
    m_history->stepForward();
    m_lines = m_history->currentState();
    emit UndoRedoChanged();
}

} // namespace Effect
} // namespace Nuvel
