#pragma once
// Decoded JPEG rows into the tiles of a plane, a band of one tile row (64
// image rows) at a time.
//
// libjpeg decodes a band of interleaved 8-bit samples (1, 3 or 4 per
// pixel) into one reused buffer; the band then goes straight into the
// tiles of the plane's channels, one channel and one tile at a time
// (inverted for Adobe CMYK), without an intermediate planar copy and
// without a uniformity scan of every written tile (the write cursors'
// cheap probe). Bands start at multiples of the tile height, so that
// every tile is written in one piece by one band.
//
// A thread writing the tiles beside the decoder was measured slower on a
// busy machine (the band crosses caches, the decoder waits for wake-ups)
// and no faster when the tile memory is new: it is not used.

#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

class BandWriter {
public:
    static constexpr int kBandRows = 64; // the tile height

    // `order` lists the plane's channels (8-bit) in the order of the
    // samples of a pixel; with `invert` every sample s is stored as 255 - s.
    BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert);
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // The buffer for the rows of a band: kBandRows rows of stride() bytes.
    std::uint8_t* buffer() { return m_buffer.data(); }
    std::size_t stride() const { return m_stride; }
    // The first `rows` rows of buffer() are the plane's rows top .. top +
    // rows - 1 (top a multiple of kBandRows): into the tiles. Throws what
    // the tile storage throws (out of tile memory, say).
    void submit(int top, int rows);

private:
    // Sample `c` (an index into the order) of the band's rows into the
    // tiles of its channel.
    void write(const std::uint8_t* rows, int top, int count, int c);

    DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_order;
    DataStorage::DataChannel* m_channels[4] = {};
    bool m_invert;
    std::size_t m_stride;
    std::vector<std::uint8_t> m_buffer;
};

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
