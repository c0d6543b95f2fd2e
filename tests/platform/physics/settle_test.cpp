#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/content/content_loader.h"
#include "platform/physics/physics_settings.h"
#include "platform/storage/temp_dir.h"
#include "shipped_physics_settings.h"

namespace physics_test {
namespace {

/// A stack of touching unit blocks in a world, as a bastion stands in a level.
class Blocks {
public:
    explicit Blocks(World& world) : world_(world) {}

    /// A 5 x 5 x `layers` stack whose lowest layer sits at `base`.
    void Stack(int layers, float base = 1.0f) {
        for (int y = 0; y < layers; ++y) {
            for (int x = 0; x < 5; ++x) {
                for (int z = 0; z < 5; ++z) {
                    SceneObject& block = world_.CreateObject("Block");
                    block.SetPosition({x - 2.0f, base + static_cast<float>(y), z - 2.0f});
                    block.AddComponent<BoxCollider>();
                    bodies.push_back(&block.AddComponent<RigidBody>());
                    start.push_back(block.Position());
                }
            }
        }
    }
    /// How far the block that moved furthest has gone.
    float Drift() const {
        float worst = 0.0f;
        for (std::size_t i = 0; i < bodies.size(); ++i) worst = std::max(worst, Moved(i));
        return worst;
    }
    /// Blocks that moved more than `distance`.
    int MovedMoreThan(float distance) const {
        int n = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) n += Moved(i) > distance ? 1 : 0;
        return n;
    }
    bool AllAsleep() const {
        return std::all_of(bodies.begin(), bodies.end(), [](const RigidBody* b) { return b->IsSleeping(); });
    }
    /// Game seconds until every block sleeps, one physics step per frame, or -1 if they do not
    /// within `limit`.
    float SecondsUntilAsleep(float limit) {
        const float dt = world_.Time().fixedDeltaTime;
        for (float t = dt; t <= limit + 1e-4f; t += dt) {
            world_.Frame(dt);
            if (AllAsleep()) return t;
        }
        return -1.0f;
    }

