/*
 * Mirrors and quarter-turns channels stored as tiles of 64 x 64 samples, one destination tile at a
 * time. For each tile the matching source rectangle is worked out first and then split along the
 * source tile borders, so an inner copy stays within one source and one destination tile. flipCopy
 * writes straight into its destination and converts between sample types. rotateStorage90 builds
 * the turned result in a work copy, through rotateByType and the rotateChannel90 instance of the
 * sample type, and swaps it in at the end.
 */
#include "datastorage/resample/FlipRotate.h"

#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/FillBySample.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/ImageAccess.h"
#include "datastorage/resample/ProgressScope.h"

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace DataStorage {

using namespace Detail;

// S may reach outside the source, and its target area at `point` outside dst; what is cut off is
// neither read nor written. The mirror axis is that of the uncut rectangles, so a flip cut by an
// edge yields part of the full flip, not a flip of the visible part.
void flipCopy(DataChannel& dst, const DataChannel& srcIn, IRect S, IPoint point, QFlags<eFlipMode> mode)
{
    // A copy within one channel reads from a sharing copy of it.
    DataChannel::ptr_t own;
    // With overlapping rectangles, tiles already written would otherwise be read back as source.
    if (&srcIn == &dst)
        own = DataChannel::ptr_t(new DataChannel(srcIn));
    const DataChannel& src = own ? *own : srcIn;
    const bool lr = mode.testFlag(FlipLeftRight), tb = mode.testFlag(FlipTopBottom);
    IRect D(point.x, point.y, point.x + (S.right - S.left), point.y + (S.bottom - S.top));
    const int sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
    // Trim both rectangles by the same amount, keeping the mirror pairing.
    if (S.left < 0) {
        (lr ? D.right : D.left) += lr ? S.left : -S.left;
        // Reset only after D has used the negative value. Flipped left-right, S columns -2..8 and
        // D columns 10..20 leave D at 10..18: source column 0 lands on 17, column 7 on 10.
        S.left = 0;
    }
    if (S.right > sw) {
        const int e = S.right - sw;
        (lr ? D.left : D.right) += lr ? e : -e;
        S.right = sw;
    }
    if (S.top < 0) {
        (tb ? D.bottom : D.top) += tb ? S.top : -S.top;
        S.top = 0;
    }
    if (S.bottom > sh) {
        const int e = S.bottom - sh;
        (tb ? D.top : D.bottom) += tb ? e : -e;
        S.bottom = sh;
    }
    // S now lies inside the source. Cutting D to dst can only shrink S further, so this second
    // round cannot push it out again.
    if (D.left < 0) {
        (lr ? S.right : S.left) += lr ? D.left : -D.left;
        D.left = 0;
    }
    if (D.right > dw) {
        const int e = D.right - dw;
        (lr ? S.left : S.right) += lr ? e : -e;
        D.right = dw;
    }
    if (D.top < 0) {
        (tb ? S.bottom : S.top) += tb ? D.top : -D.top;
        D.top = 0;
    }
    if (D.bottom > dh) {
        const int e = D.bottom - dh;
        (tb ? S.top : S.bottom) += tb ? e : -e;
        D.bottom = dh;
    }
    // Rectangles that miss a channel come out inverted: S columns 300..310 of a source 200 wide
    // end as 300..200.
    if (S.isEmpty() || D.isEmpty())
        return;

    const int st = src.type(), dt = dst.type();
    const int ss = src.elementSize(), ds = dst.elementSize();
    unsigned char value[8], converted[8];
    DataChannel::TileReadWrite out(&dst, -1);
    DataChannel::TileReadOnly in(&src, -1);
    // D has no negative coordinates here, so the division rounds down to the first tile and the +
    // 63 rounds up past the last: rows 70..130 visit tile rows 1 and 2.
    for (int ty = D.top / 64; ty < (D.bottom + 63) / 64; ++ty) {
        for (int tx = D.left / 64; tx < (D.right + 63) / 64; ++tx) {
            const IRect P = IRect(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & D;
            // The source area of this destination piece.
            const int ax0 = lr ? S.left + (D.right - P.right) : S.left + (P.left - D.left);
            // On a flipped axis the offset counts from the far edge. Flipping rows 0..100 onto
            // themselves, destination rows 0..64 read source rows 36..100, and rows 64..100 read
            // 0..36.
            const int ay0 = tb ? S.top + (D.bottom - P.bottom) : S.top + (P.top - D.top);
            const IRect A(ax0, ay0, ax0 + P.width(), ay0 + P.height());
            out.switchTo(dst.tileIndex(tx, ty));
            unsigned char* tile = static_cast<unsigned char*>(out.data());
            // A is at most 64 x 64 but need not line up with the source tiles, so it can touch up
            // to four of them.
            for (int sy = A.top / 64; sy < (A.bottom + 63) / 64; ++sy) {
                for (int sx = A.left / 64; sx < (A.right + 63) / 64; ++sx) {
                    const IRect Q = IRect(sx * 64, sy * 64, sx * 64 + 64, sy * 64 + 64) & A;
                    // Destination position of Q's top-left sample, and the
                    // strides that walk the destination as Q is read.
                    const int qx = lr ? D.right - 1 - (Q.left - S.left) : D.left + (Q.left - S.left);
                    const int qy = tb ? D.bottom - 1 - (Q.top - S.top) : D.top + (Q.top - S.top);
                    unsigned char* d = tile + (size_t(qy & 63) * 64 + size_t(qx & 63)) * ds;
                    // The source is read forward, so a flipped axis walks the destination backward
                    // from d.
                    const int pixelStride = lr ? -ds : ds, rowStride = tb ? -64 * ds : 64 * ds;
                    const int index = src.tileIndex(sx, sy);
                    // A tile of one value looks the same mirrored, so the value is converted once
                    // and filled in.
                    if (src.isTileMonotone(index)) {
                        src.getTileMonotoneValue(index, value);
                        const unsigned char* v = value;
                        if (st != dt) {
                            convertMemory(converted, value, dt, st, 1);
                            v = converted;
                        }
                        // The mirrored piece's top-left corner in the tile.
                        const int left = lr ? (qx & 63) - (Q.width() - 1) : (qx & 63);
                        // The fill runs forward, while qx and qy name the far corner on a flipped
                        // axis. With qy & 63 = 63 and 28 rows it has to start at row 36.
                        const int top = tb ? (qy & 63) - (Q.height() - 1) : (qy & 63);
                        fillBySample2D(tile + (size_t(top) * 64 + size_t(left)) * ds, v, ds, Q.width(), Q.height(),
                                       64 * ds);
                        continue;
                    }
                    in.switchTo(index);
                    const unsigned char* s =
                        static_cast<const unsigned char*>(in.data()) + (size_t(Q.top & 63) * 64 + (Q.left & 63)) * ss;
                    convertMemory2D(d, s, dt, st, Q.width(), Q.height(), pixelStride, ss, rowStride, 64 * ss);
                }
            }
        }
    }
}

namespace {

// Source rectangle of a destination rectangle Q under the rotation.
IRect rotatedSource(const IRect& Q, bool ccw, int w, int h)
{
    // The reversed axis swaps its half-open ends: with h = 100, Q columns 0..64 come from source
    // rows 36..100.
    if (!ccw) // dst(x, y) = src(y, h - 1 - x)
        return IRect(Q.top, h - Q.right, Q.bottom, h - Q.left);
    // dst(x, y) = src(w - 1 - y, x)
    return IRect(w - Q.bottom, Q.left, w - Q.top, Q.right);
}

// For float types NaN differs from itself, so several tiles of NaN take the per-piece path below
// instead of the uniform fill.
template <class T>
bool sameValue(T a, T b)
{
    return a == b;
}

} // namespace

// dst must already have the turned size. If either channel is not of type T, dst stays untouched.
// Writing goes directly into dst, so a cancel leaves the tiles done so far in it.
template <class T>
void rotateChannel90(bool ccw, const DataChannel* src, DataChannel* dst, ProgressData* progress)
{
    ProgressScope scope(progress);
    if (src->type() != channelTypeOf<T>() || dst->type() != channelTypeOf<T>())
        return;
    const int w = src->width(), h = src->height();
    T v;
    // A source of one value needs no mapping; the whole fill counts as a single step.
    if (src->isMonotone(&v)) {
        progressEstimate(progress, 1);
        dst->fillRect(IRect(0, 0, dst->width(), dst->height()), &v);
        progressStep(progress);
        return;
    }
    const int across = (dst->width() + 63) / 64, down = (dst->height() + 63) / 64;
    progressEstimate(progress, across * down);
    const IRect dstRect(0, 0, dst->width(), dst->height());
    DataChannel::TileReadOnly in(src, -1);
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            const int index = dst->tileIndex(tx, ty);
            const IRect Q = IRect(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & dstRect;
            const IRect A = rotatedSource(Q, ccw, w, h) & src->rect();
            // All source tiles uniform with one value: a uniform tile.
            bool uniform = true, first = true;
            T value{};
            for (int sy = A.top / 64; uniform && sy < (A.bottom + 63) / 64; ++sy)
                for (int sx = A.left / 64; uniform && sx < (A.right + 63) / 64; ++sx) {
                    const int si = src->tileIndex(sx, sy);
                    if (!src->isTileMonotone(si)) {
                        uniform = false;
                        break;
                    }
                    T t;
                    src->getTileMonotoneValue(si, &t);
                    if (first)
                        value = t;
                    else if (!sameValue(t, value))
                        uniform = false;
                    first = false;
                }
            // While `first` is still set no source tile has been looked at, and `value` is just
            // T{}, not a sample.
            if (uniform && !first) {
                dst->tileFill(index, &value);
            } else {
                DataChannel::TileReadWrite out(dst, index);
                T* o = out.samples<T>();
                for (int sy = A.top / 64; sy < (A.bottom + 63) / 64; ++sy) {
                    for (int sx = A.left / 64; sx < (A.right + 63) / 64; ++sx) {
                        const IRect P = IRect(sx * 64, sy * 64, sx * 64 + 64, sy * 64 + 64) & A;
                        // dp inverts rotatedSource for this piece. Clockwise with h = 100, source
                        // rows 36..64 go to columns 36..64 and rows 64..100 to columns 0..36. P is
                        // cut from A, so dp stays inside this destination tile and masking with 63
                        // gives positions in it.
                        const int si = src->tileIndex(sx, sy);
                        // The destination piece of P.
                        const IRect dp = ccw ? IRect(P.top, w - P.right, P.bottom, w - P.left)
                                             : IRect(h - P.bottom, P.left, h - P.top, P.right);
                        if (src->isTileMonotone(si)) {
                            T t;
                            src->getTileMonotoneValue(si, &t);
                            fillBySample2D(o + (dp.top & 63) * 64 + (dp.left & 63), &t, sizeof(T), dp.width(),
                                           dp.height(), 64 * int(sizeof(T)));
                            continue;
                        }
                        in.switchTo(si);
                        const T* s = in.samples<T>();
                        // Walks the destination row by row, which reads the source along a column:
                        // upward when clockwise, downward when counterclockwise.
                        for (int y = dp.top; y < dp.bottom; ++y) {
                            T* row = o + (y & 63) * 64;
                            for (int x = dp.left; x < dp.right; ++x) {
                                const int sxp = ccw ? w - 1 - y : y;
                                const int syp = ccw ? x : h - 1 - x;
                                row[x & 63] = s[(syp & 63) * 64 + (sxp & 63)];
                            }
                        }
                    }
                }
            }
            // Polled after the tile is complete, so a cancel never leaves a tile half turned.
            if (progressCancelled(progress))
                return;
            progressStep(progress);
        }
    }
}

namespace {

// Runs the rotation instance of a sample type; false for other types.
bool rotateByType(int type, bool ccw, const DataChannel* src, DataChannel* dst, ProgressData* progress)
{
    // True says that an instance was called, not that it finished; a cancelled rotation returns
    // true as well.
    switch (type) {
    case ChannelType_u8:
        rotateChannel90<unsigned char>(ccw, src, dst, progress);
        return true;
    case ChannelType_u16:
        rotateChannel90<unsigned short>(ccw, src, dst, progress);
        return true;
    case ChannelType_float:
        rotateChannel90<float>(ccw, src, dst, progress);
        return true;
    case ChannelType_double:
        rotateChannel90<double>(ccw, src, dst, progress);
        return true;
    default:
        return false;
    }
}

} // namespace

// Turns the channel in place: 300 x 200 becomes 200 x 300.
void rotateStorage90(bool ccw, DataChannel& channel, ProgressData* progress)
{
    // Starting from a copy gives the work channel the same sample type, which rotateChannel90
    // demands of both sides.
    DataChannel work(channel);
    work.resize(ISize(channel.height(), channel.width()), false);
    // Swap only when a rotation ran to its end: another type, or a cancel,
    // leaves the channel as it was.
    if (rotateByType(channel.type(), ccw, &channel, &work, progress) && !progressCancelled(progress))
        channel.swap(work);
}

// Turns all channels of a plane together, or leaves the plane as it was on a cancel or when its
// common type is outside the accepted range.
template <>
void rotateStorage90<PixelPlane>(bool ccw, PixelPlane& plane, ProgressData* progress)
{
    ProgressScope scope(progress);
    const int type = plane.commonType();
    if (type < ChannelType_double || type > ChannelType_u8)
        return;
    PixelPlane work(plane);
    work.resize(ISize(plane.height(), plane.width()), false);
    const ChannelSet set = plane.channelSet(cfAll);
    for (Channel c : set) {
        // Equal share of the progress for each channel, set before the rotation opens its own
        // scope: 0.25 each for four channels.
        progressComplexity(progress, 1.0 / set.count());
        rotateByType(type, ccw, plane.channelReadOnly(c), work.channelReadWrite(c), progress);
        if (progressCancelled(progress))
            return;
    }
    // Swapped once after the last channel, so the plane never mixes turned and unturned channels.
    plane.swap(work);
}

// The template body lives in this source file, so other files can link only to the types
// instantiated here; they match the cases of rotateByType.
template void rotateChannel90<unsigned char>(bool, const DataChannel*, DataChannel*, ProgressData*);
template void rotateChannel90<unsigned short>(bool, const DataChannel*, DataChannel*, ProgressData*);
template void rotateChannel90<float>(bool, const DataChannel*, DataChannel*, ProgressData*);
template void rotateChannel90<double>(bool, const DataChannel*, DataChannel*, ProgressData*);

} // namespace DataStorage
} // namespace Nuvel
