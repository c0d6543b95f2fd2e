// The physics cost of the heaviest moment of an attack: a full volley of explosive arrows and two
// barrel blasts into a 200-block bastion, timed step by step over the seconds it lasts.
//
// Two bastions: the enemy's fortress as authored (templates/bastions/fortress_enemy.json, set up
// by its `Bastion`), and one built here of two towers of 4 × 2 × 8 blocks and a wall of 9 × 2 × 4
// between them (200 blocks, two deep), each part on its own kinematic body with its blocks as
// breakable bodies, measured by the parts' block sweeps as in a battle. The warriors' explosive
// arrows and barrels are not in the game yet, so the attack is fired through the fracture kit the
// way their blasts fire it:
//   - ten explosive arrows, one every 0.05 s, each a shot of radius 5, strength 5, damage 1 from
//     the upper left at the top block of one tenth of the bastion's width (`Explode(5, 5, 1)`);
//   - two barrel blasts, 0.3 s apart after the volley, each a shot of radius 4, strength 15,
//     damage 2 from a barrel slot (on the built bastion, above the two outermost tops).
// Each iteration builds the scene afresh (not timed) and runs the game's headless frames (1/60 s)
// for 8 s from the first arrow; every physics step (the engine's step: Bullet, poses written back,
// contact reports) is timed on its own, and so is every whole frame (the kit's and the parts'
// per-frame work included), in wall time and in the CPU time of the thread (which leaves out the
// time a busy machine gives to other programs). Reported: median, 99th percentile and worst step,
// the worst frame, and the most blocks moving and pieces alive at once. The target is a worst
// step under 4 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/bastions/bastion.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_part.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/content/reflection.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/fracture/fracture_pieces.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_system.h"
#include "platform/time/headless_app.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::Vec3;

constexpr float kFrame = platform::HeadlessApp::kFrameTime;
constexpr float kAttackSeconds = 8.0f;
constexpr int kArrows = 10;
constexpr float kArrowGap = 0.05f;
constexpr float kBarrelGap = 0.3f;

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
        if (start_ == nullptr) {
            at = now;
            cpuAt = cpu;
            return;
        }
        steps.push_back(std::chrono::duration<double, std::milli>(now - start_->at).count());
        cpuSteps.push_back(cpu - start_->cpuAt);
    }

    Clock::time_point at;
    double cpuAt = 0.0;
    /// Wall time of each step, and the CPU time this thread spent in it (which leaves out the
    /// time other programs on a busy machine took the core away).
    std::vector<double> steps;
    std::vector<double> cpuSteps;

private:
    StepClock* start_;
};

struct Shot {
    float at;
    Vec3 from;
    int target;
    float radius, strength, damage;
};

enum class Bastion { Built, Fortress };