    std::vector<RigidBody*> bodies;
    std::vector<Vec3> start;

private:
    float Moved(std::size_t i) const { return (bodies[i]->GetObject().Position() - start[i]).Magnitude(); }
    World& world_;
};

using SettleTest = PhysicsFixture;

TEST_F(SettleTest, AnUntouchedBastionStandsStillForTenMinutesAndSleepsWithinSeconds) {
    Ground();
    Blocks bastion(world);
    bastion.Stack(8);
    ASSERT_EQ(bastion.bodies.size(), 200u);
    const float asleepAfter = bastion.SecondsUntilAsleep(10.0f);
    EXPECT_GT(asleepAfter, 0.0f) << "every block falls asleep";
    EXPECT_LE(asleepAfter, 3.0f);
    Seconds(600.0f);
    EXPECT_LE(bastion.Drift(), 0.05f);
    EXPECT_TRUE(bastion.AllAsleep()) << "nothing wakes an untouched stack";
    RecordProperty("asleepAfter", std::to_string(asleepAfter));
    RecordProperty("drift", std::to_string(bastion.Drift()));
}

TEST_F(SettleTest, LooseBlocksComeToRestAndSleepWithinAboutFiveSecondsOfAHit) {
    // Blasts against one side of the bastion, as a barrel's: high, in the middle and low,
    // knocking out from a few blocks to a third of the stack.
    struct Strike {
        float height;
        float force;
    };
    const Strike strikes[] = {{8.5f, 14.0f}, {7.5f, 12.0f}, {6.0f, 10.0f},
                              {6.0f, 16.0f}, {5.0f, 12.0f}, {4.0f, 15.0f}};
    for (const Strike& strike : strikes) {
        SCOPED_TRACE(testing::Message() << "blast at height " << strike.height << ", force " << strike.force);
        HeadlessApp run;
        World& w = run.GetWorld();
        // Wide enough that nothing knocked out falls off the edge.
        SceneObject& field = w.CreateObject("Field");
        field.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        Blocks bastion(w);
        bastion.Stack(8);
        ASSERT_GT(bastion.SecondsUntilAsleep(10.0f), 0.0f);
        for (RigidBody* b : bastion.bodies) {
            b->AddExplosionForce(strike.force, {-3.0f, strike.height, 0.0f}, 3.5f, 0.0f, ForceMode::Impulse);
        }
        const float asleepAfter = bastion.SecondsUntilAsleep(10.0f);
        EXPECT_GT(bastion.MovedMoreThan(1.0f), 3) << "the blast knocked blocks out";
        EXPECT_GT(asleepAfter, 0.0f);
        EXPECT_LE(asleepAfter, 6.5f)
            << "about five seconds, the time a battle waits for the health to settle";
        RecordProperty("asleepAfterBlast" + std::to_string(&strike - strikes), std::to_string(asleepAfter));
    }
}

/// The physics settings the shipped game scene authors, read through the content loader.
PhysicsWorldSettings ShippedSettings() {
    testsupport::TempDir folder;
    return testsupport::ShippedPhysicsSettings(SIEGEBALL_SOURCE_ASSETS, folder.Path());
}

TEST_F(SettleTest, TheGamesSettingsKeepAnUntouchedBastionStillAndLetStruckPilesSleepAgain) {
    // The game steps less often than the engine's defaults and lets bodies sleep sooner, for
    // speed; this is what a bastion must still do under them.
    const PhysicsWorldSettings shipped = ShippedSettings();
    ASSERT_NE(shipped, PhysicsWorldSettings{}) << "the game scene authors its own settings";
    {
        HeadlessApp run;
        World& w = run.GetWorld();
        w.Service<PhysicsWorld>().SetSettings(shipped);
        w.CreateObject("Field").AddComponent<BoxCollider>().SetSize({200, 1, 200});
        Blocks bastion(w);
        bastion.Stack(8);
        const float asleepAfter = bastion.SecondsUntilAsleep(10.0f);
        EXPECT_GT(asleepAfter, 0.0f);
        EXPECT_LE(asleepAfter, 3.0f);
        for (float t = 0.0f; t < 600.0f; t += shipped.stepLength) w.Frame(shipped.stepLength);
        EXPECT_LE(bastion.Drift(), 0.01f);
        EXPECT_TRUE(bastion.AllAsleep());
    }
    // The blasts of the test above, on fresh stacks: most piles sleep within six seconds, none
    // takes past ten.
    const float strikes[][2] = {{8.5f, 14.0f}, {7.5f, 12.0f}, {6.0f, 10.0f},
                                {6.0f, 16.0f}, {5.0f, 12.0f}, {4.0f, 15.0f}};
    std::vector<float> times;
    for (const auto& strike : strikes) {
        HeadlessApp run;
        World& w = run.GetWorld();
        w.Service<PhysicsWorld>().SetSettings(shipped);
        w.CreateObject("Field").AddComponent<BoxCollider>().SetSize({200, 1, 200});
        Blocks bastion(w);
        bastion.Stack(8);
        ASSERT_GT(bastion.SecondsUntilAsleep(10.0f), 0.0f);
        for (RigidBody* b : bastion.bodies)
            b->AddExplosionForce(strike[1], {-3.0f, strike[0], 0.0f}, 3.5f, 0.0f, ForceMode::Impulse);
        const float asleepAfter = bastion.SecondsUntilAsleep(12.0f);
        EXPECT_GT(bastion.MovedMoreThan(1.0f), 3) << "blast at height " << strike[0];
        EXPECT_GT(asleepAfter, 0.0f) << "blast at height " << strike[0];
        EXPECT_LE(asleepAfter, 10.0f) << "blast at height " << strike[0];
        times.push_back(asleepAfter);
    }
    std::sort(times.begin(), times.end());
    EXPECT_LE(times[times.size() / 2], 6.0f) << "the median blast";
}

TEST_F(SettleTest, BlocksOnKinematicPartsStayPutAndSoDoTheParts) {
    // Two parts of a bastion, each a kinematic body of 5 x 5 unit boxes, one on the other,
    // with three layers of loose blocks on top.
    Ground();
    std::vector<SceneObject*> parts;
    for (int level = 0; level < 2; ++level) {
        SceneObject& part = world.CreateObject("Part");
        part.SetPosition({0.0f, 1.0f + static_cast<float>(level), 0.0f});
        for (int x = 0; x < 5; ++x) {
            for (int z = 0; z < 5; ++z) {
                SceneObject& piece = world.CreateObject("Piece", &part);
                piece.SetLocalPosition({x - 2.0f, 0.0f, z - 2.0f});
                piece.AddComponent<BoxCollider>();
            }
        }
        part.AddComponent<RigidBody>().SetIsKinematic(true);
        parts.push_back(&part);
    }
    Blocks loose(world);
    loose.Stack(3, 3.0f);
    EXPECT_GT(loose.SecondsUntilAsleep(10.0f), 0.0f);
    Seconds(120.0f);
    EXPECT_LE(loose.Drift(), 0.05f);
    for (int level = 0; level < 2; ++level) {
        EXPECT_EQ(parts[level]->Position(), Vec3(0.0f, 1.0f + static_cast<float>(level), 0.0f));
    }
}

TEST_F(SettleTest, SettingsComeFromTheSceneAndBadValuesAreRefused) {
    world.SetRethrowExceptions(false);
    auto& loader = world.Service<ContentLoader>();
    loader.SetContentRoot(std::filesystem::path(SIEGEBALL_TEST_DATA) / "physics");
    loader.Instantiate({"templates/physics_settings.json"});
    const PhysicsWorldSettings authored{12, 0.2f, 0.3f, 0.75f, 0.05f, 0.06f, 0.5f, 0.025f, 0.002f};
    EXPECT_EQ(physics.Settings(), authored);
    EXPECT_EQ(world.Time().fixedDeltaTime, 0.025f) << "the step length is the world's fixed step";

    struct Case {
        const char* name;
        PhysicsWorldSettings values;
    };
    const Case bad[] = {{"no solver pass", {0, 0.1f, 0.1f, 1.0f}},
                        {"negative speed", {10, -0.1f, 0.1f, 1.0f}},
                        {"not a number", {10, 0.1f, std::numeric_limits<float>::quiet_NaN(), 1.0f}},
                        {"negative time", {10, 0.1f, 0.1f, -1.0f}},
                        {"keeps more than it had", {10, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f, 1.5f}},
                        {"negative slow speed", {10, 0.1f, 0.1f, 1.0f, 0.1f, -0.1f, 0.5f}},
                        {"no step", {10, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f, 0.5f, 0.0f}},
                        {"a step longer than a frame can be", {10, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f, 0.5f, 0.2f}},
                        {"negative early stop", {10, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f, 0.5f, 0.02f, -1e-3f}}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(physics.SetSettings(c.values), ArgumentOutOfRangeError);
        EXPECT_EQ(physics.Settings(), authored) << "the world keeps what it had";
        EXPECT_EQ(world.Time().fixedDeltaTime, 0.025f);
    }
    // A body built before the settings changed gets the new thresholds too.
    Ground();
    SceneObject& box = world.CreateObject("Box");
    box.SetPosition({0, 1, 0});
    box.AddComponent<BoxCollider>();
    auto& body = box.AddComponent<RigidBody>();
    Steps(1);
    world.ActiveScene().FindRoot("Physics")->GetComponent<PhysicsSettings>()->SetValues(
        {10, 0.1f, 0.1f, 0.0f});
    EXPECT_EQ(physics.Settings().timeBeforeSleep, 0.0f);
    EXPECT_EQ(world.Time().fixedDeltaTime, 0.02f);
    Seconds(5.0f);
    EXPECT_FALSE(body.IsSleeping()) << "no time before sleep keeps bodies awake";
}

}  // namespace
}  // namespace physics_test
