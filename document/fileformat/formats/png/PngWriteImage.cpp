// The image data writing of PNG files: a plane's rows (or the pixels of each
// Adam7 pass) gathered into sample rows and handed to the scan-line writer.

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"
#include "document/fileformat/samples/SaveArray.h"

#include "base/ThreadPool.h"
#include "base/UninitializedAllocator.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

namespace {
// Rows whose filters are chosen together (fewer when the rows are long).
const unsigned kBlockRows = 32;
// Filtered bytes deflated as one piece (whole rows, at least one), and the
// pieces handled together; both from the image's size alone, so the file is
// the same on any number of workers.
const std::size_t kPieceBytes = std::size_t(256) << 10;
const std::size_t kGroupBytes = std::size_t(4) << 20;
const std::size_t kWindow = 32768;

// One row of samples (C to a pixel) as the file stores them: through the
// sample store, 16-bit samples big-endian.
template <typename Store, typename T>
void packRow(const T* in, unsigned char* o, std::size_t samples, unsigned C)
{
    for (std::size_t i = 0; i < samples; ++i) {
        const T v = Store::Store(in[i], unsigned(i % C));
        if (sizeof(T) == 1) {
            o[i] = static_cast<unsigned char>(v);
        } else {
            o[2 * i] = static_cast<unsigned char>(unsigned(v) >> 8);
            o[2 * i + 1] = static_cast<unsigned char>(v);
        }
    }
}
} // namespace

