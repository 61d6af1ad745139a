#pragma once
// Splits an index range over the machine's cores.
//
// parallelFor(count, minChunk, f) calls f(begin, end) on disjoint consecutive
// pieces of 0 .. count - 1, each at least minChunk long (the last may be
// shorter), on the process's worker pool (base/ThreadPool.h; the calling
// thread included), and returns when all are done. With one piece f runs on the
// calling thread alone. f must not touch state that another piece writes;
// an exception thrown by f is rethrown on the calling thread after every
// piece has ended.
//
// Used by the buffer kernels only where every output element is computed
// independently, so results do not depend on the number of threads.

#include "base/ThreadPool.h"

#include <algorithm>

namespace Nuvel {
namespace DataStorage {
namespace Detail {

template <class F>
void parallelFor(int count, int minChunk, F&& f)
{
    if (count <= 0)
        return;
    const int workers = ThreadPool::instance().workerCount();
    const int pieces = std::max(1, std::min(workers, count / std::max(1, minChunk)));
    if (pieces == 1) {
        f(0, count);
        return;
    }
    parallelForPieces(count, pieces, f);
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
