// The physics cost of the heaviest moment of an attack: a full volley of explosive arrows and
// the two barrels of the attacked fortress going off, timed step by step over the seconds it
// lasts.
//
// The scene is a shipped level with a fortress on each side (scenes/levels/level_07.json, the
// field and the scenery with it), loaded as the game loads it: once with the shipped fortresses,
// once with the 206-block fortresses of bench/data/fortress_206 in their place, and once with the
// shipped Stronghold (186 blocks, the last levels' enemy bastion) in their place, each from a scratch
// copy of the content. The last two are the bastions of about 200 blocks the heaviest moment is
// judged on; the shipped fortress is smaller since the balance pass. Both fortresses are set up as the
// battle sets them up and garrisoned in full from the teams' warriors factories: the enemy's
// archers and big archers in every shooter slot, and the player's fortress with its archers and
// its two explosive barrels. The enemy aims as it does in play (its candidate search, seeded)
// and its bastion leads a real attack with explosive arrows: every archer nocks, shoots along
// the aimed arc, and each arrow that strikes blows up (the archers and barrels in its blast are
// told, and the fracture kit is shot at the nearest block). A barrel that the volley's blasts do
// not reach is set off 0.3 s after the last arrow has struck, the way a neighbouring blast sets
// it off (or 2.3 s after the first arrow struck, when an arrow misses), so that every run has
// both barrel blasts in it; the figures say how many went off by the volley alone.
//
// Each run builds the scene afresh (not timed) with its own seed, lets the attack run until the
// first arrow strikes, then runs the game's headless frames (1/60 s) for 12 s: the volley comes
// down, the barrels go off, the blocks tumble and the pile comes to rest. Every physics
// step (the engine's step: Bullet, poses written back, contact reports) is timed on its own, and
// so is every whole frame (the game's per-frame work included), in wall time and in the CPU time
// of the thread (which leaves out the time a busy machine gives to other programs). Reported:
// median, 99th percentile and worst step, which run and moment the step of most CPU time was and
// the page faults it took, the worst frame, the most bodies awake and pieces alive at once, the
// machine and its load. The target is a worst step under 4 ms.
//
//   bench_attack_physics [--runs=N] [--solver-iterations=N] [--max-pieces=N] [benchmark options]
//
// The physics options try other settings than the world's defaults (which the game uses).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion.h"
#include "core/bastions/bastion_part.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/fx/fx_installer.h"
#include "core/fx/fx_player.h"
#include "core/teams/bastion_shoot_slingshot_result.h"
#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"
#include "core/teams/team_warriors_factory.h"
#include "frame_figures.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_pieces.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_system.h"
#include "platform/time/headless_app.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Core::Bastions::Bastion;
using Core::Bastions::WarriorType;
using Core::Bastions::Warriors::Archer::ArcherWarrior;
using Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior;
using platform::Vec3;

constexpr float kFrame = platform::HeadlessApp::kFrameTime;
constexpr float kTimedSeconds = 12.0f;
constexpr float kBarrelDelay = 0.3f;
constexpr float kVolleySeconds = 2.0f;
constexpr const char* kLevel = "scenes/levels/level_07.json";

/// What the command line changes: the runs, and physics settings to try against the defaults.
struct BenchOptions {
    int runs = 5;
    platform::PhysicsWorldSettings physics;
    int maxPieces = -1;
};

BenchOptions& Options() {
    static BenchOptions options;
    return options;
}

/// Page faults the calling thread has taken so far (a fault's kernel time counts as its CPU time).
long ThreadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

/// CPU time of the calling thread, in milliseconds.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Notes when each physics step starts and ends: one is added to the world before the physics
/// system and one after it, so that the time between them is the physics step alone.
class StepClock : public platform::WorldSystem {
public:
    explicit StepClock(StepClock* start = nullptr) : start_(start) {}
    void FixedStep(float) override {
        const Clock::time_point now = Clock::now();
        const double cpu = ThreadMilliseconds();
        const long faultsNow = ThreadPageFaults();
        if (start_ == nullptr) {
            at = now;
            cpuAt = cpu;
            faultsAt = faultsNow;
            return;
        }
        if (!timing) return;
        steps.push_back(std::chrono::duration<double, std::milli>(now - start_->at).count());
        cpuSteps.push_back(cpu - start_->cpuAt);
        faults.push_back(faultsNow - start_->faultsAt);
    }

