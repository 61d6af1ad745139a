#include "document/fileformat/formats/jpeg/JpegBands.h"

#include "datastorage/DataChannel.h"
#include "datastorage/InterleavedTiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

namespace {

constexpr int S = DataStorage::DataChannel::TileSide;

std::atomic<BandWriter::Threading> gThreading{BandWriter::Threading::Auto};

// The ring memory of the last threaded writer, kept for the next one: a
// fresh ring costs page faults (glibc hands such blocks back to the system)
// at every load. At most kKeptRingBytes are kept.
constexpr std::size_t kKeptRingBytes = std::size_t(16) << 20;

struct SpareRing {
    std::mutex mutex;
    std::unique_ptr<std::uint8_t[]> memory;
    std::size_t bytes = 0;
};

SpareRing& spareRing()
{
    static SpareRing* const spare = new SpareRing; // never destroyed, like the tile memory's reserve
    return *spare;
}

// Cores the process may run on.
int usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

void BandWriter::setThreading(Threading threading)
{
    gThreading.store(threading, std::memory_order_relaxed);
}

BandWriter::Threading BandWriter::threading()
{
    return gThreading.load(std::memory_order_relaxed);
}

BandWriter::BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert)
    : m_plane(plane), m_order(std::move(order)), m_invert(invert),
      m_stride(std::size_t(std::max(0, plane.width())) * m_order.size())
{
    const int n = int(m_order.size());
    m_usable = n >= 1 && n <= 4 && n != 2 && plane.width() > 0;
    for (int c = 0; c < n && c < 4; ++c) {
        m_channels[c] = m_plane.channelReadWrite(m_order[c]);
        m_usable = m_usable && m_channels[c];
    }
    const std::uint64_t pixels =
        std::uint64_t(std::max(0, plane.width())) * std::uint64_t(std::max(0, plane.height()));
    const Threading t = threading();
    const bool threaded = m_usable && t != Threading::Caller &&
                          (t == Threading::Mover || (n > 1 && pixels >= kThreadedPixels && usableCores() > 1));
    const std::size_t chunkBytes = m_stride * kChunkRows;
    if (threaded) {
        // the rows need no clearing: libjpeg writes every row moved
        const std::size_t bytes = chunkBytes * kRingChunks;
        SpareRing& spare = spareRing();
        {
            std::lock_guard<std::mutex> lock(spare.mutex);
            if (spare.bytes >= bytes) {
                m_ringMemory = std::move(spare.memory);
                m_ringBytes = spare.bytes;
                spare.bytes = 0;
            }
        }
        if (!m_ringMemory) {
            m_ringMemory.reset(new std::uint8_t[bytes]);
            m_ringBytes = bytes;
        }
        m_ring.resize(kRingChunks);
        for (int i = 0; i < kRingChunks; ++i)
            m_ring[std::size_t(i)].rows = m_ringMemory.get() + std::size_t(i) * chunkBytes;
        try {
            m_mover = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            m_ring.resize(1);
        }
    } else {
        m_single.resize(chunkBytes);
        m_ring.resize(1);
        m_ring[0].rows = m_single.data();
    }
}

BandWriter::~BandWriter()
{
    stop();
    try {
        closeTiles();
    } catch (...) {
    }
    if (m_ringMemory && m_ringBytes <= kKeptRingBytes) {
        SpareRing& spare = spareRing();
        std::lock_guard<std::mutex> lock(spare.mutex);
        if (m_ringBytes > spare.bytes) {
            spare.memory = std::move(m_ringMemory);
            spare.bytes = m_ringBytes;
        }
    }
}

void BandWriter::stop()
{
    if (!m_mover.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_moverWake.notify_one();
    m_mover.join();
}

bool BandWriter::moveNext()
{
    std::lock_guard<std::mutex> moving(m_moveLock);
    const Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_error)
            std::rethrow_exception(m_error);
        if (m_stopping || m_moved == m_submitted)
            return false;
        chunk = &m_ring[std::size_t(m_moved % m_ring.size())];
    }
    try {
        move(chunk->rows, chunk->top, chunk->count);
    } catch (...) {
        // the other thread stops moving and throws the same failure
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_error)
            m_error = std::current_exception();
        throw;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_moved;
    return true;
}

