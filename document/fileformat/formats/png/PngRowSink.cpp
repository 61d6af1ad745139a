// Interleaved rows into a plane's channels, a band at a time, on a worker.

#include "document/fileformat/formats/png/PngRowSink.h"

#include "datastorage/DataChannel.h"

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr int kBand = 64;

template <typename T> void deinterleave(const std::uint8_t* in, std::uint8_t* out, std::size_t n, int count, int index)
{
    const T* s = reinterpret_cast<const T*>(in) + index;
    T* d = reinterpret_cast<T*>(out);
    for (std::size_t i = 0; i < n; ++i, s += count)
        d[i] = *s;
}

} // namespace

PngRowSink::PngRowSink(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels,
                       int bytesPerSample)
    : m_plane(plane), m_channels(std::move(channels)), m_bytes(bytesPerSample),
      m_band(std::max(1, std::min(kBand, plane.height()))),
      m_rowBytes(std::size_t(std::max(0, plane.width())) * m_channels.size() * std::size_t(bytesPerSample))
{
    m_fill = newBuffer();
    const std::size_t planar = std::size_t(std::max(0, plane.width())) * std::size_t(m_band) * std::size_t(m_bytes);
    m_threaded = std::uint64_t(std::max(0, plane.width())) * std::uint64_t(std::max(0, plane.height())) >=
                 kThreadedPixels;
    if (!m_threaded)
        m_planar.resize(planar);
    if (m_threaded) {
        m_workerPlanar.resize(planar);
        m_worker = std::thread([this] { work(); });
    }
}

PngRowSink::~PngRowSink()
{
    try {
        finish();
    } catch (...) {
    }
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_worker.join();
    }
}

void PngRowSink::write(const std::uint8_t* interleaved, Band band, std::vector<std::uint8_t>& planar)
{
    const int width = m_plane.width();
    const int count = int(m_channels.size());
    const IRect rect(0, band.top, width, band.top + band.rows);
    const std::size_t n = std::size_t(width) * std::size_t(band.rows);
    for (int c = 0; c < count; ++c) {
        DataStorage::DataChannel* channel = m_plane.channelReadWrite(m_channels[std::size_t(c)]);
        if (!channel)
            continue;
        if (count == 1) {
            DataStorage::setData(*channel, rect, interleaved, unsigned(width * m_bytes));
            continue;
        }
        if (m_bytes == 1)
            deinterleave<std::uint8_t>(interleaved, planar.data(), n, count, c);
        else
            deinterleave<std::uint16_t>(interleaved, planar.data(), n, count, c);
        DataStorage::setData(*channel, rect, planar.data(), unsigned(width * m_bytes));
    }
}

void PngRowSink::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stop; });
        if (m_queue.empty())
            return;
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        try {
            write(next.rows.get(), next.band, m_workerPlanar);
        } catch (...) {
            lock.lock();
            if (!m_error)
                m_error = std::current_exception();
            m_free.push_back(std::move(next.rows));
            m_busy = false;
            m_changed.notify_all();
            continue;
        }
        lock.lock();
        m_free.push_back(std::move(next.rows));
        m_busy = false;
        m_changed.notify_all();
    }
}

void PngRowSink::rethrow()
{
    if (m_error) {
        std::exception_ptr error = m_error;
        m_error = nullptr;
        std::rethrow_exception(error);
    }
}

void PngRowSink::handOver()
{
    if (m_rows == 0)
        return;
    const Band band{m_top, m_rows};
    m_top += m_rows;
    m_rows = 0;
    if (!m_threaded) {
        write(m_fill.get(), band, m_planar);
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // a new buffer while fewer than the queue's bands exist, else wait for one
    if (m_free.empty() && m_buffers < kQueuedBands + 1) {
        m_free.push_back(newBuffer());
        ++m_buffers;
    }
    m_changed.wait(lock, [this] { return !m_free.empty(); });
    rethrow();
    Buffer next = std::move(m_free.back());
    m_free.pop_back();
    m_queue.push_back(Queued{std::move(m_fill), band});
    m_fill = std::move(next);
    lock.unlock();
    m_changed.notify_all();
}

void PngRowSink::finish()
{
    handOver();
    if (!m_threaded)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    rethrow();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
