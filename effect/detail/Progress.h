#pragma once
// The renderer's view of a progress object: nested scopes with weights and
// estimates, steps, and the cancel and stop requests.
//
// cancelled() and stopped() may be called from any thread (the stages test
// them in worker threads); everything else is called on the rendering
// thread only. A null Progress* means: no progress, never cancelled.

namespace Nuvel {
namespace Effect {

class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setComplexity(double weight) = 0;
    virtual void startIsolation() = 0;
    virtual void endIsolation() = 0;
    virtual void setEstimate(int steps) = 0;
    virtual void addStep(int steps) = 0;
    virtual bool cancelled() const = 0;
    virtual bool stopped() const = 0;
};

inline bool isCancelled(Progress const* p)
{
    return p && p->cancelled();
}

// A nested scope: weight, open, estimate; closed by the destructor, also
// when an exception leaves the stage.
class ProgressScope
{
public:
    ProgressScope(Progress* p, double weight, int estimate) : m_p(p)
    {
        if (m_p) {
            m_p->setComplexity(weight);
            m_p->startIsolation();
            m_p->setEstimate(estimate);
        }
    }
    ~ProgressScope()
    {
        if (m_p)
            m_p->endIsolation();
    }
    ProgressScope(ProgressScope const&) = delete;
    ProgressScope& operator=(ProgressScope const&) = delete;

    void step(int n = 1)
    {
        if (m_p)
            m_p->addStep(n);
    }
    bool cancelled() const { return isCancelled(m_p); }

private:
    Progress* m_p;
};

// Forwards only the cancel request: for work that runs beside other work
// and reports its steps through the caller.
class CancelOnly final : public Progress
{
public:
    explicit CancelOnly(Progress const* p) : m_p(p) {}
    void setComplexity(double) override {}
    void startIsolation() override {}
    void endIsolation() override {}
    void setEstimate(int) override {}
    void addStep(int) override {}
    bool cancelled() const override { return isCancelled(m_p); }
    bool stopped() const override { return m_p && m_p->stopped(); }

private:
    Progress const* m_p;
};

} // namespace Effect
} // namespace Nuvel
