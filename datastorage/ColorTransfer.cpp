/*
 * Converts pixels between tiled channel planes and interleaved pixel memory by running them
 * through a colour transform. The plane-to-plane copy gathers samples from locked source tiles
 * into a flat run, hands the run to the transform and scatters the result into locked destination
 * tiles; getData and setData put the caller's buffer on one side, and fill converts a single
 * pixel. Rectangles are clipped and formats checked before a tile is locked. Cursors are packed in
 * the order of the format's non-skip entries, so locking and moving must be given the same format.
 */
#include "datastorage/ColorTransfer.h"

#include "cmm/CMMPixelFormat.h"
#include "cmm/GetProcessingCMM.h"
#include "cmm/cXForm.h"
#include "datastorage/FillBySample.h"
#include "datastorage/TileDescriptor.h"

#include <QThreadStorage>

#include <cstring>

namespace Nuvel {
namespace DataStorage {

namespace Private {

// Owns both arrays through raw pointers, hence the deleted copy operations: a copy would free the
// same memory twice.
struct cCMMBuffers {
    // The sizes must state what the arrays really hold, since Grow compares requests with them and
    // nothing else.
    uint64_t inSize = 0x10000;
    uint64_t outSize = 0x10000;
    uint8_t* in = new uint8_t[0x10000];
    uint8_t* out = new uint8_t[0x10000];
    cCMMBuffers() = default;
    cCMMBuffers(const cCMMBuffers&) = delete;
    cCMMBuffers& operator=(const cCMMBuffers&) = delete;
    ~cCMMBuffers()
    {
        delete[] in;
        delete[] out;
    }
};

// QThreadStorage owns the stored pointer and deletes the object when its thread ends, so a buffer
// must not be handed to code that outlives the thread.
QThreadStorage<cCMMBuffers*> _CMMBuffers_;

} // namespace Private

namespace {

constexpr int kTile = 64;

// Builds the pair on a thread's first request; later calls from that thread get the same object,
// so nested users on one thread share the memory.
Private::cCMMBuffers& Buffers()
{
    if (!Private::_CMMBuffers_.hasLocalData())
        Private::_CMMBuffers_.setLocalData(new Private::cCMMBuffers);
    return *Private::_CMMBuffers_.localData();
}

// Growing discards the old contents and invalidates pointers from earlier calls for the same
// buffer. A request that fits returns the same address again.
void* Grow(uint8_t*& buf, uint64_t& have, unsigned long size, bool zero)
{
    if (have < size) {
        delete[] buf;
        // If the allocation below throws, the destructor then deletes null instead of the array
        // already freed.
        buf = nullptr;
        buf = new uint8_t[size];
        have = size;
    }
    if (zero)
        std::memset(buf, 0, size);
    return buf;
}

// Writes sizeof(T) bytes per pixel and steps by the whole pixel, leaving the bytes of other
// entries as they were. memcpy is used because a sample's place in the flat pixel need not be
// aligned for T.
template <class T>
void ToFlat(uint8_t* flat, const T* src, unsigned pixelSize, int count)
{
    for (int k = 0; k < count; ++k, flat += pixelSize)
        std::memcpy(flat, src + k, sizeof(T));
}

template <class T>
void FromFlat(T* dst, const uint8_t* flat, unsigned pixelSize, int count)
{
    for (int k = 0; k < count; ++k, flat += pixelSize)
        std::memcpy(dst + k, flat, sizeof(T));
}

// Zero marks a type the flat movers cannot handle, such as double; channels2Flat and flat2Channels
// then return without touching memory.
int SampleBytes(ChannelType t)
{
    switch (t) {
    case ChannelType_u8: return 1;
    case ChannelType_u16: return 2;
    case ChannelType_float: return 4;
    default: return 0;
    }
}

struct Formats {
    PixelFormat in, out;
    bool ok() const { return !in.isEmpty() && !out.isEmpty(); }
};

// A null transform, or one without an XForm, yields default-built formats; callers test ok()
// before they use either one.
Formats FormatsOf(const CMM::cProcessing* t)
{
    Formats f;
    if (!t || !t->XForm())
        return f;
    f.in = CMM_PF2PixelFormat(t->XForm()->InputFormat());
    f.out = CMM_PF2PixelFormat(t->XForm()->OutputFormat());
    return f;
}

// Every channel entry of the format exists in the plane with its type.
bool Holds(const PixelPlane& plane, const PixelFormat& format)
{
    for (int i = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        // A skip entry takes up room in the flat pixel but has no channel to look for.
        if (c == chNone)
            continue;
        const DataChannel* ch = plane.channelReadOnly(Channel(c));
        // The movers cast tile data to the format's sample type, so a channel of another type
        // would be read or written with the wrong sample size.
        if (!ch || ch->type() != format[i].type)
            return false;
    }
    return true;
}

int TileOf(const DataChannel& ch, int x, int y) { return ch.tileIndex(x / kTile, y / kTile); }
// Sample number of a plane position inside its own tile, stored row by row. For x = 70, y = 130
// the tile-local position is (6, 2), giving 2 * 64 + 6 = 134.
int StartOf(int x, int y) { return (y % kTile) * kTile + (x % kTile); }
IRect TileRect(int tx, int ty) { return IRect(tx * kTile, ty * kTile, (tx + 1) * kTile, (ty + 1) * kTile); }

} // namespace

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

// The run is `count` consecutive samples in tile order, so it may pass from one tile row to the
// next only if it covers full rows. The flat side needs count * pixelSize bytes.
void channels2Flat(void* flat, const TileReadOnly* cursors, const PixelFormat& format, int start, int count)
{
    const int bytes = SampleBytes(format.commonType());
    if (!bytes)
        return;
    uint8_t* f = static_cast<uint8_t*>(flat);
    for (int i = 0, j = 0; i < format.count(); ++i) {
        if (format[i].channel == chNone)
            continue;
        // j counts channel entries only, matching the way getRLockedTiles packs its cursors. With
        // entries (channel, skip, channel), entry 2 uses cursor 1.
        const void* d = cursors[j++].data();
        switch (bytes) {
        case 1: ToFlat(f + format.offset(i), static_cast<const uint8_t*>(d) + start, format.pixelSize(), count); break;
        case 2: ToFlat(f + format.offset(i), static_cast<const uint16_t*>(d) + start, format.pixelSize(), count); break;
        default: ToFlat(f + format.offset(i), static_cast<const float*>(d) + start, format.pixelSize(), count);
        }
    }
}

// Mirror of channels2Flat, with the same pairing of entries and cursors; flat bytes that belong to
// skip entries are passed over.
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

int getRLockedTiles(TileReadOnly* cursors, const PixelPlane& src, const PixelFormat& format, const IRect& area, int tile)
{
    int uniform = 0;
    for (int i = 0, j = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        if (c == chNone) {
            // Counting skips lets callers compare the result with format.count() to learn whether
            // one pixel can stand for the whole tile.
            ++uniform;
            continue;
        }
        const DataChannel* ch = src.channelReadOnly(area, Channel(c));
        cursors[j] = TileReadOnly(ch, tile);
        if (cursors[j].tile() && cursors[j].tile()->monotoneState() != 0)
            ++uniform;
        ++j;
    }
    return uniform;
}

void getWLockedTiles(TileReadWrite* cursors, PixelPlane& dst, const PixelFormat& format, const IRect& area, int tile,
    TileReadWrite::MonotoneStrategy strategy)
{
    for (int i = 0, j = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        if (c == chNone)
            continue;
        DataChannel* ch = dst.channelWriteOnly(area, Channel(c));
        // Finishes the tile this cursor held from the previous call before the cursor is pointed
        // at the next one. Callers can therefore reuse one array through a loop and need to close
        // only the last tiles themselves.
        cursors[j].done();
        cursors[j] = TileReadWrite(ch, tile, strategy);
        cursors[j].prepareForWrite();
        ++j;
    }
}

namespace {

// Clears the full arrays rather than just the slots in use, so it needs no format. Write cursors
// are finished before they are replaced, as in getWLockedTiles.
void ReleaseAll(TileReadOnly* r, TileReadWrite* w)
{
    for (int i = 0; i < PixelFormat::kMaxChannels; ++i) {
        r[i] = TileReadOnly();
        w[i].done();
        w[i] = TileReadWrite();
    }
}

// The channel found here supplies the tile index used for the format's other channels too. A
// format made of skip entries alone gives null, and the transfer ends.
const DataChannel* FirstChannel(const PixelPlane& p, const PixelFormat& f)
{
    for (int i = 0; i < f.count(); ++i)
        if (f[i].channel != chNone)
            return p.channelReadOnly(Channel(f[i].channel));
    return nullptr;
}

} // namespace

// `point` is where the top left corner of `rect` lands, even when clipping removes that corner.
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* t, const IRect& rect, const IPoint& point)
{
    IRect sr = rect & src.rect();
    if (sr.isEmpty() || !t)
        return;
    const IPoint shift(point.x - rect.left, point.y - rect.top);
    const IRect dr = sr.translated(shift) & dst.rect();
    if (dr.isEmpty())
        return;
    // Clipping runs source, destination, then back, so both rectangles end with equal size. With
    // rect 0..200 in x, point.x = 100, a source 150 wide and a destination 200 wide, sr becomes
    // 0..150, dr 100..200, and sr finally 0..100.
    sr = dr.translated(-shift.x, -shift.y);
    const Formats f = FormatsOf(t);
    if (!f.ok() || !Holds(src, f.in) || !Holds(dst, f.out))
        return;
    const unsigned ips = f.in.pixelSize(), ops = f.out.pixelSize();
    // 4096 pixels are one whole tile, the longest run made below. The initial 64 KiB covers this
    // for pixels of up to 16 bytes. Input and output are separate buffers because both are in use
    // during a conversion.
    uint8_t* inBuf = static_cast<uint8_t*>(GetCMMInpBuf(ips * 4096ul, false));
    uint8_t* outBuf = static_cast<uint8_t*>(GetCMMOutBuf(ops * 4096ul, false));
    const DataChannel* srcCh = FirstChannel(src, f.in);
    const DataChannel* dstCh = FirstChannel(dst, f.out);
    if (!srcCh || !dstCh)
        return;
    TileReadOnly rc[PixelFormat::kMaxChannels];
    TileReadWrite wc[PixelFormat::kMaxChannels];
    for (int ty = sr.top / kTile; ty * kTile < sr.bottom; ++ty) {
        for (int tx = sr.left / kTile; tx * kTile < sr.right; ++tx) {
            const IRect piece = TileRect(tx, ty) & sr;
            int uniform = getRLockedTiles(rc, src, f.in, piece, srcCh->tileIndex(tx, ty));
            const IRect mapped = piece.translated(shift);
            // A shifted source piece can straddle destination tiles. With a shift of 10, source
            // columns 0..64 land on 10..74 and are split into 10..64 and 64..74.
            for (int uy = mapped.top / kTile; uy * kTile < mapped.bottom; ++uy) {
                for (int ux = mapped.left / kTile; ux * kTile < mapped.right; ++ux) {
                    const IRect part = TileRect(ux, uy) & mapped;
                    if (part.isEmpty())
                        continue;
                    getWLockedTiles(wc, dst, f.out, part, dstCh->tileIndex(ux, uy), TileReadWrite::Probe);
                    if (uniform == f.in.count()) {
                        // In a uniform tile sample 0 stands for the rest, so one converted pixel
                        // gives the value for the whole part.
                        channels2Flat(inBuf, rc, f.in, 0, 1);
                        t->Do(inBuf, outBuf, 1);
                        for (int i = 0, j = 0; i < f.out.count(); ++i) {
                            if (f.out[i].channel == chNone)
                                continue;
                            // The channel is fetched while the cursor is still open; the cursor is
                            // then finished so that fillRect works on the channel itself and not
                            // beside an open write.
                            DataChannel* ch = wc[j].channel();
                            wc[j].done();
                            ch->fillRect(part, outBuf + f.out.offset(i));
                            ++j;
                        }
                        uniform = 0;
                        continue;
                    }
                    // Back to source coordinates. The part lies within one source tile, so the
                    // read cursors already locked serve it.
                    const int sx = part.left - shift.x, sy = part.top - shift.y;
                    const int w = part.width(), h = part.height();
                    // A part 64 wide fills its tile's width on both sides, so its rows are
                    // consecutive samples. Rows 10 to 19 start at sample 640 and make one run of
                    // 640.
                    if (w == kTile) {
                        // Whole tile rows on both sides: one run.
                        channels2Flat(inBuf, rc, f.in, StartOf(sx, sy), w * h);
                        t->Do(inBuf, outBuf, w * h);
                        flat2Channels(wc, outBuf, f.out, StartOf(part.left, part.top), w * h);
                    } else {
                        for (int r = 0; r < h; ++r) {
                            // Narrower rows are not adjacent, as tile rows start 64 samples apart,
                            // so a single run would also take samples outside the part.
                            channels2Flat(inBuf, rc, f.in, StartOf(sx, sy + r), w);
                            t->Do(inBuf, outBuf, w);
                            flat2Channels(wc, outBuf, f.out, StartOf(part.left, part.top + r), w);
                        }
                    }
                }
            }
        }
    }
    ReleaseAll(rc, wc);
}

void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* t, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset)
{
    // Adding the offset to the rectangle's own corner makes the shift inside copy equal to the
    // offset, whatever the rectangle.
    for (const IRect& r : region)
        copy(dst, src, t, r, IPoint(r.left + offset.x, r.top + offset.y));
}

