// Whole frames drawn offscreen at 540x960: 1,000 primitive objects of all six shapes under a
// shadow-casting sun, 200 UI images and a screen full of text. Each frame runs the world
// (which draws through the renderer) and waits for the GPU (glFinish), so the time includes
// the driver's work. Reports the median and 99th-percentile frame time, resident memory and
// the number of cores. Needs an OpenGL context: run under Xvfb, or with
// SDL_VIDEODRIVER=offscreen (Mesa through EGL). `BM_RenderPasses` waits for the GPU after
// each pass and reports the median time of each; its frames are slower than whole frames,
// whose passes overlap. `bench_render_frame --shot=FILE.png` writes the picture the frames
// show (with shadows and UI) and exits, for comparing how the scene looks.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frame_figures.h"
#include "pass_time_series.h"
#include "platform/camera/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace {

using bench::Percentile;
using bench::ProcessCpuMs;
using bench::ResidentMegabytes;

using namespace platform;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrameTime = 1.0f / 60.0f;

void AddShapes(World& world, int count) {
    const PrimitiveMesh shapes[] = {PrimitiveMesh::Box,      PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                    PrimitiveMesh::Cylinder, PrimitiveMesh::Cone,   PrimitiveMesh::Plane};
    const Color colors[] = {{0.8f, 0.3f, 0.3f, 1},
                            {0.3f, 0.7f, 0.4f, 1},
                            {0.3f, 0.4f, 0.9f, 1},
                            {0.9f, 0.8f, 0.3f, 1},
                            {0.7f, 0.7f, 0.7f, 1}};
    for (int i = 0; i < count; ++i) {
        SceneObject& object = world.CreateObject("Shape");
        // A 25 x 40 field in front of the camera, some of it out of view.
        object.SetLocalPosition({-12.0f + static_cast<float>(i % 25), 0.5f, static_cast<float>(i / 25)});
        object.SetLocalRotation(Quat::Euler(0, static_cast<float>(i * 17 % 360), 0));
        object.SetLocalScale({0.6f, 0.6f, 0.6f});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(shapes[i % 6]);
        renderer.SetColor(colors[i % 5]);
    }
}

void AddUi(World& world, int images, int textLines) {
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<UIElement>();
    auto element = [&](const char* name, Vec2 corner, Vec2 size) -> UIElement& {
        SceneObject& object = world.CreateObject(name, &root);
        auto& e = object.AddComponent<UIElement>();
        e.SetAnchors({0, 0}, {0, 0});
        e.SetPivot({0, 0});
        e.SetAnchoredPosition(corner);
        e.SetSizeDelta(size);
        return e;
    };
    for (int i = 0; i < images; ++i) {
        UIElement& e = element("Image", {20.0f + (i % 20) * 52.0f, 20.0f + (i / 20) * 52.0f}, {48, 48});
        auto& image = e.GetObject().AddComponent<Image>();
        image.SetSprite({i % 2 == 0 ? "rounded" : "ring"});
        image.SetColor({0.2f, 0.4f, 0.9f, 0.6f});
    }
    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789";
    for (int i = 0; i < textLines; ++i) {
        UIElement& e = element("Text", {10.0f, 1880.0f - i * 60.0f}, {1060, 60});
        auto& text = e.GetObject().AddComponent<Text>();
        text.SetText(line);
        text.SetFontSize(40);
        text.SetColor(Color::White());
        text.SetBold(i % 3 == 0);
    }
}

void BuildScene(World& world, bool shadows, bool ui) {
    world.CreateObject("Environment").AddComponent<RenderEnvironment>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(Quat::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<Light>().SetShadows(shadows);
    SceneObject& eye = world.CreateObject("Camera");
    eye.SetLocalPosition({0, 9, -8});
    eye.SetLocalRotation(Quat::Euler(35, 0, 0));
    eye.AddComponent<Camera>().SetMain(true);
    AddShapes(world, 1000);
    if (ui) AddUi(world, 200, 30);
}

void BM_RenderFrame(benchmark::State& state) {
    World world;
    BuildScene(world, state.range(0) > 0, state.range(1) != 0);
    RendererSettings settings;
    if (state.range(0) > 0) settings.shadowMapSize = static_cast<int>(state.range(0));
    OffscreenRenderer renderer(world, kWidth, kHeight, settings);
    for (int i = 0; i < 30; ++i) world.Frame(kFrameTime);  // font, sprites and buffers settle
    glFinish();
    std::vector<double> frameMs;
    using Clock = std::chrono::steady_clock;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Frame(kFrameTime);
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const RenderStats& stats = renderer.GetRenderer().Stats();
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(frameMs.size());
    state.counters["rss_MB"] = ResidentMegabytes();
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.counters["drawn"] = stats.drawnObjects;
    state.counters["culled"] = stats.culledObjects;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.meshTriangles;
    state.counters["shadow_map_drawn"] = stats.shadowMapDrawn ? 1 : 0;
    state.counters["glyphs"] = stats.glyphs;
    state.counters["ui_triangles"] = stats.uiTriangles;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_RenderPasses(benchmark::State& state) {
    World world;
    BuildScene(world, true, true);
    RendererSettings settings;
    settings.shadowMapSize = static_cast<int>(state.range(0));
    settings.timePasses = true;
    OffscreenRenderer renderer(world, kWidth, kHeight, settings);
    for (int i = 0; i < 30; ++i) world.Frame(kFrameTime);
    bench::PassTimeSeries passes;
    for (auto _ : state) {
        world.Frame(kFrameTime);
        passes.Add(renderer.GetRenderer().Stats().passMs);
    }
    passes.Report(state);
}

int WriteShot(const char* path) {
    World world;
    BuildScene(world, true, true);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    for (int i = 0; i < 30; ++i) world.Frame(kFrameTime);
    renderer.ReadLastFrame().SavePng(path);
    return 0;
}

}  // namespace

BENCHMARK(BM_RenderPasses)
    ->ArgNames({"shadow_map"})
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"shadow_map", "ui"})
    ->Args({2048, 1})
    ->Args({1024, 1})
    ->Args({0, 1})
    ->Args({2048, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shot=", 7) == 0) return WriteShot(argv[i] + 7);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