class AttackScene {
public:
    explicit AttackScene(Bastion kind) {
        platform::World& world = app_.GetWorld();
        world.AddSystem(start_);
        world.Service<platform::PhysicsWorld>();
        world.AddSystem(end_);
        platform::SceneObject& ground = world.CreateObject("Ground");
        ground.SetPosition({25, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>().SetSize({120, 1, 40});
        if (kind == Bastion::Built) {
            Part("LeftTower", 19.0f, 4, 8);
            Part("Wall", 23.0f, 9, 4);
            Part("RightTower", 32.0f, 4, 8);
            for (platform::Ref<Core::Bastions::BastionPart>& part : parts_) part.Get()->Initialize();
        } else {
            LoadFortress();
        }
        world.Service<platform::PhysicsWorld>().SyncTransforms();
    }
    ~AttackScene() {
        app_.GetWorld().RemoveSystem(start_);
        app_.GetWorld().RemoveSystem(end_);
    }

    /// The volley, then the two barrels; shot targets are block indices. Arrows come down from
    /// the upper left onto the top of the bastion, one in each tenth of its width, the way a
    /// volley with a little aim noise spreads; the barrels go off on their slots (or, with no
    /// barrel slots, on the two outermost tops).
    std::vector<Shot> Plan() const {
        float left = 1e9f, right = -1e9f;
        for (const platform::FractureBody* block : blocks_) {
            left = std::min(left, block->GetObject().Position().x);
            right = std::max(right, block->GetObject().Position().x);
        }
        std::vector<int> tops(kArrows, -1);
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const Vec3 p = blocks_[i]->GetObject().Position();
            const int bin =
                std::min(kArrows - 1, static_cast<int>((p.x - left) / (right - left + 1e-3f) * kArrows));
            int& top = tops[static_cast<std::size_t>(bin)];
            if (top < 0 || p.y > Centre(top).y) top = static_cast<int>(i);
        }
        std::vector<Shot> plan;
        for (int i = 0; i < kArrows; ++i) {
            const int target = tops[static_cast<std::size_t>(i)];
            if (target < 0) continue;
            plan.push_back({kArrowGap * static_cast<float>(i), Centre(target) + Vec3(-4, 4, 0), target, 5.0f,
                            5.0f, 1.0f});
        }
        std::vector<Vec3> barrels = barrelSlots_;
        if (barrels.size() < 2)
            barrels = {Centre(tops.front()) + Vec3(0, 1.2f, 0), Centre(tops.back()) + Vec3(0, 1.2f, 0)};
        const float start = kArrowGap * kArrows + kBarrelGap;
        for (std::size_t b = 0; b < 2; ++b) {
            plan.push_back({start + kBarrelGap * static_cast<float>(b), barrels[b], Nearest(barrels[b]), 4.0f,
                            15.0f, 2.0f});
        }
        return plan;
    }

    void Run() {
        platform::World& world = app_.GetWorld();
        const std::vector<Shot> plan = Plan();
        std::size_t next = 0;
        float t = 0.0f;
        while (t < kAttackSeconds) {
            while (next < plan.size() && plan[next].at <= t) Fire(plan[next++]);
            const Clock::time_point before = Clock::now();
            world.Frame(kFrame);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            t += kFrame;
            int moving = 0;
            for (platform::FractureBody* block : blocks_) {
                auto* body = block->GetComponent<platform::RigidBody>();
                if (block->IsReleased() && !block->IsBroken() && !body->IsSleeping()) ++moving;
            }
            peakMoving = std::max(peakMoving, moving);
            peakPieces =
                std::max(peakPieces, static_cast<int>(world.Service<platform::FracturePieces>().LiveCount()));
        }
        for (platform::FractureBody* block : blocks_) {
            released += block->IsReleased() ? 1 : 0;
            broken += block->IsBroken() ? 1 : 0;
        }
        for (platform::Ref<Core::Bastions::BastionPart>& part : parts_)
            health += part.Get()->Health() / static_cast<float>(parts_.size());
    }

    const std::vector<double>& Steps() const { return end_.steps; }
    const std::vector<double>& CpuSteps() const { return end_.cpuSteps; }

    std::vector<double> frames;
    int peakMoving = 0;
    int peakPieces = 0;
    int released = 0;
    int broken = 0;
    float health = 0.0f;

    int Blocks() const { return static_cast<int>(blocks_.size()); }

private:
    Vec3 Centre(int block) const { return blocks_[static_cast<std::size_t>(block)]->GetObject().Position(); }
    int Nearest(Vec3 point) const {
        int best = 0;
        for (int i = 1; i < Blocks(); ++i) {
            if (Vec3::Distance(Centre(i), point) < Vec3::Distance(Centre(best), point)) best = i;
        }
        return best;
    }

    /// The enemy's largest bastion as authored, set up as the battle sets it up.
    void LoadFortress() {
        platform::World& world = app_.GetWorld();
        auto& content = world.Service<platform::ContentLoader>();
        content.SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        platform::SceneObject& root = content.Instantiate({"templates/bastions/fortress_enemy.json"});
        root.GetComponent<Core::Bastions::Bastion>()->Initialize();
        root.GetComponentsInChildren(foundBlocks_);
        blocks_ = foundBlocks_;
        std::vector<Core::Bastions::BastionPart*> parts;
        root.GetComponentsInChildren(parts);
        for (Core::Bastions::BastionPart* part : parts) parts_.emplace_back(part);
        std::vector<Core::Bastions::BastionUnitSpawnpoint*> slots;
        root.GetComponentsInChildren(slots);
        for (const Core::Bastions::BastionUnitSpawnpoint* slot : slots) {
            if (slot->Type() == Core::Bastions::WarriorType::ExplosiveBarrel)
                barrelSlots_.push_back(slot->Position());
        }
    }

    void Fire(const Shot& shot) {
        platform::World& world = app_.GetWorld();
        platform::SceneObject& object = world.CreateObject("Blast");
        object.SetPosition(shot.from);
        auto& gun = object.AddComponent<platform::FractureGun>();
        gun.SetTarget(&blocks_[static_cast<std::size_t>(shot.target)]->GetObject());
        gun.SetRadius(shot.radius);
        gun.SetStrength(shot.strength);
        gun.SetDamage(shot.damage);
        gun.Shoot();
        world.Destroy(object);
    }

    void Part(const char* name, float left, int width, int height) {
        platform::World& world = app_.GetWorld();
        platform::SceneObject& object = world.CreateObject(name);
        object.SetPosition({left + 0.5f * static_cast<float>(width), 0, 0});
        object.AddComponent<platform::RigidBody>();
        auto& part = object.AddComponent<Core::Bastions::BastionPart>();
        std::vector<platform::Ref<Core::Bastions::BastionBlock>> blocks;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int z = 0; z < 2; ++z) {
                    platform::SceneObject& block = world.CreateObject(std::string(name) + " block");
                    block.SetPosition({left + static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                       static_cast<float>(z) - 0.5f});
                    block.AddComponent<platform::BoxCollider>();
                    block.AddComponent<platform::RigidBody>();
                    block.AddComponent<platform::MeshRenderer>();
                    blocks_.push_back(&block.AddComponent<platform::FractureBody>());
                    blocks.emplace_back(&block.AddComponent<Core::Bastions::BastionBlock>());
                }
            }
        }
        // Wired through the part's registered field, as a template does.
        const platform::TypeInfo* type = platform::TypeRegistry::Instance().TypeOf(part);
        *static_cast<std::vector<platform::Ref<Core::Bastions::BastionBlock>>*>(
            type->FindField("_blocks")->address(type->self(&part))) = blocks;
        parts_.emplace_back(&part);
    }

    platform::HeadlessApp app_{7};
    StepClock start_;
    StepClock end_{&start_};
    std::vector<platform::FractureBody*> blocks_;
    std::vector<platform::FractureBody*> foundBlocks_;
    std::vector<platform::Ref<Core::Bastions::BastionPart>> parts_;
    std::vector<Vec3> barrelSlots_;
};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

