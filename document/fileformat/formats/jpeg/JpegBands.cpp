#include "document/fileformat/formats/jpeg/JpegBands.h"

#include "datastorage/DataChannel.h"

#include <algorithm>

#include <sched.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

namespace {

constexpr int S = DataStorage::DataChannel::TileSide;

// Sample `c` of the `rows` rows of `w` pixels of N interleaved samples
// starting at `in`, into a tile (64 samples a row).
template <int N, bool Invert>
void moveChannel(const std::uint8_t* in, std::size_t stride, int w, int rows, int c, std::uint8_t* tile)
{
    const std::uint8_t flip = Invert ? 0xFF : 0;
    in += c;
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        const std::uint8_t* s = in;
        for (int x = 0; x < w; ++x, s += N)
            tile[x] = std::uint8_t(*s ^ flip);
    }
}

using MoveChannel = void (*)(const std::uint8_t*, std::size_t, int, int, int, std::uint8_t*);

MoveChannel moveChannelFor(int n, bool invert)
{
    switch (n) {
    case 1: return invert ? moveChannel<1, true> : moveChannel<1, false>;
    case 3: return invert ? moveChannel<3, true> : moveChannel<3, false>;
    default: return invert ? moveChannel<4, true> : moveChannel<4, false>;
    }
}

} // namespace

BandWriter::BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert,
                       int threads)
    : m_plane(plane), m_order(std::move(order)), m_invert(invert),
      m_stride(std::size_t(std::max(0, plane.width())) * m_order.size())
{
    // The channels are made private to the plane here, on the caller's
    // thread, before any band is written.
    for (std::size_t c = 0; c < m_order.size() && c < 4; ++c)
        m_channels[c] = m_plane.channelReadWrite(m_order[c]);
    m_buffers[0].resize(m_stride * kBandRows);
    if (threads > 0) {
        m_buffers[1].resize(m_stride * kBandRows);
        m_workers = threads;
        m_threads.reserve(std::size_t(threads));
        try {
            for (int w = 0; w < threads; ++w)
                m_threads.emplace_back([this, w] { run(w); });
        } catch (...) {
            stop();
            throw;
        }
    }
}

BandWriter::~BandWriter()
{
    stop();
}

void BandWriter::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
}

int BandWriter::threadsFor(int channels, int width, int height)
{
    if (width <= 0 || height <= kBandRows)
        return 0;
    int cores = 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = CPU_COUNT(&set);
    return std::max(1, std::min(cores - 1, channels));
}

void BandWriter::rethrow()
{
    if (m_error)
        std::rethrow_exception(m_error);
}

std::uint8_t* BandWriter::buffer()
{
    if (m_threads.empty())
        return m_buffers[0].data();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_busy[m_next] || m_error; });
    rethrow();
    return m_buffers[m_next].data();
}

void BandWriter::submit(int top, int rows)
{
    if (rows <= 0)
        return;
    if (m_threads.empty()) {
        for (int c = 0; c < int(m_order.size()); ++c)
            write(m_buffers[0].data(), top, rows, c);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rethrow();
        m_busy[m_next] = true;
        m_queue.push_back(Band{m_next, top, rows, m_workers});
    }
    m_changed.notify_all();
    m_next ^= 1;
}

void BandWriter::finish()
{
    if (m_threads.empty())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_queue.empty() || m_error; });
    rethrow();
}

void BandWriter::run(int worker)
{
    long long next = 0; // the number of the next band this worker writes its share of
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            return m_stop || (!m_error && next - m_first < (long long)m_queue.size());
        });
        if (m_stop)
            return;
        const Band band = m_queue[std::size_t(next - m_first)];
        const int count = m_workers;
        lock.unlock();
        std::exception_ptr error;
        try {
            for (int c = worker; c < int(m_order.size()); c += count)
                write(m_buffers[band.buffer].data(), band.top, band.rows, c);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !m_error)
            m_error = error;
        if (!m_error) {
            Band& done = m_queue[std::size_t(next - m_first)];
            if (--done.remaining == 0)
                m_busy[done.buffer] = false;
            while (!m_queue.empty() && m_queue.front().remaining == 0) {
                m_queue.erase(m_queue.begin());
                ++m_first;
            }
        }
        ++next;
        m_changed.notify_all();
    }
}

void BandWriter::write(const std::uint8_t* rows, int top, int count, int c)
{
    const int n = int(m_order.size());
    const int width = m_plane.width();
    if (n < 1 || n > 4 || n == 2 || c < 0 || c >= n || !m_channels[c] || width <= 0 || count <= 0)
        return;
    DataStorage::DataChannel* channel = m_channels[c];
    const MoveChannel move = moveChannelFor(n, m_invert);
    const int ty = top / S;
    count = std::min(count, S);
    DataStorage::DataChannel::TileReadWrite cursor(channel, -1, DataStorage::DataChannel::TileReadWrite::Probe);
    for (int tx = 0; tx * S < width; ++tx) {
        cursor.switchTo(channel->tileIndex(tx, ty));
        move(rows + std::size_t(tx) * S * n, m_stride, std::min(S, width - tx * S), count, c,
             cursor.samples<std::uint8_t>());
    }
    cursor.done();
}

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
