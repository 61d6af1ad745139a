/*
 * Builds planes, channels and raster layers whose filled rectangle is known, so a test can compare
 * bounds after an operation; a layer gets its plane from the same builder that tests can call
 * alone.
 */
#pragma once
// Small builders shared by the document tests.

#include "document/RasterLayer.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

namespace Nuvel {
namespace Document {
namespace Testing {

inline DataStorage::ChannelSet rgba()
{
    return DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true);
}

// An 8-bit RGBA plane; alpha 255 inside opaque (raster coordinates), 0 elsewhere.
inline PlanePtr makePlane(const ISize& size, const IRect& opaque)
{
    PlanePtr plane(new PixelPlane(rgba(), -1, size, PixelPlane::ProfilePtr()));
    const uint8_t full = 255;
    if (!opaque.isEmpty())
        plane.data()->channelReadWrite(DataStorage::chAlpha)->fillRect(opaque, &full);
    return plane;
}

// Samples outside set are left as the new channel holds them; an empty set skips the fill.
inline ChannelPtr makeChannel(const ISize& size, const IRect& set, uint8_t value = 255)
{
    ChannelPtr channel(new DataChannel(size, -1));
    if (!set.isEmpty())
        channel.data()->fillRect(set, &value);
    return channel;
}

inline shared_ptr<Layer> makeRaster(const ISize& size, const IRect& opaque, const IPoint& offset = IPoint(0, 0))
{
    RasterLayer* layer = new RasterLayer;
    layer->SetPlane(makePlane(size, opaque));
    layer->SetOffset(offset);
    layer->SetBlendChannels(rgba());
    return shared_ptr<Layer>(layer);
}

inline uint8_t sampleAt(const DataChannel& channel, int x, int y)
{
    // One byte receives the sample, so the channel must be 8-bit; the half-open 1x1 rectangle
    // picks just (x, y).
    uint8_t v = 0;
    DataStorage::getData(channel, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

} // namespace Testing
} // namespace Document
} // namespace Nuvel
