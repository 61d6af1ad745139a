#pragma once
// Renders layer, mask and selection thumbnails in a low-priority worker.
//
// The owner queues jobs with FillJobData(&job) (a job for the same document,
// type and target replaces only the queued job's plane), enables the worker,
// and receives each rendered job through its slot (code 0, the job), in the
// GUI thread, while the worker waits. A job whose document or target was
// destroyed before its turn is dropped unrendered.
#include "document/LayerQueries.h"
#include "document/WorkJobContext.h"
#include "datastorage/PixelPlane.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <vector>

namespace Nuvel {
namespace Document {
namespace Detail {

class ThumbnailThread : public WorkJobContext {
public:
    // Longer side of a rendered thumbnail.
    static constexpr int ThumbnailSize = 256;

    struct sJob {
        eThumbnailType type = ttLayer;
        QPointer<QObject> document;
        QPointer<QObject> target;
        DataStorage::PixelPlane plane;
        QImage image;
    };

    ThumbnailThread() = default;
    ~ThumbnailThread() override;

    // Declared for receivers that derive from the thread; does nothing.
    virtual void SignalFromWorkThread(int code, const void* data);

    // Queued jobs (GUI thread, under the job mutex; tests read it with the
    // worker idle).
    size_t QueuedJobs() const { return jobs.size(); }

protected:
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    std::vector<sJob*> jobs;
    // The job being rendered, taken under the mutex.
    sJob* current = nullptr;
};

} // namespace Detail
} // namespace Document
} // namespace Nuvel
