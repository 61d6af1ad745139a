// Box averaging of channels into per-destination-tile accumulators.

#include "datastorage/ScaleDataBoxed.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace Nuvel {
namespace DataStorage {

namespace {

// Works one destination tile at a time. The entry functions find the source window that the tile's
// boxes cover and map its columns to cells, accumulate adds that window's samples into sums and
// counts, and writeMeans divides them into the destination tile. One accumulator and one column
// table serve the whole call, so both must be reset for a tile before accumulate runs. The counts
// hold the samples really found, which makes them the divisor for boxes cut off by the source
// edge, and zero marks a cell to leave unwritten.
constexpr int kSide = DataChannel::TileSide;

// 64-bit sums for integer samples: a box of any size fits (65536 x 65536
// boxes of 16-bit samples would overflow 32 bits at 65,537 samples).
template <class T>
using SumOf = std::conditional_t<std::is_integral<T>::value, uint64_t, T>;

// Cells are stored row by row with a fixed stride of kSide, even when the destination part is
// narrower than a tile.
template <class T>
struct Accumulator {
    // Floating-point sums stay in the sample type, so float data is added in single precision and
    // the last digits can depend on the order in which tiles are visited.
    SumOf<T> sums[kSide * kSide];
    uint64_t counts[kSide * kSide];

    void clear()
    {
        std::fill(std::begin(sums), std::end(sums), SumOf<T>(0));
        std::fill(std::begin(counts), std::end(counts), uint64_t(0));
    }

