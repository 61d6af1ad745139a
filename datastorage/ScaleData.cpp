// The dispatcher, the two-to-one reductions, nearest-sample rescaling, the
// boxed choice and the interpolating methods of scaleData.

#include "datastorage/ScaleData.h"

#include "datastorage/FloatToInt.h"
#include "datastorage/ScaleDataBoxed.h"
#include "datastorage/resample/RescaleWeights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Nuvel {
namespace DataStorage {

namespace {

constexpr int kSide = DataChannel::TileSide;

// The full tile, not clipped to any channel; callers intersect it with the area they work on.
inline IRect tileRect(int tx, int ty) { return IRect(tx * kSide, ty * kSide, tx * kSide + kSide, ty * kSide + kSide); }

// Runs f with a null pointer of the sample type of code `type`; false for
// any other type.
template <class F>
bool withSampleType(int type, F&& f)
{
    // The pointer is only a type tag: the callers' lambdas take the sample type from it and never
    // read through it. Each case instantiates f, so f has to compile for all four types, and its
    // result becomes the result here.
    switch (type) {
    case -1: return f(static_cast<unsigned char*>(nullptr));
    case -2: return f(static_cast<unsigned short*>(nullptr));
    case -3: return f(static_cast<float*>(nullptr));
    case -4: return f(static_cast<double*>(nullptr));
    default: return false;
    }
}

// Also serves as the null check of the scaleData specialisations. The loops below address both
// channels with one sample type and convert nothing, so differing types are refused.
inline bool sameTypes(const DataChannel* d, const DataChannel* s) { return d && s && d->type() == s->type(); }

// ---- two-to-one reductions ----------------------------------------------

// Truncation to int64 as the pick rule wants it (NaN and huge values give
// the most negative value).
template <class T>
inline int64_t pickBits(T v)
{
    if constexpr (std::is_integral<T>::value)
        return int64_t(v);
    else
        return truncToInt64(v);
}

struct AverageKernel {
    template <class T>
    static T block(T a, T b, T c, T d)
    {
        // Four 16-bit samples add up to at most 262140, which fits 32 bits. The mean of a block
        // rounds down: 1, 2, 2, 2 sum to 7 and give 1.
        if constexpr (std::is_integral<T>::value)
            return T((uint32_t(a) + b + c + d) >> 2);
        else
            return T((((a + b) + c) + d) / T(4));
    }
    template <class T>
    static T half(T p, T q)
    {
        // Unlike the mean of four, the mean of two rounds up: 1 and 2 give (1 + 2 + 1) >> 1 = 2.
        if constexpr (std::is_integral<T>::value)
            return T((uint32_t(p) + q + 1) >> 1);
        else
            return T((p + q) / T(2));
    }
};

// Returns one of the given samples and never a computed value, so an index stays an index that
// occurs in the source. The choice depends only on the sample values, which makes it repeatable.
struct PickKernel {
    template <class T>
    static T block(T a, T b, T c, T d)
    {
        if constexpr (std::is_integral<T>::value) {
            (void)a, (void)c, (void)d;
            return b; // bit 16 and 17 of the xor of 8/16-bit samples are 0: k = 1
        } else {
            const uint64_t X = uint64_t(pickBits(a) ^ pickBits(b) ^ pickBits(c) ^ pickBits(d));
            // Bits 16 and 17 of the combined xor, with bit 16 flipped, choose the sample. If all
            // four truncate to 0 the selector is 1 and b is taken; a = 65536 with the rest 0 gives
            // 0 and takes a; a = 131072 with the rest 0 gives 3 and takes d.
            switch (((X ^ 65536u) >> 16) & 3u) {
            case 0: return a;
            case 1: return b;
            case 2: return c;
            default: return d;
            }
        }
    }
    template <class T>
    static T half(T p, T q)
    {
        if constexpr (std::is_integral<T>::value) {
            (void)p;
            return q;
        } else {
            // The same rule with one bit: values that agree in bit 16 after truncation give q,
            // values that differ there give p. Integer samples of 8 or 16 bits cannot differ
            // there, hence the plain q above.
            return ((~uint64_t(pickBits(p) ^ pickBits(q)) >> 16) & 1u) ? q : p;
        }
    }
};

template <class Kernel, class T>
void reduceTile(const T* src, int sx0, int sy0, int sx1, int sy1, T* dst, int dx0, int dy0)
{
    // src and dst address their tiles by position modulo 64.
    const int ex = sx0 + ((sx1 - sx0) & ~1), ey = sy0 + ((sy1 - sy0) & ~1);
    // Whole 2 x 2 blocks come first; an odd last column, an odd last row and their common corner
    // follow separately. For columns 0 to 5, ex is 4: two blocks fill outputs 0 and 1, and column
    // 4 alone fills output 2. The area must lie within one source tile and start on even
    // coordinates, so that c + 1 and the row below stay in that tile.
    for (int y = sy0; y < ey; y += 2) {
        const T* r0 = src + (y % kSide) * kSide;
        const T* r1 = r0 + kSide;
        // A source tile fills a quarter of a destination tile, so the output row starts from dy0
        // and wraps at 64: source rows 64 to 127 land in rows 32 to 63.
        T* out = dst + ((dy0 + (y - sy0) / 2) % kSide) * kSide;
        int dx = dx0;
        for (int x = sx0; x < ex; x += 2, ++dx) {
            const int c = x % kSide;
            out[dx % kSide] = Kernel::block(r0[c], r0[c + 1], r1[c], r1[c + 1]);
        }
        // The loop leaves dx one past the last block, which is the output column of the unpaired
        // source column.
        if (ex < sx1)
            out[dx % kSide] = Kernel::half(r0[ex % kSide], r1[ex % kSide]);
    }
    if (ey < sy1) {
        const T* r = src + (ey % kSide) * kSide;
        T* out = dst + ((dy0 + (ey - sy0) / 2) % kSide) * kSide;
        int dx = dx0;
        for (int x = sx0; x < ex; x += 2, ++dx)
            out[dx % kSide] = Kernel::half(r[x % kSide], r[x % kSide + 1]);
        // The corner of an area odd in both directions has no partner and is copied.
        if (ex < sx1)
            out[dx % kSide] = r[ex % kSide];
    }
}

// Halves a source area tile by tile, with the kernel deciding how samples combine. The rectangles
// have to correspond exactly, as no scale factor is derived from them.
template <class Kernel>
bool reduceHalf(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    if (!sameTypes(destination, source))
        return false;
    // The far edges round up so that an odd last column or row still gets an output sample: 0 to
    // 99 needs 0 to 50. A mismatch is refused even when the source is empty.
    if (D.left != S.left / 2 || D.top != S.top / 2 || D.right != (S.right + 1) / 2 || D.bottom != (S.bottom + 1) / 2)
        return false;
    if (S.isEmpty())
        return true;
    // Only in-bounds halvings with an even origin are defined; others are
    // refused rather than read or written outside the channels.
    if ((S.left & 1) || (S.top & 1) || !source->rect().contains(S) || !destination->rect().contains(D))
        return false;
    return withSampleType(source->type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        DataChannel::TileReadWrite out(destination, -1, DataChannel::TileReadWrite::Probe);
        DataChannel::TileReadOnly in(source, -1);
        const int srcAcross = source->tilesAcross(), dstAcross = destination->tilesAcross();
        for (int ty = S.top / kSide; ty < (S.bottom + kSide - 1) / kSide; ++ty) {
            for (int tx = S.left / kSide; tx < (S.right + kSide - 1) / kSide; ++tx) {
                // Up to four source tiles share one destination tile. Source tile (3, 1) goes to
                // destination tile (1, 0), into the quarter starting at column 32 and row 32.
                out.switchTo(tx / 2 + dstAcross * (ty / 2));
                // Tile edges are multiples of 64 and the origin is even, so an odd edge can only
                // be the right or bottom of S. No 2 x 2 block is split between tiles.
                const IRect p = tileRect(tx, ty) & S;
                const int srcIndex = tx + srcAcross * ty;
                T* dst = out.samples<T>();
                // Both kernels turn equal samples into that same value, so a uniform source tile
                // needs only a fill and its samples are not opened.
                if (source->isTileMonotone(srcIndex)) {
                    T value;
                    source->getTileMonotoneValue(srcIndex, &value);
                    // The end column is taken as the last column modulo 64, plus one. Taking the
                    // end itself modulo 64 would turn 64 into 0: source columns 64 to 128 fill 32
                    // to 64.
                    for (int y = p.top / 2; y < (p.bottom + 1) / 2; ++y)
                        std::fill(dst + (y % kSide) * kSide + (p.left / 2) % kSide,
                            dst + (y % kSide) * kSide + ((p.right + 1) / 2 - 1) % kSide + 1, value);
                    continue;
                }
                in.switchTo(srcIndex);
                reduceTile<Kernel, T>(in.samples<T>(), p.left, p.top, p.right, p.bottom, dst, p.left / 2, p.top / 2);
                in.switchTo(-1);
            }
        }
        out.done();
        return true;
    });
}

// ---- nearest sample -------------------------------------------------------

template <class T>
bool nearest(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    // Clipping limits only what is read and written. The ratios below use the unclipped
    // rectangles, so a partly outside area keeps the same mapping as a full one. The empty test
    // also comes before the divisions by the destination size.
    const IRect Dc = D & destination->rect();
    const IRect Sc = S & source->rect();
    if (Dc.isEmpty() || Sc.isEmpty())
        return true;
    const float fx = float(S.width()) / float(D.width());
    const float fy = float(S.height()) / float(D.height());
    DataChannel::TileReadWrite out(destination, -1, DataChannel::TileReadWrite::FullCheck);
    DataChannel::TileReadOnly in(source, -1);
    const int srcAcross = source->tilesAcross(), dstAcross = destination->tilesAcross();
    int sxOf[kSide];
    for (int ty = Dc.top / kSide; ty <= (Dc.bottom - 1) / kSide; ++ty) {
        for (int tx = Dc.left / kSide; tx <= (Dc.right - 1) / kSide; ++tx) {
            const IRect p = tileRect(tx, ty) & Dc;
            if (p.isEmpty())
                continue;
            out.switchTo(tx + dstAcross * ty);
            T* dst = out.samples<T>();
            // Maps sample centres. From 4 columns to 2 the positions are 0.5 and 2.5, which round
            // to columns 1 and 3; from 2 to 4 the columns are 0, 0, 1, 1. Computed once per tile
            // and reused for its rows.
            for (int x = p.left; x < p.right; ++x)
                sxOf[x - p.left] = S.left + roundToInt32((float(x - D.left) + 0.5f) * fx - 0.5f);
            const int first = sxOf[0], last = sxOf[p.width() - 1];
            // One source tile column inside Sc: rows are copied without tests.
            const bool oneTile = first >= Sc.left && last < Sc.right && first / kSide == last / kSide;
            for (int y = p.top; y < p.bottom; ++y) {
                const int sy = S.top + roundToInt32((float(y - D.top) + 0.5f) * fy - 0.5f);
                // Destination samples whose source lies outside the clipped area keep their
                // earlier value, here by row and below by column.
                if (sy < Sc.top || sy >= Sc.bottom)
                    continue;
                T* row = dst + (y % kSide) * kSide + p.left % kSide;
                const int sty = sy / kSide;
                if (oneTile) {
                    const int index = first / kSide + srcAcross * sty;
                    // Neighbouring rows and columns mostly stay in the same source tile, so the
                    // accessor moves only when the tile index changes.
                    if (in.index() != index)
                        in.switchTo(index);
                    // Shifted back by the tile's first column so that channel columns index it
                    // directly: column 130 in tile 2 reads sample 130 - 128 = 2 of the row.
                    const T* srow = in.samples<T>() + (sy % kSide) * kSide - (first / kSide) * kSide;
                    for (int i = 0; i < p.width(); ++i)
                        row[i] = srow[sxOf[i]];
                    continue;
                }
                for (int i = 0; i < p.width(); ++i) {
                    const int sx = sxOf[i];
                    if (sx < Sc.left || sx >= Sc.right)
                        continue;
                    const int index = sx / kSide + srcAcross * sty;
                    if (in.index() != index)
                        in.switchTo(index);
                    row[i] = in.samples<T>()[(sy % kSide) * kSide + sx % kSide];
                }
            }
        }
    }
    out.done();
    return true;
}

// ---- interpolation ----------------------------------------------------------

// The interpolated value to a sample: integers rounded half away from zero
// and clamped to their range, floating samples clamped to 0..1.
template <class T, class V>
inline T storeClamped(V v)
{
    if constexpr (std::is_integral<T>::value) {
        // The value is narrowed to float before rounding, for double input too. Clamping follows
        // the rounding, so a result of 256 is stored as 255 in 8 bits instead of wrapping to 0.
        const int32_t r = roundToInt32(float(v));
        const int32_t hi = std::numeric_limits<T>::max();
        return T(r < 0 ? 0 : (r > hi ? hi : r));
    } else {
        // A clamp without branches: u is twice the value, or 0 for a negative one, and the next
        // line limits u to 2 and halves it. 1.5 gives u = 3 and then (3 + 2 - 1) / 4 = 1; -0.3
        // gives u = 0 and then 0; 0.25 stays 0.25.
        const T u = T(v) + T(0) + std::fabs(T(v));
        return (u + T(2) - std::fabs(u - T(2))) * T(0.25);
    }
}

struct Part {
    IRect part;   // destination samples of this tile to compute
    IRect window; // source samples read (channel coordinates)
};

// Steps shared by both interpolators: tile walk, source extent, uniform
// shortcut, window copy. body(part, window samples, window rect, cursor data).
template <class T, class Body>
void interpolateTiles(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S,
    int margin, Body&& body)
{
    // D and S must not be empty and must meet their channels; both callers check this first. The
    // division by the tile size below and the ratios depend on it.
    const IRect Dc = D & destination->rect();
    const IRect bounds = source->rect();
    std::vector<T> scratch;
    const int dstAcross = destination->tilesAcross();
    // Held in 64 bits because an offset times a width can exceed the int range for large images.
    const int64_t ws = S.width(), wd = D.width(), hs = S.height(), hd = D.height();
    for (int ty = Dc.top / kSide; ty <= (Dc.bottom - 1) / kSide; ++ty) {
        for (int tx = Dc.left / kSide; tx <= (Dc.right - 1) / kSide; ++tx) {
            const IRect p = tileRect(tx, ty) & Dc;
            if (p.isEmpty())
                continue;
            // The source extent of this part, near edges rounded down and far edges up, so
            // neighbouring parts may overlap but leave no gap. With 33 source columns for 100
            // destination columns the boundary at 64 maps to 21.12: the first tile reads up to 22
            // and the second starts at 21. Offsets from D are never negative here, so plain
            // division does round down.
            const IRect src(int(S.left + ((p.left - D.left) * ws) / wd), int(S.top + ((p.top - D.top) * hs) / hd),
                int(S.left + ((p.right - D.left) * ws + wd - 1) / wd),
                int(S.top + ((p.bottom - D.top) * hs + hd - 1) / hd));
            if ((src & bounds).isEmpty())
                continue;
            const int index = tx + dstAcross * ty;
            T value;
            // Interpolating equal samples gives the same value, so the part can be filled. The
            // extent has to lie fully inside the channel, because the interpolators leave samples
            // without a source untouched and a fill would cover them.
            if (bounds.contains(src) && source->isMonotone(src, &value)) {
                // Filling the tile as a whole is possible only when the part covers everything the
                // channel has in it; otherwise samples outside the part would be lost.
                if (p == (tileRect(tx, ty) & destination->rect()))
                    destination->tileFill(index, &value);
                else
                    destination->fillRect(p, &value);
                continue;
            }
            // The margin supplies the taps beyond the extent, 1 for bilinear and 2 for bicubic. At
            // the channel border the window is cut off, and the bodies clamp their taps to it.
            const IRect w =
                IRect(src.left - margin, src.top - margin, src.right + margin, src.bottom + margin) & bounds;
            scratch.resize(size_t(w.width()) * size_t(w.height()));
            // The source is copied out before the destination tile is opened, so the body reads
            // from contiguous rows w.width() samples long and needs no tile lookups. The buffer is
            // reused from tile to tile.
            getData(*source, w, scratch.data(), unsigned(w.width() * sizeof(T)));
            DataChannel::TileReadWrite out(destination, index, DataChannel::TileReadWrite::Probe);
            body(p, scratch.data(), w, out.samples<T>());
            out.done();
        }
    }
}

inline int clampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

template <class T>
bool bilinear(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    const IRect Dc = D & destination->rect();
    const IRect Sc = S & source->rect();
    if (Dc.isEmpty() || Sc.isEmpty())
        return true;
    // The tables cover the whole unclipped destination, one entry per column or row, and are
    // indexed by the distance from D's origin. Clipping therefore does not shift any weight.
    std::vector<ns_Bilinear::RescaleWeights> cols, rows;
    ns_Bilinear::calcWeights(cols, S.width(), D.width());
    ns_Bilinear::calcWeights(rows, S.height(), D.height());
    int left[kSide], right[kSide];
    bool computed[kSide];
    interpolateTiles<T>(destination, source, D, S, 1, [&](const IRect& p, const T* win, const IRect& w, T* tile) {
        // Column taps once per part, always inside the window.
        for (int x = p.left; x < p.right; ++x) {
            const auto& c = cols[size_t(x - D.left)];
            const int L = S.left + c.index;
            const int i = x - p.left;
            // A column counts when either of its two taps lies in the clipped source. Rows are
            // stricter: the upper tap row itself has to be inside.
            computed[i] = L + 1 >= Sc.left && L < Sc.right;
            left[i] = clampTo(L - w.left, 0, w.width() - 1);
            // At the last source column the right tap would leave the window; clamping makes it
            // repeat the border sample.
            right[i] = clampTo(L + 1 - w.left, 0, w.width() - 1);
        }
        for (int y = p.top; y < p.bottom; ++y) {
            const auto& r = rows[size_t(y - D.top)];
            const int sy = S.top + r.index;
            if (sy < Sc.top || sy >= Sc.bottom)
                continue;
            const T* upper = win + size_t(clampTo(sy - w.top, 0, w.height() - 1)) * w.width();
            const T* lower = win + size_t(clampTo(sy + 1 - w.top, 0, w.height() - 1)) * w.width();
            const float fy = r.fraction;
            T* out = tile + (y % kSide) * kSide + p.left % kSide;
            for (int i = 0; i < p.width(); ++i) {
                if (!computed[i])
                    continue;
                const float fx = cols[size_t(p.left + i - D.left)].fraction;
                // The four weights add up to 1: w1 upper right, w2 upper left, w3 lower left, w4
                // lower right. With fx = 0.25 and fy = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
                const float w1 = (1.0f - fy) * fx, w2 = (1.0f - fy) * (1.0f - fx), w3 = fy * (1.0f - fx), w4 = fy * fx;
                if constexpr (std::is_same<T, double>::value) {
                    const double v = double(w4) * lower[right[i]] +
                        (double(w3) * lower[left[i]] + (double(w2) * upper[left[i]] + double(w1) * upper[right[i]]));
                    // The sum is formed in double but passes through float, so stored doubles
                    // carry single precision.
                    out[i] = storeClamped<T>(double(float(v)));
                } else {
                    const float v = w4 * float(lower[right[i]]) +
                        (w3 * float(lower[left[i]]) + (w2 * float(upper[left[i]]) + w1 * float(upper[right[i]])));
                    out[i] = storeClamped<T>(v);
                }
            }
        }
    });
    return true;
}

template <class T>
bool bicubic(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    const IRect Dc = D & destination->rect();
    const IRect Sc = S & source->rect();
    if (Dc.isEmpty() || Sc.isEmpty())
        return true;
    std::vector<ns_Bicubic::RescaleWeights> cols, rows;
    ns_Bicubic::calcWeights(cols, S.width(), D.width());
    ns_Bicubic::calcWeights(rows, S.height(), D.height());
    // The size of the whole channel, not of S: taps may read neighbours just outside S, and the
    // border repeats only at the edge of the channel.
    const int sw = source->width(), sh = source->height();
    int taps[kSide][4];
    bool computed[kSide];
    interpolateTiles<T>(destination, source, D, S, 2, [&](const IRect& p, const T* win, const IRect& w, T* tile) {
        // Tap columns: the border sample repeats beyond the channel; every
        // tap is kept inside the window that was read.
        for (int x = p.left; x < p.right; ++x) {
            const int sx = S.left + cols[size_t(x - D.left)].base;
            const int i = x - p.left;
            // Only the base tap decides whether a column is computed; the other three may lie
            // outside S.
            computed[i] = sx >= Sc.left && sx < Sc.right;
            for (int k = 0; k < 4; ++k)
                taps[i][k] = clampTo(clampTo(sx - 1 + k, 0, sw - 1) - w.left, 0, w.width() - 1);
        }
        for (int y = p.top; y < p.bottom; ++y) {
            const auto& r = rows[size_t(y - D.top)];
            const int sy = S.top + r.base;
            if (sy < Sc.top || sy >= Sc.bottom)
                continue;
            const T* tapRows[4];
            for (int k = 0; k < 4; ++k)
                tapRows[k] = win + size_t(clampTo(clampTo(sy - 1 + k, 0, sh - 1) - w.top, 0, w.height() - 1)) * w.width();
            T* out = tile + (y % kSide) * kSide + p.left % kSide;
            for (int i = 0; i < p.width(); ++i) {
                if (!computed[i])
                    continue;
                const float* cw = cols[size_t(p.left + i - D.left)].weights;
                float acc = 0.0f;
                // Sums 16 samples, each weighted by its column and its row. For double samples the
                // products are double, but the sum is narrowed to float after each step; changing
                // that changes the results. storeClamped catches sums that leave the sample range.
                for (int ky = 0; ky < 4; ++ky) {
                    const T* row = tapRows[ky];
                    for (int kx = 0; kx < 4; ++kx) {
                        if constexpr (std::is_same<T, double>::value)
                            acc = float(double(acc) + row[taps[i][kx]] * double(cw[kx]) * double(r.weights[ky]));
                        else
                            acc += float(row[taps[i][kx]]) * cw[kx] * r.weights[ky];
                    }
                }
                out[i] = storeClamped<T>(acc);
            }
        }
    });
    return true;
}

} // namespace

