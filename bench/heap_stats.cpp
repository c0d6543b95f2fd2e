// Cost of reading the used heap size, which the debug overlay does every frame.
#include <benchmark/benchmark.h>

#include "platform/services/heap_stats.h"

namespace {

void BM_HeapUsedBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::HeapStats::UsedBytes());
}
BENCHMARK(BM_HeapUsedBytes);

}  // namespace

BENCHMARK_MAIN();
