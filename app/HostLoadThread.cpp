#include "app/HostLoadThread.h"

#include "app/HostImage.h"

HostLoadThread::HostLoadThread(QObject* parent)
    : QThread(parent)
{
}

HostLoadThread::~HostLoadThread() = default;

void HostLoadThread::run()
{
    m_success = false;
    plane = Nuvel::DataStorage::PixelPlane();
    m_success = Nuvel::loadFromHost(plane, progress);
}
