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
// On a plane of three or four samples a pixel and kThreadedPixels or more,
// when the process may run on more than one core, the chunks are moved
// into the tiles on a thread of the writer's own while libjpeg decodes the
// next ones: libjpeg fills the chunks of a small ring (kRingChunks buffers,
// 2.3 MB at 6000 pixels across, in the shared cache), and the stores into
// the plane's fresh tile memory, its page faults and the opening of the
// tiles leave the decoding thread's path. The mover looks for chunks every
// kPollMicroseconds (about two chunks' decode at 6000 pixels across)
// instead of being woken: a wake-up cost the decoder a system call of
// 30-50 us on this virtual machine. The ring's memory is kept for the next
// decode (a fresh one costs page faults). When the ring is full (the mover
// is behind, or has no core on a busy machine) the decoding thread moves
// the oldest chunk itself instead of waiting, and at the end it moves the
// chunks left: chunks go into the tiles in order, one at a time, by
// whichever thread holds the move lock. Grey planes (one plain copy a row:
// 45 ms against 51 ms with the mover at 24 MP), smaller planes and a
// process on one core move on the caller's thread as before.
//
// Only the two threads touch the plane from the writer's start to finish()
// (or the destructor); the caller must not read or write the plane
// otherwise meanwhile. A failure of a move on either thread is thrown by
// the next buffer() or submit(), or by finish(); the destructor stops the
// mover and joins it on every path.

#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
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
    // Chunk buffers of the mover's ring, and how often the mover looks for
    // chunks while there are none.
    static constexpr int kRingChunks = 16;
    static constexpr int kPollMicroseconds = 250;

    // Where the chunks are moved: Auto as described above; Caller and
    // Mover whatever the plane's samples, size and the cores (for tests).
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
    // stride() bytes; valid until submit(). With the mover and a full ring,
    // moves the oldest chunk first; throws a failure of a move.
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
    // uniformity probed); with the mover, joins it, and throws a failure of
    // a move. Before the plane is used otherwise.
    void finish();
    // Whether the chunks go through the mover thread.
    bool threaded() const { return m_mover.joinable(); }

private:
    // Moves one chunk into the tiles (the move lock held, with the mover).
    void move(const std::uint8_t* chunk, int top, int rows);
    // With the mover: moves the oldest chunk not yet moved under the move
    // lock, on the calling thread; false when none is left (or the writer
    // stops). Throws a failure of this or an earlier move, which the other
    // thread then throws too.
    bool moveNext();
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

    // The ring: chunk i goes into buffer i % kRingChunks. The counts, tops
    // and flags are guarded by m_mutex; a buffer belongs to the decoder from
    // buffer() to submit(), then to the holder of m_moveLock until it is
    // counted moved. m_moveLock also guards the open tiles (m_cursors,
    // m_tileRow) until the mover is joined; it comes before m_mutex.
    struct Chunk {
        std::uint8_t* rows = nullptr;
        int top = 0, count = 0;
    };
    std::vector<Chunk> m_ring;
    std::unique_ptr<std::uint8_t[]> m_ringMemory; // the mover's ring
    std::size_t m_ringBytes = 0;
    std::vector<std::uint8_t> m_single; // the one buffer without a mover
    std::uint64_t m_submitted = 0, m_moved = 0;
    std::mutex m_moveLock;
    std::mutex m_mutex;
    std::condition_variable m_moverWake;
    bool m_closing = false, m_stopping = false;
    std::exception_ptr m_error;
    std::thread m_mover;
};

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
