/*
 * Shrinks a channel by whole factors, writing the mean of each source box to one destination
 * sample. The work goes by destination tile: the source area behind the tile is copied into one
 * reused buffer, then averaged straight into the tile's samples. Boxes are cut at the source's
 * edges and divided by the samples they really hold. Progress and cancel are handled between
 * tiles, inside a scope that closes on every return.
 */
#include "datastorage/DataChannel.h"
#include "datastorage/resample/PlaneRescale.h"
#include "datastorage/resample/ProgressScope.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Nuvel {
namespace DataStorage {

using namespace Detail;

template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* destination, int fx, int fy, ProgressData* progress)
{
    ProgressScope scope(progress);
    const int dstW = destination->width(), dstH = destination->height();
    const int srcW = source->width(), srcH = source->height();
    const int tilesAcross = (dstW + 63) / 64, tilesDown = (dstH + 63) / 64;
    progressEstimate(progress, tilesAcross * tilesDown);
    if (fx < 1 || fy < 1 || srcW < 1 || srcH < 1)
        return;
    // Integer sums in 64 bits: 32 would overflow past 2^24 samples per box.
    using Sum = typename std::conditional<std::is_floating_point<T>::value, float, uint64_t>::type;
    // The source block of one destination tile: up to 64 fx x 64 fy samples,
    // never more than the source holds.
    const int blockW = int(std::min<int64_t>(int64_t(64) * fx, srcW));
    // The products are formed in 64 bits because 64 * fy may exceed int; the minimum with the
    // source size fits again.
    const int blockH = int(std::min<int64_t>(int64_t(64) * fy, srcH));
    std::vector<T> block(size_t(blockW) * size_t(blockH), T(0));

    for (int ty = 0; ty < tilesDown; ++ty) {
        for (int tx = 0; tx < tilesAcross; ++tx) {
            const int x0 = tx * 64, y0 = ty * 64;
            const int x1 = std::min(x0 + 64, dstW), y1 = std::min(y0 + 64, dstH);
            if (x1 <= x0 || y1 <= y0)
                continue;
            // Source position of the tile's first box: tile column 1 with fx = 3 starts at column
            // 192.
            const int64_t bx0 = int64_t(x0) * fx, by0 = int64_t(y0) * fy;
            DataChannel::TileReadWrite cursor(destination, destination->tileIndex(tx, ty));
            T* out = cursor.samples<T>();
            if (bx0 < srcW && by0 < srcH) {
                const IRect blockRect(int(bx0), int(by0), int(std::min<int64_t>(bx0 + blockW, srcW)),
                                      int(std::min<int64_t>(by0 + blockH, srcH)));
                // The row stride stays blockW samples even where the source's edge makes blockRect
                // narrower; the sums below rely on it.
                getData(*source, blockRect, block.data(), unsigned(blockW * sizeof(T)));
                for (int y = y0; y < y1; ++y) {
                    const int64_t r0 = int64_t(y) * fy, r1 = std::min<int64_t>(r0 + fy, srcH);
                    // Boxes further down start even later, so the rest of the tile keeps its old
                    // samples.
                    if (r0 >= r1)
                        break;
                    for (int x = x0; x < x1; ++x) {
                        const int64_t c0 = int64_t(x) * fx, c1 = std::min<int64_t>(c0 + fx, srcW);
                        if (c0 >= c1)
                            break;
                        Sum sum = 0;
                        for (int64_t r = r0; r < r1; ++r) {
                            const T* s = block.data() + size_t(r - by0) * blockW + size_t(c0 - bx0);
                            for (int64_t c = c0; c < c1; ++c)
                                sum += *s++;
                        }
                        // Counts the samples present: with srcW = 10 and fx = 4 the third box has
                        // columns 8 and 9 only.
                        const uint64_t count = uint64_t(r1 - r0) * uint64_t(c1 - c0);
                        T& o = out[(y - y0) * 64 + (x - x0)];
                        // Adding half the count rounds integers to nearest: a sum of 7 over 4
                        // samples gives 9 / 4 = 2, a sum of 5 gives 7 / 4 = 1.
                        if constexpr (std::is_floating_point<T>::value)
                            o = T(sum / float(count));
                        else
                            o = T((sum + count / 2) / count);
                    }
                }
            }
            // On cancel the tile just computed stays written but is not counted as a step.
            if (progressCancelled(progress))
                return;
            progressStep(progress);
        }
    }
}

template void reduceBoxed<unsigned char>(const DataChannel*, DataChannel*, int, int, ProgressData*);
template void reduceBoxed<unsigned short>(const DataChannel*, DataChannel*, int, int, ProgressData*);
template void reduceBoxed<float>(const DataChannel*, DataChannel*, int, int, ProgressData*);

} // namespace DataStorage
} // namespace Nuvel