// `buffer` corresponds to the top left of the requested rect, not of the clipped area. Pixels
// outside the plane are left untouched in the buffer.
void getData(const PixelPlane& src, const IRect& rect, void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    const IRect area = rect & src.rect();
    const Formats f = FormatsOf(t);
    if (area.isEmpty() || !f.ok() || !Holds(src, f.in))
        return;
    const DataChannel* ch = FirstChannel(src, f.in);
    if (!ch)
        return;
    const unsigned ops = f.out.pixelSize();
    // One tile row: 64 pixels of up to 64 bytes, 4096 bytes in total.
    alignas(16) uint8_t row[kTile * 16 * 4];
    uint8_t* base = static_cast<uint8_t*>(buffer);
    TileReadOnly rc[PixelFormat::kMaxChannels];
    for (int ty = area.top / kTile; ty * kTile < area.bottom; ++ty) {
        for (int tx = area.left / kTile; tx * kTile < area.right; ++tx) {
            const IRect piece = TileRect(tx, ty) & area;
            const int uniform = getRLockedTiles(rc, src, f.in, piece, ch->tileIndex(tx, ty));
            // Offsets are taken from rect, so clipping does not move pixels. If rect.left is -5
            // and the plane starts at 0, the first pixel written is number 5 of the row. The
            // size_t casts keep large row offsets from overflowing int.
            uint8_t* at = base + size_t(piece.top - rect.top) * stride + size_t(piece.left - rect.left) * ops;
            if (uniform == f.in.count()) {
                alignas(16) uint8_t pixel[16 * 4];
                channels2Flat(row, rc, f.in, 0, 1);
                t->Do(row, pixel, 1);
                fillBySample2D(at, pixel, int(ops), piece.width(), piece.height(), int(stride));
                continue;
            }
            for (int r = 0; r < piece.height(); ++r) {
                channels2Flat(row, rc, f.in, StartOf(piece.left, piece.top + r), piece.width());
                // The transform writes straight into the caller's row, so only the input side
                // needs a scratch row.
                t->Do(row, at + size_t(r) * stride, piece.width());
            }
        }
    }
}

