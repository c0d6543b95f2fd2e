// Start-up cost of the effects: reading the installer's list, loading every effect template
// from assets/ and building the registry, once from cold files and once from the content
// cache; and the cost of one effect request (create, place, time, play) during play.
#include <memory>

#include <benchmark/benchmark.h>

#include "core/fx/fx_installer.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace {

using Core::FX::FXInstaller;
using Core::FX::FXPlayer;

const platform::AssetRef kInstaller{"data/fx_installer.json"};

/// What the composition root does at start-up: loads the authored installer, then all effects.
FXPlayer LoadEffects(platform::World& world) {
    FXInstaller installer = *world.Service<platform::ContentLoader>().LoadData<FXInstaller>(kInstaller);
    installer.LoadAllFXEffects(world);
    return installer.CreateFXPlayer();
}

/// A fresh world and content library every time: every file is read and parsed from disk.
void BM_LoadAllEffectsCold(benchmark::State& state) {
    std::size_t templates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<platform::World>();
        state.ResumeTiming();
        world->Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        FXPlayer player = LoadEffects(*world);
        templates = player.FXEffects().size();
        benchmark::DoNotOptimize(templates);
        state.PauseTiming();
        world.reset();  // tearing the world down is not part of start-up
        state.ResumeTiming();
    }
    state.counters["templates"] = static_cast<double>(templates);
}

/// The files are parsed once, into a library shared by the worlds; each iteration builds the
/// templates into a fresh world.
void BM_LoadAllEffectsCached(benchmark::State& state) {
    auto library = std::make_shared<platform::ContentLibrary>(SIEGEBALL_SOURCE_ASSETS);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<platform::World>();
        state.ResumeTiming();
        world->Service<platform::ContentLoader>().SetLibrary(library);
        FXPlayer player = LoadEffects(*world);
        benchmark::DoNotOptimize(player.FXEffects().data());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["parses"] = static_cast<double>(library->ParseCount());
}

/// One effect request during play, the way an arrow asks for its hit spark.
void BM_CreateAndPlay(benchmark::State& state) {
    platform::World world;
    world.Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
    FXPlayer player = LoadEffects(world);
    for (auto _ : state) {
        Core::FX::FXEffect& fx = player.Create("LargeExplosion").AtPosition({1, 2, 3}).StopAfter(3).Play();
        benchmark::DoNotOptimize(&fx);
        state.PauseTiming();
        world.Destroy(fx.GetObject());
        world.Frame(0.0f);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_LoadAllEffectsCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllEffectsCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
