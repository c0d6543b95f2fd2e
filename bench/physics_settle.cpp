// How well a bastion-like stack stands under a set of physics world settings: 200 unit blocks
// stacked 5 x 5 x 8 on a ground slab, touching, left alone; then struck by a heavy ball.
//
//   bench_physics_settle [iterations linearSleep angularSleep timeBeforeSleep slowVelocityKept]
//
// Prints, for the defaults and (if given) the settings on the command line: how far the
// furthest block has moved after 10 s and after 10 minutes of game time, when the last block
// fell asleep, and how long after each of six blasts (one after another) all sleep again. A measurement to
// choose the defaults by, not a test: the tests hold the chosen defaults to their bounds.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;

struct Blast {
    float height;
    float force;
};
constexpr Blast kBlasts[] = {{8.5f, 14.0f}, {7.5f, 12.0f}, {6.0f, 10.0f},
                             {6.0f, 16.0f}, {5.0f, 12.0f}, {4.0f, 15.0f}};

struct Report {
    float driftAt10s = 0.0f;
    float driftAt10min = 0.0f;
    float asleepAt = -1.0f;
    std::vector<float> asleepAfterBlast;
};

Report Measure(const PhysicsWorldSettings& settings) {
    HeadlessApp app;
    World& world = app.GetWorld();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    physics.SetSettings(settings);
    world.CreateObject("Ground").AddComponent<BoxCollider>().SetSize({200, 1, 200});
    std::vector<RigidBody*> blocks;
    std::vector<Vec3> start;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 5; ++x) {
            for (int z = 0; z < 5; ++z) {
                SceneObject& block = world.CreateObject("Block");
                block.SetPosition({x - 2.0f, 1.0f + y, z - 2.0f});
                block.AddComponent<BoxCollider>();
                blocks.push_back(&block.AddComponent<RigidBody>());
                start.push_back(block.Position());
            }
        }
    }
    auto drift = [&] {
        float worst = 0.0f;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            worst = std::max(worst, (blocks[i]->GetObject().Position() - start[i]).Magnitude());
        }
        return worst;
    };
    auto allAsleep = [&] {
        for (const RigidBody* b : blocks) {
            if (!b->IsSleeping()) return false;
        }
        return true;
    };
    Report report;
    const int tenSeconds = static_cast<int>(10.0f / kStep);
    const int tenMinutes = static_cast<int>(600.0f / kStep);
    for (int i = 1; i <= tenMinutes; ++i) {
        physics.FixedStep(kStep);
        if (report.asleepAt < 0.0f && allAsleep()) report.asleepAt = static_cast<float>(i) * kStep;
        if (i == tenSeconds) report.driftAt10s = drift();
    }
    report.driftAt10min = drift();

    // Blasts against one side, as a barrel's, one after another on what is left, as in a battle.
    for (const Blast& blast : kBlasts) {
        for (RigidBody* b : blocks) {
            b->AddExplosionForce(blast.force, {-3.0f, blast.height, 0.0f}, 3.5f, 0.0f, ForceMode::Impulse);
        }
        float asleep = -1.0f;
        for (int i = 1; i <= static_cast<int>(20.0f / kStep); ++i) {
            physics.FixedStep(kStep);
            if (allAsleep()) {
                asleep = static_cast<float>(i) * kStep;
                break;
            }
        }
        report.asleepAfterBlast.push_back(asleep);
    }
    return report;
}

void Print(const PhysicsWorldSettings& s) {
    const Report r = Measure(s);
    std::printf(
        "iterations %2d, sleep below %.3f u/s and %.3f rad/s for %.2f s, slow blocks keep %.2f: drift %.4f "
        "after 10 s, %.4f after 10 min; all asleep at %.2f s; asleep again after each blast in",
        s.solverIterations, s.linearSleepSpeed, s.angularSleepSpeed, s.timeBeforeSleep, s.slowVelocityKept,
        r.driftAt10s, r.driftAt10min, r.asleepAt);
    for (float t : r.asleepAfterBlast) std::printf(" %.2f", t);
    std::printf(" s\n");
}

}  // namespace

int main(int argc, char** argv) {
    Print(PhysicsWorldSettings{});
    if (argc == 6) {
        PhysicsWorldSettings s;
        s.solverIterations = std::atoi(argv[1]);
        s.linearSleepSpeed = static_cast<float>(std::atof(argv[2]));
        s.angularSleepSpeed = static_cast<float>(std::atof(argv[3]));
        s.timeBeforeSleep = static_cast<float>(std::atof(argv[4]));
        s.slowVelocityKept = static_cast<float>(std::atof(argv[5]));
        Print(s);
    }
    return 0;
}