// As in getData, the buffer starts at the corner of the unclipped rect, and rows or columns that
// fall outside the plane are skipped.
void setData(PixelPlane& dst, const IRect& rect, const void* buffer, unsigned stride, const CMM::cProcessing* t)
{
    const IRect area = rect & dst.rect();
    const Formats f = FormatsOf(t);
    if (area.isEmpty() || !f.ok() || !Holds(dst, f.out))
        return;
    const DataChannel* ch = FirstChannel(dst, f.out);
    if (!ch)
        return;
    const unsigned ips = f.in.pixelSize();
    alignas(16) uint8_t row[kTile * 16 * 4];
    const uint8_t* base = static_cast<const uint8_t*>(buffer);
    TileReadWrite wc[PixelFormat::kMaxChannels];
    for (int ty = area.top / kTile; ty * kTile < area.bottom; ++ty) {
        for (int tx = area.left / kTile; tx * kTile < area.right; ++tx) {
            const IRect piece = TileRect(tx, ty) & area;
            getWLockedTiles(wc, dst, f.out, piece, ch->tileIndex(tx, ty), TileReadWrite::FullCheck);
            const uint8_t* at = base + size_t(piece.top - rect.top) * stride + size_t(piece.left - rect.left) * ips;
            for (int r = 0; r < piece.height(); ++r) {
                // Here the transform reads the caller's memory directly and the scratch row takes
                // its output, ready to be split into channels.
                t->Do(at + size_t(r) * stride, row, piece.width());
                flat2Channels(wc, row, f.out, StartOf(piece.left, piece.top + r), piece.width());
            }
        }
    }
    // Closes the tiles of the last piece; earlier ones were finished by getWLockedTiles as it
    // moved on.
    for (TileReadWrite& w : wc)
        w.done();
}

