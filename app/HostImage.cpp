#include "app/HostImage.h"

#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "RPC/glue/HostTransfer.h"

#include <QCoreApplication>

namespace Nuvel {

using DataStorage::PixelPlane;

bool loadFromHost(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    IRect const bounds = Host::documentBounds();
    if (bounds.width() < 1 || bounds.height() < 1)
        return false;
    if (!Host::Host2DataStorage(plane, bounds, true))
        return false;
    return !(progress && progress->canceled());
}

bool saveToHost(PixelPlane const& result)
{
    IRect const bounds = Host::documentBounds();
    bool ok = result.width() == bounds.width() && result.height() == bounds.height();
    // The result was read from the host and painted in place: it has the
    // host's channels, sample type and profile.
    ok = ok && Host::DataStorage2Host(result, bounds);
    if (!ok) {
        QByteArray const text =
            QCoreApplication::translate("QApplication", "Error saving image data back to host application").toUtf8();
        Host::systemShowMessage(text.constData());
    }
    return ok;
}

} // namespace Nuvel
