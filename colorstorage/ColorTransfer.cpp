/*
 * Moves pixels between images stored as 64 by 64 tiles, one plane per channel, and interleaved
 * pixels, putting them through a colour transform on the way. The transform's input and output
 * formats decide which channels are read and written; if an image lacks one of them or holds it in
 * another sample type, nothing is converted. Copies clip the rectangle to both images, take the
 * channel objects, then share the destination's tile rows among pool threads, which convert
 * through scratch buffers of their own. Reads, writes and fills run on the calling thread with
 * stack buffers. The colour-matched copies look up the transform themselves and move what it does
 * not cover by a plain copy.
 */
#include "colorstorage/ColorTransfer.h"

#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/GetProcessingCMM.h"
#include "base/ThreadPool.h"
#include "cmm/cXForm.h"
#include "datastorage/ContainerAccess.h"
#include "datastorage/FillBySample.h"
#include "datastorage/TileDescriptor.h"
#include "datastorage/Transfer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Nuvel {
namespace DataStorage {

namespace Private {

// Scratch space for interleaved pixels on either side of a transform. The starting size of 0x10000
// bytes holds a whole tile of 16-byte pixels, such as four float channels: 64 * 64 * 16 = 65536.
// Wider pixels make Grow replace the block.
struct cCMMBuffers {
    uint64_t inSize = 0x10000;
    uint64_t outSize = 0x10000;
    uint8_t* in = new uint8_t[0x10000];
    uint8_t* out = new uint8_t[0x10000];
    cCMMBuffers() = default;
    // The record owns both blocks through raw pointers, so a copy would delete them twice.
    cCMMBuffers(const cCMMBuffers&) = delete;
    cCMMBuffers& operator=(const cCMMBuffers&) = delete;
    ~cCMMBuffers()
    {
        delete[] in;
        delete[] out;
    }
};

// One record per thread, made on first use and freed when the thread ends
// (the main thread's at exit, which a QThreadStorage does not guarantee
// once the application object is gone).
thread_local std::unique_ptr<cCMMBuffers> _CMMBuffers_;

} // namespace Private

namespace {

// Side of a tile in samples. A tile keeps its rows one after another without gaps, so a full one
// has 4096 samples and the sample below another lies 64 further on.
constexpr int kTile = 64;

Private::cCMMBuffers& Buffers()
{
    if (!Private::_CMMBuffers_)
        Private::_CMMBuffers_.reset(new Private::cCMMBuffers);
    return *Private::_CMMBuffers_;
}

// Makes the block at least `size` bytes long and never shrinks it. Growing discards the old
// contents and address, so a pointer from an earlier request on this thread must not be used after
// a larger one.
void* Grow(uint8_t*& buf, uint64_t& have, unsigned long size, bool zero)
{
    if (have < size) {
        delete[] buf;
        buf = nullptr;
        buf = new uint8_t[size];
        have = size;
    }
    // Clears just the requested bytes; the rest of a larger block keeps what earlier users left
    // there.
    if (zero)
        std::memset(buf, 0, size);
    return buf;
}

// Spreads a run of one channel's samples into interleaved pixels, leaving the bytes of the other
// channels alone. For the second channel of a 4-byte pixel with 8-bit samples, flat starts at byte
// 1 and the samples go to bytes 1, 5, 9 and so on. memcpy is used because a sample's place in the
// flat pixel need not be aligned for T.
template <class T>
void ToFlat(uint8_t* flat, const T* src, unsigned pixelSize, int count)
{
    for (int k = 0; k < count; ++k, flat += pixelSize)
        std::memcpy(flat, src + k, sizeof(T));
}

// The reverse of ToFlat: gathers one channel's samples out of interleaved pixels into a contiguous
// run.
template <class T>
void FromFlat(T* dst, const uint8_t* flat, unsigned pixelSize, int count)
{
    for (int k = 0; k < count; ++k, flat += pixelSize)
        std::memcpy(dst + k, flat, sizeof(T));
}

int SampleBytes(ChannelType t)
{
    switch (t) {
    case ChannelType_u8: return 1;
    case ChannelType_u16: return 2;
    case ChannelType_float: return 4;
    // Any other type yields 0, which makes channels2Flat and flat2Channels return without touching
    // anything.
    default: return 0;
    }
}

// The two pixel layouts of a transform. ok() is false when there is no transform or either layout
// has no counterpart as a PixelFormat, and the callers then do nothing.
struct Formats {
    PixelFormat in, out;
    bool ok() const { return !in.isEmpty() && !out.isEmpty(); }
};

Formats FormatsOf(const CMM::cProcessing* t)
{
    Formats f;
    if (!t || !t->XForm())
        return f;
    f.in = CMM_PF2PixelFormat(t->XForm()->InputFormat());
    f.out = CMM_PF2PixelFormat(t->XForm()->OutputFormat());
    return f;
}

// Index of an image position within its tile's samples. Position (70, 130) gives (130 % 64) * 64 +
// 70 % 64 = 2 * 64 + 6 = 134. Coordinates must not be negative, since % would then give a negative
// remainder.
int StartOf(int x, int y) { return (y % kTile) * kTile + (x % kTile); }
// Right and bottom are exclusive: tile (1, 0) covers x from 64 up to but not including 128.
IRect TileRect(int tx, int ty) { return IRect(tx * kTile, ty * kTile, (tx + 1) * kTile, (ty + 1) * kTile); }

} // namespace

// The input and output blocks are separate, so one of each can be in use together. The pointer
// belongs to the calling thread and holds until that thread asks for a larger input block or ends.
void* GetCMMInpBuf(unsigned long size, bool zero)
{
    Private::cCMMBuffers& b = Buffers();
    return Grow(b.in, b.inSize, size, zero);
}

void* GetCMMOutBuf(unsigned long size, bool zero)
{
    Private::cCMMBuffers& b = Buffers();
    return Grow(b.out, b.outSize, size, zero);
}

// Interleaves `count` samples per channel, beginning at sample `start` of each tile, into pixels
// of the format. The run must stay within the tile, and the cursors must be in the order of the
// format's channel entries, as ReadChannels and OpenRead leave them.
void channels2Flat(void* flat, const TileReadOnly* cursors, const PixelFormat& format, int start, int count)
{
    const int bytes = SampleBytes(format.commonType());
    if (!bytes)
        return;
    uint8_t* f = static_cast<uint8_t*>(flat);
    for (int i = 0, j = 0; i < format.count(); ++i) {
        // An entry without a channel has no cursor, so j stays behind i from here on. Its bytes in
        // the flat pixel keep their previous content.
        if (format[i].channel == chNone)
            continue;
        const void* d = cursors[j++].data();
        switch (bytes) {
        case 1: ToFlat(f + format.offset(i), static_cast<const uint8_t*>(d) + start, format.pixelSize(), count); break;
        case 2: ToFlat(f + format.offset(i), static_cast<const uint16_t*>(d) + start, format.pixelSize(), count); break;
        default: ToFlat(f + format.offset(i), static_cast<const float*>(d) + start, format.pixelSize(), count);
        }
    }
}

// The counterpart of channels2Flat: splits interleaved pixels back into the open write cursors,
// with the same cursor order. Flat bytes of entries without a channel are dropped.
void flat2Channels(TileReadWrite* cursors, const void* flat, const PixelFormat& format, int start, int count)
{
    const int bytes = SampleBytes(format.commonType());
    if (!bytes)
        return;
    const uint8_t* f = static_cast<const uint8_t*>(flat);
    for (int i = 0, j = 0; i < format.count(); ++i) {
        if (format[i].channel == chNone)
            continue;
        void* d = cursors[j++].data();
        switch (bytes) {
        case 1: FromFlat(static_cast<uint8_t*>(d) + start, f + format.offset(i), format.pixelSize(), count); break;
        case 2: FromFlat(static_cast<uint16_t*>(d) + start, f + format.offset(i), format.pixelSize(), count); break;
        default: FromFlat(static_cast<float*>(d) + start, f + format.offset(i), format.pixelSize(), count);
        }
    }
}

namespace {

// Sample types of the containers' channels; 0 when absent.
ChannelType TypeOf(const PixelPlane& p, Channel c) { return p.hasChannel(c) ? p.channelType(c) : ChannelType(0); }
ChannelType TypeOf(const PyramidLevel& l, Channel c) { return l.hasChannel(c) ? l.channelType(c) : ChannelType(0); }
ChannelType TypeOf(const DataPyramid& p, Channel c)
{
    // A pyramid without a base level reports every channel as absent, so Holds rejects a format
    // with channel entries.
    const PyramidLevel* base = Access::Pyramid::base(p);
    return base ? TypeOf(*base, c) : ChannelType(0);
}

// Every channel entry of the format exists in the image with its type.
template <class C>
bool Holds(const C& image, const PixelFormat& format)
{
    for (int i = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        // The types must match exactly because the flat conversions copy raw sample bytes and
        // never rescale. A 16-bit channel read through an 8-bit format would be taken apart in the
        // wrong steps.
        if (c != chNone && TypeOf(image, Channel(c)) != format[i].type)
            return false;
    }
    return true;
}

// The channel objects of the format's channel entries, in order, read over
// `area` (which derives a level's tiles there); their number, or -1 when one
// is missing.
template <class C>
int ReadChannels(const C& src, const PixelFormat& format, const IRect& area, const DataChannel** out)
{
    using A = typename Access::Of<C>::type;
    // Counts channel entries only, so out[] is packed: a format with a filler entry between two
    // channels fills out[0] and out[1]. A format made up of fillers alone gives 0, which callers
    // treat like a missing channel.
    int n = 0;
    for (int i = 0; i < format.count(); ++i) {
        if (format[i].channel == chNone)
            continue;
        if (!(out[n++] = A::read(src, area, Channel(format[i].channel))))
            return -1;
    }
    return n;
}

// The same for writing: `area` is marked written.
template <class C>
int WriteChannels(C& dst, const PixelFormat& format, const IRect& area, DataChannel** out)
{
    using A = typename Access::Of<C>::type;
    // Packed in the same way as ReadChannels, so that out[j] matches the j-th write cursor used by
    // flat2Channels.
    int n = 0;
    for (int i = 0; i < format.count(); ++i) {
        if (format[i].channel == chNone)
            continue;
        if (!(out[n++] = A::write(dst, area, Channel(format[i].channel))))
            return -1;
    }
    return n;
}

// Opens read cursors on one tile of each channel; true when every tile is
// uniform.
bool OpenRead(TileReadOnly* cursors, const DataChannel* const* channels, int n, int tx, int ty)
{
    bool uniform = true;
    for (int j = 0; j < n; ++j) {
        cursors[j] = TileReadOnly(channels[j], channels[j]->tileIndex(tx, ty));
        // The cursor is assigned before the test, so all n cursors are open even after a tile that
        // is not uniform has been met. A channel with no tile here counts as not uniform.
        uniform = uniform && cursors[j].tile() && cursors[j].tile()->monotoneState() != 0;
    }
    return uniform;
}

// Walks all possible slots rather than those in use, so the caller need not know how many were
// opened. A write cursor is finished with done() before it is overwritten.
void ReleaseAll(TileReadOnly* r, TileReadWrite* w)
{
    for (int i = 0; i < PixelFormat::kMaxChannels; ++i) {
        r[i] = TileReadOnly();
        w[i].done();
        w[i] = TileReadWrite();
    }
}

// One transform copy, ready to run: the channel objects are taken (source
// tiles derived, destination area marked written) before any thread starts.
struct CopyJob {
    // Not owned: whoever starts the copy keeps the transform alive until the job has finished.
    const CMM::cProcessing* t = nullptr;
    PixelFormat in, out;
    const DataChannel* src[PixelFormat::kMaxChannels] = {};
    DataChannel* dst[PixelFormat::kMaxChannels] = {};
    int nsrc = 0, ndst = 0;
    IRect dr;     // destination rectangle, clipped
    IPoint shift; // destination = source + shift
};

// Converts every destination tile of the tile rows [uy0, uy1). Each
// destination tile is opened once for writing; the source tiles under it
// are converted a whole tile (when both sides are tile-aligned), a tile row,
// or, when uniform, one pixel at a time.
void CopyTileRows(const CopyJob& job, int uy0, int uy1)
{
    const unsigned ips = job.in.pixelSize(), ops = job.out.pixelSize();
    // Fetched here and not in RunJob because the buffers belong to the thread that asks, and this
    // function runs on pool threads. 4096 pixels is one full tile, the longest run converted
    // below.
    uint8_t* inBuf = static_cast<uint8_t*>(GetCMMInpBuf(ips * 4096ul, false));
    uint8_t* outBuf = static_cast<uint8_t*>(GetCMMOutBuf(ops * 4096ul, false));
    const int bytes = SampleBytes(job.out.commonType());
    TileReadOnly rc[PixelFormat::kMaxChannels];
    TileReadWrite wc[PixelFormat::kMaxChannels];
    for (int uy = uy0; uy < uy1; ++uy) {
        for (int ux = job.dr.left / kTile; ux * kTile < job.dr.right; ++ux) {
            const IRect part = TileRect(ux, uy) & job.dr;
            // The same area in source coordinates. Unless the shift is a multiple of 64 it
            // straddles source tiles: with a shift of 10, destination columns 64 to 128 come from
            // source columns 54 to 118, so 10 columns are in tile 0 and 54 in tile 1. With both
            // axes off, up to four source tiles feed one destination tile.
            const IRect from = part.translated(-job.shift.x, -job.shift.y);
            // All channels are addressed with the first one's tile index. dst[0] exists because
            // TransformCopy refuses a job without destination channels.
            const int dstTile = job.dst[0]->tileIndex(ux, uy);
            // Stays false while no source tile has needed a cursor, so a part served entirely by
            // fillRect never opens one.
            bool open = false;
            for (int ty = from.top / kTile; ty * kTile < from.bottom; ++ty) {
                for (int tx = from.left / kTile; tx * kTile < from.right; ++tx) {
                    const IRect piece = TileRect(tx, ty) & from;
                    const IRect to = piece.translated(job.shift);
                    const bool uniform = OpenRead(rc, job.src, job.nsrc, tx, ty);
                    if (uniform) {
                        // Every sample of a uniform tile is the same, so sample 0 stands for the
                        // whole piece and the transform runs on a single pixel.
                        channels2Flat(inBuf, rc, job.in, 0, 1);
                        job.t->Do(inBuf, outBuf, 1);
                        // The piece equals the part, so no other source tile contributes and no
                        // write cursor is open. The channels can then be filled directly, without
                        // going through tile data.
                        if (piece == from) {
                            // One uniform source tile under the whole part.
                            for (int i = 0, j = 0; i < job.out.count(); ++i)
                                if (job.out[i].channel != chNone)
                                    job.dst[j++]->fillRect(part, outBuf + job.out.offset(i));
                            continue;
                        }
                    }
                    // Opened by the first piece that needs it and kept for the following ones, so
                    // that several source tiles can complete the same destination tile before it
                    // is closed.
                    if (!open) {
                        for (int j = 0; j < job.ndst; ++j)
                            wc[j] = TileReadWrite(job.dst[j], dstTile, TileReadWrite::Probe);
                        open = true;
                    }
                    const int w = piece.width(), h = piece.height();
                    if (uniform) {
                        for (int i = 0, j = 0; i < job.out.count(); ++i) {
                            if (job.out[i].channel == chNone)
                                continue;
                            // Byte address of the piece's first sample. At 16 bits, sample 134
                            // lies at byte 268, and the next row of the tile follows 64 * 2 = 128
                            // bytes later, which is the stride given to the fill.
                            uint8_t* at = static_cast<uint8_t*>(wc[j++].data())
                                + size_t(StartOf(to.left, to.top)) * size_t(bytes);
                            fillBySample2D(at, outBuf + job.out.offset(i), bytes, w, h, kTile * bytes);
                        }
                    } else if (w == kTile) {
                        // Whole tile rows on both sides: one run.
                        channels2Flat(inBuf, rc, job.in, StartOf(piece.left, piece.top), w * h);
                        // A piece 64 wide spans the full width of its source tile and of the
                        // destination tile, so its rows are contiguous in both and at most 4096
                        // pixels go through in one call.
                        job.t->Do(inBuf, outBuf, w * h);
                        flat2Channels(wc, outBuf, job.out, StartOf(to.left, to.top), w * h);
                    } else {
                        // A narrower piece leaves gaps between its rows inside the tiles, so each
                        // row is gathered, converted and written separately.
                        for (int r = 0; r < h; ++r) {
                            channels2Flat(inBuf, rc, job.in, StartOf(piece.left, piece.top + r), w);
                            job.t->Do(inBuf, outBuf, w);
                            flat2Channels(wc, outBuf, job.out, StartOf(to.left, to.top + r), w);
                        }
                    }
                }
            }
            // Finishes this destination tile before the loop moves on, since the same cursor slots
            // are reused for the next one.
            for (int j = 0; j < job.ndst; ++j)
                wc[j].done();
        }
    }
    ReleaseAll(rc, wc);
}

// Runs the job over the destination's tile rows in up to `threads` bands
// (0: one per worker of the process's pool) on the pool. Small copies stay
// on the calling thread.
void RunJob(const CopyJob& job, int threads)
{
    // The last row is taken from bottom - 1 because bottom is exclusive: a bottom of 128 gives 127
    // / 64 + 1 = 2, one of 129 gives 3. This needs a rectangle that is not empty, which
    // TransformCopy has checked.
    const int uy0 = job.dr.top / kTile, uy1 = (job.dr.bottom - 1) / kTile + 1;
    const int rows = uy1 - uy0;
    const int across = (job.dr.right - 1) / kTile - job.dr.left / kTile + 1;
    int n = threads > 0 ? threads : ThreadPool::instance().workerCount();
    // A band is at least one tile row, so more threads than rows would find nothing to do.
    n = std::min(n, rows);
    // Counts tiles touched in the destination: 3 rows of 5 make 15 and stay here, 4 rows of 4 make
    // 16 and may be split. It overrides an explicit thread count as well.
    if (rows * across < 16)
        n = 1;
    if (n <= 1) {
        CopyTileRows(job, uy0, uy1);
        return;
    }
    // Bands are cut along destination tile rows, so no tile is written by two threads, while
    // source tiles may be read by several. The lambda refers to the caller's job, which therefore
    // has to outlive all the bands.
    parallelForPieces(rows, n, [&](int first, int last) { CopyTileRows(job, uy0 + first, uy0 + last); });
}

// Prepares and runs one transform copy. All refusals up to WriteChannels leave the destination
// untouched, and none is reported to the caller.
template <class D, class S>
void TransformCopy(D& dst, const S& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point,
    int threads)
{
    using SA = typename Access::Of<S>::type;
    using DA = typename Access::Of<D>::type;
    if (!t)
        return;
    IRect sr = rect & SA::area(src);
    if (sr.isEmpty())
        return;
    CopyJob job;
    // Taken from the rectangle as passed, before clipping, so that cut-off edges do not move the
    // picture. With rect.left = -20 and point.x = 0 the shift is 20: the source is clipped to
    // start at 0 and lands at 20.
    job.shift = IPoint(point.x - rect.left, point.y - rect.top);
    job.dr = sr.translated(job.shift) & DA::area(dst);
    if (job.dr.isEmpty())
        return;
    // Brings the destination's clipping back to the source, so that just the needed source tiles
    // are derived. With a shift of -10, source columns 10 to 100 map to 0 to 90; a destination 80
    // wide cuts that to 0 to 80, hence 10 to 90 in the source.
    sr = job.dr.translated(-job.shift.x, -job.shift.y);
    const Formats f = FormatsOf(t);
    // Must come before WriteChannels, which marks the area as written: a copy that cannot run
    // should not leave that mark.
    if (!f.ok() || !Holds(src, f.in) || !Holds(dst, f.out))
        return;
    job.t = t;
    job.in = f.in;
    job.out = f.out;
    job.nsrc = ReadChannels(src, f.in, sr, job.src);
    if (job.nsrc <= 0)
        return;
    job.ndst = WriteChannels(dst, f.out, job.dr, job.dst);
    if (job.ndst <= 0)
        return;
    RunJob(job, threads);
}

// Converts an image area into the caller's interleaved buffer, laid out in the transform's output
// format with `stride` bytes from row to row.
template <class S>
void GetThrough(const S& src, const IRect& rect, void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    using SA = typename Access::Of<S>::type;
    const IRect area = rect & SA::area(src);
    const Formats f = FormatsOf(t);
    if (area.isEmpty() || !f.ok() || !Holds(src, f.in))
        return;
    const DataChannel* in[PixelFormat::kMaxChannels];
    const int n = ReadChannels(src, f.in, area, in);
    if (n <= 0)
        return;
    const unsigned ops = f.out.pixelSize();
    // One tile row of 64 pixels at up to 64 bytes each, that is 16 samples of 4 bytes. Being on
    // the stack, it leaves the thread's scratch buffers to the caller.
    alignas(16) uint8_t row[kTile * 16 * 4];
    uint8_t* base = static_cast<uint8_t*>(buffer);
    TileReadOnly rc[PixelFormat::kMaxChannels];
    for (int ty = area.top / kTile; ty * kTile < area.bottom; ++ty) {
        for (int tx = area.left / kTile; tx * kTile < area.right; ++tx) {
            const IRect piece = TileRect(tx, ty) & area;
            const bool uniform = OpenRead(rc, in, n, tx, ty);
            // The buffer describes the rectangle as requested, not the clipped area. If the
            // rectangle starts 3 pixels left of the image, writing begins 3 pixels into the row,
            // and the pixels outside the image are left as they were.
            uint8_t* at = base + size_t(piece.top - rect.top) * stride + size_t(piece.left - rect.left) * ops;
            if (uniform) {
                alignas(16) uint8_t pixel[16 * 4];
                channels2Flat(row, rc, f.in, 0, 1);
                t->Do(row, pixel, 1);
                // Here the fill unit is a whole interleaved pixel, not one channel's sample,
                // because the target is the flat buffer.
                fillBySample2D(at, pixel, int(ops), piece.width(), piece.height(), int(stride));
                continue;
            }
            for (int r = 0; r < piece.height(); ++r) {
                channels2Flat(row, rc, f.in, StartOf(piece.left, piece.top + r), piece.width());
                // The transform writes straight into the caller's buffer, so just the input side
                // needs an intermediate row.
                t->Do(row, at + size_t(r) * stride, piece.width());
            }
        }
    }
}

// Converts the caller's interleaved pixels, given in the transform's input format, into the tiles
// of the destination. Buffer pixels that fall outside the image are skipped.
template <class D>
void SetThrough(D& dst, const IRect& rect, const void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    using DA = typename Access::Of<D>::type;
    const IRect area = rect & DA::area(dst);
    const Formats f = FormatsOf(t);
    if (area.isEmpty() || !f.ok() || !Holds(dst, f.out))
        return;
    DataChannel* out[PixelFormat::kMaxChannels];
    const int n = WriteChannels(dst, f.out, area, out);
    if (n <= 0)
        return;
    const unsigned ips = f.in.pixelSize();
    alignas(16) uint8_t row[kTile * 16 * 4];
    const uint8_t* base = static_cast<const uint8_t*>(buffer);
    TileReadWrite wc[PixelFormat::kMaxChannels];
    for (int ty = area.top / kTile; ty * kTile < area.bottom; ++ty) {
        for (int tx = area.left / kTile; tx * kTile < area.right; ++tx) {
            const IRect piece = TileRect(tx, ty) & area;
            for (int j = 0; j < n; ++j) {
                // Closes the previous tile before its slot is reused; on the first round the
                // cursors are still empty.
                wc[j].done();
                wc[j] = TileReadWrite(out[j], out[j]->tileIndex(tx, ty), TileReadWrite::FullCheck);
            }
            const uint8_t* at = base + size_t(piece.top - rect.top) * stride + size_t(piece.left - rect.left) * ips;
            for (int r = 0; r < piece.height(); ++r) {
                // The mirror image of GetThrough: the input is read directly from the caller's
                // buffer, and the row holds converted pixels waiting to be split into channels.
                t->Do(at + size_t(r) * stride, row, piece.width());
                flat2Channels(wc, row, f.out, StartOf(piece.left, piece.top + r), piece.width());
            }
        }
    }
    // Closes the last tile, which the loop above leaves open.
    for (TileReadWrite& w : wc)
        w.done();
}

// Fills a region with one colour. The pixel is in the transform's input format and is converted
// once, however many rectangles the region has.
template <class D>
void FillThrough(D& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* t)
{
    using DA = typename Access::Of<D>::type;
    const Formats f = FormatsOf(t);
    if (DA::area(dst).isEmpty() || !f.ok() || !Holds(dst, f.out))
        return;
    alignas(16) uint8_t out[16 * 4];
    t->Do(pixel, out, 1);
    for (const IRect& r : region) {
        for (int i = 0; i < f.out.count(); ++i) {
            if (f.out[i].channel == chNone)
                continue;
            // A channel that cannot be had for writing is passed over and the others are still
            // filled, whereas the copies give up altogether.
            if (DataChannel* ch = DA::write(dst, r, Channel(f.out[i].channel)))
                ch->fillRect(r, out + f.out.offset(i));
        }
    }
}

// Opens read cursors on one tile and returns how many of the format's entries are uniform there. A
// result equal to format.count() means the whole tile can be treated as a single pixel.
template <class C>
int RLocked(TileReadOnly* cursors, const C& src, const PixelFormat& format, const IRect& area, int tile)
{
    using A = typename Access::Of<C>::type;
    int uniform = 0;
    for (int i = 0, j = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        if (c == chNone) {
            // A filler entry counts as uniform, since it has no samples that could differ. Without
            // this, a format with a filler could never reach its full count.
            ++uniform;
            continue;
        }
        cursors[j] = TileReadOnly(A::read(src, area, Channel(c)), tile);
        if (cursors[j].tile() && cursors[j].tile()->monotoneState() != 0)
            ++uniform;
        ++j;
    }
    return uniform;
}

// Opens write cursors on one tile, packed in the order flat2Channels expects. They stay open on
// return, and the caller finishes them with done().
template <class C>
void WLocked(TileReadWrite* cursors, C& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy)
{
    using A = typename Access::Of<C>::type;
    for (int i = 0, j = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        if (c == chNone)
            continue;
        DataChannel* ch = A::write(dst, area, Channel(c));
        // The caller may pass the same array for tile after tile, so whatever a slot still holds
        // is finished first.
        cursors[j].done();
        cursors[j] = TileReadWrite(ch, tile, strategy);
        ++j;
    }
}

// Colour formats and profiles of the containers.
PixelFormat ColorFormat(const PixelPlane& p) { return p.pixelFormat(cfColor); }
PixelFormat ColorFormat(const PyramidLevel& l) { return l.pixelFormat(cfColor); }
// A pyramid is represented by its level 0; without levels the format is empty.
PixelFormat ColorFormat(const DataPyramid& p) { return p.levels.empty() ? PixelFormat() : p.levels[0].pixelFormat(cfColor); }

template <class S, class D>
Nuvel::SmartPtr<CMM::cProcessing> ProcessingFor(const S& src, const D& dst)
{
    // Compares the colour parts alone; alpha and user channels play no role in choosing a
    // transform. A null result tells ColorMatched to copy the colour samples unchanged.
    return GetProcessingCMM(ColorFormat(src), src.profile(), ColorFormat(dst), dst.profile());
}

// Every channel a copy without transform moves, and those left beside the
// colour channels when there is one.
ChannelSet AllChannels(const PixelPlane& p) { return p.channelSet(cfAll); }
ChannelSet AllChannels(const PyramidLevel& l) { return l.channelSet(ChannelFilter(cfColor | cfAlpha)); }
ChannelSet AllChannels(const DataPyramid& p)
{
    return p.levels.empty() ? ChannelSet() : p.levels[0].channelSet(ChannelFilter(cfColor | cfAlpha));
}
ChannelSet NonColor(const PixelPlane& p) { return p.channelSet(ChannelFilter(cfAlpha | cfUser)); }
ChannelSet NonColor(const PyramidLevel& l) { return l.channelSet(ChannelFilter(cfAlpha | cfUser)); }
ChannelSet NonColor(const DataPyramid& p)
{
    return p.levels.empty() ? ChannelSet() : p.levels[0].channelSet(ChannelFilter(cfAlpha | cfUser));
}

template <class D, class S>
void ColorMatched(D& dst, const S& src, const IRect& rect, const IPoint& point)
{
    const auto t = tGetProcessingCMM(src, dst);
    if (t)
        TransformCopy(dst, src, t.get(), rect, point, 0);
    // With a transform the colour channels are already done, and copying them again would
    // overwrite converted values with raw ones. Without one they have to be part of the plain
    // copy.
    const ChannelSet rest = t ? NonColor(src) : AllChannels(src);
    if (!rest.isEmpty())
        copy(dst, src, rest, rect, point);
}

// The region form takes an offset instead of a target point. A rectangle at (10, 20) with offset
// (5, 0) gets the target point (15, 20), so each rectangle moves by the same amount.
template <class D, class S>
void ColorMatched(D& dst, const S& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    const auto t = tGetProcessingCMM(src, dst);
    if (t)
        for (const IRect& r : region)
            TransformCopy(dst, src, t.get(), r, IPoint(r.left + offset.x, r.top + offset.y), 0);
    const ChannelSet rest = t ? NonColor(src) : AllChannels(src);
    if (!rest.isEmpty())
        copy(dst, src, rest, region, offset);
}

template <class D, class S>
void RegionCopy(D& dst, const S& src, const CMM::cProcessing* t, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    // Each rectangle is a copy of its own, with its own clipping and checks. The limit of 16 tiles
    // also applies per rectangle, so a region of many small ones runs on the calling thread.
    for (const IRect& r : region)
        TransformCopy(dst, src, t, r, IPoint(r.left + offset.x, r.top + offset.y), 0);
}

} // namespace

int getRLockedTiles(TileReadOnly* cursors, const PixelPlane& src, const PixelFormat& format, const IRect& area, int tile)
{
    return RLocked(cursors, src, format, area, tile);
}
int getRLockedTiles(TileReadOnly* cursors, const PyramidLevel& src, const PixelFormat& format, const IRect& area,
    int tile)
{
    return RLocked(cursors, src, format, area, tile);
}
int getRLockedTiles(TileReadOnly* cursors, const DataPyramid& src, const PixelFormat& format, const IRect& area,
    int tile)
{
    // An empty pyramid opens no cursor and returns 0, the same result as a tile in which no entry
    // is uniform.
    return src.levels.empty() ? 0 : RLocked(cursors, src, format, area, tile);
}

void getWLockedTiles(TileReadWrite* cursors, PixelPlane& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy)
{
    WLocked(cursors, dst, format, area, tile, strategy);
}
void getWLockedTiles(TileReadWrite* cursors, PyramidLevel& dst, const PixelFormat& format, const IRect& area,
    int tile, TileReadWrite::MonotoneStrategy strategy)
{
    WLocked(cursors, dst, format, area, tile, strategy);
}
void getWLockedTiles(TileReadWrite* cursors, DataPyramid& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy)
{
    // Without levels the cursors stay as the caller passed them, so they must not be assumed open.
    if (!dst.levels.empty())
        WLocked(cursors, dst, format, area, tile, strategy);
}

// Transform copies.
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    // Thread count 0 leaves the number of bands to the pool's worker count.
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* t, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    // Level 0 is picked here, so the copy treats the source as a single level. The levels test has
    // to come first because levels[0] does not exist in an empty pyramid.
    if (!src.levels.empty())
        TransformCopy(dst, src.levels[0], t, rect, point, 0);
}
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    if (!src.levels.empty())
        RegionCopy(dst, src.levels[0], t, region, offset);
}
void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* t, const IRect& rect,
    const IPoint& point)
{
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}
void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    // The pyramid itself is handed on, not its level 0, so the channels are obtained for writing
    // through the pyramid's own access class.
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* t, const IRect& rect,
    const IPoint& point)
{
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    TransformCopy(dst, src, t, rect, point, 0);
}
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* t,
    const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    RegionCopy(dst, src, t, region, offset);
}

