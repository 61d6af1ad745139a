/*
 * The plane overload walks the channels present with ids from 1 up and passes those it can obtain
 * for writing to the channel overload, which queries their tiles one by one.
 */
#include "document/fileformat/CheckMonotone.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

void CheckMonotone(DataStorage::DataChannel& channel)
{
    const int tiles = channel.tilesAcross() * channel.tilesDown();
    // The answer is dropped; the call is made for what the storage records.
    for (int index = 0; index < tiles; ++index)
        channel.isTileMonotone(index);
}

void CheckMonotone(DataStorage::PixelPlane& plane)
{
    const DataStorage::ChannelSet channels = plane.channelSet(DataStorage::cfAll);
    for (int id = 1; id < DataStorage::kChannelCount; ++id)
        if (channels.has(id))
            if (DataStorage::DataChannel* channel = plane.channelReadWrite(DataStorage::Channel(id)))
                CheckMonotone(*channel);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