    bool timing = false;
    Clock::time_point at;
    double cpuAt = 0.0;
    long faultsAt = 0;
    /// Wall time of each step, the CPU time this thread spent in it and its page faults.
    std::vector<double> steps;
    std::vector<double> cpuSteps;
    std::vector<long> faults;

private:
    StepClock* start_;
};

/// What one run saw besides its step times.
struct Outcome {
    int blocks = 0;
    int arrows = 0;
    int arrowsStruck = 0;
    int barrels = 0;
    int barrelsByVolley = 0;
    int barrelsGoneOff = 0;
    int archersKilled = 0;
    int released = 0;
    int broken = 0;
    int peakAwake = 0;
    int peakPieces = 0;
    float health = 0.0f;
};

class AttackScene {
public:
    AttackScene(std::uint64_t seed, const std::string& contentRoot) : app_(seed) {
        platform::World& world = app_.GetWorld();
        world.AddSystem(start_);
        world.Service<platform::PhysicsWorld>();
        world.AddSystem(end_);
        world.Service<platform::PhysicsWorld>().SetSettings(Options().physics);
        if (Options().maxPieces >= 0)
            world.Service<platform::FracturePieces>().SetMaxPieces(
                static_cast<std::size_t>(Options().maxPieces));
        auto& content = world.Service<platform::ContentLoader>();
        content.SetContentRoot(contentRoot);
        installer_ = *content.LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
        installer_.LoadAllFXEffects(world);
        fx_.emplace(installer_.CreateFXPlayer());
        LoadLevel();
        Garrison(*player_, "data/teams/player_warriors_factory.json", true);
        Garrison(*enemy_, "data/teams/enemy_warriors_factory.json", false);
        // The garrison stands in its slots before the attack, as after the feeding.
        app_.Step(30);
        Aim(seed);
    }
    ~AttackScene() {
        app_.GetWorld().RemoveSystem(start_);
        app_.GetWorld().RemoveSystem(end_);
    }

    void Run() {
        platform::World& world = app_.GetWorld();
        enemy_->Attack(*player_, *terms_, nullptr, nullptr);
        // The archers nock, wait and shoot; the heavy part starts when the first arrow strikes.
        app_.RunUntil([&] { return ArrowsStruck() > 0; }, 900);
        end_.timing = true;
        float t = 0.0f;
        float allStruckAt = -1.0f;
        while (t < kTimedSeconds) {
            const Clock::time_point before = Clock::now();
            world.Frame(kFrame);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            t += kFrame;
            const bool allStruck = ArrowsStruck() == static_cast<int>(archers_.size());
            // An arrow that misses everything never strikes: the volley is over by then anyway.
            if (allStruckAt < 0.0f && (allStruck || t >= kVolleySeconds)) {
                allStruckAt = t;
                outcome.barrelsByVolley = BarrelsSetOff();
            }
            if (allStruckAt >= 0.0f && t >= allStruckAt + kBarrelDelay) SetOffBarrels();
            Sample();
        }
        end_.timing = false;
        Finish();
    }

    const std::vector<double>& Steps() const { return end_.steps; }
    const std::vector<double>& CpuSteps() const { return end_.cpuSteps; }
    const std::vector<long>& Faults() const { return end_.faults; }

    std::vector<double> frames;
    Outcome outcome;

private:
    void LoadLevel() {
        platform::World& world = app_.GetWorld();
        bool loaded = false;
        world.Service<platform::ContentLoader>().LoadSceneAsync(
            {kLevel}, 0, [&](const platform::SceneLoadResult& result) {
                loaded = result.status == platform::SceneLoadStatus::Loaded;
                if (!loaded) std::fprintf(stderr, "%s failed to load: %s\n", kLevel, result.error.c_str());
            });
        app_.RunUntil([&] { return loaded; }, 600);
        if (!loaded) std::exit(1);
        for (Bastion* bastion : world.FindObjectsOfType<Bastion>())
            (bastion->GetObject().Position().x < 0.0f ? player_ : enemy_) = bastion;
        if (player_ == nullptr || enemy_ == nullptr) {
            std::fprintf(stderr, "%s has not two bastions\n", kLevel);
            std::exit(1);
        }
        for (Bastion* bastion : {player_, enemy_}) {
            bastion->InitializeFXUser(*fx_);
            bastion->Initialize();
        }
        player_->GetObject().GetComponentsInChildren(blocks_);
    }

