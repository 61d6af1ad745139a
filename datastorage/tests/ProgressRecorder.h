#pragma once
// A ProgressData that records what a raster operation tells it: the steps
// counted (incStep and addStep), the estimate in force at each step, and
// scopes opened and closed. cancelAfter(n) sets the cancel flag once n steps
// have been counted, the way a user interface would between two steps.

#include "datastorage/ProgressData.h"

#include <vector>

class ProgressRecorder : public Nuvel::DataStorage::ProgressData {
public:
    void incStep() override
    {
        ProgressData::incStep();
        record(1);
    }
    void addStep(int n) override
    {
        ProgressData::addStep(n);
        record(n);
    }
    void cancelAfter(int n)
    {
        cancelAt_ = n;
        if (n <= 0)
            setCanceled();
    }

    int counted = 0;    // steps counted in total
    int calls = 0;      // incStep and addStep calls
    int lastEstimate = 0;
    std::vector<int> addSteps; // arguments of addStep, in order

private:
    void record(int n)
    {
        counted += n;
        ++calls;
        lastEstimate = estimate();
        if (n != 1)
            addSteps.push_back(n);
        if (cancelAt_ >= 0 && counted >= cancelAt_)
            setCanceled();
    }
    int cancelAt_ = -1;
};