void copyWithThreads(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* t, const IRect& rect,
    const IPoint& point, int threads)
{
    // Zero and negative counts become 1 and mean the calling thread; passed on as they are, they
    // would select the pool's worker count instead.
    TransformCopy(dst, src, t, rect, point, std::max(1, threads));
}

// Transform reads, writes and fills.
void getData(const PixelPlane& src, const IRect& rect, void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    GetThrough(src, rect, buffer, stride, t);
}
void getData(const PyramidLevel& src, const IRect& rect, void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    GetThrough(src, rect, buffer, stride, t);
}
void getData(const DataPyramid& src, const IRect& rect, void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    // Goes through the pyramid's own access class, unlike the copies from a pyramid to a plane,
    // which go to level 0 directly.
    GetThrough(src, rect, buffer, stride, t);
}
void setData(PixelPlane& dst, const IRect& rect, const void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    SetThrough(dst, rect, buffer, stride, t);
}
void setData(PyramidLevel& dst, const IRect& rect, const void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    SetThrough(dst, rect, buffer, stride, t);
}
void setData(DataPyramid& dst, const IRect& rect, const void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    SetThrough(dst, rect, buffer, stride, t);
}
void fill(PixelPlane& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* t)
{
    // A single rectangle is wrapped as a region so that both forms of fill share the same code.
    FillThrough(dst, Nuvel::Detail::tRegion<int>(rect), pixel, t);
}
void fill(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* t)
{
    FillThrough(dst, region, pixel, t);
}
void fill(PyramidLevel& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* t)
{
    FillThrough(dst, Nuvel::Detail::tRegion<int>(rect), pixel, t);
}
void fill(PyramidLevel& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* t)
{
    FillThrough(dst, region, pixel, t);
}
void fill(DataPyramid& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* t)
{
    FillThrough(dst, Nuvel::Detail::tRegion<int>(rect), pixel, t);
}
void fill(DataPyramid& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* t)
{
    FillThrough(dst, region, pixel, t);
}

