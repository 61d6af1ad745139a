#pragma once
// PngRowSink: moves interleaved rows, top-down, into the tiled channels of
// a plane while the caller decodes the next rows. Rows gather in a band of
// 64; a full band goes to a worker thread, which splits it into the
// channels (the tiles' allocation and copying), while the caller fills the
// next band. Up to kQueuedBands bands wait for the worker, so that a worker
// that is briefly without a core does not hold the caller up. Small planes
// are written on the caller's thread.
//
// Only the worker touches the plane until finish() (or the destructor)
// returns; the caller must not read or write the plane meanwhile. A failure
// on the worker is thrown again by the next commit() or by finish().

#include "datastorage/Channel.h"
#include "datastorage/PixelPlane.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <deque>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class PngRowSink {
public:
    // `channels`: the plane's channels in the order of a row's samples;
    // `bytesPerSample` 1 or 2 (host order).
    PngRowSink(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> channels, int bytesPerSample);
    // Writes what was committed; waits for the worker (errors dropped).
    ~PngRowSink();
    PngRowSink(const PngRowSink&) = delete;
    PngRowSink& operator=(const PngRowSink&) = delete;

    // The buffer for the next row.
    std::uint8_t* row() { return m_fill.get() + m_rowBytes * std::size_t(m_rows); }
    void commit()
    {
        if (++m_rows == m_band)
            handOver();
    }
    // Writes every committed row and waits until the plane holds them.
    void finish();

    // Planes of fewer pixels are written on the caller's thread.
    static constexpr std::uint64_t kThreadedPixels = 1u << 20;
    static constexpr std::size_t kQueuedBands = 4;

private:
    struct Band {
        int top = 0, rows = 0;
    };
    void handOver();
    // A band buffer, not cleared (every row is filled before it is used).
    using Buffer = std::unique_ptr<std::uint8_t[]>;
    Buffer newBuffer() const { return Buffer(new std::uint8_t[m_rowBytes * std::size_t(m_band)]); }
    void write(const std::uint8_t* interleaved, Band band);
    void work();
    void rethrow();

    DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_channels;
    DataStorage::PixelFormat m_format; // the rows' samples: m_channels in order
    int m_bytes;
    int m_band;
    std::size_t m_rowBytes;
    int m_rows = 0;
    int m_top = 0;
    Buffer m_fill;                        // the band the caller fills

    // The worker's side, under m_mutex.
    bool m_threaded = false;
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    struct Queued {
        Buffer rows;
        Band band;
    };
    std::deque<Queued> m_queue;                  // bands waiting for the worker, oldest first
    std::vector<Buffer> m_free;                   // band buffers to fill
    std::size_t m_buffers = 1;                    // band buffers made so far
    bool m_busy = false;                          // the worker writes a band
    bool m_stop = false;
    std::exception_ptr m_error;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
