#include "app/HostLoadThread.h"

#include "app/HostImage.h"
#include "RPC/glue/HostServices.h"

HostLoadThread::HostLoadThread(QObject* parent)
    : QThread(parent)
{
}

HostLoadThread::~HostLoadThread() = default;

void HostLoadThread::run()
{
    m_success = false;
    plane = Nuvel::DataStorage::PixelPlane();
    // Without a filter call there is no host to read from.
    if (!Nuvel::Host::filterRecord)
        return;
    m_success = Nuvel::loadFromHost(plane, progress);
}
