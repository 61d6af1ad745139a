#pragma once
// Decoded JPEG rows into the tiles of a plane, a chunk of 8 image rows at
// a time.
//
// libjpeg decodes a chunk of interleaved 8-bit samples (1, 3 or 4 per
// pixel) into one reused buffer small enough to stay in the cache; the
// chunk then goes straight into the tiles of the plane's channels, one tile
// column of every channel at a time (inverted for Adobe CMYK), without an
// intermediate planar copy, without clearing the inner tiles first (the
// tile row's chunks write all their samples) and without a uniformity scan
// of every written tile (the write cursors' cheap probe). The tiles of a
// tile row (64 image rows) stay open while its eight chunks are written, so
// that every tile is opened and probed once. Chunks of 8 rows took less
// time than 16 or 32 (24 MP, 4:2:0).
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
    // Rows a chunk: libjpeg writes them into a buffer that stays in the
    // cache, from which they go into the tiles.
    static constexpr int kChunkRows = 8;

    // `order` lists the plane's channels (8-bit) in the order of the
    // samples of a pixel; with `invert` every sample s is stored as 255 - s.
    BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert);
    ~BandWriter();
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // The buffer for the rows of a chunk: kChunkRows rows of stride() bytes.
    std::uint8_t* buffer() { return m_buffer.data(); }
    std::size_t stride() const { return m_stride; }
    // The first `rows` rows of buffer() are the plane's rows top .. top +
    // rows - 1, inside one tile row (top a multiple of kChunkRows). Chunks
    // come in ascending order; the tiles of a tile row stay open from its
    // first chunk to the first chunk of the next (or finish()). Throws what
    // the tile storage throws (out of tile memory, say).
    void submit(int top, int rows);
    // Lets go of the open tiles (their uniformity probed). Before the plane
    // is used otherwise; also done by the destructor.
    void finish();

private:
    // Opens the tiles of tile row ty of every channel, column by column.
    void open(int ty);

    DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_order;
    DataStorage::DataChannel* m_channels[4] = {};
    bool m_invert;
    bool m_usable = false;
    std::size_t m_stride;
    std::vector<std::uint8_t> m_buffer;
    int m_tileRow = -1;
    std::vector<DataStorage::DataChannel::TileReadWrite> m_cursors; // column-major: tx * channels + c
};

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
