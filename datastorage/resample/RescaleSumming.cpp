#include "base/ThreadPool.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/ImageAccess.h"
#include "datastorage/resample/PlaneRescale.h"
#include "datastorage/resample/ProgressScope.h"
#include "datastorage/resample/SampleRounding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {

using namespace Detail;

namespace {

using Float4 = float __attribute__((vector_size(16)));

// Per-axis splat table: source sample i covers destination [p, p + s) with
// p = i s; frac is its share inside cell idx, the rest falls into idx + 1.
void axisTable(int srcLen, int dstLen, std::vector<int>& idx, std::vector<float>& frac)
{
    const float s = float(dstLen) / float(srcLen);
    idx.resize(size_t(srcLen));
    frac.resize(size_t(srcLen));
    for (int i = 0; i < srcLen; ++i) {
        const float p = float(i) * s;
        idx[size_t(i)] = truncToInt32(p);
        frac[size_t(i)] = std::min(1.0f, (float(idx[size_t(i)] + 1) - p) / s);
    }
}

} // namespace

template <class T, class Source, class Destination>
void rescaleSumming(const Source& source, Destination& destination, ProgressData* progress, bool clampFloat)
{
    using Src = ImageAccess<Source>;
    using Dst = ImageAccess<Destination>;
    ProgressScope scope(progress);
    const ISize ss = Src::size(source), ds = Dst::size(destination);
    const int srcW = ss.width, srcH = ss.height, dstW = ds.width, dstH = ds.height;
    if (srcW < 1 || srcH < 1 || dstW < 1 || dstH < 1 || dstW > srcW || dstH > srcH)
        return;
    ChannelSet work = Src::channels(source), uniform;
    const ChannelType type = channelTypeOf<T>();
    for (Channel c : work) {
        const DataChannel* s = Src::readOnly(source, c);
        T value;
        if (s && s->type() == type && s->isMonotone(&value)) {
            if (DataChannel* d = Dst::writeOnly(destination, c))
                if (d->type() == type)
                    d->fillRect(IRect(0, 0, dstW, dstH), &value);
            uniform.add(c);
        }
    }
    if (!uniform.isEmpty())
        work -= uniform;
    if (work.isEmpty())
        return;

    std::vector<int> colIdx, rowIdx;
    std::vector<float> colFrac, rowFrac;
    axisTable(srcW, dstW, colIdx, colFrac);
    // Per column the weights of its four cells: wx, 1 - wx, wx, 1 - wx.
    std::vector<Float4> colWeights(static_cast<size_t>(srcW));
    for (int i = 0; i < srcW; ++i) {
        const float wx = colFrac[size_t(i)], wx1 = 1.0f - wx;
        colWeights[size_t(i)] = Float4{wx, wx1, wx, wx1};
    }
    axisTable(srcH, dstH, rowIdx, rowFrac);
    const int tilesAcross = (dstW + 63) / 64, tilesDown = (dstH + 63) / 64;
    progressEstimate(progress, work.count() * tilesAcross * tilesDown);
    const float sx = float(dstW) / float(srcW), sy = float(dstH) / float(srcH);
    const float area = sx * sy;

    for (Channel c : work) {
        const DataChannel* S = Src::readOnly(source, c);
        DataChannel* D = Dst::readWrite(destination, c);
        if (!S || !D || S->type() != type || D->type() != type)
            continue;
        const int srcTilesAcross = S->tilesAcross();
        // One destination tile: splat its source range into acc, then round
        // into the tile through the write cursor.
        auto doTile = [&](int tx, int ty, std::vector<float>& acc, DataChannel::TileReadOnly& in,
                          DataChannel::TileReadWrite& out) {
                const int x0 = 64 * tx, y0 = 64 * ty;
                const int x1 = std::min(x0 + 64, dstW), y1 = std::min(y0 + 64, dstH);
                // Source rows and columns whose footprint reaches this tile,
                // one extra on each side; 64-bit products.
                int sy0 = int((int64_t(y0) * srcH) / dstH - 1);
                int sy1 = int((int64_t(y1) * srcH + dstH - 1) / dstH + 1);
                int sx0 = int((int64_t(x0) * srcW) / dstW - 1);
                int sx1 = int((int64_t(x1) * srcW + dstW - 1) / dstW + 1);
                sy0 = std::max(sy0, 0);
                sx0 = std::max(sx0, 0);
                sy1 = std::min(sy1, srcH);
                sx1 = std::min(sx1, srcW);
                std::fill(acc.begin(), acc.end(), 0.0f);
                // Source columns whose cells ix and ix + 1 both lie in [x0, x1).
                const int fastFirst =
                    int(std::lower_bound(colIdx.begin(), colIdx.end(), x0) - colIdx.begin());
                const int fastEnd =
                    int(std::lower_bound(colIdx.begin(), colIdx.end(), x1 - 1) - colIdx.begin());
                for (int sty = sy0 / 64; sty < (sy1 + 63) / 64; ++sty) {
                    for (int stx = sx0 / 64; stx < (sx1 + 63) / 64; ++stx) {
                        in.switchTo(sty * srcTilesAcross + stx);
                        const T* tile = in.samples<T>();
                        const int ra = std::max(sy0, sty * 64), rb = std::min(sy1, sty * 64 + 64);
                        const int ca = std::max(sx0, stx * 64), cb = std::min(sx1, stx * 64 + 64);
                        for (int r = ra; r < rb; ++r) {
                            const int iy = rowIdx[size_t(r)];
                            const float wy = rowFrac[size_t(r)], wy1 = 1.0f - wy;
                            const T* row = tile + (r & 63) * 64;
                            const bool rowsIn = iy >= y0 && iy + 1 < y1;
                            const bool topIn = iy >= y0 && iy < y1, bottomIn = iy + 1 >= y0 && iy + 1 < y1;
                            // Accumulator indices of cells (ix, iy) and (ix, iy + 1).
                            float* A = acc.data();
                            const int b0 = (iy - y0) * 64 - x0, b1 = b0 + 64;
                            // One column's four contributions, each only
                            // where its cell lies in the tile part.
                            auto edge = [&](int col) {
                                const float v = float(row[col & 63]);
                                const int ix = colIdx[size_t(col)];
                                const float wx = colFrac[size_t(col)], wx1 = 1.0f - wx;
                                const bool leftIn = ix >= x0 && ix < x1, rightIn = ix + 1 >= x0 && ix + 1 < x1;
                                if (topIn && leftIn)
                                    A[b0 + ix] += (v * wx) * wy;
                                if (topIn && rightIn)
                                    A[b0 + ix + 1] += (v * wx1) * wy;
                                if (bottomIn && leftIn)
                                    A[b1 + ix] += (v * wx) * wy1;
                                if (bottomIn && rightIn)
                                    A[b1 + ix + 1] += (v * wx1) * wy1;
                            };
                            // Columns whose two cells both lie in the part
                            // (a contiguous run: the indices never decrease)
                            // take the unchecked form.
                            const int f0 = rowsIn ? std::min(std::max(ca, fastFirst), cb) : cb;
                            const int f1 = rowsIn ? std::max(std::min(cb, fastEnd), f0) : cb;
                            for (int col = ca; col < f0; ++col)
                                edge(col);
                            // The four cells a column feeds, (ix, iy),
                            // (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1),
                            // are the lanes of one register while the
                            // columns step within a cell: the same
                            // products and additions in the same order as
                            // through memory, four at a time.
                            if (f0 < f1) {
                                const int rowBase = stx * 64;
                                const Float4 wyv = {wy, wy, wy1, wy1};
                                int k = colIdx[size_t(f0)];
                                Float4 t = {A[b0 + k], A[b0 + k + 1], A[b1 + k], A[b1 + k + 1]};
                                for (int col = f0; col < f1; ++col) {
                                    const int ix = colIdx[size_t(col)];
                                    if (ix == k + 1) {
                                        // The next cell: the right-hand
                                        // sums move left in the register.
                                        A[b0 + k] = t[0];
                                        A[b1 + k] = t[2];
                                        k = ix;
                                        t = Float4{t[1], A[b0 + k + 1], t[3], A[b1 + k + 1]};
                                    } else if (ix != k) {
                                        A[b0 + k] = t[0];
                                        A[b0 + k + 1] = t[1];
                                        A[b1 + k] = t[2];
                                        A[b1 + k + 1] = t[3];
                                        k = ix;
                                        t = Float4{A[b0 + k], A[b0 + k + 1], A[b1 + k], A[b1 + k + 1]};
                                    }
                                    const float v = float(row[col - rowBase]);
                                    const Float4 vv = {v, v, v, v};
                                    t += (vv * colWeights[size_t(col)]) * wyv;
                                }
                                A[b0 + k] = t[0];
                                A[b0 + k + 1] = t[1];
                                A[b1 + k] = t[2];
                                A[b1 + k + 1] = t[3];
                            }
                            for (int col = f1; col < cb; ++col)
                                edge(col);
                        }
                    }
                }
                out.switchTo(ty * D->tilesAcross() + tx);
                T* o = out.samples<T>();
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        o[(y - y0) * 64 + (x - x0)] = toSample<T>(acc[size_t((y - y0) * 64 + (x - x0))] * area,
                                                                  clampFloat);
        };
        // The tiles of a tile row are tasks on the worker pool; steps are
        // counted and the cancel flag polled on the calling thread after
        // each tile row.
        for (int ty = 0; ty < tilesDown; ++ty) {
            Nuvel::parallelFor(tilesAcross, [&](int tx) {
                thread_local std::vector<float> acc;
                acc.resize(64 * 64);
                DataChannel::TileReadOnly in(S, -1);
                // Every sample of the tile inside the channel is written.
                DataChannel::TileReadWrite out(D, -1, DataChannel::TileReadWrite::Probe,
                                               DataChannel::TileReadWrite::Overwrite);
                doTile(tx, ty, acc, in, out);
            });
            if (progress) {
                for (int tx = 0; tx < tilesAcross; ++tx) {
                    progressStep(progress);
                    if (progressCancelled(progress))
                        return;
                }
            }
        }
    }
}

#define CORVANTA_SUMMING(T, S, D) template void rescaleSumming<T, S, D>(const S&, D&, ProgressData*, bool);
CORVANTA_SUMMING(unsigned char, PixelPlane, PixelPlane)
CORVANTA_SUMMING(unsigned short, PixelPlane, PixelPlane)
CORVANTA_SUMMING(float, PixelPlane, PixelPlane)
CORVANTA_SUMMING(unsigned char, DataPyramid, PixelPlane)
CORVANTA_SUMMING(unsigned short, DataPyramid, PixelPlane)
CORVANTA_SUMMING(float, DataPyramid, PixelPlane)
CORVANTA_SUMMING(unsigned char, DataPyramid, DataPyramid)
CORVANTA_SUMMING(unsigned short, DataPyramid, DataPyramid)
CORVANTA_SUMMING(float, DataPyramid, DataPyramid)
#undef CORVANTA_SUMMING

} // namespace DataStorage
} // namespace Nuvel
