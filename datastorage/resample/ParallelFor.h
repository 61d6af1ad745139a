#pragma once
// Splits an index range over the machine's cores.
//
// parallelFor(count, minChunk, f) calls f(begin, end) on disjoint consecutive
// pieces of 0 .. count - 1, each at least minChunk long (the last may be
// shorter), on up to hardware_concurrency threads, the calling thread
// included, and returns when all are done. With one piece f runs on the
// calling thread alone. f must not touch state that another piece writes;
// an exception thrown by f is rethrown on the calling thread after every
// piece has ended.
//
// Used by the buffer kernels only where every output element is computed
// independently, so results do not depend on the number of threads.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace Detail {

template <class F>
void parallelFor(int count, int minChunk, F&& f)
{
    if (count <= 0)
        return;
    const int hw = std::max(1, int(std::thread::hardware_concurrency()));
    const int pieces = std::max(1, std::min(hw, count / std::max(1, minChunk)));
    if (pieces == 1) {
        f(0, count);
        return;
    }
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(pieces));
    threads.reserve(size_t(pieces - 1));
    auto run = [&](int p) {
        const int b = int(int64_t(count) * p / pieces);
        const int e = int(int64_t(count) * (p + 1) / pieces);
        try {
            f(b, e);
        } catch (...) {
            errors[size_t(p)] = std::current_exception();
        }
    };
    for (int p = 1; p < pieces; ++p)
        threads.emplace_back(run, p);
    run(0);
    for (std::thread& t : threads)
        t.join();
    for (std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
