/*
 * Exercises the undo history with line lists and with plain ints, checking which identifier and
 * which state are current after pushes, steps and a clear.
 */
#include "effect/LineT.h"
#include "effect/stackUndoRedo.h"

#include <gtest/gtest.h>

using namespace Nuvel::Effect;

TEST(UndoHistory, IdentifiersAreNeverReused)
{
    stackUndoRedo<LineList> h;
    EXPECT_EQ(h.getId(), 0);
    EXPECT_EQ(h.current(), -1);
    EXPECT_TRUE(h.currentState().empty());

    LineList const a{{1, 1, 2, 2}}, b{{3, 3, 4, 4}}, c{{5, 5, 6, 6}};
    h.pushState(LineList());
    EXPECT_EQ(h.getId(), 1);
    h.pushState(a);
    h.pushState(b);
    h.pushState(c);
    EXPECT_EQ(h.getId(), 4);
    h.stepBack();
    h.stepBack();
    EXPECT_EQ(h.getId(), 2);
    EXPECT_EQ(h.currentState(), a);
    h.stepForward();
    EXPECT_EQ(h.getId(), 3); // the state's old identifier
    h.stepBack();
    // A push drops the undone states and takes a fresh identifier.
    h.pushState(c);
    // The push happened on identifier 2, so the empty list, a and c remain, and c gets 5 because 4
    // was already given out.
    EXPECT_EQ(h.count(), 3);
    EXPECT_EQ(h.current(), 2);
    EXPECT_EQ(h.getId(), 5);
    EXPECT_FALSE(h.canRedo());

    h.clear();
    // Clearing keeps the identifier counter, so the next push gives 6, not 1.
    EXPECT_EQ(h.getId(), 5);
    h.pushState(LineList());
    EXPECT_EQ(h.getId(), 6);
    EXPECT_FALSE(h.canUndo());
}

TEST(UndoHistory, LookupFromEitherEnd)
{
    stackUndoRedo<int> h;
    for (int i = 0; i < 9; ++i)
        h.pushState(i * 10);
    // After three steps back, for example, identifier 6 goes with value 50.
    for (int back = 0; back < 9; ++back) {
        EXPECT_EQ(h.getId(), 9 - back);
        EXPECT_EQ(h.currentState(), (8 - back) * 10);
        if (back < 8)
            h.stepBack();
    }
}