void fill(PixelPlane& dst, const IRect& rect, const void* pixel, const CMM::cProcessing* t)
{
    fill(dst, Nuvel::Detail::tRegion<int>(rect), pixel, t);
}

void fill(PixelPlane& dst, const Nuvel::Detail::tRegion<int>& region, const void* pixel, const CMM::cProcessing* t)
{
    const Formats f = FormatsOf(t);
    if (!f.ok() || !Holds(dst, f.out))
        return;
    alignas(16) uint8_t out[16 * 4];
    // Converted before the loop, so the cost of the transform does not depend on how many
    // rectangles the region has.
    t->Do(pixel, out, 1);
    for (const IRect& r : region) {
        for (int i = 0; i < f.out.count(); ++i) {
            if (f.out[i].channel == chNone)
                continue;
            if (DataChannel* ch = dst.channelWriteOnly(r, Channel(f.out[i].channel)))
                ch->fillRect(r, out + f.out.offset(i));
        }
    }
}

Nuvel::SmartPtr<CMM::cProcessing> tGetProcessingCMM(const PixelPlane& src, const PixelPlane& dst)
{
    // Only colour formats are passed, so the transform does not cover alpha or user channels;
    // copyColorMatched moves those separately.
    return GetProcessingCMM(src.pixelFormat(cfColor), src.profile(), dst.pixelFormat(cfColor), dst.profile());
}

