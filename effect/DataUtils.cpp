#include "effect/DataUtils.h"

namespace Nuvel {

DataUtils::DataUtils() : m_history(new stackUndoRedo<LineList>)
{
    m_history->pushState(m_lines);
}

DataUtils::~DataUtils() = default;

void DataUtils::initStroke()
{
    m_lines.clear();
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

} // namespace Nuvel
