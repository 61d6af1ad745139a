/*
 * Times copying a smart pointer to one heap object.
 */
#include "base/RefCounted.h"

#include <benchmark/benchmark.h>

namespace {

struct Counted : Nuvel::RefCounted<> {};

void BM_SmartPtrCopy(benchmark::State& state)
{
    Nuvel::SmartPtr<Counted> p(new Counted);
    for (auto _ : state) {
        // q is destroyed each pass, so its release is timed too.
        Nuvel::SmartPtr<Counted> q(p);
        benchmark::DoNotOptimize(q.get());
    }
}
BENCHMARK(BM_SmartPtrCopy);

} // namespace

BENCHMARK_MAIN();
