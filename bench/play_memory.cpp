// Where the memory of a game being played goes. The real game is drawn offscreen at 540x960
// (Mesa through EGL, as the window draws it) while the aimer bot plays a level of the shipped
// pack through the real pointer path, and the process is measured at each stage:
//
//   start     the program before anything is made
//   gl        an OpenGL context and the renderer (Mesa, llvmpipe, its compiled shaders)
//   game      the game scene and the first level up (they come up in one go): services,
//             templates, screens, fonts, the level scene, the battle started
//   battle    mid-battle: the first volley in flight, every frame drawn
//
// For each: resident memory and the heap in use (the allocator's count), and the growth from
// the stage before. Then the resident memory mid-battle by kind of mapping (the heap, other
// anonymous memory, the GL driver's libraries, the game's own code, other libraries, stacks).
// Needs SDL_VIDEODRIVER=offscreen.
//
//   bench_play_memory [--level=N] [--seed=S]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_session.h"
#include "app/sim/bot.h"
#include "core/game.h"
#include "platform/base/log.h"
#include "platform/camera/screen.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/services/heap_stats.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"
#include "scratch_folder.h"

namespace {

using namespace platform;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kMiB = 1024.0 * 1024.0;
/// Frames drawn into the volley before the battle is measured.
constexpr int kVolleyFrames = 60;
/// How long the bot may take to reach the first volley (game seconds).
constexpr double kMaxSeconds = 120.0;

struct Settings {
    int level = 30;
    std::uint64_t seed = 1;
};

Settings& Options() {
    static Settings settings;
    return settings;
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMiB;
}

/// Resident memory by kind of mapping, from /proc/self/smaps.
std::map<std::string, double> ResidentByMapping() {
    std::map<std::string, double> kinds;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, kind = "other";
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        // Field lines ("Rss:  12 kB") follow the header line of their mapping ("lo-hi perms ...").
        const std::string first = line.substr(0, line.find(' '));
        if (!first.empty() && first.back() == ':') {
            if (first != "Rss:") continue;
            double kb = 0;
            std::istringstream(line.substr(4)) >> kb;
            kinds[kind] += kb / 1024.0;
            continue;
        }
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields, path);
        path.erase(0, path.find_first_not_of(' '));
        auto has = [&path](const char* part) { return path.find(part) != std::string::npos; };
        if (path == "[heap]") {
            kind = "heap (brk)";
        } else if (has("[stack")) {
            kind = "stacks";
        } else if (path.empty()) {
            kind = "anonymous (malloc arenas and mmaps, GL buffers, thread stacks)";
        } else if (has("libLLVM") || has("libgallium") || has("swrast") || has("dri") || has("libGL") ||
                   has("libEGL") || has("libglapi") || has("libgbm")) {
            kind = "GL driver (Mesa, llvmpipe, LLVM)";
        } else if (has("siegeball") || has("bench_")) {
            kind = "the game's own code";
        } else if (has("libBullet") || has("libLinearMath")) {
            kind = "Bullet";
        } else if (has(".so")) {
            kind = "other libraries";
        } else {
            kind = "other files";
        }
    }
    return kinds;
}

struct Stage {
    std::string name;
    double residentMiB;
    double heapMiB;
};

Stage Measure(const char* name) {
    return {name, ResidentMiB(), static_cast<double>(HeapStats::UsedBytes()) / kMiB};
}

std::string CameraState(World& world) {
    return app::sim::Bot::CameraState(world);
}

void BM_PlayMemory(benchmark::State& state) {
    const Settings& settings = Options();
    std::vector<Stage> stages{Measure("start")};
    bench::ScratchFolder scratch;
    KeyValueStore store(scratch.Path());
    AnalyticsClient analytics(scratch.Path() / "analytics.jsonl", false);
    HeadlessApp app(settings.seed);
    World& world = app.GetWorld();
    world.Service<Screen>().SetSize(kWidth, kHeight);
    RendererSettings renderSettings;
    renderSettings.contentRoot = SIEGEBALL_SOURCE_ASSETS;
    OffscreenRenderer renderer(world, kWidth, kHeight, renderSettings);
    app.Step(2);
    stages.push_back(Measure("gl"));

    app::GameSession session(world, SIEGEBALL_SOURCE_ASSETS, store, analytics, nullptr, settings.level - 1);
    world.CreateObjectIn(world.GameScene(), "Bot")
        .AddComponent<app::sim::Bot>()
        .Initialize(app::sim::Bot::Kind::Aimer, settings.seed);
    const auto limit = static_cast<long>(kMaxSeconds / HeadlessApp::kFrameTime);
    while (CameraState(world) != "WatchLauncher" && world.FrameCount() < limit) app.Step(1);
    stages.push_back(Measure("game"));
    while (CameraState(world) != "FightWatch" && world.FrameCount() < limit) app.Step(1);
    for (auto _ : state) app.Step(kVolleyFrames);
    stages.push_back(Measure("battle"));
    const bool reached = CameraState(world) == "FightWatch";

    for (const Stage& s : stages) state.counters["rss_" + s.name + "_MB"] = s.residentMiB;
    state.counters["heap_battle_MB"] = stages.back().heapMiB;
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.SetLabel("level " + std::to_string(settings.level) +
                   (reached ? ", in the first volley" : ", no volley"));

    std::printf("\n%-8s %12s %12s %14s %14s\n", "stage", "resident MiB", "+ resident", "heap in use MiB",
                "+ heap");
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = stages[i];
        const Stage& before = stages[i == 0 ? 0 : i - 1];
        std::printf("%-8s %12.1f %12.1f %14.1f %14.1f\n", s.name.c_str(), s.residentMiB,
                    s.residentMiB - before.residentMiB, s.heapMiB, s.heapMiB - before.heapMiB);
    }
    std::printf("\nresident mid-battle by mapping:\n");
    for (const auto& [kind, mib] : ResidentByMapping()) std::printf("  %8.1f MiB  %s\n", mib, kind.c_str());
    std::printf("\n");
}

void ReadFlags(int& argc, char** argv) {
    Settings& settings = Options();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--level=", 0) == 0) {
            settings.level = std::atoi(arg.c_str() + 8);
        } else if (arg.rfind("--seed=", 0) == 0) {
            settings.seed = std::strtoull(arg.c_str() + 7, nullptr, 10);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    ReadFlags(argc, argv);
    Log::SetLevel("warning");  // the battle's progress lines are not the bench's output
    benchmark::RegisterBenchmark("BM_PlayMemory", BM_PlayMemory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
