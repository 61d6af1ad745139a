#include "document/fileformat/formats/jpeg/JpegBands.h"

#include "datastorage/DataChannel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

namespace {

constexpr int S = DataStorage::DataChannel::TileSide;

// The `rows` rows of `w` pixels of N interleaved samples starting at `in`
// into the N tiles `tiles` (64 samples a row), sample c into tiles[c], each
// sample xor `flip` (0 or 0xFF: 255 - s). One pass over the rows moves all
// of a pixel's samples.
template <int N>
void moveTilesPlain(const std::uint8_t* in, std::size_t stride, int w, int rows, std::uint8_t flip,
                    std::uint8_t* const* tiles)
{
    for (int r = 0; r < rows; ++r, in += stride) {
        const std::size_t at = std::size_t(r) * S;
        for (int c = 0; c < N; ++c) {
            const std::uint8_t* s = in + c;
            std::uint8_t* t = tiles[c] + at;
            for (int x = 0; x < w; ++x, s += N)
                t[x] = std::uint8_t(*s ^ flip);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same, 16 pixels a step (SSE2; for three samples SSSE3's byte
// shuffle), the pixels of a row beyond the last whole step one by one.
void moveTiles1Sse2(const std::uint8_t* in, std::size_t stride, int w, int rows, std::uint8_t flip,
                    std::uint8_t* const* tiles)
{
    const __m128i f = _mm_set1_epi8(char(flip));
    std::uint8_t* tile = tiles[0];
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        int x = 0;
        for (; x + 16 <= w; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(tile + x),
                             _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), f));
        for (; x < w; ++x)
            tile[x] = std::uint8_t(in[x] ^ flip);
    }
}

void moveTiles4Sse2(const std::uint8_t* in, std::size_t stride, int w, int rows, std::uint8_t flip,
                    std::uint8_t* const* tiles)
{
    const __m128i f = _mm_set1_epi8(char(flip));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int r = 0; r < rows; ++r, in += stride) {
        const std::size_t at = std::size_t(r) * S;
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const __m128i* p = reinterpret_cast<const __m128i*>(in + 4 * x);
            __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1);
            __m128i d = _mm_loadu_si128(p + 2), e = _mm_loadu_si128(p + 3);
            for (int c = 0; c < 4; ++c) {
                const __m128i v = _mm_packus_epi16(
                    _mm_packs_epi32(_mm_and_si128(a, low), _mm_and_si128(b, low)),
                    _mm_packs_epi32(_mm_and_si128(d, low), _mm_and_si128(e, low)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(tiles[c] + at + x), _mm_xor_si128(v, f));
                a = _mm_srli_epi32(a, 8);
                b = _mm_srli_epi32(b, 8);
                d = _mm_srli_epi32(d, 8);
                e = _mm_srli_epi32(e, 8);
            }
        }
        for (; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                tiles[c][at + x] = std::uint8_t(in[4 * x + c] ^ flip);
    }
}

// The byte shuffles that gather sample c of 16 three-sample pixels from
// the three 16-byte parts of 48 bytes (0x80: none from this part).
struct Gather3 {
    alignas(16) std::uint8_t mask[3][3][16];
    Gather3()
    {
        for (int c = 0; c < 3; ++c)
            for (int part = 0; part < 3; ++part)
                for (int i = 0; i < 16; ++i) {
                    const int at = 3 * i + c;
                    mask[c][part][i] = at / 16 == part ? std::uint8_t(at % 16) : std::uint8_t(0x80);
                }
    }
};

__attribute__((target("ssse3"))) void moveTiles3Ssse3(const std::uint8_t* in, std::size_t stride, int w, int rows,
                                                      std::uint8_t flip, std::uint8_t* const* tiles)
{
    static const Gather3 gather;
    __m128i m[3][3];
    for (int c = 0; c < 3; ++c)
        for (int part = 0; part < 3; ++part)
            m[c][part] = _mm_load_si128(reinterpret_cast<const __m128i*>(gather.mask[c][part]));
    const __m128i f = _mm_set1_epi8(char(flip));
    std::uint8_t* const t0 = tiles[0];
    std::uint8_t* const t1 = tiles[1];
    std::uint8_t* const t2 = tiles[2];
    for (int r = 0; r < rows; ++r, in += stride) {
        const std::size_t at = std::size_t(r) * S;
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const __m128i* p = reinterpret_cast<const __m128i*>(in + 3 * x);
            const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), d = _mm_loadu_si128(p + 2);
            // (no lambda: it would not take the function's target)
            __m128i v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = _mm_xor_si128(
                    _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m[c][0]), _mm_shuffle_epi8(b, m[c][1])),
                                 _mm_shuffle_epi8(d, m[c][2])),
                    f);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t0 + at + x), v[0]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t1 + at + x), v[1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t2 + at + x), v[2]);
        }
        for (; x < w; ++x) {
            t0[at + x] = std::uint8_t(in[3 * x] ^ flip);
            t1[at + x] = std::uint8_t(in[3 * x + 1] ^ flip);
            t2[at + x] = std::uint8_t(in[3 * x + 2] ^ flip);
        }
    }
}
#endif

using MoveTiles = void (*)(const std::uint8_t*, std::size_t, int, int, std::uint8_t, std::uint8_t* const*);

MoveTiles moveTilesFor(int n)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    switch (n) {
    case 1: return moveTiles1Sse2;
    case 3: return ssse3 ? moveTiles3Ssse3 : moveTilesPlain<3>;
    default: return moveTiles4Sse2;
    }
#else
    switch (n) {
    case 1: return moveTilesPlain<1>;
    case 3: return moveTilesPlain<3>;
    default: return moveTilesPlain<4>;
    }
#endif
}

} // namespace

namespace {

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
    const MoveTiles moveTiles = moveTilesFor(n);
    const std::uint8_t flip = m_invert ? 0xFF : 0;
    const std::size_t offset = std::size_t(top % S) * S;
    std::uint8_t* tiles[4] = {};
    for (int tx = 0; tx * S < width; ++tx) {
        for (int c = 0; c < n; ++c)
            tiles[c] = m_cursors[std::size_t(tx) * n + c].samples<std::uint8_t>() + offset;
        moveTiles(chunk + std::size_t(tx) * S * n, m_stride, std::min(S, width - tx * S), rows, flip, tiles);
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
