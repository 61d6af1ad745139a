#include "app/HostLoadThread.h"

#include "app/HostImage.h"
#include "RPC/glue/HostServices.h"
#include "datastorage/ProgressData.h"

HostLoadThread::HostLoadThread(QObject* parent)
    : QThread(parent)
{
}

HostLoadThread::~HostLoadThread()
{
    // An owner that unwinds during a run stops it and waits for it: a
    // thread object must not go while its thread runs.
    if (isRunning()) {
        if (progress)
            progress->setCanceled(true);
        wait();
    }
}

void HostLoadThread::run()
{
    m_success = false;
    plane = Nuvel::DataStorage::PixelPlane();
    // Without a filter call there is no host to read from.
    if (!Nuvel::Host::filterRecord)
        return;
    m_success = Nuvel::loadFromHost(plane, progress);
}
