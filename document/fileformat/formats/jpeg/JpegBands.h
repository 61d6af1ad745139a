#pragma once
// Decoded JPEG rows into the tiles of a plane, a band of one tile row (64
// image rows) at a time, by threads of its own (each its share of the
// channels) while libjpeg decodes the next band into the other buffer.
// One thread per channel: a write cursor holds its channel's spin lock
// while it makes a fresh tile, so that threads sharing a channel would
// wait for each other.
//
// The rows are libjpeg's interleaved 8-bit samples (1, 3 or 4 per pixel);
// each band goes straight into the tiles of the plane's channels in one
// pass (inverted for Adobe CMYK), without an intermediate planar copy.
// Bands start at multiples of the tile height, so that every tile is
// written in one piece by one band.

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
    static constexpr int kBandRows = 64; // the tile height

    // `order` lists the plane's channels in the order of the samples of a
    // pixel; with `invert` every sample s is stored as 255 - s. With
    // `threads` > 0 the bands are written by that many threads of this
    // object, thread w taking channels w, w + threads, ... of every band;
    // with 0 inside submit().
    BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert, int threads);
    // Stops the threads; bands not yet written are dropped.
    ~BandWriter();
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // The threads worth starting beside a decoder for an image of
    // `channels` channels of `width` x `height` pixels: none for a single
    // band, else one per channel, within the processors this process may
    // run on less one for the decoder (at least one).
    static int threadsFor(int channels, int width, int height);

    // The buffer for the rows of the next band (kBandRows rows of
    // stride() bytes); waits while both buffers are being written. Throws
    // what a writing thread met (out of tile memory, say).
    std::uint8_t* buffer();
    std::size_t stride() const { return m_stride; }
    // The first `rows` rows of the buffer returned by buffer() are the
    // plane's rows top .. top + rows - 1; top is a multiple of kBandRows.
    void submit(int top, int rows);
    // Waits until every submitted band is in the plane; throws as buffer().
    void finish();

    // Channel `c` (an index into the order) of one band into the plane, on
    // the calling thread.
    void write(const std::uint8_t* rows, int top, int count, int c);

private:
    void run(int worker);
    void stop();
    void rethrow();

    DataStorage::PixelPlane& m_plane;
    std::vector<DataStorage::Channel> m_order;
    DataStorage::DataChannel* m_channels[4] = {};
    bool m_invert;
    std::size_t m_stride;
    std::vector<std::uint8_t> m_buffers[2];
    int m_next = 0; // the buffer handed out by buffer()

    struct Band {
        int buffer, top, rows;
        int remaining; // workers that have not written their share yet
    };
    int m_workers = 0;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Submitted bands not yet written by every worker (at most 2), the
    // first of them band number m_first in submission order.
    std::vector<Band> m_queue;
    long long m_first = 0;
    bool m_busy[2] = {false, false};
    bool m_stop = false;
    std::exception_ptr m_error;
};

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
