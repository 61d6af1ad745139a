#pragma once
// Row-parallel loops of the renderer's stages. Each row is computed from
// inputs that no other row writes, so results do not depend on the number
// of threads.

#include "base/ThreadPool.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace Nuvel {
namespace Effect {

// Number of bands for a loop over `rows` rows: one per worker of the
// process's pool, but at least `minRows` rows per band.
inline int workerCount(int rows, int minRows = 16)
{
    int const workers = ThreadPool::instance().workerCount();
    return std::max(1, std::min(workers, rows / std::max(1, minRows)));
}

// Calls body(first, last) on contiguous bands of [0, rows), in parallel on
// the process's worker pool (nested calls from a band are safe). An
// exception of a band is rethrown on the calling thread after all bands
// ended.
template <class Body>
void parallelBands(int rows, Body&& body, int minRows = 16)
{
    int const n = workerCount(rows, minRows);
    if (n <= 1) {
        body(0, rows);
        return;
    }
    parallelForPieces(rows, n, body);
}

} // namespace Effect
} // namespace Nuvel
