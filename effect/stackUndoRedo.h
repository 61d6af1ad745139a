#pragma once
// An undo history of whole states. Every pushed state gets an identifier
// that is never given out again, so a result cached for an identifier stays
// valid when undo and redo return to that state.
//
// Not thread-safe: the owner changes it in one thread; readers of getId()
// in other threads must not overlap with changes.

#include <iterator>
#include <list>

namespace Nuvel {
namespace Effect {

template <class T>
class stackUndoRedo
{
public:
    stackUndoRedo() = default;
    ~stackUndoRedo() { clear(); }
    stackUndoRedo(stackUndoRedo const&) = delete;
    stackUndoRedo& operator=(stackUndoRedo const&) = delete;

    // Drops the states after the current one and appends a copy of s as the
    // new current state with a new identifier.
    void pushState(T const& s)
    {
        ++m_current;
        if (m_current >= 0 && m_current < int(m_states.size())) {
            m_states.erase(std::next(m_states.begin(), m_current), m_states.end());
            m_ids.erase(std::next(m_ids.begin(), m_current), m_ids.end());
        }
        m_states.push_back(s);
        m_ids.push_back(++m_lastId);
    }

    // Identifier of the current state; the last one given out while the
    // history is empty.
    int getId() const
    {
        if (m_current < 0 || m_ids.empty())
            return m_lastId;
        int const n = int(m_ids.size());
        if (m_current < n / 2)
            return *std::next(m_ids.begin(), m_current);
        return *std::prev(m_ids.end(), n - m_current);
    }

    T const& currentState() const
    {
        if (m_current < 0 || m_current >= int(m_states.size()))
            return m_empty;
        return *std::next(m_states.begin(), m_current);
    }

    // Moves without checks; the owner checks the ends (canUndo/canRedo).
    void stepBack() { --m_current; }
    void stepForward() { ++m_current; }
    bool canUndo() const { return m_current >= 1; }
    bool canRedo() const { return m_current < int(m_states.size()) - 1; }

    void clear()
    {
        m_states.clear();
        m_ids.clear();
        m_current = -1;
    }

    int current() const { return m_current; }
    int count() const { return int(m_states.size()); }

private:
    T m_empty{};
    int m_lastId = 0;
    std::list<T> m_states;
    std::list<int> m_ids;
    int m_current = -1;
};

} // namespace Effect
} // namespace Nuvel
