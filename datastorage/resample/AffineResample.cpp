/*
 * Resamples one channel through an affine matrix by walking the destination in 64 x 64 tiles and
 * pulling source samples for each. The public entry points pick a kernel and hand over to
 * channelWalk, which settles empty, missed and uniform rectangles first, fills the rest with the
 * background, then skips, fills or computes each tile. transformedBounds drives those choices: its
 * box, grown by a margin and cut to the source, is copied into a scratch block for the kernels to
 * read. Kernels write straight into the destination tile and leave pixels they cannot sample
 * untouched, so the background fill must come first.
 */
#include "datastorage/resample/AffineResample.h"

#include "datastorage/DataChannel.h"
#include "datastorage/resample/AffineKernels.h"
#include "datastorage/resample/ProgressScope.h"
#include "datastorage/resample/SampleRounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace Nuvel {
namespace DataStorage {

using namespace Detail;

IRect transformedBounds(const IRect& r, const tAffineTransform<double>& M)
{
    const double x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
    const double tlx = M.mapX(x1, y1), tly = M.mapY(x1, y1);
    const double brx = M.mapX(x2, y2), bry = M.mapY(x2, y2);
    const double trx = M.mapX(x2, y1), try_ = M.mapY(x2, y1);
    const double blx = M.mapX(x1, y2), bly = M.mapY(x1, y2);
    const double minX = std::min(std::min(tlx, brx), std::min(trx, blx));
    const double minY = std::min(std::min(tly, bry), std::min(try_, bly));
    const double maxX = std::max(std::max(tlx, brx), std::max(trx + 1e-5, blx + 1e-5));
    const double maxY = std::max(std::max(tly, bry), std::max(try_ + 1e-5, bly + 1e-5));
    const double v[4] = {minX, minY, maxX, maxY};
    for (double d : v)
        if (!std::isfinite(d))
            return IRect();
    // Keeps every later sum (margins, +1) far inside int.
    const double lim = double(1 << 30);
    // The limit has to be applied before the cast, because converting a double outside the int
    // range to int is undefined behaviour.
    auto t = [lim](double d) { return int(std::max(-lim, std::min(lim, std::trunc(d)))); };
    // Under the identity, (0, 0, 64, 64) gives (0, 0, 65, 65): the right edge 64 + 1e-5 truncates
    // to 64 and then gains one.
    return IRect(t(minX), t(minY), t(maxX) + 1, t(maxY) + 1);
}

namespace {

enum class Method { Nearest, Bilinear, Bicubic };

inline int clampedArea(const IRect& r)
{
    // The product is taken in 64 bits because a 50000 x 50000 rectangle has 2.5e9 pixels, more
    // than an int holds; progress then gets INT_MAX.
    const int64_t a = int64_t(r.width()) * r.height();
    return a > INT_MAX ? INT_MAX : int(a);
}

// Nearest: positions stepped from the three corner pixel centres.
template <class T>
void nearestKernel(const ScratchBlock<T>& B, const IRect& part, const tAffineTransform<double>& M, T* tile)
{
    const int c = part.width(), r = part.height();
    const double px = M.mapX(part.left + 0.5, part.top + 0.5), py = M.mapY(part.left + 0.5, part.top + 0.5);
    const double qx = M.mapX(part.right - 0.5, part.top + 0.5), qy = M.mapY(part.right - 0.5, part.top + 0.5);
    const double bx = M.mapX(part.left + 0.5, part.bottom - 0.5), by = M.mapY(part.left + 0.5, part.bottom - 0.5);
    // With a single column both corner centres coincide and the division would be 0 / 0, so the
    // step is set to zero; the row step below is guarded the same way.
    const double rx = c > 1 ? (qx - px) / (c - 1) : 0.0, ry = c > 1 ? (qy - py) / (c - 1) : 0.0;
    const double dx = r > 1 ? (bx - px) / (r - 1) : 0.0, dy = r > 1 ? (by - py) / (r - 1) : 0.0;
    double sx = px, sy = py;
    for (int y = part.top; y < part.bottom; ++y, sx += dx, sy += dy) {
        double X = sx, Y = sy;
        T* out = tile + (y & 63) * 64;
        for (int x = part.left; x < part.right; ++x, X += rx, Y += ry) {
            const int64_t u = truncWide(X), v = truncWide(Y);
            // The block covers source pixels only, so a position off the source fails this test
            // and the pixel keeps the background.
            if (B.contains(u, v))
                out[x & 63] = B.at(int(u), int(v));
        }
    }
}

template <class T>
void bilinearKernel(const ScratchBlock<T>& B, const IRect& part, const tAffineTransform<double>& M, T* tile,
                    int W, int H, T bg)
{
    const float bgf = float(bg);
    for (int y = part.top; y < part.bottom; ++y) {
        T* out = tile + (y & 63) * 64;
        for (int x = part.left; x < part.right; ++x) {
            // The final -0.5 moves from pixel-centre to sample-index coordinates. Under the
            // identity x = 5 gives 5.5 - 0.5 = 5, so fx is 0 and sample 5 passes through
            // unblended.
            const double X = M.m[0] * (x + 0.5) + M.m[3] * (y + 0.5) + M.m[6] - 0.5;
            const double Y = M.m[1] * (x + 0.5) + M.m[4] * (y + 0.5) + M.m[7] - 0.5;
            int ix, iy;
            double flx, fly;
            // The limits are set by the whole source, not by the block. At ix = -1 the pair is
            // columns -1 and 0, at ix = W - 1 it is W - 1 and W, so one of the two still exists.
            if (!floorInRange(Y, -1, H - 1, iy, fly) || !floorInRange(X, -1, W - 1, ix, flx))
                continue;
            const float fx = float(X - flx), fy = float(Y - fly);
            const float w[4] = {(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy, fx * fy};
            float v = 0.0f;
            // When all four neighbours lie in the block, the per-sample test can be dropped; both
            // branches add the same products in the same order.
            if (ix >= B.box.left && ix + 1 < B.box.right && iy >= B.box.top && iy + 1 < B.box.bottom) {
                v += w[0] * float(B.at(ix, iy));
                v += w[1] * float(B.at(ix + 1, iy));
                v += w[2] * float(B.at(ix, iy + 1));
                v += w[3] * float(B.at(ix + 1, iy + 1));
            } else {
                const int tx[4] = {ix, ix + 1, ix, ix + 1}, ty[4] = {iy, iy, iy + 1, iy + 1};
                for (int k = 0; k < 4; ++k)
                    v += w[k] * (B.contains(tx[k], ty[k]) ? float(B.at(tx[k], ty[k])) : bgf);
            }
            out[x & 63] = toSample<T>(v, false);
        }
    }
}

template <class T>
void bicubicKernel(const ScratchBlock<T>& B, const IRect& part, const tAffineTransform<double>& M, T* tile,
                   int W, int H, T bg, bool clamp)
{
    const float bgf = float(bg);
    for (int y = part.top; y < part.bottom; ++y) {
        T* out = tile + (y & 63) * 64;
        for (int x = part.left; x < part.right; ++x) {
            const double X = M.m[0] * (x + 0.5) + M.m[3] * (y + 0.5) + M.m[6] - 0.5;
            const double Y = M.m[1] * (x + 0.5) + M.m[4] * (y + 0.5) + M.m[7] - 0.5;
            int ix, iy;
            double flx, fly;
            // The upper limit is W here, not W - 1 as in the bilinear kernel, because at ix = W
            // the tap ix - 1 is still the last source column.
            if (!floorInRange(X, -1, W, ix, flx) || !floorInRange(Y, -1, H, iy, fly))
                continue;
            float wx[4], wy[4];
            cubicWeights(float(X - flx), wx);
            cubicWeights(float(Y - fly), wy);
            float v = 0.0f;
            if (ix - 1 >= B.box.left && ix + 2 < B.box.right && iy - 1 >= B.box.top && iy + 2 < B.box.bottom) {
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        v += (wx[i] * wy[j]) * float(B.at(ix - 1 + i, iy - 1 + j));
            } else {
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) {
                        const int sx = ix - 1 + i, sy = iy - 1 + j;
                        v += (wx[i] * wy[j]) * (B.contains(sx, sy) ? float(B.at(sx, sy)) : bgf);
                    }
            }
            // Cubic weights can be negative, so the sum may overshoot the samples it blends;
            // bilinear weights cannot do that, which is why only this kernel takes a clamp flag.
            out[x & 63] = toSample<T>(v, clamp);
        }
    }
}

// The affine tile walk over one destination channel.
template <class T, Method method>
bool channelWalk(const DataChannel& src, DataChannel& dst, IRect R, const tAffineTransform<double>& M,
                 ProgressData* progress, T bg, bool clamp)
{
    std::optional<ProgressScope> scope;
    // Bilinear and bicubic open their scope before the early returns, nearest only after them, so
    // its shortcuts run without a scope of their own.
    if (method != Method::Nearest)
        scope.emplace(progress);
    if (!R.isEmpty())
        R &= dst.rect();
    if (R.isEmpty())
        return true;
    const IRect srcRect = src.rect();
    const IRect S0 = transformedBounds(R, M);
    if ((S0 & srcRect).isEmpty()) {
        dst.fillRect(R, &bg);
        return true;
    }
    T v;
    // The whole job counts as a single progress unit on this path, not as one per pixel.
    if (srcRect.contains(S0) && src.isMonotone(S0, &v)) {
        progressEstimate(progress, 1);
        dst.fillRect(R, &v);
        progressStep(progress);
        return true;
    }
    if (method == Method::Nearest)
        scope.emplace(progress);
    progressEstimate(progress, clampedArea(R));
    dst.fillRect(R, &bg);

    // Bilinear reads from floor(X - 0.5) to one past it, bicubic from one before to two past.
    // Growing the footprint by 1 or 2 brings those taps into the copied block.
    const int margin = method == Method::Bicubic ? 2 : 1;
    const int W = src.width(), H = src.height();
    std::vector<T> scratch;
    DataChannel::TileReadWrite cursor(&dst, -1, DataChannel::TileReadWrite::Probe);
    // The end index is rounded up: for R spanning 10 to 130 the tiles are 0, 1 and 2, since (130 +
    // 63) / 64 is 3.
    for (int ty = R.top / 64; ty < (R.bottom + 63) / 64; ++ty) {
        for (int tx = R.left / 64; tx < (R.right + 63) / 64; ++tx) {
            const int index = dst.tileIndex(tx, ty);
            const IRect tile(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64);
            const IRect part = tile & R;
            const int area = part.width() * part.height();
            const IRect F = transformedBounds(part, M);
            if ((F & srcRect).isEmpty()) {
                // Skipped tiles still report their pixels, so that the steps add up to the
                // estimate made from R.
                progressSteps(progress, area);
                continue;
            }
            const IRect G = F.adjusted(-margin, -margin, margin, margin);
            // A uniform source is not enough: where the grown box leaves the source, the
            // background blends in. The identity tile at the origin has a bilinear box starting at
            // -1, so it is computed.
            if (srcRect.contains(G) && src.isMonotone(G, &v)) {
                // A whole-tile fill would also overwrite pixels outside R, so border tiles fill
                // just their part.
                if (part == tile)
                    dst.tileFill(index, &v);
                else
                    dst.fillRect(part, &v);
                progressSteps(progress, area);
                continue;
            }
            const IRect box = G & srcRect;
            scratch.resize(size_t(box.width()) * size_t(box.height()));
            getData(src, box, scratch.data(), unsigned(box.width() * sizeof(T)));
            cursor.switchTo(index);
            T* out = cursor.samples<T>();
            const ScratchBlock<T> B{scratch.data(), box, box.width()};
            if (method == Method::Nearest)
                nearestKernel(B, part, M, out);
            else if (method == Method::Bilinear)
                bilinearKernel(B, part, M, out, W, H, bg);
            else
                bicubicKernel(B, part, M, out, W, H, bg, clamp);
            // The flag is read after the kernel has written, so the tile just computed keeps its
            // pixels although its steps are not reported.
            if (progressCancelled(progress))
                return false;
            progressSteps(progress, area);
        }
    }
    return true;
}

} // namespace

template <class T>
bool nearestTransform(const DataChannel& source, DataChannel& destination, const IRect& rect,
                      const tAffineTransform<double>& M, ProgressData* progress, T background)
{
    return channelWalk<T, Method::Nearest>(source, destination, rect, M, progress, background, false);
}

template <class T>
bool bilinearTransform(const DataChannel& source, DataChannel& destination, const IRect& rect,
                       const tAffineTransform<double>& M, ProgressData* progress, T background)
{
    return channelWalk<T, Method::Bilinear>(source, destination, rect, M, progress, background, false);
}

template <class T>
bool bicubicTransform(const DataChannel& source, DataChannel& destination, const IRect& rect,
                      const tAffineTransform<double>& M, ProgressData* progress, T background, bool clamp)
{
    return channelWalk<T, Method::Bicubic>(source, destination, rect, M, progress, background, clamp);
}

// The template bodies live in this source file, so other files can link only against the sample
// types listed here; a new type needs its own line.
#define CORVANTA_AFFINE_CHANNEL(T)                                                                                 \
    template bool nearestTransform<T>(const DataChannel&, DataChannel&, const IRect&,                              \
                                      const tAffineTransform<double>&, ProgressData*, T);                          \
    template bool bilinearTransform<T>(const DataChannel&, DataChannel&, const IRect&,                             \
                                       const tAffineTransform<double>&, ProgressData*, T);                         \
    template bool bicubicTransform<T>(const DataChannel&, DataChannel&, const IRect&,                              \
                                      const tAffineTransform<double>&, ProgressData*, T, bool);
CORVANTA_AFFINE_CHANNEL(unsigned char)
CORVANTA_AFFINE_CHANNEL(unsigned short)
CORVANTA_AFFINE_CHANNEL(float)
#undef CORVANTA_AFFINE_CHANNEL

} // namespace DataStorage
} // namespace Nuvel