// Which transforms the all-channel copies need.
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const PixelPlane& dst)
{
    // The same lookup that the colour-matched copies make, so a caller can find out beforehand
    // whether such a copy would convert.
    return ProcessingFor(src, dst);
}
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PyramidLevel& src, const PixelPlane& dst)
{
    return ProcessingFor(src, dst);
}
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const PyramidLevel& dst)
{
    return ProcessingFor(src, dst);
}
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PyramidLevel& src, const PyramidLevel& dst)
{
    return ProcessingFor(src, dst);
}
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const DataPyramid& dst)
{
    return ProcessingFor(src, dst);
}
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PyramidLevel& src, const DataPyramid& dst)
{
    return ProcessingFor(src, dst);
}
Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const DataPyramid& src, const DataPyramid& dst)
{
    // The formats come from level 0 of each pyramid, the profiles from the pyramids themselves.
    return ProcessingFor(src, dst);
}

// All-channel copies.
void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const IRect& rect, const IPoint& point)
{
    // The destination's colour format and profile decide the conversion, so both must be set
    // before the copy.
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    ColorMatched(dst, src, region, offset);
}
void copyColorMatched(PixelPlane& dst, const PyramidLevel& src, const IRect& rect, const IPoint& point)
{
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(PixelPlane& dst, const PyramidLevel& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    ColorMatched(dst, src, region, offset);
}
void copyColorMatched(PixelPlane& dst, const DataPyramid& src, const IRect& rect, const IPoint& point)
{
    // Passing level 0 means the level's own profile and format are used to find the transform, by
    // the overload for a level and a plane.
    if (!src.levels.empty())
        ColorMatched(dst, src.levels[0], rect, point);
}
void copyColorMatched(PixelPlane& dst, const DataPyramid& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    if (!src.levels.empty())
        ColorMatched(dst, src.levels[0], region, offset);
}
void copyColorMatched(PyramidLevel& dst, const PixelPlane& src, const IRect& rect, const IPoint& point)
{
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(PyramidLevel& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    ColorMatched(dst, src, region, offset);
}
void copyColorMatched(PyramidLevel& dst, const PyramidLevel& src, const IRect& rect, const IPoint& point)
{
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(PyramidLevel& dst, const PyramidLevel& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    ColorMatched(dst, src, region, offset);
}
void copyColorMatched(DataPyramid& dst, const PixelPlane& src, const IRect& rect, const IPoint& point)
{
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(DataPyramid& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    ColorMatched(dst, src, region, offset);
}
void copyColorMatched(DataPyramid& dst, const PyramidLevel& src, const IRect& rect, const IPoint& point)
{
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(DataPyramid& dst, const PyramidLevel& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    ColorMatched(dst, src, region, offset);
}
void copyColorMatched(DataPyramid& dst, const DataPyramid& src, const IRect& rect, const IPoint& point)
{
    // Both pyramids are passed whole, for the transform lookup as well as for the plain copy of
    // the remaining channels.
    ColorMatched(dst, src, rect, point);
}
void copyColorMatched(DataPyramid& dst, const DataPyramid& src, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    // The region is in source coordinates, and adding the offset gives the destination.
    ColorMatched(dst, src, region, offset);
}

} // namespace DataStorage
} // namespace Nuvel