namespace ns_Bilinear {
void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen)
{
    // A destination length of zero or less leaves an empty table and avoids the division below.
    table.resize(size_t(std::max(dstLen, 0)));
    if (dstLen <= 0)
        return;
    const float r = float(srcLen) / float(dstLen);
    for (int i = 0; i < dstLen; ++i) {
        // Maps destination centres to source positions. From 4 samples to 8 the ratio is 0.5:
        // entry 3 lies at 1.25, index 1 with fraction 0.25, and entry 0 at -0.25, which the next
        // line raises to 0. The first entries thus take the first sample alone instead of a
        // negative index.
        float pos = (float(i) + 0.5f) * r - 0.5f;
        pos = std::max(pos, 0.0f);
        RescaleWeights& w = table[size_t(i)];
        w.index = truncToInt32(pos);
        w.fraction = pos - float(w.index);
        // Marks an entry whose second sample would lie past the end: for 4 source samples, index
        // 3.
        w.edge = w.index < 0 || w.index >= srcLen - 1;
    }
}
} // namespace ns_Bilinear

template <>
bool scaleData<HalfAverage>(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    return reduceHalf<AverageKernel>(destination, source, D, S);
}

template <>
bool scaleData<HalfPick>(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    return reduceHalf<PickKernel>(destination, source, D, S);
}

