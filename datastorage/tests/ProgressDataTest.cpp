/*
 * Checks how counted steps turn into an overall progress value and a bar position. A stage adds
 * its weight times steps / estimate, capped at 1, to what was finished before it; setComplexity
 * opens the next stage from the current done. Isolation gives an inner operation a scope of its
 * own, mapped onto the weight of the caller's stage. The tests also cover reset, freezing,
 * counting from several threads and use through the base class.
 */
#include "datastorage/ProgressData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Nuvel::DataStorage::BaseProgressData;
using Nuvel::DataStorage::ProgressData;

namespace {

// setEstimate puts the step count back to 0, so each call restarts the count within the current
// stage.
void steps(ProgressData& p, int estimate, int count)
{
    p.setEstimate(estimate);
    for (int i = 0; i < count; ++i)
        p.incStep();
}

} // namespace

TEST(BaseProgressData, CountsAgainstTheEstimate)
{
    BaseProgressData b;
    EXPECT_EQ(b.baseProgressCoeff(), 0.0);
    b.incStep();
    EXPECT_EQ(b.baseProgressCoeff(), 0.0); // estimate below 1
    // The step taken above is dropped here.
    b.setEstimate(4);
    EXPECT_EQ(b.steps(), 0);
    b.addStep(3);
    EXPECT_EQ(b.baseProgressCoeff(), 0.75);
    b.addStep(3);
    EXPECT_EQ(b.baseProgressCoeff(), 1.5); // not clamped
    EXPECT_FALSE(b.canceled());
    b.setCanceled();
    EXPECT_TRUE(b.canceled());
    // Canceling and stopping early are separate flags.
    EXPECT_FALSE(b.stopEarly());
}

TEST(ProgressData, WeightedStages)
{
    ProgressData p;
    p.setComplexity(0.3);
    steps(p, 10, 5);
    // 0.3 * 5 / 10 = 0.15.
    EXPECT_DOUBLE_EQ(p.done(), 0.15);
    p.setComplexity(0.7);
    steps(p, 4, 4);
    // The first stage was left half done and its other half is not credited: 0.15 + 0.7 = 0.85.
    EXPECT_DOUBLE_EQ(p.done(), 0.85);
    EXPECT_EQ(p.progressBarDone(), 85);
}

TEST(ProgressData, StagesNeverWeighMoreThanTheScope)
{
    ProgressData p;
    p.setComplexity(0.5);
    steps(p, 2, 2);
    p.setComplexity(0.8); // only 0.5 is left
    steps(p, 1, 1);
    EXPECT_DOUBLE_EQ(p.done(), 1.0);
    steps(p, 1, 5); // more steps than estimated: min with 1
    EXPECT_DOUBLE_EQ(p.done(), 1.0);
    // The raw quotient 5 / 1 stays visible here; the cap applies to done.
    EXPECT_EQ(p.baseProgressCoeff(), 5.0);
}

TEST(ProgressData, NoEstimateKeepsDoneAtFinished)
{
    ProgressData p;
    p.setComplexity(0.4);
    steps(p, 5, 5);
    p.setComplexity(0.6);
    // Without an estimate the quotient is 0, so the steps add nothing to the 0.4 already reached.
    p.setEstimate(0);
    p.incStep();
    p.incStep();
    EXPECT_DOUBLE_EQ(p.done(), 0.4);
}

TEST(ProgressData, BarMapping)
{
    ProgressData p;
    // 0.125 is exact in binary, so the bar value is exactly 12.5 and really tests the rounding.
    p.setComplexity(0.125);
    steps(p, 1, 1);
    EXPECT_EQ(p.progressBarDone(), 13); // 12.5 rounds half away from zero
    p.reset();
    p.setBar(10, 80);
    steps(p, 2, 1);
    // The second argument of setBar is a length, not an end: 10 + 0.5 * 80 = 50.
    EXPECT_EQ(p.progressBarDone(), 50);
}

TEST(ProgressData, IsolationMovesDoneAcrossTheCallersShare)
{
    ProgressData p;
    p.setComplexity(0.2);
    steps(p, 1, 1);
    p.setComplexity(0.5);
    EXPECT_DOUBLE_EQ(p.done(), 0.2);
    // The inner scope now runs from 0.2 to 0.7, the share of the open 0.5 stage.
    p.startIsolation();
    // The inner operation counts on its own, with its own stages.
    p.setComplexity(0.25);
    steps(p, 10, 10);
    EXPECT_DOUBLE_EQ(p.done(), 0.2 + 0.25 * 0.5);
    p.setComplexity(0.75);
    steps(p, 3, 3);
    // Both inner stages are complete: 0.2 + (0.25 + 0.75) * 0.5.
    EXPECT_DOUBLE_EQ(p.done(), 0.7);
    p.endIsolation();
    // The isolated stage is complete in the outer scope: 0.2 + 0.5.
    p.setComplexity(0.3);
    steps(p, 2, 1);
    EXPECT_DOUBLE_EQ(p.done(), 0.85);
    p.endIsolation(); // nothing open: no effect
    // Recomputes done, so a scope wrongly changed by the extra endIsolation would show.
    p.UpdateDone();
    EXPECT_DOUBLE_EQ(p.done(), 0.85);
}

