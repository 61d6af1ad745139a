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
// On a plane of kThreadedPixels or more, when the process may run on more
// than one core, the chunks are moved into the tiles on a thread of the
// writer's own while libjpeg decodes the next ones: libjpeg fills the
// chunks of a small ring (kRingChunks buffers, 2.3 MB at 6000 pixels across,
// in the shared cache), and the stores into the plane's fresh tile memory,
// its page faults and the opening of the tiles leave the decoding thread's
// path. A ring of 16 rides out the mover's stalls on fresh pages better than
// one of 8 (the decoder waited for a free buffer less often). The mover
// is woken once kWakeChunks chunks wait (not for every chunk: a wake-up
// costs the decoder a system call), at the end, and when the decoder waits
// for a free buffer. Smaller planes, and a process on one core, move on the
// caller's thread as before.
//
// Only the mover touches the plane from its start to finish() (or the
// destructor); the caller must not read or write the plane meanwhile. A
// failure on the mover is thrown again by the next buffer() or submit(), or
// by finish(); the destructor stops the mover and joins it on every path.

#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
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
    // Planes of fewer pixels are moved on the caller's thread.
    static constexpr std::uint64_t kThreadedPixels = 1u << 20;
    // Chunk buffers of the mover's ring, and how many wait before the
    // decoder wakes a sleeping mover.
    static constexpr int kRingChunks = 16;
    static constexpr int kWakeChunks = 4;

    // Where the chunks are moved: Auto as described above; Caller and
    // Mover whatever the plane's size and the cores (for tests).
    enum class Threading { Auto, Caller, Mover };
    // Process-wide; Auto unless changed.
    static void setThreading(Threading threading);
    static Threading threading();

    // `order` lists the plane's channels (8-bit) in the order of the
    // samples of a pixel; with `invert` every sample s is stored as 255 - s.
    // Throws what std::thread throws when the mover cannot start.
    BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert);
    // Stops the mover (chunks not yet moved are dropped), joins it and
    // lets go of the open tiles; errors are dropped.
    ~BandWriter();
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // The buffer for the rows of the next chunk: kChunkRows rows of
    // stride() bytes; valid until submit(). With the mover, waits for a
    // free buffer of the ring and throws a failure of the mover.
    std::uint8_t* buffer();
    std::size_t stride() const { return m_stride; }
    // The first `rows` rows of buffer() are the plane's rows top .. top +
    // rows - 1, inside one tile row (top a multiple of kChunkRows). Chunks
    // come in ascending order; the tiles of a tile row stay open from its
    // first chunk to the first chunk of the next (or finish()). Throws what
    // the tile storage throws (out of tile memory, say), or with the mover
    // a failure of an earlier chunk's move.
    void submit(int top, int rows);
    // Moves every submitted chunk and lets go of the open tiles (their
    // uniformity probed); with the mover, waits for it and joins it, and
    // throws its failure. Before the plane is used otherwise.
    void finish();
    // Whether the chunks go through the mover thread.
    bool threaded() const { return m_mover.joinable(); }

private:
    // Moves one chunk of the ring slot into the tiles (the mover's, or the
    // caller's without one).
    void move(const std::uint8_t* chunk, int top, int rows);
    // Opens the tiles of tile row ty of every channel, column by column.
    void open(int ty);
    void closeTiles();
    // The mover's loop.
    void run();
    // Stops and joins the mover; the mutex not held.
    void stop();

    DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_order;
    DataStorage::DataChannel* m_channels[4] = {};
    bool m_invert;
    bool m_usable = false;
    std::size_t m_stride;
    int m_tileRow = -1;
    std::vector<DataStorage::DataChannel::TileReadWrite> m_cursors; // column-major: tx * channels + c

    // The ring: chunk i goes into buffer i % slots. The counts, tops and
    // flags are guarded by m_mutex; a buffer belongs to the decoder from
    // buffer() to submit(), then to the mover until it is counted moved.
    struct Chunk {
        std::vector<std::uint8_t> rows;
        int top = 0, count = 0;
    };
    std::vector<Chunk> m_ring;
    std::uint64_t m_submitted = 0, m_moved = 0;
    std::mutex m_mutex;
    std::condition_variable m_moverWake, m_decoderWake;
    bool m_moverSleeps = false, m_decoderSleeps = false;
    bool m_closing = false, m_stopping = false;
    std::exception_ptr m_error;
    std::thread m_mover;
};

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
