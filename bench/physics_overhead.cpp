// The engine's physics step against plain Bullet on the same bodies, side by side in one run.
//
// Stacks of 100, 400 and 1,600 unit boxes: columns four boxes high on a 1.1 grid, standing on a
// ground slab with a small gap under every box, so that each one drops onto the one below.
//   Stack   — each iteration builds a fresh scene (not timed) and times its first 100 steps
//             (2 s) while the columns land and come to rest: contacts start, bodies settle.
//   Resting — the same stacks, settled and asleep before timing starts; each iteration is one
//             step, as for the standing blocks of a bastion.
//   Settled — a bastion's worth: 200 touching unit blocks stacked 5 x 5 x 8, left to settle
//             for 10 s, then one step per iteration (one physics frame). Printed as
//             "Settled 200 blocks: engine X ms, Bullet Y ms per frame".
// The plain Bullet peer uses the same shapes, masses, friction, damping, solver iterations,
// sleeping thresholds and time before sleep (the engine's defaults), continuous detection
// settings and fixed step, so both sides do the same physics work and the
// difference is what the engine adds: pushing moved objects in, writing poses back, and working
// out contact and trigger reports. At the end the engine/Bullet time ratio of each scene and size
// is printed with the machine's hardware threads.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

constexpr int kSizes[] = {100, 400, 1600};
constexpr int kLayers = 4;
constexpr float kStep = 0.02f;
constexpr int kStackSteps = 100;
constexpr int kRestSteps = 400;
constexpr float kGroundHalf = 40.0f;
constexpr int kBastionBlocks = 200;
constexpr int kSettleSteps = 500;

// What the engine sets up for a body of default tuning (see physics_world_building.cpp).
constexpr float kFriction = 0.77459667f;
constexpr float kBoxMargin = 0.04f;
const platform::PhysicsWorldSettings kSettings;

/// Columns of `kLayers` boxes on a square-ish grid centred on the origin; the ground's top is at
/// y = 0.5 and every box starts 0.05 above what it will land on.
std::vector<btVector3> Layout(int boxes) {
    const int columns = boxes / kLayers;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(columns))));
    const float half = 0.5f * static_cast<float>(side - 1);
    std::vector<btVector3> positions;
    for (int i = 0; i < boxes; ++i) {
        const int column = i / kLayers;
        const int layer = i % kLayers;
        const float x = (static_cast<float>(column % side) - half) * 1.1f;
        const float z = (static_cast<float>(column / side) - half) * 1.1f;
        positions.emplace_back(x, 1.05f + static_cast<float>(layer) * 1.05f, z);
    }
    return positions;
}

/// A bastion: touching unit blocks 5 x 5 wide and `blocks / 25` high on the ground.
std::vector<btVector3> Bastion(int blocks) {
    std::vector<btVector3> positions;
    for (int i = 0; i < blocks; ++i) {
        const int layer = i / 25;
        positions.emplace_back(static_cast<float>(i % 5) - 2.0f, 1.0f + static_cast<float>(layer),
                               static_cast<float>((i / 5) % 5) - 2.0f);
    }
    return positions;
}

/// Bullet's damping that matches the engine's default angular drag of 0.05 at the fixed step.
float AngularDamping() {
    return 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
}

/// The same scene made directly in Bullet.
class PlainScene {
public:
    explicit PlainScene(int boxes) : PlainScene(Layout(boxes)) {}
    explicit PlainScene(const std::vector<btVector3>& layout)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          groundShape_(btVector3(kGroundHalf, 0.5f, kGroundHalf)),
          boxShape_(btVector3(0.5f, 0.5f, 0.5f)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo().m_numIterations = kSettings.solverIterations;
        boxShape_.setMargin(kBoxMargin);
        // The usual static ground: a body of no mass, which Bullet keeps asleep.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape_);
        groundInfo.m_friction = kFriction;
        groundInfo.m_restitution = 0.0f;
        ground_ = std::make_unique<btRigidBody>(groundInfo);
        world_.addRigidBody(ground_.get());
        btVector3 inertia;
        boxShape_.calculateLocalInertia(1.0f, inertia);
        for (const btVector3& position : layout) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape_, inertia);
            info.m_friction = kFriction;
            info.m_restitution = 0.0f;
            info.m_linearSleepingThreshold = kSettings.linearSleepSpeed;
            info.m_angularSleepingThreshold = kSettings.angularSleepSpeed;
            info.m_angularDamping = AngularDamping();
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), position);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCcdMotionThreshold(0.5f);
            body->setCcdSweptSphereRadius(0.45f);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }
    ~PlainScene() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
        world_.removeRigidBody(ground_.get());
    }
    PlainScene(const PlainScene&) = delete;
    PlainScene& operator=(const PlainScene&) = delete;

    void Step() {
        SlowDownTouching();
        gDeactivationTime = kSettings.timeBeforeSleep;
        world_.stepSimulation(kStep, 0, kStep);
    }
    /// The engine's damping of slow bodies that touch something, done the same way.
    void SlowDownTouching() {
        const float lin = kSettings.slowLinearSpeed;
        const float ang = kSettings.slowAngularSpeed;
        // As the engine: nothing to look at while every body sleeps.
        if (std::none_of(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->isActive(); })) return;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) {
                auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(o));
                if (body == nullptr || !body->isActive() || body->isStaticOrKinematicObject()) continue;
                const btVector3 v = body->getLinearVelocity();
                const btVector3 w = body->getAngularVelocity();
                if (v.length2() >= lin * lin || w.length2() >= ang * ang) continue;
                body->setLinearVelocity(v * kSettings.slowVelocityKept);
                body->setAngularVelocity(w * kSettings.slowVelocityKept);
            }
        }
    }
    int Asleep() const {
        return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) {
            return b->getActivationState() == ISLAND_SLEEPING;
        }));
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape groundShape_;
    btBoxShape boxShape_;
    std::unique_ptr<btRigidBody> ground_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

