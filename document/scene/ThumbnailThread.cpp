/*
 * Keeps a queue of thumbnail jobs that is filled from outside and worked off from the front.
 * PrepareJobData picks the next live job as current, EvalJob renders it, signals it and clears its
 * document and target, and a later PrepareJobData deletes it. Shared fields are touched under the
 * job mutex, while the rendering runs outside it.
 */
#include "document/scene/ThumbnailThread.h"

#include "colorstorage/QImageBridge.h"

#include <QThread>

namespace Nuvel {
namespace Document {
namespace Detail {

ThumbnailThread::~ThumbnailThread()
{
    // Stopping comes first: EvalJob works on a job through a plain pointer, which the deletes
    // below would leave dangling.
    StopJobContext();
    for (sJob* j : jobs)
        delete j;
    jobs.clear();
}

void ThumbnailThread::SignalFromWorkThread(int, const void*) {}

void ThumbnailThread::DoFillJobData(const void* data)
{
    const sJob* job = static_cast<const sJob*>(data);
    if (!job)
        return;
    for (sJob* queued : jobs) {
        if (queued->document && queued->document == job->document && queued->type == job->type &&
            queued->target == job->target) {
            queued->plane = job->plane;
            return;
        }
    }
    jobs.push_back(new sJob(*job));
}

bool ThumbnailThread::PrepareJobData()
{
    size_t k = 0;
    while (k < jobs.size() && !(jobs[k]->document && jobs[k]->target))
        ++k;
    if (k == jobs.size()) {
        for (sJob* j : jobs)
            delete j;
        jobs.clear();
        current = nullptr;
        return false;
    }
    // Finished jobs are freed here too: EvalJob nulls their document and target, so they look the
    // same as jobs whose objects were destroyed.
    for (size_t i = 0; i < k; ++i)
        delete jobs[i];
    jobs.erase(jobs.begin(), jobs.begin() + long(k));
    current = jobs.front();
    return true;
}

void ThumbnailThread::EvalJob()
{
    sJob* job = current;
    size_t queued = 0;
    DataStorage::PixelPlane plane;
    {
        std::lock_guard<std::mutex> guard(*JobMutex());
        if (!job)
            return;
        plane = job->plane;
    }
    QImage image;
    bool ok = plane.width() >= 1 && plane.height() >= 1 && ThumbnailToQImage(image, plane, ThumbnailSize);
    if (!ok || image.isNull()) {
        image = QImage(ThumbnailSize, ThumbnailSize, QImage::Format_ARGB32);
        // An empty or unconvertible plane still yields a picture: transparent white for a layer,
        // opaque black for the other types.
        image.fill(job->type == ttLayer ? qRgba(255, 255, 255, 0) : qRgba(0, 0, 0, 255));
    }
    {
        std::lock_guard<std::mutex> guard(*JobMutex());
        job->image = image;
    }
    WorkJobContext::SendSignalToGUI(0, job);
    {
        std::lock_guard<std::mutex> guard(*JobMutex());
        job->document = nullptr;
        job->target = nullptr;
        current = nullptr;
        // Jobs queued while this one rendered count too.
        queued = jobs.size();
    }
    // More work waiting: leave the processor to the editing for a while.
    if (queued >= 2)
        QThread::msleep(100);
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
