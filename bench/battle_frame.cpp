// The frames of a real battle at its busiest, drawn offscreen at 540x960. The aimer bot plays
// a level of the shipped pack headless (the player's side, through the real pointer path) for
// a scouting run; the frame with the most going on in view (bodies in motion: arrows, broken
// blocks, ragdolls; live particles) is the busiest moment. A second run with the same seed plays to a
// little before it, then the renderer is attached and the battle plays on, each frame drawn.
// Only the drawing is timed: from the renderer's start to the GPU being done (glFinish), so the
// figure includes llvmpipe's rasterising threads but not the game's own step.
//
// Prints median, p99 and longest frame, the process CPU time a frame's drawing took (every
// llvmpipe thread included), draw calls, objects drawn, particles, resident memory, cores and
// the GL renderer, and how much of the shadow map a frame draws again. Needs an OpenGL context:
// SDL_VIDEODRIVER=offscreen (Mesa through EGL).
//
//   bench_battle_frame [--level=N] [--seed=S] [--frames=F] [--scout=SECONDS] [--shot=FILE.png]
//                      [--passes] [--shadow-map=SIZE] [--whole-shadow-map]
//
// --level is one-based (default 30, the last level: the Stronghold), --frames the frames drawn and timed
// around the busiest moment (default 240), --scout how much of the battle is searched for it
// (default 240 game seconds), --shot writes the busiest frame as a PNG and exits, --passes
// waits for the GPU after each pass and adds the median time of each (the frames get slower:
// the passes no longer overlap), --shadow-map draws with a shadow map of that size instead of
// the renderer's, --whole-shadow-map draws all of the shadow map in every frame (what the
// renderer did before it kept the parts that did not change).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/game_session.h"
#include "app/sim/bot.h"
#include "core/game.h"
#include "frame_figures.h"
#include "pass_time_series.h"
#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/world.h"
#include "platform/scene/world_system.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"
#include "scratch_folder.h"

namespace {

using bench::Percentile;
using bench::ResidentMegabytes;

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
/// Frames drawn before the timed ones: llvmpipe builds its shader variants as states first meet.
constexpr int kWarmUpFrames = 30;

struct Settings {
    int level = 30;
    std::uint64_t seed = 1;
    int frames = 240;
    double scoutSeconds = 240.0;
    std::string shot;
    bool passes = false;
    int shadowMap = 0;  // the renderer's own size
    bool wholeShadowMap = false;
};

Settings& Options() {
    static Settings settings;
    return settings;
}

/// How much is going on in a frame.
struct Busy {
    int movingBodies = 0;
    int particles = 0;
    int Score() const { return movingBodies + particles / 4; }
};

/// What is going on in the main camera's view: a body or an emitter counts when its centre is
/// on screen.
Busy Measure(World& world) {
    Busy busy;
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) return busy;
    auto onScreen = [camera](Vec3 point) {
        const Vec3 p = camera->WorldToScreenPoint(point);
        return p.z > 0.0f && p.x >= 0.0f && p.x <= kWidth && p.y >= 0.0f && p.y <= kHeight;
    };
    for (RigidBody* body : world.FindObjectsOfType<RigidBody>()) {
        if (body->IsKinematic() || body->IsSleeping()) continue;
        if (body->Velocity().SqrMagnitude() > 0.25f && onScreen(body->GetObject().Position()))
            ++busy.movingBodies;
    }
    for (ParticleEmitter* emitter : world.FindObjectsOfType<ParticleEmitter>()) {
        if (onScreen(emitter->GetObject().Position())) busy.particles += emitter->ParticleCount();
    }
    return busy;
}

/// One battle of the real game with the aimer bot, as `siegeball sim` plays it, on a portrait
/// screen of the bench's size.
class Battle {
public:
    explicit Battle(const Settings& settings)
        : store_(scratch_.Path()),
          analytics_(scratch_.Path() / "analytics.jsonl", false),
          app_(settings.seed) {
        World& world = app_.GetWorld();
        world.Service<Screen>().SetSize(kWidth, kHeight);
        session_ = std::make_unique<app::GameSession>(world, SIEGEBALL_SOURCE_ASSETS, store_, analytics_,
                                                      nullptr, settings.level - 1);
        world.CreateObjectIn(world.GameScene(), "Bot")
            .AddComponent<app::sim::Bot>()
            .Initialize(app::sim::Bot::Kind::Aimer, settings.seed);
    }