namespace {

// Copies samples without conversion. A channel that is absent from either plane, or has different
// types in the two, is silently left out.
void CopyChannels(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const IRect& rect, const IPoint& point)
{
    for (int c = 1; c < kChannelCount; ++c) {
        if (!set.has(c))
            continue;
        const DataChannel* s = src.channelReadOnly(Channel(c));
        if (!s || !dst.channelReadOnly(Channel(c)) || dst.channelReadOnly(Channel(c))->type() != s->type())
            continue;
        const IRect sr = rect & src.rect();
        if (sr.isEmpty())
            continue;
        // Moves the target by what clipping took off the source. With rect.left = -10, a source
        // starting at 0 and point.x = 100, the copy lands at 110.
        const IPoint to(point.x + sr.left - rect.left, point.y + sr.top - rect.top);
        const IRect target = IRect(to, sr.size()) & dst.rect();
        // Tested before write access is requested, so a copy that misses the destination leaves
        // its channels alone.
        if (target.isEmpty())
            continue;
        if (DataChannel* d = dst.channelWriteOnly(target, Channel(c)))
            d->copy(*s, sr, to);
    }
}

} // namespace

void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const IRect& rect, const IPoint& point)
{
    const auto t = tGetProcessingCMM(src, dst);
    if (t) {
        copy(dst, src, t.get(), rect, point);
        CopyChannels(dst, src, src.channelSet(cfAlpha | cfUser), rect, point);
    } else {
        // Without a transform the colour channels travel with the others, sample for sample.
        CopyChannels(dst, src, src.channelSet(cfAll), rect, point);
    }
}

void copyColorMatched(PixelPlane& dst, const PixelPlane& src, const Nuvel::Detail::tRegion<int>& region, const IPoint& offset)
{
    for (const IRect& r : region)
        copyColorMatched(dst, src, r, IPoint(r.left + offset.x, r.top + offset.y));
}

} // namespace DataStorage
} // namespace Nuvel
