#pragma once
// Whole-plane steps of the RAW core run over bands of 64 rows (one row of
// storage tiles) on all cores: each band reads its rows into flat buffers,
// works on them and writes them back, so no band shares a tile with
// another and the per-sample loops are plain loops over arrays.

#include "base/ThreadPool.h"
#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "document/fileformat/FileFormatError.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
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

// The 16-bit values of a tone curve's entries: entry x 65535, held within
// 0 .. 65535 (NaN to 0).
inline std::vector<unsigned short> toneValues(const std::vector<float>& curve)
{
    std::vector<unsigned short> values(curve.size());
    for (std::size_t j = 0; j < curve.size(); ++j) {
        // A curve value above 1 (a file's own tone curve may hold one) is
        // held at 65535 and NaN or below 0 at 0: truncating it as it comes
        // would be undefined and wrap to a dark sample.
        const float t = curve[j] * 65535.0f;
        values[j] = t >= 65535.0f ? 65535 : (t > 0.0f ? static_cast<unsigned short>(t) : 0);
    }
    return values;
}

// One float sample through a tone curve of `last` + 1 entries (scale =
// last; `values` from toneValues) to 16 bits; NaN holds at 0 like a
// negative sample. (c x scale lies in 0 .. scale: below 2^31 its
// truncation through int is the same.)
inline unsigned short toneSample(float v, const unsigned short* values, float scale, std::size_t last)
{
    const float c = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    const float x = c * scale;
    const std::size_t at = last < 0x7fffffffu ? std::size_t(int(x)) : std::size_t(x);
    return values[std::min<std::size_t>(at, last)];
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
