#include "app/ProgressObject.h"

progressObject::progressObject(QObject* parent)
    : QObject(parent)
{
}

progressObject::~progressObject() = default;

void progressObject::setCanceled()
{
    ProgressData::setCanceled(true);
}
