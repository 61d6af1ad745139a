#pragma once
// The progress calls of the raster operations, null-safe.
//
// Every operation takes an optional ProgressData pointer. ProgressScope opens
// an isolated scope on it (startIsolation) and closes it on every exit,
// exceptions included; the free helpers do nothing for a null pointer, and a
// null pointer is never cancelled. The cancel flag is read without a lock: it
// is set by another thread and polled between tiles, rows or strips.

#include "datastorage/ProgressData.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

class ProgressScope {
public:
    explicit ProgressScope(ProgressData* p) : p_(p)
    {
        if (p_)
            p_->startIsolation();
    }
    ~ProgressScope()
    {
        if (p_)
            p_->endIsolation();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressData* p_;
};

inline bool progressCancelled(const ProgressData* p) { return p && p->canceled(); }
inline void progressEstimate(ProgressData* p, int steps)
{
    if (p)
        p->setEstimate(steps);
}
inline void progressComplexity(ProgressData* p, double share)
{
    if (p)
        p->setComplexity(share);
}
inline void progressStep(ProgressData* p)
{
    if (p)
        p->incStep();
}
inline void progressSteps(ProgressData* p, int n)
{
    if (p)
        p->addStep(n);
}
// The step that ends a row, column or tile: false when the run must stop
// (cancelled), else one step is counted and true returned.
inline bool progressStepOrStop(ProgressData* p)
{
    if (!p)
        return true;
    if (p->canceled())
        return false;
    p->incStep();
    return true;
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
