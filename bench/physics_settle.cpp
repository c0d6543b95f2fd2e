// How well a bastion-like stack stands under a set of physics world settings: 200 unit blocks
// stacked 5 x 5 x 8 on a ground slab, touching, left alone; then struck by a heavy ball.
//
//   bench_physics_settle [iterations linearSleep angularSleep timeBeforeSleep]
//
// Prints, for the defaults and (if given) the settings on the command line: how far the
// furthest block has moved after 10 s and after 10 minutes of game time, when the last block
// fell asleep, and how long after the strike the loose blocks all sleep again. A measurement to
// choose the defaults by, not a test: the tests hold the chosen defaults to their bounds.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;

struct Report {
    float driftAt10s = 0.0f;
    float driftAt10min = 0.0f;
    float asleepAt = -1.0f;
    float asleepAfterHit = -1.0f;
};

Report Measure(const PhysicsWorldSettings& settings) {
    HeadlessApp app;
    World& world = app.GetWorld();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    physics.SetSettings(settings);
    world.CreateObject("Ground").AddComponent<BoxCollider>().SetSize({40, 1, 40});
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

    // A heavy ball into the side of the stack, a third of the way up.
    SceneObject& ball = world.CreateObject("Ball");
    ball.SetPosition({-6.0f, 3.5f, 0.0f});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = ball.AddComponent<RigidBody>();
    body.SetMass(20.0f);
    body.SetVelocity({25.0f, 2.0f, 0.0f});
    blocks.push_back(&body);
    for (int i = 1; i <= static_cast<int>(60.0f / kStep); ++i) {
        physics.FixedStep(kStep);
        if (allAsleep()) {
            report.asleepAfterHit = static_cast<float>(i) * kStep;
            break;
        }
    }
    return report;
}

void Print(const PhysicsWorldSettings& s) {
    const Report r = Measure(s);
    std::printf(
        "iterations %2d, sleep below %.3f u/s and %.3f rad/s for %.2f s: drift %.4f after 10 s, %.4f "
        "after 10 min; all asleep at %.2f s; after the strike asleep in %.2f s\n",
        s.solverIterations, s.linearSleepSpeed, s.angularSleepSpeed, s.timeBeforeSleep, r.driftAt10s,
        r.driftAt10min, r.asleepAt, r.asleepAfterHit);
}

}  // namespace

int main(int argc, char** argv) {
    Print(PhysicsWorldSettings{});
    if (argc == 5) {
        PhysicsWorldSettings s;
        s.solverIterations = std::atoi(argv[1]);
        s.linearSleepSpeed = static_cast<float>(std::atof(argv[2]));
        s.angularSleepSpeed = static_cast<float>(std::atof(argv[3]));
        s.timeBeforeSleep = static_cast<float>(std::atof(argv[4]));
        Print(s);
    }
    return 0;
}
