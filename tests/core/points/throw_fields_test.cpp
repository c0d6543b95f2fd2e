#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ball_system/i_ball.h"
#include "core/level_environment/ball_zones/ball_multiplier_zone.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "core/points/points_manager_installer.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_prefab.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shipped_physics_settings.h"
#include "platform/scene/world.h"
#include "platform/storage/temp_dir.h"
#include "points_test_world.h"

namespace Core::Points {
namespace {

using LevelEnviroment::BallZones::BallMultiplierZone;
using LevelEnviroment::BallZones::BallRespawnZone;
using Testing::PointsTestWorld;

/// Every shipped field.
std::vector<std::string> Fields() {
    std::vector<std::string> fields;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SIEGEBALL_SOURCE_ASSETS) + "/templates/fields"))
        fields.push_back("templates/fields/" + entry.path().filename().string());
    std::sort(fields.begin(), fields.end());
    return fields;
}

/// The physics settings the shipped game scene authors, so the ball flies as in a battle.
platform::PhysicsWorldSettings GameSettings() {
    testsupport::TempDir folder;
    return testsupport::ShippedPhysicsSettings(SIEGEBALL_SOURCE_ASSETS, folder.Path());
}

constexpr platform::Vec3 kSlingshot{2.5f, 2.0f, 0.0f};
constexpr float kLaunchForce = 16.0f;

struct Throw {
    bool ended = false;
    double seconds = 0.0;
    int points = 0;
};

/// One throw of the player's real ball into a freshly placed field: it leaves the slingshot's
/// place toward a drag point drawn from the seed, and the throw lasts until the ball enters the
/// respawn zone (or its guard ends it as the zone would, with a warning).
Throw ThrowInto(const std::string& field, std::uint64_t seed) {
    PointsTestWorld w(seed);
    static const platform::PhysicsWorldSettings settings = GameSettings();
    w.World().Service<platform::PhysicsWorld>().SetSettings(settings);
    auto& loader = w.World().Service<platform::ContentLoader>();
    Teams::TeamPrefab team = *loader.LoadData<Teams::TeamPrefab>({"data/teams/player_team.json"});
    team.TeamData().BallFactory().Initalize(w.World(), w.FX());
    w.Instantiate(field);
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    BallSystem::IBall& ball = team.TeamData().BallFactory().Create();
    ball.SetPosition(kSlingshot);
    auto record = std::make_shared<Teams::TeamBallThrowResult>(nullptr);
    ball.OnAttackStart(record);
    bool ended = false;
    ball.EnteredRespawnZone().Subscribe([&](BallSystem::IBall&) { ended = true; });
    platform::Random random(seed);
    ball.LookAt({random.Range(-4.0f, 9.0f), random.Range(-6.0f, -3.0f)});
    ball.Launch(kLaunchForce);
    platform::LogCapture log;
    const double start = w.World().Time().time;
    w.app.RunUntil([&] { return ended; }, 60 * 30);
    Throw result;
    result.ended = ended && log.Count(platform::LogLevel::Warning, "Ball ") == 0;
    result.seconds = w.World().Time().time - start;
    result.points = record->CollectedPointsCount();
    return result;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class ThrowFields : public testing::TestWithParam<std::string> {};

TEST_P(ThrowFields, AFieldHasItsPointsGatesAndARespawnZoneAcrossTheWholeBottom) {
    PointsTestWorld w;
    platform::SceneObject& field = w.Instantiate(GetParam());
    std::vector<PointObject*> points;
    field.GetComponentsInChildren(points);
    EXPECT_GE(points.size(), 20u);
    EXPECT_LE(points.size(), 40u);
    std::vector<BallMultiplierZone*> gates;
    field.GetComponentsInChildren(gates);
    EXPECT_GE(gates.size(), 1u);
    EXPECT_LE(gates.size(), 2u);
    std::vector<BallRespawnZone*> zones;
    field.GetComponentsInChildren(zones);
    ASSERT_EQ(zones.size(), 1u);
    // From wall to wall: nothing can fall past it.
    const platform::SceneObject& zone = zones[0]->GetObject();
    const float half = zone.LossyScale().x * zones[0]->GetComponent<platform::BoxCollider>()->Size().x / 2;
    EXPECT_LE(zone.Position().x - half, -6.0f);
    EXPECT_GE(zone.Position().x + half, 11.0f);
}

// Seeded throws aimed anywhere: every one ends in the respawn zone without the ball's guard, and the
// typical throw lasts a few seconds and collects a few points. The fields a ball rolls along
// (the zigzag ramps, the terraces) take longest, about 9 s; the lattice, a late levels' field,
// gives fewest, two or three.
TEST_P(ThrowFields, SeededThrowsEndAndTakeAFewSecondsForAHandfulOfPoints) {
    std::vector<double> seconds;
    std::vector<int> points;
    for (std::uint64_t seed = 1; seed <= 15; ++seed) {
        const Throw t = ThrowInto(GetParam(), seed);
        EXPECT_TRUE(t.ended) << "seed " << seed << " never reached the respawn zone by itself";
        seconds.push_back(t.seconds);
        points.push_back(t.points);
    }
    EXPECT_GE(Median(seconds), 3.0);
    EXPECT_LE(Median(seconds), 10.0);
    EXPECT_GE(Median(points), 2);
    EXPECT_LE(Median(points), 12);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ThrowFields, testing::ValuesIn(Fields()));

}  // namespace
}  // namespace Core::Points
