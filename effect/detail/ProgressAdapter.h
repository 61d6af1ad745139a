/*
 * Forwards each Progress call to one ProgressData, so the render stages need not know the storage
 * type.
 */
#pragma once
// The renderer's progress view over the storage's ProgressData.

#include "datastorage/ProgressData.h"
#include "effect/detail/Progress.h"

namespace Nuvel {
namespace Effect {

class ProgressAdapter final : public Progress
{
public:
    // p must not be null, as every call dereferences it; it is not owned and must outlive the
    // adapter.
    explicit ProgressAdapter(DataStorage::ProgressData* p) : m_p(p) {}
    void setComplexity(double weight) override { m_p->setComplexity(weight); }
    void startIsolation() override { m_p->startIsolation(); }
    void endIsolation() override { m_p->endIsolation(); }
    void setEstimate(int steps) override { m_p->setEstimate(steps); }
    void addStep(int steps) override { m_p->addStep(steps); }
    // Worker threads may call this and stopped() while the rendering thread adds steps.
    bool cancelled() const override { return m_p->canceled(); }
    bool stopped() const override { return m_p->stopEarly(); }

private:
    DataStorage::ProgressData* m_p;
};

} // namespace Effect
} // namespace Nuvel
