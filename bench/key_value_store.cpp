// Cost of one saved change: the store's atomic write (temporary file, fsync, rename, folder
// fsync) side by side with a plain overwrite of the same bytes, which a crash can leave
// half-written. Also the cost of reading the store back at start-up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/key_value_store.h"

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "siegeball-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_StoreSetInt(benchmark::State& state) {
    ScratchDir dir;
    platform::KeyValueStore store(dir.Path());
    for (int i = 0; i < 8; ++i) store.SetInt("key" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state) store.SetInt("levelindex", ++value);
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_PlainOverwrite(benchmark::State& state) {
    ScratchDir dir;
    std::filesystem::path file = dir.Path() / "store.json";
    int value = 0;
    for (auto _ : state) {
        std::ofstream out(file, std::ios::trunc);
        out << "{\n  \"key0\": 0,\n  \"levelindex\": " << ++value << "\n}\n";
    }
}
BENCHMARK(BM_PlainOverwrite)->Unit(benchmark::kMicrosecond);

void BM_StoreLoad(benchmark::State& state) {
    ScratchDir dir;
    {
        platform::KeyValueStore store(dir.Path());
        for (int i = 0; i < 8; ++i) store.SetInt("key" + std::to_string(i), i);
    }
    for (auto _ : state) {
        platform::KeyValueStore store(dir.Path());
        benchmark::DoNotOptimize(store.GetInt("key3"));
    }
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