TEST(ProgressData, NestedIsolationOfAnyLength)
{
    for (int inner : {1, 7, 1000}) {
        ProgressData p;
        p.setComplexity(0.4);
        steps(p, 4, 2); // half of a 0.4 stage
        const double before = p.done();
        p.startIsolation();
        // The second scope sets no weight and so spans the first one entirely; nesting must not
        // change the result.
        p.startIsolation();
        steps(p, inner, inner);
        p.endIsolation();
        p.endIsolation();
        // One estimated step and none counted makes the stage's own part 0, so UpdateDone shows
        // just what is finished.
        p.setEstimate(1);
        p.UpdateDone();
        // The unfinished outer stage counted 0.2; the isolation takes the
        // stage's whole weight 0.4.
        EXPECT_DOUBLE_EQ(p.done(), 0.2 + 0.4) << inner;
        EXPECT_DOUBLE_EQ(before, 0.2);
    }
}

TEST(ProgressData, UnweightedIsolationOfAFreshScopeStartsOver)
{
    ProgressData p;
    p.startIsolation();
    steps(p, 3, 3);
    EXPECT_DOUBLE_EQ(p.done(), 1.0);
    p.endIsolation();
    // finished would be 1 with complexity 1: it becomes 0 again.
    steps(p, 4, 1);
    EXPECT_DOUBLE_EQ(p.done(), 0.25);
}

TEST(ProgressData, IsolationRightAfterAnotherStartsAtTheLastComputedDone)
{
    // No step after the first pair: done is still the inner scope's 1.0,
    // and that is where the next inner scope begins.
    ProgressData p;
    p.startIsolation();
    steps(p, 3, 3);
    p.endIsolation();
    p.startIsolation();
    steps(p, 2, 1);
    // 1.0 + 1 / 2: done can pass 1 in this order of calls.
    EXPECT_DOUBLE_EQ(p.done(), 1.5);
    p.endIsolation();
    // Once a step is counted in the outer scope, done is recomputed from it.
    steps(p, 4, 2);
    EXPECT_DOUBLE_EQ(p.done(), 0.5);
}

TEST(ProgressData, ResetKeepsTheBar)
{
    ProgressData p;
    p.setBar(5, 50);
    p.setComplexity(0.5);
    steps(p, 1, 1);
    p.setCanceled();
    p.setStopEarly();
    // Left open on purpose: reset must drop the scope too, or the half stage below would not fill
    // half of the bar.
    p.startIsolation();
    p.reset();
    EXPECT_FALSE(p.canceled());
    EXPECT_FALSE(p.stopEarly());
    EXPECT_EQ(p.done(), 0.0);
    EXPECT_EQ(p.estimate(), 0);
    EXPECT_EQ(p.progressBarDone(), 5);
    steps(p, 2, 1);
    EXPECT_EQ(p.progressBarDone(), 5 + 25);
}

TEST(ProgressData, FrozenCountsStepsButHoldsDone)
{
    ProgressData p;
    steps(p, 10, 2);
    EXPECT_DOUBLE_EQ(p.done(), 0.2);
    p.setFrozen(true);
    // Steps are still counted while frozen, but the weight, the isolation and the reset that
    // follow must have no effect.
    p.incStep();
    p.setComplexity(0.1);
    p.startIsolation();
    p.reset();
    EXPECT_EQ(p.steps(), 3);
    EXPECT_DOUBLE_EQ(p.done(), 0.2);
    p.setFrozen(false);
    p.UpdateDone();
    // 3 / 10 at the full weight of 1, which shows that the 0.1 was ignored.
    EXPECT_DOUBLE_EQ(p.done(), 0.3);
}

TEST(ProgressData, StepsFromManyThreads)
{
    ProgressData p;
    // Set before the workers start, because setting the estimate clears the count.
    p.setEstimate(8 * 500);
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&p] {
            for (int i = 0; i < 500; ++i)
                p.incStep();
        });
    int polled = 0;
    // Polls alongside the workers. How far they have got is unknown, so just the range of the bar
    // is checked.
    while (polled < 50) {
        const int bar = p.progressBarDone();
        ASSERT_GE(bar, 0);
        ASSERT_LE(bar, 100);
        ++polled;
    }
    for (auto& w : workers)
        w.join();
    // After the joins no increment may be lost: 8 * 500 = 4000.
    EXPECT_EQ(p.steps(), 4000);
    EXPECT_EQ(p.progressBarDone(), 100);
}

TEST(ProgressData, UsableThroughTheBase)
{
    ProgressData p;
    BaseProgressData* b = &p;
    b->setEstimate(2);
    b->incStep();
    // No UpdateDone is called: a step counted through the base pointer must refresh done by
    // itself.
    EXPECT_DOUBLE_EQ(p.done(), 0.5);
    b->addStep(1);
    EXPECT_DOUBLE_EQ(p.done(), 1.0);
}