    /// Every slot of the bastion filled (barrels only when `barrels`), from the team's factory.
    void Garrison(Bastion& bastion, const char* factoryAsset, bool barrels) {
        platform::World& world = app_.GetWorld();
        std::shared_ptr<Core::Bastions::Warriors::IWarriorsFactory> factory =
            Core::Teams::TeamWarriorsFactory::Load(world, {factoryAsset});
        factory->LoadAll();
        for (WarriorType type :
             {WarriorType::Stickman, WarriorType::BigStickman, WarriorType::ExplosiveBarrel}) {
            if (type == WarriorType::ExplosiveBarrel && !barrels) continue;
            while (bastion.HasFreeSpawnpoints(type)) {
                Core::Bastions::Warriors::IWarrior& warrior = factory->Create(type, *fx_, bastion);
                bastion.AddWarrior(warrior);
                if (&bastion == enemy_ && type != WarriorType::ExplosiveBarrel)
                    archers_.emplace_back(dynamic_cast<ArcherWarrior*>(&warrior));
                if (&bastion == player_ && type == WarriorType::ExplosiveBarrel)
                    barrels_.emplace_back(dynamic_cast<ExplosiveBarrelWarrior*>(&warrior));
                if (&bastion == player_ && type != WarriorType::ExplosiveBarrel)
                    defenders_.emplace_back(dynamic_cast<ArcherWarrior*>(&warrior));
            }
        }
    }

    /// The enemy's aim at the player's fortress, as its search finds it.
    void Aim(std::uint64_t seed) {
        Core::Teams::Enemy::EnemyBastionShootSlingshotInput input(seed);
        std::optional<Core::Teams::BastionShootSlingshotResult> shot;
        input.Enable([&](const Core::Teams::BastionShootSlingshotResult& r) { shot = r; }, *enemy_, *player_);
        terms_.emplace(Core::Bastions::AttackTrajectory(shot->Direction(), shot->Power()), player_, true);
    }

    int ArrowsInFlight() const {
        int flying = 0;
        for (const auto& archer : archers_) {
            const auto* arrow = archer ? archer->LastArrow() : nullptr;
            if (arrow != nullptr && arrow->IsLaunched() && !arrow->IsCollided()) ++flying;
        }
        return flying;
    }
    int ArrowsStruck() const {
        int struck = 0;
        for (const auto& archer : archers_) {
            const auto* arrow = archer ? archer->LastArrow() : nullptr;
            if (arrow != nullptr && arrow->IsCollided()) ++struck;
        }
        return struck;
    }
    int BarrelsSetOff() const {
        int set = 0;
        for (const auto& barrel : barrels_) set += (!barrel || barrel->IsInExplosion()) ? 1 : 0;
        return set;
    }
    void SetOffBarrels() {
        for (const auto& barrel : barrels_) {
            ExplosiveBarrelWarrior* b = barrel.Get();
            if (b == nullptr || b->IsInExplosion()) continue;
            b->OnExplosion(b->Position() + Vec3(-1, -0.5f, 0), 5.0f, 5.0f);
        }
    }

    void Sample() {
        platform::World& world = app_.GetWorld();
        int awake = 0;
        for (const platform::RigidBody* body : world.FindObjectsOfType<platform::RigidBody>())
            awake += (!body->IsKinematic() && !body->IsSleeping()) ? 1 : 0;
        outcome.peakAwake = std::max(outcome.peakAwake, awake);
        outcome.peakPieces = std::max(
            outcome.peakPieces, static_cast<int>(world.Service<platform::FracturePieces>().LiveCount()));
    }

    void Finish() {
        outcome.blocks = static_cast<int>(blocks_.size());
        outcome.arrows = static_cast<int>(archers_.size());
        outcome.arrowsStruck = ArrowsStruck();
        outcome.barrels = static_cast<int>(barrels_.size());
        for (const auto& barrel : barrels_) outcome.barrelsGoneOff += (!barrel || barrel->IsDead()) ? 1 : 0;
        for (const auto& defender : defenders_)
            outcome.archersKilled += (!defender || defender->IsDead()) ? 1 : 0;
        for (const platform::FractureBody* block : blocks_) {
            outcome.released += block->IsReleased() ? 1 : 0;
            outcome.broken += block->IsBroken() ? 1 : 0;
        }
        outcome.health = player_->Health();
    }

