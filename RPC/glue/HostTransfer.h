#pragma once
// Pixels between the host (through the current filter record) and the
// application's channels and planes. A channel moves in bands: one
// advanceState per band of 64-row tiles across the width (or per run of
// tile columns when a band row is wider than the budget), each request at
// most one data block of the channel (4 MiB) and never less than one tile;
// the out rectangles of a band are written whole, so the host's pixels are
// not fetched before they are replaced. Samples are converted between
// types and ranges: the application's 16-bit samples run
// 0..65535, the host's 0..32768; CMYK samples are stored inverted on the
// host. Everything reads and writes Nuvel::Host::filterRecord.

#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"

namespace Nuvel {
namespace Host {

// Sample conversions of `count` samples (types are ChannelType codes).
bool convertMemoryNuvel2Host(void* dst, const void* src, int hostType, int nuvelType, int count);
bool convertMemoryHost2Nuvel(void* dst, const void* src, int nuvelType, int hostType, int count);
bool invertHostMemory(void* data, int type, int count);
bool invertNuvelMemory(void* data, int type, int count);

// The byte budget of one request (0: one data block of the channel, which is
// also the most). Tests use small budgets to see several bands.
void setTransferRequestBytes(unsigned bytes);

// The host's sample type of the record's image mode (0 when not served).
int hostChannelType();
// The host plane that holds an application channel (ends the process for
// channels the host has no plane for).
int hostPlane(DataStorage::Channel id);

bool getChannel(DataStorage::DataChannel* channel, DataStorage::Channel id, const IRect& rect);
bool loadPlane(DataStorage::DataChannel* channel, int plane, const IRect& rect);
bool putChannel(const DataStorage::DataChannel* channel, DataStorage::Channel id, const IRect& rect);
bool putChannel(const DataStorage::DataChannel* channel, DataStorage::Channel id, const IRect& rect,
                const IPoint& offset);
bool putPlane(const DataStorage::DataChannel* channel, int plane, const IRect& rect);
bool getMask(DataStorage::DataChannel* mask, const IRect& rect, IRect& bounds, bool crop);
bool loadMask(DataStorage::DataChannel* mask, const IRect& rect);

bool Host2DataStorage(DataStorage::PixelPlane& plane, const IRect& rect, bool alpha);
bool DataStorage2Host(const DataStorage::PixelPlane& plane, const IRect& rect);

// 8-bit four-byte pixel buffers (three colour bytes in host plane order,
// then alpha) of `size` pixels; modes 1, 3, 10 and 11.
bool Buffer2Host(const void* buffer, const ISize& size, const IRect& rect);
bool Host2Buffer(void* buffer, const ISize& size, const IRect& rect);
// The same when `size` differs from the rectangle's: the pixels are
// resampled between the two sizes through a temporary buffer with
// rescaleBytes2 (datastorage/resample/RescaleBytes.h: boxes below half the
// size, then cubic convolution; all four bytes).
bool Buffer2HostScaling(const void* buffer, const ISize& size, const IRect& rect);
bool Host2BufferScaling(void* buffer, const ISize& size, const IRect& rect);

}  // namespace Host
}  // namespace Nuvel