template <>
bool scaleData<Nearest>(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    if (!sameTypes(destination, source))
        return false;
    return withSampleType(source->type(), [&](auto* tag) {
        return nearest<std::remove_pointer_t<decltype(tag)>>(destination, source, D, S);
    });
}

template <>
bool scaleData<Bilinear>(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    if (!sameTypes(destination, source))
        return false;
    return withSampleType(source->type(), [&](auto* tag) {
        return bilinear<std::remove_pointer_t<decltype(tag)>>(destination, source, D, S);
    });
}

template <>
bool scaleData<Bicubic>(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    if (!sameTypes(destination, source))
        return false;
    return withSampleType(source->type(), [&](auto* tag) {
        return bicubic<std::remove_pointer_t<decltype(tag)>>(destination, source, D, S);
    });
}

template <>
bool scaleData<Boxed>(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S)
{
    if (!sameTypes(destination, source))
        return false;
    if (D.isEmpty() || S.isEmpty())
        return withSampleType(source->type(), [](auto*) { return true; });
    // A box needs at least one source sample per destination sample in both directions, so
    // enlarging along either axis falls back to the nearest sample.
    if (S.width() < D.width() || S.height() < D.height())
        return scaleData<Nearest>(destination, source, D, S);
    // The box size is the ratio rounded up: 100 source columns for 30 give (100 + 29) / 30 = 4.
    // The sum is 64-bit so that adding the two widths cannot overflow.
    const int bx = int((int64_t(S.width()) + D.width() - 1) / D.width());
    const int by = int((int64_t(S.height()) + D.height() - 1) / D.height());
    const bool whole = S == source->rect() && D == destination->rect();
    return withSampleType(source->type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // Covering both channels completely selects the overload that takes no rectangles.
        return whole ? scaleDataBoxed<T>(destination, source, bx, by)
                     : scaleDataBoxed<T>(destination, source, D, S, bx, by);
    });
}

