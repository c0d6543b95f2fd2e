// How well a bastion-like stack stands under a set of physics world settings: 200 unit blocks
// stacked 5 x 5 x 8 on a ground slab, touching, left alone; then struck by a heavy ball.
//
//   bench_physics_settle [name=value ...]
//
// with names as in PhysicsSettings (solverIterations, linearSleepSpeed, angularSleepSpeed,
// timeBeforeSleep, slowLinearSpeed, slowAngularSpeed, slowVelocityKept, stepLength,
// earlyStopThreshold); a value may be a fraction (stepLength=1/30).
//
// Prints, for the defaults and (if any are given) the settings on the command line: how far the
// furthest block has moved after 10 s and after 10 minutes of game time, when the last block
// fell asleep, how long after each of six blasts (one after another) all sleep again, and, over
// 33 blasts each on a fresh stack (heights 3.5 to 8.5, three forces), the median and worst time
// until all sleep again and how many took longer than 6.5 s. Pile collapses are chaotic: one
// blast says little, the spread over many says how settings compare. A measurement to
// choose the defaults by, not a test: the tests hold the chosen defaults to their bounds.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using namespace platform;

struct Blast {
    float height;
    float force;
};
constexpr Blast kBlasts[] = {{8.5f, 14.0f}, {7.5f, 12.0f}, {6.0f, 10.0f},
                             {6.0f, 16.0f}, {5.0f, 12.0f}, {4.0f, 15.0f}};

/// Game seconds until every block sleeps, one step at a time, or -1 after `limit`.
float UntilAsleep(PhysicsWorld& physics, const std::vector<RigidBody*>& blocks, float limit) {
    const float step = physics.Settings().stepLength;
    for (int i = 1; i <= static_cast<int>(limit / step + 0.5f); ++i) {
        physics.FixedStep(step);
        bool asleep = true;
        for (const RigidBody* b : blocks) asleep = asleep && b->IsSleeping();
        if (asleep) return static_cast<float>(i) * step;
    }
    return -1.0f;
}

/// A 5 x 5 x 8 stack of unit blocks on a wide field, in a world of its own.
struct Stack {
    explicit Stack(const PhysicsWorldSettings& settings) {
        World& world = app.GetWorld();
        world.Service<PhysicsWorld>().SetSettings(settings);
        world.CreateObject("Ground").AddComponent<BoxCollider>().SetSize({200, 1, 200});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 5; ++x) {
                for (int z = 0; z < 5; ++z) {
                    SceneObject& block = world.CreateObject("Block");
                    block.SetPosition({x - 2.0f, 1.0f + y, z - 2.0f});
                    block.AddComponent<BoxCollider>();
                    blocks.push_back(&block.AddComponent<RigidBody>());
                }
            }
        }
    }
    HeadlessApp app;
    std::vector<RigidBody*> blocks;
};

/// Seconds until all sleep again after each blast on a fresh stack (-1: not within 20 s).
std::vector<float> FreshBlasts(const PhysicsWorldSettings& settings) {
    std::vector<float> times;
    for (float height = 3.5f; height <= 8.51f; height += 0.5f) {
        for (float force : {10.0f, 13.0f, 16.0f}) {
            Stack stack(settings);
            PhysicsWorld& physics = stack.app.GetWorld().Service<PhysicsWorld>();
            UntilAsleep(physics, stack.blocks, 10.0f);
            for (RigidBody* b : stack.blocks)
                b->AddExplosionForce(force, {-3.0f, height, 0.0f}, 3.5f, 0.0f, ForceMode::Impulse);
            times.push_back(UntilAsleep(physics, stack.blocks, 20.0f));
        }
    }
    return times;
}

struct Report {
    float driftAt10s = 0.0f;
    float driftAt10min = 0.0f;
    float asleepAt = -1.0f;
    std::vector<float> asleepAfterBlast;
};

