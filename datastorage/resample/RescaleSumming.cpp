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
    // Columns between two source rows summed at once: three cells' worth and
    // more (a cell takes at most `perCell` columns), so that the leading row
    // has stored every cell the trailing row reads.
    const int perCell = (srcW + dstW - 1) / dstW + 1;
    const int lag = 3 * perCell + 3;
    const float area = sx * sy;

    struct Plane {
        const DataChannel* S;
        DataChannel* D;
    };
    std::vector<Plane> planes;
    for (Channel c : work) {
        const DataChannel* S = Src::readOnly(source, c);
        DataChannel* D = Dst::readWrite(destination, c);
        if (S && D && S->type() == type && D->type() == type)
            planes.push_back({S, D});
    }
    const int tilesPerRow = int(planes.size()) * tilesAcross;
    if (tilesPerRow == 0)
        return;
    {
        // One destination tile: splat its source range into acc, then round
        // into the tile through the write cursor.
        auto doTile = [&](const DataChannel* S, DataChannel* D, int tx, int ty, std::vector<float>& acc,
                          DataChannel::TileReadOnly& in, DataChannel::TileReadWrite& out) {
                const int srcTilesAcross = S->tilesAcross();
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
                        // One source row of this block: its cells' rows and
                        // weights, and which of its cells lie in the tile part.
                        struct RowInfo {
                            const T* row;
                            float wy, wy1;
                            bool rowsIn, topIn, bottomIn;
                            int b0, b1; // accumulator indices of cells (0, iy) and (0, iy + 1)
                        };
                        auto rowInfo = [&](int r) {
                            const int iy = rowIdx[size_t(r)];
                            RowInfo ri;
                            ri.row = tile + (r & 63) * 64;
                            ri.wy = rowFrac[size_t(r)];
                            ri.wy1 = 1.0f - ri.wy;
                            ri.rowsIn = iy >= y0 && iy + 1 < y1;
                            ri.topIn = iy >= y0 && iy < y1;
                            ri.bottomIn = iy + 1 >= y0 && iy + 1 < y1;
                            ri.b0 = (iy - y0) * 64 - x0;
                            ri.b1 = ri.b0 + 64;
                            return ri;
                        };
                        float* A = acc.data();
                        // One column's four contributions, each only where
                        // its cell lies in the tile part.
                        auto edge = [&](const RowInfo& ri, int col) {
                            const float v = float(ri.row[col & 63]);
                            const int ix = colIdx[size_t(col)];
                            const float wx = colFrac[size_t(col)], wx1 = 1.0f - wx;
                            const bool leftIn = ix >= x0 && ix < x1, rightIn = ix + 1 >= x0 && ix + 1 < x1;
                            if (ri.topIn && leftIn)
                                A[ri.b0 + ix] += (v * wx) * ri.wy;
                            if (ri.topIn && rightIn)
                                A[ri.b0 + ix + 1] += (v * wx1) * ri.wy;
                            if (ri.bottomIn && leftIn)
                                A[ri.b1 + ix] += (v * wx) * ri.wy1;
                            if (ri.bottomIn && rightIn)
                                A[ri.b1 + ix + 1] += (v * wx1) * ri.wy1;
                        };
                        // Columns whose two cells both lie in the part (a
                        // contiguous run: the indices never decrease) take
                        // the unchecked form: the four cells a column feeds,
                        // (ix, iy), (ix + 1, iy), (ix, iy + 1), (ix + 1,
                        // iy + 1), are the lanes of one register while the
                        // columns step within a cell; the same products and
                        // additions in the same order as through memory.
                        const int rowBase = stx * 64;
                        struct Run {
                            const RowInfo* ri;
                            Float4 wyv, t;
                            int k;
                        };
                        auto runStart = [&](Run& s, const RowInfo& ri, int col) {
                            s.ri = &ri;
                            s.wyv = Float4{ri.wy, ri.wy, ri.wy1, ri.wy1};
                            s.k = colIdx[size_t(col)];
                            s.t = Float4{A[ri.b0 + s.k], A[ri.b0 + s.k + 1], A[ri.b1 + s.k], A[ri.b1 + s.k + 1]};
                        };
                        auto runStep = [&](Run& s, int col) __attribute__((always_inline)) {
                            const int b0 = s.ri->b0, b1 = s.ri->b1;
                            const int ix = colIdx[size_t(col)];
                            if (ix == s.k + 1) {
                                // The next cell: the right-hand sums move
                                // left in the register.
                                A[b0 + s.k] = s.t[0];
                                A[b1 + s.k] = s.t[2];
                                s.k = ix;
                                s.t = Float4{s.t[1], A[b0 + s.k + 1], s.t[3], A[b1 + s.k + 1]};
                            } else if (ix != s.k) {
                                A[b0 + s.k] = s.t[0];
                                A[b0 + s.k + 1] = s.t[1];
                                A[b1 + s.k] = s.t[2];
                                A[b1 + s.k + 1] = s.t[3];
                                s.k = ix;
                                s.t = Float4{A[b0 + s.k], A[b0 + s.k + 1], A[b1 + s.k], A[b1 + s.k + 1]};
                            }
                            const float v = float(s.ri->row[col - rowBase]);
                            const Float4 vv = {v, v, v, v};
                            s.t += (vv * colWeights[size_t(col)]) * s.wyv;
                        };
                        auto runFinish = [&](Run& s) {
                            A[s.ri->b0 + s.k] = s.t[0];
                            A[s.ri->b0 + s.k + 1] = s.t[1];
                            A[s.ri->b1 + s.k] = s.t[2];
                            A[s.ri->b1 + s.k + 1] = s.t[3];
                        };
                        // The run of the rows' fast columns, for rows whose
                        // cells all lie in the part (the same for each).
                        const int f0 = std::min(std::max(ca, fastFirst), cb);
                        const int f1 = std::max(std::min(cb, fastEnd), f0);
                        for (int r = ra; r < rb;) {
                            const RowInfo ri = rowInfo(r);
                            const RowInfo rn = r + 1 < rb ? rowInfo(r + 1) : ri;
                            if (ri.rowsIn && r + 1 < rb && rn.rowsIn && f1 - f0 >= 2 * lag) {
                                // Two rows at once, the second `lag` columns
                                // behind: by then the first has stored every
                                // cell the second reads, so each cell still
                                // takes row r's contributions (all columns)
                                // before row r + 1's, and the two chains of
                                // additions overlap.
                                Run a, b;
                                for (int col = ca; col < f0; ++col)
                                    edge(ri, col);
                                runStart(a, ri, f0);
                                for (int col = f0; col < f0 + lag; ++col)
                                    runStep(a, col);
                                for (int col = ca; col < f0; ++col)
                                    edge(rn, col);
                                runStart(b, rn, f0);
                                for (int col = f0 + lag; col < f1; ++col) {
                                    runStep(a, col);
                                    runStep(b, col - lag);
                                }
                                runFinish(a);
                                for (int col = f1; col < cb; ++col)
                                    edge(ri, col);
                                for (int col = f1 - lag; col < f1; ++col)
                                    runStep(b, col);
                                runFinish(b);
                                for (int col = f1; col < cb; ++col)
                                    edge(rn, col);
                                r += 2;
                                continue;
                            }
                            const int g0 = ri.rowsIn ? f0 : cb, g1 = ri.rowsIn ? f1 : cb;
                            for (int col = ca; col < g0; ++col)
                                edge(ri, col);
                            if (g0 < g1) {
                                Run a;
                                runStart(a, ri, g0);
                                for (int col = g0; col < g1; ++col)
                                    runStep(a, col);
                                runFinish(a);
                            }
                            for (int col = g1; col < cb; ++col)
                                edge(ri, col);
                            ++r;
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
        // Every tile of every channel is a task on the worker pool. Without
        // a progress object they form one loop; with one, each tile row of a
        // channel is a loop, after which the caller counts its steps and
        // polls the cancel flag (a cancelled call leaves the later rows and
        // channels as they were).
        auto task = [&](int t) {
            thread_local std::vector<float> acc;
            acc.resize(64 * 64);
            const Plane& p = planes[size_t(t / tilesAcross % int(planes.size()))];
            DataChannel::TileReadOnly in(p.S, -1);
            // Every sample of the tile inside the channel is written.
            DataChannel::TileReadWrite out(p.D, -1, DataChannel::TileReadWrite::Probe,
                                           DataChannel::TileReadWrite::Overwrite);
            doTile(p.S, p.D, t % tilesAcross, t / tilesPerRow, acc, in, out);
        };
        if (!progress) {
            Nuvel::parallelFor(tilesPerRow * tilesDown, task);
            return;
        }
        for (int plane = 0; plane < int(planes.size()); ++plane)
            for (int ty = 0; ty < tilesDown; ++ty) {
                Nuvel::parallelFor(tilesAcross,
                                   [&](int tx) { task(ty * tilesPerRow + plane * tilesAcross + tx); });
                for (int tx = 0; tx < tilesAcross; ++tx) {
                    progressStep(progress);
                    if (progressCancelled(progress))
                        return;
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