template <typename T>
void PngFileStruct::WriteImage(const PixelPlane& plane, bool alpha, int level, ProgressData* progress,
                               const RowSource& source)
{
    // the sample store: 8 and 16-bit samples are written unchanged
    using Store = std::conditional_t<sizeof(T) == 1, SaveArray8, SaveArray16>;
    static_assert(std::is_same<typename Store::Sample, T>::value, "8 or 16-bit samples");
    ImageDataScope scope(*this, level);
    const unsigned w = unsigned(plane.width()), h = unsigned(plane.height());
    const ColorSpace space = plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha).colorSpace();
    std::vector<DataStorage::Channel> order = space == DataStorage::csGray
                                                  ? std::vector<DataStorage::Channel>{DataStorage::chGray}
                                                  : std::vector<DataStorage::Channel>{
                                                        DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    const unsigned C = unsigned(order.size());
    samplesPerPixel = static_cast<std::uint8_t>(C);
    std::optional<PlaneRowReader> reader;
    if (!source)
        reader.emplace(plane, order, int(sizeof(T)));
    auto rowAt = [&](int y) { return source ? source(y) : reader->row(y); };
    std::vector<T> out(std::size_t(C) * w + 1);
    previousRow.clear();

    const std::size_t rowBytes = std::size_t(C) * w * sizeof(T);
    const unsigned pieceRows = unsigned(std::min<std::size_t>(
        std::max<std::size_t>(1, (kPieceBytes + rowBytes) / (rowBytes + 1)), std::max(1u, h)));
    if (interlaceMethod == 0 && h > pieceRows) {
        // Pieces of pieceRows rows deflated on the worker pool, in groups:
        // the rows of a group are gathered here, filtered on the pool (each
        // against the row before it), then its pieces deflated on the pool
        // while the next group is gathered and filtered; the pieces go out
        // in order behind one zlib header, ended by the Adler-32 of it all.
        ProgressHelper helper(progress, int(h));
        const std::size_t samples = std::size_t(C) * w;
        const std::size_t bytes = rowBytes, line = bytes + 1;
        const unsigned bpp = unsigned(std::max<unsigned>(1, C) * sizeof(T));
        const unsigned groupPieces =
            unsigned(std::max<std::size_t>(1, kGroupBytes / (std::size_t(pieceRows) * line)));
        const unsigned groupRows = pieceRows * groupPieces;
        // The rows of the group being gathered and filtered, and the last
        // row of the group before.
        // Every byte of these is written before it is read.
        UninitializedBytes raw(std::size_t(groupRows) * bytes), above(bytes);
        struct Group {
            UninitializedBytes filtered; // kWindow bytes of the data before, then rows of 1 + bytes
            std::vector<DeflatedPiece> pieces;
            const unsigned char* before = nullptr; // the row above the first
            std::size_t window = 0;                // data before the first row (at most kWindow)
            unsigned first = 0, count = 0;
        };
        Group groups[2];
        for (Group& g : groups) {
            g.filtered.resize(kWindow + std::size_t(groupRows) * line);
            g.pieces.resize(groupPieces);
        }
        auto gather = [&](Group& g, unsigned first) {
            g.first = first;
            g.count = std::min(groupRows, h - first);
            for (unsigned r = 0; r < g.count; ++r) {
                const T* in = reinterpret_cast<const T*>(rowAt(int(first + r)));
                unsigned char* o = raw.data() + std::size_t(r) * bytes;
                packRow<Store>(in, o, samples, C);
            }
        };
        Group* filtering = nullptr;
        auto filterRow = [&](int i) {
            Group& g = *filtering;
            const unsigned char* row = raw.data() + std::size_t(i) * bytes;
            const unsigned char* prior = i > 0 ? row - bytes : g.before;
            thread_local std::vector<std::uint8_t> candidates[5];
            for (auto& c : candidates)
                if (c.size() < line)
                    c.resize(line);
            const int best = chooseFilter(row, prior, bytes, bpp, candidates);
            std::memcpy(g.filtered.data() + kWindow + std::size_t(i) * line, candidates[best].data(), line);
        };
        Group* deflating = nullptr;
        auto deflateOne = [&](int k) {
            Group& g = *deflating;
            const unsigned r0 = unsigned(k) * pieceRows;
            const unsigned n = std::min(pieceRows, g.count - r0);
            const std::size_t at = std::size_t(r0) * line;
            deflatePiece(g.filtered.data() + kWindow + at, std::size_t(n) * line, std::min(kWindow, g.window + at),
                         level, g.first + r0 + n == h, g.pieces[std::size_t(k)]);
        };
        auto piecesOf = [&](const Group& g) { return int((g.count + pieceRows - 1) / pieceRows); };

        unsigned char header[2];
        zlibHeader(level, header);
        scope.WriteStream(header, 2);
        unsigned long adler = adler32(0, nullptr, 0);
        std::size_t total = 0; // filtered bytes so far
        gather(groups[0], 0);
        filtering = &groups[0];
        ThreadPool::instance().run(int(groups[0].count), filterRow);
        for (int k = 0;; k = 1 - k) {
            Group& g = groups[k];
            deflating = &g;
            PostedJob deflateJob = ThreadPool::instance().post(piecesOf(g), deflateOne);
            PostedJob filterJob;
            Group& next = groups[1 - k];
            const bool more = g.first + g.count < h;
            if (more) {
                std::memcpy(above.data(), raw.data() + std::size_t(g.count - 1) * bytes, bytes);
                gather(next, g.first + g.count);
                next.before = above.data();
                filtering = &next;
                filterJob = ThreadPool::instance().post(int(next.count), filterRow);
            }
            deflateJob.wait();
            for (int p = 0; p < piecesOf(g); ++p) {
                const DeflatedPiece& piece = g.pieces[std::size_t(p)];
                scope.WriteStream(piece.bytes.data(), piece.bytes.size());
                const unsigned n = std::min(pieceRows, g.count - unsigned(p) * pieceRows);
                adler = adler32_combine(adler, piece.adler, z_off_t(std::size_t(n) * line));
                for (unsigned r = 0; r < n; ++r)
                    helper.NextStep();
            }
            const std::size_t data = std::size_t(g.count) * line;
            total += data;
            if (!more)
                break;
            // the window of the next group: the last bytes of this one
            next.window = std::min(kWindow, total);
            std::memcpy(next.filtered.data() + kWindow - next.window,
                        g.filtered.data() + kWindow + data - next.window, next.window);
            filterJob.wait();
        }
        const unsigned char trailer[4] = {static_cast<unsigned char>(adler >> 24),
                                          static_cast<unsigned char>(adler >> 16),
                                          static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
        scope.WriteStream(trailer, 4);
        previousRow.clear();
    } else if (interlaceMethod == 0) {
        // Blocks of rows: the filters of a block are chosen on the worker
        // pool (each row against the one before it) while the rows of the
        // block before are deflated here. The rows, their filters and the
        // stream are those of one row after the other.
        ProgressHelper helper(progress, int(h));
        const std::size_t samples = std::size_t(C) * w;
        const std::size_t bytes = samples * sizeof(T);
        const unsigned bpp = unsigned(std::max<unsigned>(1, C) * sizeof(T));
        const unsigned blockRows = std::max(1u, std::min(kBlockRows, unsigned((std::size_t(8) << 20) / (bytes + 1))));
        struct Block {
            std::vector<unsigned char> raw, filtered; // blockRows rows of bytes, and of 1 + bytes
            unsigned first = 0, count = 0;
        };
        Block blocks[2];
        for (Block& b : blocks) {
            b.raw.resize(std::size_t(blockRows) * bytes);
            b.filtered.resize(std::size_t(blockRows) * (bytes + 1));
        }
        // The row before block k's first: the last of block k - 1.
        const unsigned char* before[2] = {nullptr, nullptr};
        int slot = 0;
        auto filterRow = [&](int i) {
            Block& b = blocks[slot];
            const unsigned char* row = b.raw.data() + std::size_t(i) * bytes;
            const unsigned char* prior = i > 0 ? row - bytes : before[slot];
            thread_local std::vector<std::uint8_t> candidates[5];
            for (auto& c : candidates)
                if (c.size() < bytes + 1)
                    c.resize(bytes + 1);
            const int best = chooseFilter(row, prior, bytes, bpp, candidates);
            std::memcpy(b.filtered.data() + std::size_t(i) * (bytes + 1), candidates[best].data(), bytes + 1);
        };
        auto gather = [&](Block& b, unsigned first) {
            b.first = first;
            b.count = std::min(blockRows, h - first);
            for (unsigned r = 0; r < b.count; ++r) {
                const T* in = reinterpret_cast<const T*>(rowAt(int(first + r)));
                unsigned char* o = b.raw.data() + std::size_t(r) * bytes;
                packRow<Store>(in, o, samples, C);
            }
        };
        PostedJob job;
        auto launch = [&](int k) {
            slot = k;
            Block& b = blocks[k];
            job = ThreadPool::instance().post(int(b.count), filterRow);
        };
        if (h > 0) {
            gather(blocks[0], 0);
            launch(0);
        }
        for (unsigned first = 0; first < h; first += blockRows) {
            const int k = int((first / blockRows) % 2);
            job.wait();
            Block& b = blocks[k];
            if (first + blockRows < h) {
                Block& next = blocks[1 - k];
                gather(next, first + blockRows);
                before[1 - k] = b.raw.data() + std::size_t(b.count - 1) * bytes;
                launch(1 - k);
            }
            for (unsigned r = 0; r < b.count; ++r) {
                WriteEncoded(b.filtered.data() + std::size_t(r) * (bytes + 1), unsigned(bytes + 1));
                helper.NextStep();
            }
        }
        job.wait();
        previousRow.clear();
    } else {
        int steps = 0;
        for (const Adam7Pass& pass : kAdam7)
            if (passExtent(w, pass.column, pass.columnStep) && passExtent(h, pass.row, pass.rowStep))
                steps += int(passExtent(h, pass.row, pass.rowStep));
        ProgressHelper helper(progress, steps);
        for (const Adam7Pass& pass : kAdam7) {
            const unsigned pw = passExtent(w, pass.column, pass.columnStep);
            if (pw == 0 || passExtent(h, pass.row, pass.rowStep) == 0)
                continue;
            for (unsigned y = pass.row; y < h; y += pass.rowStep) {
                const T* in = reinterpret_cast<const T*>(rowAt(int(y)));
                T* o = out.data();
                for (unsigned x = pass.column; x < w; x += pass.columnStep, o += C)
                    for (unsigned c = 0; c < C; ++c)
                        o[c] = Store::Store(in[std::size_t(x) * C + c], c);
                WriteScanline(out.data(), C * pw);
                helper.NextStep();
            }
            previousRow.clear();
        }
    }
    scope.Finish();
}

template void PngFileStruct::WriteImage<unsigned char>(const PixelPlane&, bool, int, ProgressData*,
                                                       const RowSource&);
template void PngFileStruct::WriteImage<unsigned short>(const PixelPlane&, bool, int, ProgressData*,
                                                        const RowSource&);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
