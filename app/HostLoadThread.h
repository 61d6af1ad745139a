#pragma once
// Loads the host's image into a plane of its own in a worker thread, so
// that the editor window keeps painting its progress bar meanwhile. The
// window is disabled while it runs, so nothing else talks to the host.

#include "datastorage/PixelPlane.h"

#include <QThread>

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
} // namespace Nuvel

class HostLoadThread : public QThread
{
    Q_OBJECT
public:
    explicit HostLoadThread(QObject* parent = nullptr);
    ~HostLoadThread() override;

    // The loaded image (empty before a run and after a failed one).
    Nuvel::DataStorage::PixelPlane plane;
    // Progress and cancel flag of the load; may be null.
    Nuvel::DataStorage::ProgressData* progress = nullptr;
    // Outcome of the last run.
    bool success() const { return m_success; }

protected:
    void run() override;

private:
    bool m_success = false;
};
