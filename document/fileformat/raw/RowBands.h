#pragma once
// Whole-plane steps of the RAW core run over bands of 64 rows (one row of
// storage tiles) on all cores: each band reads its rows into flat buffers,
// works on them and writes them back, so no band shares a tile with
// another and the per-sample loops are plain loops over arrays.

#include "base/ThreadPool.h"
#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/FileFormatError.h"

#include <atomic>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace RawDetail {

constexpr int kBand = 64;

// The colour channels of the plane (ids 1..12), ascending.
inline std::vector<DataStorage::Channel> colourChannels(const DataStorage::PixelPlane& plane)
{
    std::vector<DataStorage::Channel> ids;
    for (int id = 1; id <= 12; ++id)
        if (plane.hasChannel(DataStorage::Channel(id)))
            ids.push_back(DataStorage::Channel(id));
    return ids;
}

// body(y0, y1) for each band of rows; a cancelled progress object stops the
// bands not yet started and ends the step with "Canceled by user".
template <class Body>
void forBands(int height, DataStorage::ProgressData* progress, Body&& body)
{
    const int bands = (height + kBand - 1) / kBand;
    std::atomic<bool> stop{false};
    parallelFor(bands, [&](int b) {
        if (stop.load(std::memory_order_relaxed))
            return;
        if (progress && progress->canceled()) {
            stop.store(true);
            return;
        }
        const int y0 = b * kBand;
        body(y0, std::min(height, y0 + kBand));
    });
    if (stop.load())
        throw FileFormatError::canceled();
}

template <class T>
void readRows(const DataStorage::DataChannel& channel, int width, int y0, int y1, T* buffer)
{
    DataStorage::getData(channel, IRect(0, y0, width, y1), buffer, unsigned(width * sizeof(T)));
}

template <class T>
void writeRows(DataStorage::DataChannel& channel, int width, int y0, int y1, const T* buffer)
{
    DataStorage::setData(channel, IRect(0, y0, width, y1), buffer, unsigned(width * sizeof(T)));
}

} // namespace RawDetail
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
