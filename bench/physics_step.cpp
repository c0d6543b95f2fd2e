// The engine's physics step against plain Bullet on the same bodies, side by side in one run.
//
// Two scenes of 200 unit boxes on a ground slab:
//   Settle  — a loose, tilted pile dropped from a little height; each iteration builds a fresh
//             scene (not timed) and times the first 100 steps (2 s) while it tumbles and settles.
//   Resting — a neat 5×5×8 stack, settled and asleep before timing starts; each iteration is
//             one step, as for the standing blocks of a bastion.
// The plain Bullet peer uses the same shapes, masses, friction, damping, sleeping thresholds,
// continuous detection settings and fixed step, so the difference is what the engine adds:
// pushing moved objects in, writing poses back, and working out contact and trigger reports.
// At the end the engine/Bullet time ratio of each scene is printed with the machine's cores.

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

constexpr int kBoxes = 200;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;
constexpr int kRestSteps = 300;

// What the engine sets up for a body of default tuning (see physics_world.cpp).
constexpr float kFriction = 0.77459667f;
constexpr float kSleepSpeed = 0.1f;
constexpr float kBoxMargin = 0.04f;

struct Placement {
    btVector3 position;
    btQuaternion rotation;
};

/// 5×5 columns, 8 layers. A pile is spread out, lifted and tilted so that it tumbles; a stack
/// stands box on box.
std::vector<Placement> Layout(bool pile) {
    std::vector<Placement> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        const int layer = i / 25;
        const int cell = i % 25;
        const float x = static_cast<float>(cell % 5 - 2);
        const float z = static_cast<float>(cell / 5 - 2);
        if (!pile) {
            boxes.push_back(
                {{x * 1.1f, 1.0f + static_cast<float>(layer), z * 1.1f}, btQuaternion::getIdentity()});
            continue;
        }
        const float jitter = std::sin(static_cast<float>(i) * 12.9898f) * 0.5f;
        btQuaternion tilt;
        tilt.setEulerZYX(jitter * 0.3f, static_cast<float>(cell) * 0.2f, jitter * 0.2f);
        boxes.push_back(
            {{x * 1.3f + jitter * 0.2f, 1.5f + static_cast<float>(layer) * 1.4f, z * 1.3f - jitter * 0.1f},
             tilt});
    }
    return boxes;
}

/// Bullet's damping that matches the engine's default angular drag of 0.05 at the fixed step.
float AngularDamping() {
    return 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
}

/// The same scene made directly in Bullet.
class PlainScene {
public:
    explicit PlainScene(bool pile)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          groundShape_(btVector3(20, 0.5f, 20)),
          boxShape_(btVector3(0.5f, 0.5f, 0.5f)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        boxShape_.setMargin(kBoxMargin);
        // The usual static ground: a body of no mass, which Bullet keeps asleep.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape_);
        groundInfo.m_friction = kFriction;
        groundInfo.m_restitution = 0.0f;
        ground_ = std::make_unique<btRigidBody>(groundInfo);
        world_.addRigidBody(ground_.get());
        btVector3 inertia;
        boxShape_.calculateLocalInertia(1.0f, inertia);
        for (const Placement& p : Layout(pile)) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape_, inertia);
            info.m_friction = kFriction;
            info.m_restitution = 0.0f;
            info.m_linearSleepingThreshold = kSleepSpeed;
            info.m_angularSleepingThreshold = kSleepSpeed;
            info.m_angularDamping = AngularDamping();
            info.m_startWorldTransform = btTransform(p.rotation, p.position);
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

    void Step() { world_.stepSimulation(kStep, 0, kStep); }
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
    explicit EngineScene(bool pile) {
        platform::World& world = app_.GetWorld();
        world.CreateObject("Ground").AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
        for (const Placement& p : Layout(pile)) {
            platform::SceneObject& box = world.CreateObject("Box");
            box.SetPosition({p.position.x(), p.position.y(), p.position.z()});
            box.SetRotation({p.rotation.x(), p.rotation.y(), p.rotation.z(), p.rotation.w()});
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
void Settle(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(true);
        state.ResumeTiming();
        for (int i = 0; i < kSettleSteps; ++i) scene->Step();
        state.PauseTiming();
        state.counters["asleep"] = scene->Asleep();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSettleSteps);
}

template <typename Scene>
void Resting(benchmark::State& state) {
    Scene scene(false);
    for (int i = 0; i < kRestSteps; ++i) scene.Step();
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
        for (const char* scene : {"Settle", "Resting"}) {
            const auto engine = best_.find(std::string(scene) + "/Engine");
            const auto bullet = best_.find(std::string(scene) + "/Bullet");
            if (engine == best_.end() || bullet == best_.end()) continue;
            std::printf("%-8s engine %.3f ms, Bullet %.3f ms per iteration: ratio %.2f\n", scene,
                        engine->second * 1e3, bullet->second * 1e3, engine->second / bullet->second);
        }
    }

private:
    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Settle/Engine", Settle<EngineScene>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Settle/Bullet", Settle<PlainScene>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Resting/Engine", Resting<EngineScene>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Resting/Bullet", Resting<PlainScene>)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