// Chooses the method at run time and checks the arguments in a fixed order. An unknown method
// throws even with null channels or empty areas, since it is tested first; the unsigned comparison
// also catches negative values.
bool scaleData(ScalingMethod method, DataChannel* destination, const DataChannel* source, const IRect& D,
    const IRect& S)
{
    if (unsigned(method) > unsigned(Boxed))
        throw std::logic_error("Unexpected ScalingMethod");
    if (!destination || !source)
        return false;
    // Nothing to read or write counts as success. This comes before the types are compared, so an
    // empty area returns true here even for channels of different types, where the typed functions
    // return false.
    if (S.isEmpty() || (S & source->rect()).isEmpty())
        return true;
    if (D.isEmpty() || (D & destination->rect()).isEmpty())
        return true;
    // Scaling within one channel is accepted only between disjoint areas; with an overlap, samples
    // already written would be read again as source.
    if (destination == source && !(D & S).isEmpty())
        return false;
    switch (method) {
    case HalfAverage: return scaleData<HalfAverage>(destination, source, D, S);
    case HalfPick: return scaleData<HalfPick>(destination, source, D, S);
    case Nearest: return scaleData<Nearest>(destination, source, D, S);
    case Bilinear: return scaleData<Bilinear>(destination, source, D, S);
    case Bicubic: return scaleData<Bicubic>(destination, source, D, S);
    case Boxed: return scaleData<Boxed>(destination, source, D, S);
    }
    throw std::logic_error("Unexpected ScalingMethod");
}

} // namespace DataStorage
} // namespace Nuvel
