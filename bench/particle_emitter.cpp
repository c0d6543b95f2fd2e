// Cost of one simulation step of a particle effect and of one UI hit test, headless.
#include <benchmark/benchmark.h>

#include "platform/camera/screen.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_element.h"

namespace {

using platform::ParticleEmitter;

/// A looping effect in its steady state: about `count` particles alive, as many born as die
/// every step.
void BM_ParticleStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::World world;
    platform::SceneObject& object = world.CreateObject("fx");
    // The object stays inactive while the emitter is configured, so switching it on below happens
    // with the final settings in place.
    object.SetActive(false);
    ParticleEmitter& fx = object.AddComponent<ParticleEmitter>();
    fx.SetLooping(true);
    fx.SetSeed(1);
    // The number alive settles at rate times lifetime: for 1000, births at 1000 per second that
    // live 1 s give about 1000 particles. Twice that as the cap keeps the limit from cutting off
    // births.
    fx.SetMaxParticles(2 * count);
    fx.SetRateOverTime(static_cast<float>(count));
    fx.SetStartLifetime({1.0f, 1.0f});
    fx.SetStartSpeed({1.0f, 4.0f});
    fx.SetConeAngle(180.0f);
    fx.SetGravityModifier(1.0f);
    fx.SetDrag(0.5f);
    fx.SetSizeOverLifetime(platform::ValueCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    object.SetActive(true);
    // 90 steps of 1/60 s are 1.5 s, longer than the 1 s lifetime, so deaths already balance births
    // when timing starts.
    for (int i = 0; i < 90; ++i) fx.Simulate(1.0f / 60.0f);
    long long processed = 0;
    for (auto _ : state) {
        fx.Simulate(1.0f / 60.0f);
        // Summing the particles left after each step makes the item rate particles simulated per
        // second, even if the number alive varies.
        processed += fx.ParticleCount();
        benchmark::DoNotOptimize(fx.Particles().data());
    }
    state.SetItemsProcessed(processed);
    state.counters["alive"] = static_cast<double>(fx.ParticleCount());
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ParticleBurstSpawn(benchmark::State& state) {
    platform::World world;
    platform::SceneObject& object = world.CreateObject("fx");
    ParticleEmitter& fx = object.AddComponent<ParticleEmitter>();
    fx.SetMaxParticles(100000);
    fx.SetShapeRadius(0.5f);
    fx.SetConeAngle(60.0f);
    for (auto _ : state) {
        fx.Emit(100);
        state.PauseTiming();
        // Emptying the emitter lets each burst start from zero. Without it the bursts would pile
        // up, reaching the cap of 100000 after 1000 iterations.
        fx.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ParticleBurstSpawn);

/// A game screen's worth of elements: a grid of images over a full-screen backdrop.
void BM_UIRaycast(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    platform::World world;
    world.Service<platform::Screen>().SetSize(1080, 1920);
    platform::SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<platform::Canvas>();
    for (int i = 0; i < side * side; ++i) {
        platform::SceneObject& object = world.CreateObject("cell", &root);
        auto& element = object.AddComponent<platform::UIElement>();
        element.SetAnchors({0, 0}, {0, 0});
        // Centres each cell in its share of the screen; i / side is a whole-number row. With side
        // 5, i = 7 is column 2, row 1, at (540, 576).
        element.SetAnchoredPosition({(i % side + 0.5f) * 1080.0f / side, (i / side + 0.5f) * 1920.0f / side});
        // Slightly smaller than the grid pitch, so neighbours don't touch: with side 5, cells of
        // 200 x 360 sit 216 x 384 apart.
        element.SetSizeDelta({1000.0f / side, 1800.0f / side});
        object.AddComponent<platform::Image>();
    }
    platform::EventSystem& events = world.Service<platform::EventSystem>();
    float x = 0.0f;
    for (auto _ : state) {
        // Moves the tested point along a row in steps of 37, starting over at 0 once past 1080, so
        // that successive tests differ.
        x = x > 1080.0f ? 0.0f : x + 37.0f;
        benchmark::DoNotOptimize(events.Raycast({x, 960.0f}));
    }
    state.counters["elements"] = static_cast<double>(side * side);
}
BENCHMARK(BM_UIRaycast)->Arg(5)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
