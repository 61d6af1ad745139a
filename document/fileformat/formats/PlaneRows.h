#pragma once
// Moves interleaved rows (the order of a file's samples) into and out of the
// tiled channels of a plane, a band of rows at a time, so that codecs work on
// one reused buffer and the tiles are touched once per band.

#include "datastorage/Channel.h"
#include "datastorage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class PlaneRowWriter {
public:
    // `channels` lists the plane's channels in the file's sample order;
    // `bytesPerSample` is 1, 2 or 4 (native-endian 16-bit or 32-bit samples).
    // With `bottomUp` the first committed row is the plane's last row and
    // each next one lies one row higher. `firstRow` rows are skipped first
    // (counted the same way): writers that start at different multiples of
    // 64 rows write different tiles, and may run on different threads.
    PlaneRowWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels, int bytesPerSample,
                   bool bottomUp = false, int firstRow = 0);
    ~PlaneRowWriter();
    // The buffer for the next row (width * channels * bytesPerSample bytes).
    std::uint8_t* row();
    // The row returned by row() is complete.
    void commit();
    // Writes what is buffered (also done by the destructor).
    void flush();

private:
    DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_channels;
    int m_bytes;
    int m_band;
    bool m_bottomUp;
    int m_firstRow = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_interleaved;
    std::vector<std::uint8_t> m_planar;
};

class PlaneRowReader {
public:
    PlaneRowReader(const DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels,
                   int bytesPerSample);
    // Interleaved samples of row y (bytesPerSample 1, 2 or 4). Rows asked in
    // ascending or in descending order are read a band at a time.
    const std::uint8_t* row(int y);

private:
    const DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_channels;
    int m_bytes;
    int m_band;
    int m_firstRow = -1;
    std::vector<std::uint8_t> m_interleaved;
    std::vector<std::uint8_t> m_planar;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
