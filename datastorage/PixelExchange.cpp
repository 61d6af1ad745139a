// Pixel exchange between containers and caller buffers, and fills.

#include "datastorage/PixelExchange.h"

#include "datastorage/ContainerAccess.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/FillBySample.h"

#include <algorithm>
#include <cstdint>

namespace Nuvel {
namespace DataStorage {

namespace {

constexpr int kSide = DataChannel::TileSide;

// Calls f(piece, tile index) for the pieces of r (inside the container),
// tile rows outer.
template <class F>
void forEachPiece(const IRect& r, int tilesAcross, F&& f)
{
    // The first tile index rounds down and the end index rounds up, which needs coordinates of
    // zero or more; clipping to the container comes first for that reason. A rectangle from x =
    // 100 to 200 covers tiles 1 to 3, in pieces 100 to 128, 128 to 192 and 192 to 200.
    for (int ty = r.top / kSide; ty < (r.bottom + kSide - 1) / kSide; ++ty)
        for (int tx = r.left / kSide; tx < (r.right + kSide - 1) / kSide; ++tx) {
            const IRect piece = IRect(tx * kSide, ty * kSide, tx * kSide + kSide, ty * kSide + kSide) & r;
            if (!piece.isEmpty())
                f(piece, tx + tilesAcross * ty);
        }
}

// Index, in samples, of the piece's first sample within its tile: left 100 and top 70 give 6 * 64
// + 36 = 420. Callers multiply it by the element size to get bytes.
inline int inTile(const IRect& piece) { return (piece.top % kSide) * kSide + piece.left % kSide; }

template <class C>
void tGetData(const C& src, const IRect& rect, void* buffer, unsigned stride, const PixelFormat& format)
{
    using A = typename Access::Of<C>::type;
    // Only the part of rect inside the container is delivered; buffer bytes for pixels outside it
    // are not touched.
    const IRect r = rect & A::area(src);
    if (r.isEmpty() || !buffer)
        return;
    const int pixelSize = int(format.pixelSize());
    forEachPiece(r, A::tilesAcross(src), [&](const IRect& piece, int tile) {
        // The buffer's origin is the corner of the requested rect, not of the clipped one. With
        // rect.left = -10 and four bytes a pixel, the piece at x = 0 starts 40 bytes into the row.
        // Widening to 64 bits before multiplying keeps large offsets from overflowing an int.
        uint8_t* at = static_cast<uint8_t*>(buffer) + int64_t(piece.left - rect.left) * pixelSize +
            int64_t(piece.top - rect.top) * stride;
        for (int i = 0; i < format.count(); ++i) {
            const ChannelDescriptor& d = format[i];
            // Entries without a positive channel number are skipped, so their bytes in the buffer
            // keep what the caller put there.
            if (d.channel <= 0)
                continue;
            const Channel c = Channel(d.channel);
            const int size = sampleSize(d.type);
            uint8_t* dst = at + format.offset(i);
            if (!A::has(src, c)) {
                // A container without alpha reads as fully opaque. Other absent channels leave
                // their bytes in the buffer as they were.
                if (c != chAlpha)
                    continue;
                const uint8_t opaque = 255;
                uint8_t value[8] = {};
                // Opaque is stated as the 8-bit value 255 and converted once to the entry's type,
                // then repeated over the piece.
                convertMemory(value, &opaque, d.type, ChannelType_u8, 1);
                fillBySample2D(dst, value, size, piece.width(), piece.height(), pixelSize, int(stride));
                continue;
            }
            const DataChannel* ch = A::read(src, piece, c);
            if (!ch)
                continue;
            // A uniform tile needs neither a cursor nor a conversion per pixel: its one value is
            // converted once, if the types differ, and then repeated. When the conversion fails,
            // the piece's bytes stay unchanged.
            if (ch->isTileMonotone(tile)) {
                uint8_t raw[DataChannel::MaxOpaqueSampleSize + 1] = {}, value[DataChannel::MaxOpaqueSampleSize + 1] = {};
                ch->getTileMonotoneValue(tile, raw);
                const uint8_t* sample = raw;
                if (ch->type() != d.type) {
                    if (!convertMemory(value, raw, d.type, ch->type(), 1))
                        continue;
                    sample = value;
                }
                fillBySample2D(dst, sample, size, piece.width(), piece.height(), pixelSize, int(stride));
                continue;
            }
            DataChannel::TileReadOnly cursor(ch, tile);
            // This points into the cursor's tile data, so the cursor has to stay in scope until
            // the conversion below is done.
            const uint8_t* from = static_cast<const uint8_t*>(cursor.data()) + size_t(inTile(piece)) * ch->elementSize();
            // Destination steps are those of the caller's pixels, source steps those of a planar
            // tile. With four-byte samples the source advances 4 bytes a pixel and 256 bytes a
            // row.
            convertMemory2D(dst, from, d.type, ch->type(), piece.width(), piece.height(), pixelSize,
                ch->elementSize(), int(stride), kSide * ch->elementSize());
        }
    });
}

template <class C>
void tGetPalette(const C& src, const IRect& rect, void* buffer, unsigned stride, const DataPalette& palette)
{
    using A = typename Access::Of<C>::type;
    // Without an index channel there is nothing to look up, and the buffer stays as it was.
    const IRect r = rect & A::area(src);
    if (r.isEmpty() || !buffer || !A::has(src, chIndexed))
        return;
    // Works like tGetData with a fixed pixel of four bytes, the size of a palette colour. A return
    // inside the lambda ends only the current piece.
    forEachPiece(r, A::tilesAcross(src), [&](const IRect& piece, int tile) {
        uint8_t* at = static_cast<uint8_t*>(buffer) + int64_t(piece.left - rect.left) * 4 +
            int64_t(piece.top - rect.top) * stride;
        const DataChannel* ch = A::read(src, piece, chIndexed);
        if (!ch)
            return;
        if (ch->isTileMonotone(tile)) {
            uint8_t raw[DataChannel::MaxOpaqueSampleSize + 1] = {};
            ch->getTileMonotoneValue(tile, raw);
            // One lookup serves the whole piece. The index is a single byte, as in the loop for
            // other tiles below.
            const uint32_t colour = palette.colors[raw[0]];
            fillBySample2D(at, &colour, 4, piece.width(), piece.height(), int(stride));
            return;
        }
        DataChannel::TileReadOnly cursor(ch, tile);
        // Index bytes: the first byte of each sample, whatever the type.
        const int es = ch->elementSize();
        const uint8_t* from = static_cast<const uint8_t*>(cursor.data()) + size_t(inTile(piece)) * es;
        for (int y = 0; y < piece.height(); ++y) {
            // Rows are written as 32-bit integers, so buffer and stride should keep each row start
            // aligned for uint32_t.
            uint32_t* out = reinterpret_cast<uint32_t*>(at + int64_t(y) * stride);
            const uint8_t* row = from + size_t(y) * kSide * es;
            for (int x = 0; x < piece.width(); ++x)
                out[x] = palette.colors[row[size_t(x) * es]];
        }
    });
}

template <class C>
void tSetData(C& dst, const IRect& rect, const void* buffer, unsigned stride, const PixelFormat& format)
{
    using A = typename Access::Of<C>::type;
    // Buffer pixels that fall outside the container are ignored.
    const IRect r = rect & A::area(dst);
    if (r.isEmpty() || !buffer)
        return;
    const int pixelSize = int(format.pixelSize());
    forEachPiece(r, A::tilesAcross(dst), [&](const IRect& piece, int tile) {
        const uint8_t* at = static_cast<const uint8_t*>(buffer) + int64_t(piece.left - rect.left) * pixelSize +
            int64_t(piece.top - rect.top) * stride;
        for (int i = 0; i < format.count(); ++i) {
            const ChannelDescriptor& d = format[i];
            // Channels the container does not have are skipped, not created.
            if (d.channel <= 0 || !A::has(dst, Channel(d.channel)))
                continue;
            DataChannel* ch = A::write(dst, piece, Channel(d.channel));
            if (!ch)
                continue;
            // A piece that is a whole tile is written whole: not copied before.
            const bool whole = piece.width() == kSide && piece.height() == kSide;
            // Any other piece shares its tile with samples that must survive, hence Keep. That
            // includes pieces cut short by the container's edge: in an area 100 wide, the second
            // tile's piece is only 36 wide.
            DataChannel::TileReadWrite cursor(ch, tile, DataChannel::TileReadWrite::FullCheck,
                whole ? DataChannel::TileReadWrite::Overwrite : DataChannel::TileReadWrite::Keep);
            uint8_t* to = static_cast<uint8_t*>(cursor.data()) + size_t(inTile(piece)) * ch->elementSize();
            // The reverse of the conversion in tGetData: the channel decides the target type, and
            // the caller's pixels are the source with their own pixel and row steps.
            convertMemory2D(to, at + format.offset(i), ch->type(), d.type, piece.width(), piece.height(),
                ch->elementSize(), pixelSize, kSide * ch->elementSize(), int(stride));
            // Called after the last write through the pointer taken from the cursor.
            cursor.done();
        }
    });
}

// The sample of each entry in its channel's type; fills each rectangle the
// callback gives (already clipped where the form wants it).
template <class C, class Rects>
void tFill(C& dst, const void* pixel, const PixelFormat& format, Rects&& rectsFor)
{
    using A = typename Access::Of<C>::type;
    if (!pixel)
        return;
    // Entries are handled one after another, each over all its rectangles. rectsFor receives the
    // channel and a callback, and decides which rectangles the callback sees; a channel given none
    // is never opened for writing.
    for (int i = 0; i < format.count(); ++i) {
        const ChannelDescriptor& d = format[i];
        const Channel c = Channel(d.channel);
        if (d.channel <= 0 || !A::has(dst, c))
            continue;
        const uint8_t* raw = static_cast<const uint8_t*>(pixel) + format.offset(i);
        rectsFor(c, [&](const IRect& r) {
            DataChannel* ch = A::write(dst, r, c);
            if (!ch)
                return;
            // Conversion happens per rectangle because the target type is known only once the
            // channel has been obtained for writing. If it fails, that rectangle is left unfilled
            // and the next one is still tried.
            uint8_t value[DataChannel::MaxOpaqueSampleSize + 1] = {};
            const void* sample = raw;
            if (ch->type() != d.type) {
                if (!convertMemory(value, raw, ch->type(), d.type, 1))
                    return;
                sample = value;
            }
            ch->fillRect(r, sample);
        });
    }
}

// Passes the rectangle on as given, not clipped to the container's area as the region and dirty
// forms do, and uses it for every channel of the format.
template <class C>
void tFillRect(C& dst, const IRect& rect, const void* pixel, const PixelFormat& format)
{
    if (rect.isEmpty())
        return;
    tFill(dst, pixel, format, [&](Channel, auto&& fillOne) { fillOne(rect); });
}

// Every channel gets the same rectangles. Each is clipped on its own, and those wholly outside the
// container are dropped before the channel is asked for write access.
template <class C>
void tFillRegion(C& dst, const Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    using A = typename Access::Of<C>::type;
    tFill(dst, pixel, format, [&](Channel, auto&& fillOne) {
        for (const IRect& r : region) {
            const IRect clipped = r & A::area(dst);
            if (!clipped.isEmpty())
                fillOne(clipped);
        }
    });
}

// Each channel is filled only over its own dirty rectangles, which is why tFill passes the channel
// to rectsFor. A channel with no dirty rectangles is left alone.
template <class C>
void tFillDirty(C& dst, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format)
{
    using A = typename Access::Of<C>::type;
    tFill(dst, pixel, format, [&](Channel c, auto&& fillOne) {
        for (const IRect& r : dirty[c]) {
            const IRect clipped = r & A::area(dst);
            if (!clipped.isEmpty())
                fillOne(clipped);
        }
    });
}

} // namespace

// The overloads bind the templates above to the three container types, with Access::Of choosing
// the matching accessors. Supporting another container takes an Access specialisation and a set of
// these lines.
void getData(const PixelPlane& s, const IRect& r, void* b, unsigned st, const PixelFormat& f) { tGetData(s, r, b, st, f); }
void getData(const PyramidLevel& s, const IRect& r, void* b, unsigned st, const PixelFormat& f) { tGetData(s, r, b, st, f); }
void getData(const DataPyramid& s, const IRect& r, void* b, unsigned st, const PixelFormat& f) { tGetData(s, r, b, st, f); }
// Overload resolution on the last argument separates palette lookup from plain channel reading.
void getData(const PixelPlane& s, const IRect& r, void* b, unsigned st, const DataPalette& p) { tGetPalette(s, r, b, st, p); }
void getData(const PyramidLevel& s, const IRect& r, void* b, unsigned st, const DataPalette& p) { tGetPalette(s, r, b, st, p); }
void getData(const DataPyramid& s, const IRect& r, void* b, unsigned st, const DataPalette& p) { tGetPalette(s, r, b, st, p); }
void setData(PixelPlane& d, const IRect& r, const void* b, unsigned st, const PixelFormat& f) { tSetData(d, r, b, st, f); }
void setData(PyramidLevel& d, const IRect& r, const void* b, unsigned st, const PixelFormat& f) { tSetData(d, r, b, st, f); }
void setData(DataPyramid& d, const IRect& r, const void* b, unsigned st, const PixelFormat& f) { tSetData(d, r, b, st, f); }
// The second argument selects the form of fill: a rectangle, a region common to all channels, or
// dirty rectangles per channel.
void fill(PixelPlane& d, const IRect& r, const void* p, const PixelFormat& f) { tFillRect(d, r, p, f); }
void fill(PyramidLevel& d, const IRect& r, const void* p, const PixelFormat& f) { tFillRect(d, r, p, f); }
void fill(DataPyramid& d, const IRect& r, const void* p, const PixelFormat& f) { tFillRect(d, r, p, f); }
void fill(PixelPlane& d, const Detail::tRegion<int>& g, const void* p, const PixelFormat& f) { tFillRegion(d, g, p, f); }
void fill(PyramidLevel& d, const Detail::tRegion<int>& g, const void* p, const PixelFormat& f) { tFillRegion(d, g, p, f); }
void fill(DataPyramid& d, const Detail::tRegion<int>& g, const void* p, const PixelFormat& f) { tFillRegion(d, g, p, f); }
void fill(PixelPlane& d, const ChannelsDirty& c, const void* p, const PixelFormat& f) { tFillDirty(d, c, p, f); }
void fill(PyramidLevel& d, const ChannelsDirty& c, const void* p, const PixelFormat& f) { tFillDirty(d, c, p, f); }
void fill(DataPyramid& d, const ChannelsDirty& c, const void* p, const PixelFormat& f) { tFillDirty(d, c, p, f); }

} // namespace DataStorage
} // namespace Nuvel