std::uint8_t* BandWriter::buffer()
{
    if (!threaded())
        return m_ring[0].rows;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_error)
            std::rethrow_exception(m_error);
        if (m_submitted - m_moved < m_ring.size())
            return m_ring[std::size_t(m_submitted % m_ring.size())].rows;
    }
    // The ring is full (the mover is behind, or without a core): the
    // oldest chunk is moved here, after the one the mover has in hand.
    moveNext();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ring[std::size_t(m_submitted % m_ring.size())].rows;
}

void BandWriter::submit(int top, int rows)
{
    if (!m_usable || rows <= 0 || top < 0)
        return;
    rows = std::min({rows, kChunkRows, S - top % S});
    if (!threaded()) {
        move(m_ring[0].rows, top, rows);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_error)
        std::rethrow_exception(m_error);
    Chunk& chunk = m_ring[std::size_t(m_submitted % m_ring.size())];
    chunk.top = top;
    chunk.count = rows;
    ++m_submitted;
}

void BandWriter::finish()
{
    if (threaded()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_moverWake.notify_one();
        // The chunks left are moved here (they are in this core's cache,
        // and a sleeping mover would take a wake-up first).
        while (moveNext()) {
        }
        m_mover.join();
        if (m_error)
            std::rethrow_exception(m_error);
    }
    closeTiles();
}

void BandWriter::run()
{
    try {
        for (;;) {
            {
                // Chunks are looked for every kPollMicroseconds: the
                // decoder wakes the mover only at the end.
                std::unique_lock<std::mutex> lock(m_mutex);
                while (m_moved == m_submitted && !m_closing && !m_stopping && !m_error)
                    m_moverWake.wait_for(lock, std::chrono::microseconds(kPollMicroseconds));
                if (m_closing || m_stopping || m_error)
                    return;
            }
            moveNext();
        }
    } catch (...) {
        // kept by moveNext() for the decoding thread
    }
}

void BandWriter::open(int ty)
{
    closeTiles();
    const int n = int(m_order.size());
    const int across = (m_plane.width() + S - 1) / S;
    // Inner tiles get every sample from the band's rows (or, when a decode
    // stops early, from the fill of the rows after it): their old samples
    // (the plane's shared zero tile) need not be carried over. Edge tiles
    // keep theirs (the cursor knows them).
    m_cursors.reserve(std::size_t(n) * std::size_t(across));
    for (int tx = 0; tx < across; ++tx)
        for (int c = 0; c < n; ++c)
            m_cursors.emplace_back(m_channels[c], m_channels[c]->tileIndex(tx, ty),
                                   DataStorage::DataChannel::TileReadWrite::Probe,
                                   DataStorage::DataChannel::TileReadWrite::Overwrite);
    m_tileRow = ty;
}

void BandWriter::move(const std::uint8_t* chunk, int top, int rows)
{
    const int n = int(m_order.size());
    const int width = m_plane.width();
    const int ty = top / S;
    if (ty != m_tileRow)
        open(ty);
    const std::uint8_t flip = m_invert ? 0xFF : 0;
    const std::size_t offset = std::size_t(top % S) * S;
    std::uint8_t* tiles[4] = {};
    for (int tx = 0; tx * S < width; ++tx) {
        for (int c = 0; c < n; ++c)
            tiles[c] = m_cursors[std::size_t(tx) * n + c].samples<std::uint8_t>() + offset;
        DataStorage::moveToTiles(chunk + std::size_t(tx) * S * n, m_stride, std::min(S, width - tx * S), rows, n,
                                 flip, tiles);
    }
}

void BandWriter::closeTiles()
{
    for (DataStorage::DataChannel::TileReadWrite& cursor : m_cursors)
        cursor.done();
    m_cursors.clear();
    m_tileRow = -1;
}

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