Report Measure(const PhysicsWorldSettings& settings) {
    Stack stack(settings);
    PhysicsWorld& physics = stack.app.GetWorld().Service<PhysicsWorld>();
    const std::vector<RigidBody*>& blocks = stack.blocks;
    std::vector<Vec3> start;
    for (const RigidBody* b : blocks) start.push_back(b->GetObject().Position());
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
    const float step = settings.stepLength;
    const int tenSeconds = static_cast<int>(10.0f / step + 0.5f);
    const int tenMinutes = static_cast<int>(600.0f / step + 0.5f);
    for (int i = 1; i <= tenMinutes; ++i) {
        physics.FixedStep(step);
        if (report.asleepAt < 0.0f && allAsleep()) report.asleepAt = static_cast<float>(i) * step;
        if (i == tenSeconds) report.driftAt10s = drift();
    }
    report.driftAt10min = drift();

    // Blasts against one side, as a barrel's, one after another on what is left, as in a battle.
    for (const Blast& blast : kBlasts) {
        for (RigidBody* b : blocks) {
            b->AddExplosionForce(blast.force, {-3.0f, blast.height, 0.0f}, 3.5f, 0.0f, ForceMode::Impulse);
        }
        report.asleepAfterBlast.push_back(UntilAsleep(physics, blocks, 20.0f));
    }
    return report;
}

void Print(const PhysicsWorldSettings& s) {
    const Report r = Measure(s);
    std::vector<float> fresh = FreshBlasts(s);
    std::printf(
        "step %.4f s, iterations %2d (early stop %g), sleep below %.3f u/s and %.3f rad/s for %.2f s, slow "
        "blocks keep %.2f: drift %.4f after 10 s, %.4f after 10 min; all asleep at %.2f s; asleep again "
        "after "
        "each blast in",
        s.stepLength, s.solverIterations, s.earlyStopThreshold, s.linearSleepSpeed, s.angularSleepSpeed,
        s.timeBeforeSleep, s.slowVelocityKept, r.driftAt10s, r.driftAt10min, r.asleepAt);
    for (float t : r.asleepAfterBlast) std::printf(" %.2f", t);
    std::printf(" s\n");
    int late = 0;
    bool never = false;
    for (float t : fresh) {
        never = never || t < 0.0f;
        late += (t < 0.0f || t > 6.5f) ? 1 : 0;
    }
    std::sort(fresh.begin(), fresh.end());
    std::printf(
        "  %zu blasts on fresh stacks: asleep again after median %.2f s, worst %s%.2f s; %d took over 6.5 "
        "s\n",
        fresh.size(), fresh[fresh.size() / 2], never ? "never, else " : "", fresh.back(), late);
}

}  // namespace

int main(int argc, char** argv) {
    Print(PhysicsWorldSettings{});
    if (argc < 2) return 0;
    PhysicsWorldSettings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        char* end = nullptr;
        float value = eq == std::string::npos ? 0.0f : std::strtof(arg.c_str() + eq + 1, &end);
        if (end != nullptr && *end == '/') value /= std::strtof(end + 1, nullptr);
        if (name == "solverIterations")
            s.solverIterations = static_cast<int>(value);
        else if (name == "linearSleepSpeed")
            s.linearSleepSpeed = value;
        else if (name == "angularSleepSpeed")
            s.angularSleepSpeed = value;
        else if (name == "timeBeforeSleep")
            s.timeBeforeSleep = value;
        else if (name == "slowLinearSpeed")
            s.slowLinearSpeed = value;
        else if (name == "slowAngularSpeed")
            s.slowAngularSpeed = value;
        else if (name == "slowVelocityKept")
            s.slowVelocityKept = value;
        else if (name == "stepLength")
            s.stepLength = value;
        else if (name == "earlyStopThreshold")
            s.earlyStopThreshold = value;
        else {
            std::fprintf(stderr, "unknown setting '%s'\n", arg.c_str());
            return 1;
        }
    }
    Print(s);
    return 0;
}