/// The same scene made of scene objects with engine components.
class EngineScene {
public:
    explicit EngineScene(int boxes) : EngineScene(Layout(boxes)) {}
    explicit EngineScene(const std::vector<btVector3>& layout) {
        platform::World& world = app_.GetWorld();
        world.CreateObject("Ground").AddComponent<platform::BoxCollider>().SetSize(
            {2 * kGroundHalf, 1, 2 * kGroundHalf});
        for (const btVector3& position : layout) {
            platform::SceneObject& box = world.CreateObject("Box");
            box.SetPosition({position.x(), position.y(), position.z()});
            box.AddComponent<platform::BoxCollider>();
            bodies_.push_back(&box.AddComponent<platform::RigidBody>());
        }
        // Builds the Bullet objects now, outside the timed steps.
        physics_.SyncTransforms();
    }

    void Step() { physics_.FixedStep(kStep); }
    int Asleep() const {
        return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(),
                                              [](const platform::RigidBody* b) { return b->IsSleeping(); }));
    }

private:
    platform::HeadlessApp app_;
    platform::PhysicsWorld& physics_ = app_.GetWorld().Service<platform::PhysicsWorld>();
    std::vector<platform::RigidBody*> bodies_;
};

template <typename Scene>
void Stack(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(boxes);
        state.ResumeTiming();
        for (int i = 0; i < kStackSteps; ++i) scene->Step();
        state.PauseTiming();
        state.counters["asleep"] = scene->Asleep();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStackSteps);
}

template <typename Scene>
void Resting(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < kRestSteps; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.counters["asleep"] = scene.Asleep();
    state.SetItemsProcessed(state.iterations());
}

template <typename Scene>
void Settled(benchmark::State& state) {
    Scene scene(Bastion(kBastionBlocks));
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.counters["asleep"] = scene.Asleep();
    state.SetItemsProcessed(state.iterations());
}

/// The console table, then the engine/Bullet ratio of each scene (best run of each).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto [it, added] = best_.try_emplace(run.benchmark_name(), seconds);
            if (!added) it->second = std::min(it->second, seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nMachine: %u hardware threads\n", std::thread::hardware_concurrency());
        for (const char* scene : {"Stack", "Resting"}) {
            for (const int boxes : kSizes) {
                const auto engine = best_.find(Name(scene, "Engine", boxes));
                const auto bullet = best_.find(Name(scene, "Bullet", boxes));
                if (engine == best_.end() || bullet == best_.end()) continue;
                std::printf("%-8s %5d boxes: engine %9.3f ms, Bullet %9.3f ms per iteration: ratio %.2f\n",
                            scene, boxes, engine->second * 1e3, bullet->second * 1e3,
                            engine->second / bullet->second);
            }
        }
        const auto engine = best_.find(Name("Settled", "Engine", kBastionBlocks));
        const auto bullet = best_.find(Name("Settled", "Bullet", kBastionBlocks));
        if (engine != best_.end() && bullet != best_.end()) {
            std::printf("Settled %d blocks: engine %.4f ms, Bullet %.4f ms per frame\n", kBastionBlocks,
                        engine->second * 1e3, bullet->second * 1e3);
        }
    }

private:
    static std::string Name(const char* scene, const char* side, int boxes) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/%s/%d", scene, side, boxes);
        return name;
    }

    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    auto sized = [](benchmark::internal::Benchmark* b, benchmark::TimeUnit unit) {
        for (const int boxes : kSizes) b->Arg(boxes);
        b->Unit(unit);
    };
    sized(benchmark::RegisterBenchmark("Stack/Engine", Stack<EngineScene>), benchmark::kMillisecond);
    sized(benchmark::RegisterBenchmark("Stack/Bullet", Stack<PlainScene>), benchmark::kMillisecond);
    sized(benchmark::RegisterBenchmark("Resting/Engine", Resting<EngineScene>), benchmark::kMicrosecond);
    sized(benchmark::RegisterBenchmark("Resting/Bullet", Resting<PlainScene>), benchmark::kMicrosecond);
    for (auto* b : {benchmark::RegisterBenchmark("Settled/Engine", Settled<EngineScene>),
                    benchmark::RegisterBenchmark("Settled/Bullet", Settled<PlainScene>)}) {
        b->Arg(kBastionBlocks)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