    platform::HeadlessApp app_;
    StepClock start_;
    StepClock end_{&start_};
    Core::FX::FXInstaller installer_;
    std::optional<Core::FX::FXPlayer> fx_;
    Bastion* player_ = nullptr;
    Bastion* enemy_ = nullptr;
    std::optional<Core::Bastions::AttackTerms> terms_;
    std::vector<platform::FractureBody*> blocks_;
    std::vector<platform::Ref<ArcherWarrior>> archers_;
    std::vector<platform::Ref<ArcherWarrior>> defenders_;
    std::vector<platform::Ref<ExplosiveBarrelWarrior>> barrels_;
};

struct Figures {
    std::vector<double> steps;
    std::vector<double> cpuSteps;
    std::vector<long> faults;
    /// Steps each run timed, in order, to tell which run and moment a step belongs to.
    std::vector<std::size_t> stepsPerRun;
    std::vector<double> frames;
    std::vector<Outcome> runs;
};

std::map<std::string, Figures>& All() {
    static std::map<std::string, Figures> figures;
    return figures;
}

/// A scratch copy of the content with other bastion templates in place of its fortresses.
class SwappedFortressContent {
public:
    /// `player` and `enemy` are the templates (paths) copied over the two fortresses.
    SwappedFortressContent(const std::filesystem::path& player, const std::filesystem::path& enemy) {
        if (folder_.Path().empty()) throw std::runtime_error("no scratch folder");
        std::filesystem::copy(SIEGEBALL_SOURCE_ASSETS, folder_.Path(),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path bastions = folder_.Path() / "templates" / "bastions";
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(player, bastions / "fortress_player.json", overwrite);
        std::filesystem::copy_file(enemy, bastions / "fortress_enemy.json", overwrite);
    }
    std::string Root() const { return folder_.Path().string(); }

private:
    bench::ScratchFolder folder_;
};

void Attack(benchmark::State& state, const std::string& name, const std::string& contentRoot) {
    Figures& all = All()[name];
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<AttackScene>(seed++, contentRoot);
        state.ResumeTiming();
        scene->Run();
        state.PauseTiming();
        all.steps.insert(all.steps.end(), scene->Steps().begin(), scene->Steps().end());
        all.cpuSteps.insert(all.cpuSteps.end(), scene->CpuSteps().begin(), scene->CpuSteps().end());
        all.faults.insert(all.faults.end(), scene->Faults().begin(), scene->Faults().end());
        all.stepsPerRun.push_back(scene->CpuSteps().size());
        all.frames.insert(all.frames.end(), scene->frames.begin(), scene->frames.end());
        all.runs.push_back(scene->outcome);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["step_median_ms"] = bench::Percentile(all.steps, 0.5);
    state.counters["step_p99_ms"] = bench::Percentile(all.steps, 0.99);
    state.counters["step_worst_ms"] = bench::Percentile(all.steps, 1.0);
    state.counters["cpu_step_worst_ms"] = bench::Percentile(all.cpuSteps, 1.0);
    state.counters["frame_worst_ms"] = bench::Percentile(all.frames, 1.0);
}

std::string FirstLine(const char* path, const char* prefix) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (prefix == nullptr || line.rfind(prefix, 0) == 0) return line;
    }
    return "?";
}

/// Which run and moment the step of most CPU time was, and the page faults it took, against the
/// most any step took: a step that faults in fresh memory pays the kernel's time for it.
void PrintWorstStep(const Figures& all) {
    if (all.cpuSteps.empty()) return;
    const auto worst = std::max_element(all.cpuSteps.begin(), all.cpuSteps.end());
    const std::size_t at = static_cast<std::size_t>(worst - all.cpuSteps.begin());
    // The step's place within its own run.
    std::size_t index = at;
    std::size_t run = 0;
    while (run + 1 < all.stepsPerRun.size() && index >= all.stepsPerRun[run]) index -= all.stepsPerRun[run++];
    const long mostFaults = *std::max_element(all.faults.begin(), all.faults.end());
    const double stepSeconds =
        kTimedSeconds / static_cast<double>(std::max<std::size_t>(1, all.stepsPerRun[run]));
    std::printf(
        "  worst CPU step: run %zu, %.2f s after the first strike, %.3f ms, %ld page faults in it "
        "(the most in any step: %ld)\n",
        run + 1, static_cast<double>(index) * stepSeconds, *worst, all.faults[at], mostFaults);
}