    // Needs a non-zero count. Adding half the count before the integer division rounds to nearest:
    // a sum of 10 over 4 samples gives 12 / 4 = 3, a sum of 9 gives 11 / 4 = 2.
    T mean(int cell) const
    {
        if constexpr (std::is_integral<T>::value)
            return T((sums[cell] + (counts[cell] >> 1)) / counts[cell]);
        else
            return T(sums[cell] / T(counts[cell]));
    }
};

// Adds the samples of window w (source coordinates, inside the source) to
// the cells, cell column colCell[sx - w.left], cell row (sy - originY) / by.
template <class T>
bool accumulate(Accumulator<T>& acc, const DataChannel* source, const IRect& w, const int* colCell,
    int64_t originY, int by, int cellRowBase)
{
    bool visited = false;
    DataChannel::TileReadOnly cursor;
    const int across = source->tilesAcross();
    // w must not be empty. Taking the last tile from bottom - 1 keeps a window that ends exactly
    // on a tile border from opening the tile after it.
    for (int ty = w.top / kSide; ty <= (w.bottom - 1) / kSide; ++ty) {
        const int ry0 = std::max(w.top, ty * kSide), ry1 = std::min(w.bottom, ty * kSide + kSide);
        for (int tx = w.left / kSide; tx <= (w.right - 1) / kSide; ++tx) {
            const int rx0 = std::max(w.left, tx * kSide), rx1 = std::min(w.right, tx * kSide + kSide);
            cursor = DataChannel::TileReadOnly(source, tx + across * ty);
            visited = true;
            const T* tile = cursor.samples<T>();
            for (int sy = ry0; sy < ry1; ++sy) {
                // Rows count from the box origin, not from the window's top: with originY 10 and
                // by 3, rows 13 to 15 fall into cell row 1.
                const int cy = int((sy - originY) / by) - cellRowBase;
                SumOf<T>* sums = acc.sums + cy * kSide;
                uint64_t* counts = acc.counts + cy * kSide;
                const T* row = tile + (sy - ty * kSide) * kSide - tx * kSide;
                const int* cells = colCell - w.left;
                for (int sx = rx0; sx < rx1; ++sx) {
                    const int c = cells[sx];
                    sums[c] += SumOf<T>(row[sx]);
                    ++counts[c];
                }
            }
            // The assignment at the top of the loop constructs its new cursor before replacing the
            // old one, so dropping the tile here avoids holding two at once.
            cursor = DataChannel::TileReadOnly();
        }
    }
    return visited;
}

// Writes the cells with samples into the part [x0, x1) x [y0, y1) of its
// destination tile; cell (0, 0) is the part's top-left sample shifted by
// (cellX0, cellY0).
template <class T>
void writeMeans(const Accumulator<T>& acc, DataChannel* destination, int tileIndex, const IRect& part, int cellX0,
    int cellY0)
{
    DataChannel::TileReadWrite out(destination, tileIndex, DataChannel::TileReadWrite::Probe);
    T* tile = out.samples<T>();
    for (int y = part.top; y < part.bottom; ++y) {
        const int cy = y - part.top + cellY0;
        T* row = tile + (y % kSide) * kSide;
        for (int x = part.left; x < part.right; ++x) {
            // Cells count from the part's corner, samples from the tile's. With 64-sample tiles
            // and part.left 70, x = 75 reads cell column 5 and writes tile column 11.
            const int cell = cy * kSide + x - part.left + cellX0;
            if (acc.counts[cell] != 0)
                row[x % kSide] = acc.mean(cell);
        }
    }
    out.done();
}

} // namespace

template <class T>
bool scaleDataBoxed(DataChannel* destination, const DataChannel* source, IRect D, IRect S, int bx, int by)
{
    if (bx < 1 || by < 1)
        return true;
    // Clipping only limits which samples are visited; the box grid stays anchored to D and S as
    // passed. With D.left -2, S.left 0 and bx 3, destination column 0 still averages source
    // columns 6 to 8.
    const IRect Dc = D & destination->rect();
    const IRect Sc = S & source->rect();
    if (Dc.isEmpty() || Sc.isEmpty())
        return true;
    auto acc = std::make_unique<Accumulator<T>>();
    // Cell column of each source column of a window (at most 64 boxes wide).
    std::vector<int> colCell(size_t(std::min<int64_t>(int64_t(kSide) * bx, Sc.width())));
    const int across = destination->tilesAcross();
    for (int ty = Dc.top / kSide; ty <= (Dc.bottom - 1) / kSide; ++ty) {
        for (int tx = Dc.left / kSide; tx <= (Dc.right - 1) / kSide; ++tx) {
            const IRect part = IRect(tx * kSide, ty * kSide, tx * kSide + kSide, ty * kSide + kSide) & Dc;
            if (part.isEmpty())
                continue;
            // The part's boxes, anchored at S's origin, in 64 bits.
            const int64_t ox = int64_t(S.left) + int64_t(part.left - D.left) * bx;
            const int64_t oy = int64_t(S.top) + int64_t(part.top - D.top) * by;
            const int64_t ex = ox + int64_t(part.width()) * bx, ey = oy + int64_t(part.height()) * by;
            const IRect w(int(std::max<int64_t>(ox, Sc.left)), int(std::max<int64_t>(oy, Sc.top)),
                int(std::min<int64_t>(ex, Sc.right)), int(std::min<int64_t>(ey, Sc.bottom)));
            if (w.isEmpty())
                continue;
            // Measured from ox rather than w.left, so a box cut by the source edge keeps its own
            // cell: with ox -2, bx 4 and w.left 0, columns 0 and 1 go to cell 0 and columns 2 to 5
            // to cell 1.
            for (int sx = w.left; sx < w.right; ++sx)
                colCell[size_t(sx - w.left)] = int((sx - ox) / bx);
            acc->clear();
            if (accumulate(*acc, source, w, colCell.data(), oy, by, 0))
                writeMeans(*acc, destination, tx + across * ty, part, 0, 0);
        }
    }
    return true;
}

// With both origins at zero, box groups line up with source tiles, so each source tile feeds a
// single destination tile. In the rectangle form one source tile may be read for several.
template <class T>
bool scaleDataBoxed(DataChannel* destination, const DataChannel* source, int bx, int by)
{
    if (bx < 1 || by < 1)
        return true;
    const IRect src = source->rect();
    if (src.isEmpty() || destination->rect().isEmpty())
        return true;
    auto acc = std::make_unique<Accumulator<T>>();
    std::vector<int> colCell(size_t(std::min<int64_t>(int64_t(kSide) * bx, src.width())));
    const int across = destination->tilesAcross();
    for (int ty = 0; ty < destination->tilesDown(); ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            // Trims tiles that overhang the destination's right or bottom edge. Cells beyond the
            // part may still collect samples, but writeMeans never reads them.
            const IRect part = IRect(tx * kSide, ty * kSide, tx * kSide + kSide, ty * kSide + kSide) & destination->rect();
            // Source tiles tx*bx .. tx*bx+bx-1 (and rows alike): the samples
            // of 64 boxes, clipped to the source.
            const int64_t ox = int64_t(tx) * kSide * bx, oy = int64_t(ty) * kSide * by;
            // The start is clamped as well as the end, so a tile wholly past the source gets an
            // empty window: with 64-sample tiles, bx 2 and a source 100 wide, tile column 1 starts
            // at 128 and becomes 100 to 100.
            const IRect w(int(std::min<int64_t>(ox, src.right)), int(std::min<int64_t>(oy, src.bottom)),
                int(std::min<int64_t>(ox + int64_t(kSide) * bx, src.right)),
                int(std::min<int64_t>(oy + int64_t(kSide) * by, src.bottom)));
            if (w.isEmpty())
                continue;
            for (int sx = w.left; sx < w.right; ++sx)
                colCell[size_t(sx - w.left)] = int((sx - ox) / bx);
            acc->clear();
            if (accumulate(*acc, source, w, colCell.data(), oy, by, 0))
                writeMeans(*acc, destination, tx + across * ty, part, 0, 0);
        }
    }
    return true;
}

// The template bodies are visible only in this source file, so a further sample type needs its own
// pair of instantiations here or its callers will not link.
template bool scaleDataBoxed<unsigned char>(DataChannel*, const DataChannel*, IRect, IRect, int, int);
template bool scaleDataBoxed<unsigned char>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<unsigned short>(DataChannel*, const DataChannel*, IRect, IRect, int, int);
template bool scaleDataBoxed<unsigned short>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<float>(DataChannel*, const DataChannel*, IRect, IRect, int, int);
template bool scaleDataBoxed<float>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxed<double>(DataChannel*, const DataChannel*, IRect, IRect, int, int);
template bool scaleDataBoxed<double>(DataChannel*, const DataChannel*, int, int);

} // namespace DataStorage
} // namespace Nuvel
