#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/content/content_loader.h"
#include "platform/physics/physics_settings.h"

namespace physics_test {
namespace {

/// Stacks of unit blocks under the world's default settings, as a bastion stands in a level.
class SettleTest : public PhysicsFixture {
protected:
    /// A 5 x 5 x `layers` stack of touching unit blocks whose lowest layer sits at `base`.
    void Stack(int layers, float base = 1.0f) {
        for (int y = 0; y < layers; ++y) {
            for (int x = 0; x < 5; ++x) {
                for (int z = 0; z < 5; ++z) {
                    SceneObject& block = world.CreateObject("Block");
                    block.SetPosition({x - 2.0f, base + static_cast<float>(y), z - 2.0f});
                    block.AddComponent<BoxCollider>();
                    blocks.push_back(&block.AddComponent<RigidBody>());
                    start.push_back(block.Position());
                }
            }
        }
    }
    float Drift() const {
        float worst = 0.0f;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            worst = std::max(worst, (blocks[i]->GetObject().Position() - start[i]).Magnitude());
        }
        return worst;
    }
    int Moved(float distance) const {
        int n = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            n += (blocks[i]->GetObject().Position() - start[i]).Magnitude() > distance ? 1 : 0;
        }
        return n;
    }
    bool AllAsleep() const {
        return std::all_of(blocks.begin(), blocks.end(), [](const RigidBody* b) { return b->IsSleeping(); });
    }
    /// Game seconds until every block sleeps, or -1 if they do not within `limit`.
    float SecondsUntilAsleep(float limit) {
        const float dt = world.Time().fixedDeltaTime;
        for (float t = dt; t <= limit + 1e-4f; t += dt) {
            Steps(1);
            if (AllAsleep()) return t;
        }
        return -1.0f;
    }

    std::vector<RigidBody*> blocks;
    std::vector<Vec3> start;
};

TEST_F(SettleTest, AnUntouchedBastionStandsStillForTenMinutesAndSleepsWithinSeconds) {
    Ground();
    Stack(8);
    ASSERT_EQ(blocks.size(), 200u);
    const float asleepAfter = SecondsUntilAsleep(10.0f);
    EXPECT_GT(asleepAfter, 0.0f) << "every block falls asleep";
    EXPECT_LE(asleepAfter, 3.0f);
    RecordProperty("asleepAfter", std::to_string(asleepAfter));
    Seconds(600.0f);
    EXPECT_LE(Drift(), 0.05f);
    RecordProperty("drift", std::to_string(Drift()));
    EXPECT_TRUE(AllAsleep()) << "nothing wakes an untouched stack";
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
    Stack(3, 3.0f);
    EXPECT_GT(SecondsUntilAsleep(10.0f), 0.0f);
    Seconds(120.0f);
    EXPECT_LE(Drift(), 0.05f);
    for (int level = 0; level < 2; ++level) {
        EXPECT_EQ(parts[level]->Position(), Vec3(0.0f, 1.0f + static_cast<float>(level), 0.0f));
    }
}

TEST_F(SettleTest, SettingsComeFromTheSceneAndBadValuesAreRefused) {
    world.SetRethrowExceptions(false);
    auto& loader = world.Service<ContentLoader>();
    loader.SetContentRoot(std::filesystem::path(SIEGEBALL_TEST_DATA) / "physics");
    loader.Instantiate({"templates/physics_settings.json"});
    const PhysicsWorldSettings authored{12, 0.2f, 0.3f, 0.75f};
    EXPECT_EQ(physics.Settings(), authored);

    struct Case {
        const char* name;
        PhysicsWorldSettings values;
    };
    const Case bad[] = {{"no solver pass", {0, 0.1f, 0.1f, 1.0f}},
                        {"negative speed", {10, -0.1f, 0.1f, 1.0f}},
                        {"not a number", {10, 0.1f, std::numeric_limits<float>::quiet_NaN(), 1.0f}},
                        {"negative time", {10, 0.1f, 0.1f, -1.0f}}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(physics.SetSettings(c.values), ArgumentOutOfRangeError);
        EXPECT_EQ(physics.Settings(), authored) << "the world keeps what it had";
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
    Seconds(5.0f);
    EXPECT_FALSE(body.IsSleeping()) << "no time before sleep keeps bodies awake";
}

}  // namespace
}  // namespace physics_test