    World& GetWorld() { return app_.GetWorld(); }
    /// One frame; false once the game cannot go on (the scene failed, the battle is over).
    /// Every run measures every frame alike: the replay must do what the scouting run did,
    /// down to the memory it takes (see `ScoutBusiestFrame`).
    bool Step() {
        app_.Step(1);
        ++frame_;
        busy_ = Measure(app_.GetWorld());
        if (!session_->Failure().empty()) return false;
        const Core::Game* game = session_->Game();
        return game == nullptr || !game->IsBattleOver();
    }
    long Frame() const { return frame_; }
    /// What was going on in view after the last frame.
    const Busy& LastBusy() const { return busy_; }

private:
    bench::ScratchFolder scratch_;
    KeyValueStore store_;
    AnalyticsClient analytics_;
    HeadlessApp app_;
    std::unique_ptr<app::GameSession> session_;
    long frame_ = 0;
    Busy busy_;
};

/// The frame (counted from the start) at which the battle is busiest in its first seconds.
long PlayToBusiestFrame(const Settings& settings, Busy& busiest) {
    Battle battle(settings);
    long best = -1;
    int bestScore = -1;
    const auto limit = static_cast<long>(settings.scoutSeconds / HeadlessApp::kFrameTime);
    while (battle.Frame() < limit && battle.Step()) {
        const Busy& busy = battle.LastBusy();
        if (busy.Score() > bestScore) {
            bestScore = busy.Score();
            best = battle.Frame();
            busiest = busy;
        }
    }
    return best;
}

/// `PlayToBusiestFrame` in a child process (fork), so that the replay then starts from the very
/// heap the scouting run started from. A second battle in one process does not play the same
/// as the first: Bullet's broadphase tree orders its nodes by their addresses, so a different
/// heap gives a different order of contacts and, some seconds later, a different battle.
long ScoutBusiestFrame(const Settings& settings, Busy& busiest) {
    struct Found {
        long frame = -1;
        Busy busy;
    } found;
    int channel[2];
    if (pipe(channel) != 0) return PlayToBusiestFrame(settings, busiest);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return PlayToBusiestFrame(settings, busiest);
    }
    if (child == 0) {
        close(channel[0]);
        found.frame = PlayToBusiestFrame(settings, found.busy);
        const bool written = write(channel[1], &found, sizeof(found)) == static_cast<ssize_t>(sizeof(found));
        _exit(written ? 0 : 1);  // no static destructors: they belong to the parent
    }
    close(channel[1]);
    const bool read = ::read(channel[0], &found, sizeof(found)) == static_cast<ssize_t>(sizeof(found));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read) {
        std::fprintf(stderr, "the scouting process failed (status %d)\n", status);
        std::exit(1);
    }
    busiest = found.busy;
    return found.frame;
}

/// Marks the start and the end of the render step: the world calls its systems in the order
/// they were added, so one added before the renderer and one after it bracket its frame.
class RenderMark : public WorldSystem {
public:
    explicit RenderMark(bool end) : end_(end) {}
    void Render() override {
        if (end_) glFinish();
        at = Clock::now();
        cpuMs = bench::ProcessCpuMs();
    }
    Clock::time_point at;
    double cpuMs = 0.0;

private:
    bool end_;
};

/// The scouted battle replayed to `frames / 2` frames before its busiest moment, with the
/// renderer attached `kWarmUpFrames` earlier still.
struct Replay {
    Replay(const Settings& settings, long busiestFrame) : battle(settings) {
        const long first = std::max(1L, busiestFrame - settings.frames / 2 - kWarmUpFrames);
        while (battle.Frame() < first && battle.Step()) {
        }
        World& world = battle.GetWorld();
        world.AddSystem(start);
        RendererSettings renderSettings;
        renderSettings.contentRoot = SIEGEBALL_SOURCE_ASSETS;
        renderSettings.timePasses = settings.passes;
        if (settings.shadowMap > 0) renderSettings.shadowMapSize = settings.shadowMap;
        renderSettings.redrawWholeShadowMap = settings.wholeShadowMap;
        renderer = std::make_unique<OffscreenRenderer>(world, kWidth, kHeight, renderSettings);
        world.AddSystem(end);
        for (int i = 0; i < kWarmUpFrames; ++i) battle.Step();
    }
    ~Replay() {
        battle.GetWorld().RemoveSystem(end);
        renderer.reset();
        battle.GetWorld().RemoveSystem(start);
    }

    Battle battle;
    RenderMark start{false};
    RenderMark end{true};
    std::unique_ptr<OffscreenRenderer> renderer;
};

