#pragma once
// Progress over a whole job: weighted stages and nested isolation scopes.
//
// A stage is weighted with setComplexity(); an operation that knows nothing
// of its caller opens an isolation scope, counts its own steps from 0 to its
// own estimate and closes the scope, while the overall done fraction moves
// only across the share its caller gave it:
//
//     done = min(1, finished + complexity * steps / estimate) * scale + base
//
// where base and scale place the current scope within the whole job and
// finished is the part of the scope completed by its earlier stages. A
// progress bar polls progressBarDone() from the GUI thread while a worker
// counts. incStep() costs one atomic addition and one short mutex hold: call
// it per tile or row, never per pixel.

#include "datastorage/BaseProgressData.h"

#include <vector>

namespace Nuvel {
namespace DataStorage {

class ProgressData : public BaseProgressData {
public:
    // The state of an enclosing scope.
    struct sIsolationInfo {
        int estimate;
        double base;
        double finished;
        double complexity;
        double scale;
    };

    ProgressData() = default;
    ~ProgressData() override;

    // Count steps, then recompute done.
    void incStep() override;
    void addStep(int n) override;

    // Recomputes done from the current stage (nothing while frozen).
    void UpdateDone();
    // The done fraction mapped to bar units: round(range * done) + offset.
    int progressBarDone() const;
    // The done fraction as last recomputed.
    double done() const;

    // Starts a new stage of the given weight within the current scope; the
    // stages of a scope never weigh more than 1 together.
    void setComplexity(double weight);
    // Opens / closes a nested scope spanning the current stage. Calls are
    // paired; endIsolation() with no open scope does nothing.
    void startIsolation();
    void endIsolation();
    // Back to the initial state (not while frozen); bar mapping and the
    // frozen flag stay.
    void reset();

    // The mapping of done to bar units (initially offset 0, range 100).
    void setBar(int offset, int range);
    // While frozen, steps are still counted but done, stages and scopes stay.
    void setFrozen(bool frozen);
    bool frozen() const;

private:
    // Adds the part of the current stage reached to finished; true when the
    // stage had counted steps against an estimate.
    bool foldStage();

    double done_ = 0.0;
    double base_ = 0.0;
    double finished_ = 0.0;
    double complexity_ = 1.0;
    double scale_ = 1.0;
    std::vector<sIsolationInfo> isolation_;
    int barOffset_ = 0;
    int barRange_ = 100;
    bool frozen_ = false;
};

} // namespace DataStorage
} // namespace Nuvel
