// Rendering of one pyramid level into a QImage: the level's colour and
// alpha/extra channels are brought up to date and shared into a plane with
// the pyramid's palette and profile, which renders as any other plane.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "colorstorage/QImageExchange.h"

namespace Nuvel {
namespace DataStorage {

template <>
bool DataStorage2QImage<PyramidLevel>(QImage& out, const PyramidLevel& level, bool force32)
{
    if (level.width() < 1 || level.height() < 1) {
        out = QImage();
        return true;
    }
    PixelPlane plane;
    for (Channel c : level.channelSet(ChannelFilter(cfColor | cfAlpha)))
        if (const DataChannel* ch = level.channelReadOnly(level.rect(), c))
            plane.addChannel(c, *ch);
    if (plane.count() == 0) {
        out = QImage();
        return true;
    }
    plane.setPalette(level.palette());
    plane.setProfile(level.profile());
    return DataStorage2QImage<PixelPlane>(out, plane, force32);
}

} // namespace DataStorage
} // namespace Nuvel