void BM_BattleFrame(benchmark::State& state) {
    const Settings& settings = Options();
    Busy scouted;
    const long busiestFrame = ScoutBusiestFrame(settings, scouted);
    Replay replay(settings, busiestFrame);
    std::vector<double> frameMs, cpuMs, shadowShare;
    bench::PassTimeSeries passes;
    const double mapSize = settings.shadowMap > 0 ? settings.shadowMap : RendererSettings{}.shadowMapSize;
    const double mapTexels = mapSize * mapSize;
    Busy atBusiest;
    int drawCalls = 0, drawn = 0, triangles = 0, shadowRedraws = 0;
    for (auto _ : state) {
        replay.battle.Step();
        const double ms = std::chrono::duration<double, std::milli>(replay.end.at - replay.start.at).count();
        frameMs.push_back(ms);
        cpuMs.push_back(replay.end.cpuMs - replay.start.cpuMs);
        state.SetIterationTime(ms / 1e3);
        const RenderStats& stats = replay.renderer->GetRenderer().Stats();
        shadowRedraws += stats.shadowMapDrawn ? 1 : 0;
        shadowShare.push_back(100.0 * static_cast<double>(stats.shadowTexelsDrawn) / mapTexels);
        passes.Add(stats.passMs);
        if (replay.battle.Frame() == busiestFrame) {
            atBusiest = replay.battle.LastBusy();
            drawCalls = stats.drawCalls;
            drawn = stats.drawnObjects;
            triangles = stats.meshTriangles;
        }
    }
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["max_ms"] = Percentile(frameMs, 1.0);
    state.counters["cpu_ms"] = Percentile(cpuMs, 0.5);
    state.counters["draw_calls"] = drawCalls;
    state.counters["drawn"] = drawn;
    state.counters["triangles"] = triangles;
    state.counters["moving_bodies"] = atBusiest.movingBodies;
    state.counters["particles"] = atBusiest.particles;
    // The replay is the scouted battle frame for frame: the busiest frame matches when it is.
    state.counters["replay_matches"] =
        atBusiest.movingBodies == scouted.movingBodies && atBusiest.particles == scouted.particles ? 1 : 0;
    state.counters["shadow_redraws"] = shadowRedraws;
    // How much of the shadow map a frame draws again, on average: what moving casters left or
    // entered, or all of it when the light's box moved with the camera.
    state.counters["shadow_redrawn_pct"] = std::accumulate(shadowShare.begin(), shadowShare.end(), 0.0) /
                                           static_cast<double>(std::max<std::size_t>(shadowShare.size(), 1));
    if (settings.passes) passes.Report(state);
    state.counters["rss_MB"] = ResidentMegabytes();
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.SetLabel(std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", level " +
                   std::to_string(settings.level) + ", busiest at " +
                   std::to_string(static_cast<double>(busiestFrame) * HeadlessApp::kFrameTime) + " s");
}

int WriteShot(const Settings& settings) {
    Busy scouted;
    const long busiestFrame = ScoutBusiestFrame(settings, scouted);
    Settings shot = settings;
    shot.frames = 0;
    Replay replay(shot, busiestFrame);
    while (replay.battle.Frame() < busiestFrame && replay.battle.Step()) {
    }
    replay.renderer->ReadLastFrame().SavePng(settings.shot);
    std::printf("wrote %s: level %d, frame %ld (%.2f s), %d bodies moving, %d particles\n",
                settings.shot.c_str(), settings.level, busiestFrame,
                static_cast<double>(busiestFrame) * HeadlessApp::kFrameTime, scouted.movingBodies,
                scouted.particles);
    return 0;
}

/// Takes the bench's own `--name=value` flags out of argv, leaving Google Benchmark's.
void ReadFlags(int& argc, char** argv) {
    Settings& settings = Options();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&arg](const char* name) -> const char* {
            const std::size_t n = std::strlen(name);
            return arg.compare(0, n, name) == 0 ? arg.c_str() + n : nullptr;
        };
        if (const char* level = value("--level=")) {
            settings.level = std::atoi(level);
        } else if (const char* seed = value("--seed=")) {
            settings.seed = std::strtoull(seed, nullptr, 10);
        } else if (const char* frames = value("--frames=")) {
            settings.frames = std::max(1, std::atoi(frames));
        } else if (const char* scout = value("--scout=")) {
            settings.scoutSeconds = std::atof(scout);
        } else if (const char* shot = value("--shot=")) {
            settings.shot = shot;
        } else if (const char* size = value("--shadow-map=")) {
            settings.shadowMap = std::max(16, std::atoi(size));
        } else if (arg == "--whole-shadow-map") {
            settings.wholeShadowMap = true;
        } else if (arg == "--passes") {
            settings.passes = true;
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
    if (!Options().shot.empty()) return WriteShot(Options());
    benchmark::RegisterBenchmark("BM_BattleFrame", BM_BattleFrame)
        ->Iterations(Options().frames)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
