// Engine overhead of one frame: 2,000 active objects whose one component has an empty Update,
// against the same number of objects with no components. Both worlds run side by side in one
// benchmark, frame for frame, so the difference is measured under the same conditions.
//
// BM_RenderQueries: the searches the renderer, the canvas and the camera make every frame
// (meshes, lines, particles, canvases, cameras, the environment and the light) in a world of a
// battle's make-up: N objects, a third of them drawn, with a few lines, emitters and canvases.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/camera/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_environment.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/line_strip.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

class EmptyUpdate : public platform::Component {
public:
    void Update() override {}
};

std::unique_ptr<platform::World> MakeWorld(int objects, bool withComponent) {
    auto world = std::make_unique<platform::World>();
    for (int i = 0; i < objects; ++i) {
        platform::SceneObject& object = world->CreateObject("Object " + std::to_string(i));
        if (withComponent) object.AddComponent<EmptyUpdate>();
    }
    // Settle the fixed-step accumulator and any first-frame work.
    for (int i = 0; i < 10; ++i) world->Frame(kFrameTime);
    return world;
}

void BM_Frame(benchmark::State& state, bool withComponent) {
    const auto world = MakeWorld(static_cast<int>(state.range(0)), withComponent);
    for (auto _ : state) world->Frame(kFrameTime);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithEmptyUpdate(benchmark::State& state) {
    BM_Frame(state, true);
}
void BM_FrameWithoutComponents(benchmark::State& state) {
    BM_Frame(state, false);
}

// One iteration = one frame of each world; reports microseconds per frame for both and the
// difference, which is what the engine spends on the components (the objects alone cost next
// to nothing, so a ratio of the two would say little).
void BM_FrameOverheadSideBySide(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const auto with = MakeWorld(objects, true);
    const auto without = MakeWorld(objects, false);
    using Clock = std::chrono::steady_clock;
    Clock::duration withTotal{}, withoutTotal{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        with->Frame(kFrameTime);
        const auto t1 = Clock::now();
        without->Frame(kFrameTime);
        const auto t2 = Clock::now();
        withTotal += t1 - t0;
        withoutTotal += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    const double withUs = std::chrono::duration<double, std::micro>(withTotal).count() / frames;
    const double withoutUs = std::chrono::duration<double, std::micro>(withoutTotal).count() / frames;
    state.counters["with_us_per_frame"] = withUs;
    state.counters["without_us_per_frame"] = withoutUs;
    state.counters["overhead_us_per_frame"] = withUs - withoutUs;
}

void BM_RenderQueries(benchmark::State& state) {
    platform::World world;
    const int objects = static_cast<int>(state.range(0));
    world.CreateObject("Environment").AddComponent<platform::RenderEnvironment>();
    world.CreateObject("Sun").AddComponent<platform::Light>();
    world.CreateObject("Camera").AddComponent<platform::Camera>();
    for (int i = 0; i < objects; ++i) {
        platform::SceneObject& object = world.CreateObject("Object " + std::to_string(i));
        if (i % 3 == 0) object.AddComponent<platform::MeshRenderer>();
        if (i % 200 == 0) object.AddComponent<platform::LineStrip>();
        if (i % 100 == 0) object.AddComponent<platform::ParticleEmitter>();
        if (i % 500 == 0) object.AddComponent<platform::Canvas>();
    }
    world.Frame(kFrameTime);
    std::size_t found = 0;
    for (auto _ : state) {
        found += world.FindObjectsOfType<platform::MeshRenderer>().size();
        found += world.FindObjectsOfType<platform::LineStrip>().size();
        found += world.FindObjectsOfType<platform::ParticleEmitter>().size();
        found += world.FindObjectsOfType<platform::Canvas>().size();
        found += world.FindObjectsOfType<platform::Camera>().size();
        found += world.FindObjectOfType<platform::RenderEnvironment>() != nullptr;
        found += world.FindObjectOfType<platform::Light>() != nullptr;
        found += world.FindObjectOfType<platform::RenderEnvironment>() != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found_per_frame"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_RenderQueries)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithEmptyUpdate)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOverheadSideBySide)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