void Print(const std::string& name, const Figures& all) {
    if (all.runs.empty()) return;
    std::printf("\n%s under a full explosive volley (%s), %zu runs of %.0f s, %zu physics steps\n",
                name.c_str(), kLevel, all.runs.size(), kTimedSeconds, all.steps.size());
    std::printf("  step wall time: median %.3f ms, p99 %.3f ms, worst %.3f ms (target < 4 ms)\n",
                bench::Percentile(all.steps, 0.5), bench::Percentile(all.steps, 0.99),
                bench::Percentile(all.steps, 1.0));
    std::printf(
        "  step CPU time (no time lost to other programs): median %.3f ms, p99 %.3f ms, worst %.3f ms\n",
        bench::Percentile(all.cpuSteps, 0.5), bench::Percentile(all.cpuSteps, 0.99),
        bench::Percentile(all.cpuSteps, 1.0));
    double total = 0.0;
    for (double cpu : all.cpuSteps) total += cpu;
    std::printf("  physics CPU time of a run's %.0f s: %.1f ms\n", kTimedSeconds,
                all.runs.empty() ? 0.0 : total / static_cast<double>(all.runs.size()));
    std::printf("  whole frames: median %.3f ms, worst %.3f ms\n", bench::Percentile(all.frames, 0.5),
                bench::Percentile(all.frames, 1.0));
    PrintWorstStep(all);
    for (std::size_t i = 0; i < all.runs.size(); ++i) {
        const Outcome& o = all.runs[i];
        std::printf(
            "  run %zu: %d/%d arrows struck, barrels set off by the volley %d/%d, gone off %d; defenders "
            "killed %d; "
            "blocks freed %d, broken %d of %d; most bodies awake %d, pieces %d; health %.3f\n",
            i + 1, o.arrowsStruck, o.arrows, o.barrelsByVolley, o.barrels, o.barrelsGoneOff, o.archersKilled,
            o.released, o.broken, o.blocks, o.peakAwake, o.peakPieces, o.health);
    }
    const platform::PhysicsWorldSettings& s = Options().physics;
    std::printf("  physics settings: %d solver passes, sleep %.2f/%.2f after %.2f s; pieces cap %d\n",
                s.solverIterations, s.linearSleepSpeed, s.angularSleepSpeed, s.timeBeforeSleep,
                Options().maxPieces >= 0 ? Options().maxPieces
                                         : static_cast<int>(platform::FracturePieces::kDefaultMaxPieces));
}

/// Takes this program's own options out of the command line, leaving the benchmark's.
void ReadOptions(int& argc, char** argv) {
    BenchOptions& o = Options();
    auto value = [](const char* arg, const char* name) -> const char* {
        const std::size_t n = std::strlen(name);
        return std::strncmp(arg, name, n) == 0 ? arg + n : nullptr;
    };
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (const char* runs = value(arg, "--runs=")) {
            o.runs = std::max(1, std::atoi(runs));
        } else if (const char* passes = value(arg, "--solver-iterations=")) {
            o.physics.solverIterations = std::atoi(passes);
        } else if (const char* pieces = value(arg, "--max-pieces=")) {
            o.maxPieces = std::atoi(pieces);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    // The parts' sweeps and the kit log nothing in a clean run; keep the console for figures.
    platform::Log::SetLevel("warning");
    ReadOptions(argc, argv);
    const int runs = Options().runs;
    const std::filesystem::path assets(SIEGEBALL_SOURCE_ASSETS);
    const std::filesystem::path big = assets / ".." / "bench" / "data" / "fortress_206";
    const SwappedFortressContent bigFortress(big / "fortress_player.json", big / "fortress_enemy.json");
    const std::filesystem::path shipped = assets / "templates" / "bastions";
    const SwappedFortressContent stronghold(shipped / "stronghold_player.json",
                                            shipped / "stronghold_enemy.json");
    benchmark::RegisterBenchmark("AttackPhysics/shipped_fortress", Attack, std::string("Shipped fortress"),
                                 std::string(SIEGEBALL_SOURCE_ASSETS))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("AttackPhysics/fortress_206_blocks", Attack,
                                 std::string("206-block fortress"), bigFortress.Root())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("AttackPhysics/stronghold", Attack,
                                 std::string("Stronghold (186 blocks, the last levels' enemy)"),
                                 stronghold.Root())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nMachine: %s, %u hardware threads; load average %s\n",
                FirstLine("/proc/cpuinfo", "model name").c_str(), std::thread::hardware_concurrency(),
                FirstLine("/proc/loadavg", nullptr).c_str());
    for (const auto& [name, figures] : All()) Print(name, figures);
    benchmark::Shutdown();
    return 0;
}
