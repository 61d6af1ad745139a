#pragma once
// Progress and cancellation of file operations.
//
// ProgressHelper counts steps of one stage (typically one per row or strip)
// in a nested scope of the storage's progress object; ProgressEngine reports
// the share of a stream already read as a percentage. Both turn a
// cancellation into FileFormatError "Canceled by user" (kind Canceled),
// which the format's entry point catches like any other failure. A null
// progress object makes ProgressHelper do nothing.

#include "datastorage/ProgressData.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

class ProgressHelper {
public:
    ProgressHelper(DataStorage::ProgressData* progress, int estimatedSteps);
    ~ProgressHelper();
    ProgressHelper(const ProgressHelper&) = delete;
    ProgressHelper& operator=(const ProgressHelper&) = delete;

    // Throws "Canceled by user" when cancelled; else counts one step.
    void NextStep();

private:
    DataStorage::ProgressData* m_progress;
};

class BaseProgressEngine {
public:
    virtual ~BaseProgressEngine() = default;
    virtual void Next() {}
};

class ProgressEngine : public BaseProgressEngine {
public:
    // `progress` must exist; the stream's size is taken once, here.
    ProgressEngine(BaseReadWrite* stream, DataStorage::ProgressData* progress);
    ~ProgressEngine() override;
    ProgressEngine(const ProgressEngine&) = delete;
    ProgressEngine& operator=(const ProgressEngine&) = delete;

    // Throws "Canceled by user" when cancelled; else reports the growth of
    // position * 100 / size since the last call (nothing for a size of 0).
    void Next() override;

private:
    BaseReadWrite* m_stream;
    DataStorage::ProgressData* m_progress;
    unsigned long long m_size;
    unsigned m_last = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
