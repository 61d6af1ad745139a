// Interleaved rows into a plane's channels, a band at a time, on a worker.

#include "document/fileformat/formats/png/PngRowSink.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelExchange.h"

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr int kBand = 64;

} // namespace

PngRowSink::PngRowSink(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels,
                       int bytesPerSample)
    : m_plane(plane), m_channels(std::move(channels)), m_bytes(bytesPerSample),
      m_band(std::max(1, std::min(kBand, plane.height()))),
      m_rowBytes(std::size_t(std::max(0, plane.width())) * m_channels.size() * std::size_t(bytesPerSample))
{
    m_fill = newBuffer();
    std::vector<DataStorage::Channel> list = m_channels;
    list.push_back(DataStorage::Channel(-1));
    m_format = DataStorage::PixelFormat(list.data(), bytesPerSample == 1 ? DataStorage::ChannelType_u8
                                                                         : DataStorage::ChannelType_u16);
    m_threaded = std::uint64_t(std::max(0, plane.width())) * std::uint64_t(std::max(0, plane.height())) >=
                 kThreadedPixels;
    if (m_threaded)
        m_worker = std::thread([this] { work(); });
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

void PngRowSink::write(const std::uint8_t* interleaved, Band band)
{
    // Each channel is taken straight from the interleaved rows; whole tiles
    // are written without a copy of their old samples.
    const IRect rect(0, band.top, m_plane.width(), band.top + band.rows);
    DataStorage::setData(m_plane, rect, interleaved, unsigned(m_rowBytes), m_format);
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
            write(next.rows.get(), next.band);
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
        write(m_fill.get(), band);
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