struct Figures {
    int blocks = 0;
    std::vector<double> steps;
    std::vector<double> cpuSteps;
    std::vector<double> frames;
    int peakMoving = 0;
    int peakPieces = 0;
    int released = 0;
    int broken = 0;
    float health = 0.0f;
};

std::map<std::string, Figures>& All() {
    static std::map<std::string, Figures> figures;
    return figures;
}

void Attack(benchmark::State& state, Bastion kind, const std::string& name) {
    Figures& all = All()[name];
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<AttackScene>(kind);
        state.ResumeTiming();
        scene->Run();
        state.PauseTiming();
        all.steps.insert(all.steps.end(), scene->Steps().begin(), scene->Steps().end());
        all.cpuSteps.insert(all.cpuSteps.end(), scene->CpuSteps().begin(), scene->CpuSteps().end());
        all.frames.insert(all.frames.end(), scene->frames.begin(), scene->frames.end());
        all.blocks = scene->Blocks();
        all.peakMoving = std::max(all.peakMoving, scene->peakMoving);
        all.peakPieces = std::max(all.peakPieces, scene->peakPieces);
        all.released = scene->released;
        all.broken = scene->broken;
        all.health = scene->health;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["step_median_ms"] = Quantile(all.steps, 0.5);
    state.counters["step_p99_ms"] = Quantile(all.steps, 0.99);
    state.counters["step_worst_ms"] = Quantile(all.steps, 1.0);
    state.counters["cpu_step_worst_ms"] = Quantile(all.cpuSteps, 1.0);
    state.counters["frame_worst_ms"] = Quantile(all.frames, 1.0);
}

void Print(const std::string& name, const Figures& all) {
    std::printf("\n%s (%d blocks): %zu physics steps over %zu runs of %.0f s\n", name.c_str(), all.blocks,
                all.steps.size(), all.steps.size() / static_cast<std::size_t>(kAttackSeconds / 0.02f + 0.5f),
                kAttackSeconds);
    std::printf("  step wall time: median %.3f ms, p99 %.3f ms, worst %.3f ms (target < 4 ms)\n",
                Quantile(all.steps, 0.5), Quantile(all.steps, 0.99), Quantile(all.steps, 1.0));
    std::printf(
        "  step CPU time (no time lost to other programs): median %.3f ms, p99 %.3f ms, worst %.3f ms\n",
        Quantile(all.cpuSteps, 0.5), Quantile(all.cpuSteps, 0.99), Quantile(all.cpuSteps, 1.0));
    std::printf("  whole frames: median %.3f ms, worst %.3f ms\n", Quantile(all.frames, 0.5),
                Quantile(all.frames, 1.0));
    std::printf(
        "  blocks freed %d, broken %d; most moving at once %d; most pieces alive %d; bastion health %.2f\n",
        all.released, all.broken, all.peakMoving, all.peakPieces, all.health);
}

}  // namespace

int main(int argc, char** argv) {
    // The parts' sweeps and the kit log nothing in a clean run; keep the console for figures.
    platform::Log::SetLevel("warning");
    benchmark::RegisterBenchmark("AttackPhysics/fortress_template", Attack, Bastion::Fortress,
                                 std::string("fortress_enemy.json"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("AttackPhysics/built_200", Attack, Bastion::Built, std::string("built 200"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nMachine: %u hardware threads\n", std::thread::hardware_concurrency());
    for (const auto& [name, figures] : All()) Print(name, figures);
    benchmark::Shutdown();
    return 0;
}
