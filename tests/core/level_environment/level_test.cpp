/*
 * Checks how Level passes on the events of its respawn zones between Start and Stop. The fixture
 * collects zones in a list, builds a Level from that list and records the names of the zones the
 * level reports. A ball handed to a zone's OnBallEntered raises the zone's BallEntered, which a
 * started level raises again as BallEnteredRespawnZone. Zones have to be added before MakeLevel,
 * and Listen has to run before the entries a test wants to see.
 */
#include "core/level_environment/level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ball_system/i_ball.h"
#include "core/level_environment/ball_zones/ball_multiplier_zone.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "core/level_environment/level_dependencies.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using Core::LevelEnviroment::Level;
using Core::LevelEnviroment::LevelDependencies;
using Core::LevelEnviroment::BallZones::BallMultiplierZone;
using Core::LevelEnviroment::BallZones::BallRespawnZone;
using Core::LevelEnviroment::BallZones::BallZone;

/// A ball that only remembers the respawn zone it was told about.
class Ball : public platform::Component, public Core::BallSystem::IBall {
public:
    Core::CameraSystem::CameraAnchor* CameraAnchor() const override { return nullptr; }
    platform::Event<IBall&>& EnteredRespawnZone() override { return entered; }
    platform::Vec3 Position() const override { return {}; }
    void SetPosition(platform::Vec3) override {}
    platform::Vec3 Velocity() const override { return {}; }
    void SetVelocity(platform::Vec3) override {}
    void ToggleFreeze(bool) override {}
    void LookAt(platform::Vec2) override {}
    void Launch(float) override {}
    // Hands back the same ball, so no second one appears in the world.
    IBall& Dublicate() override { return *this; }
    void OnBallEnteredRespawnZone(BallRespawnZone&) override {}
    void OnBallHittedPoint(Core::Points::PointObject&) override {}
    void OnAttackStart(std::shared_ptr<Core::Teams::TeamBallThrowResult>) override {}
    std::shared_ptr<Core::Teams::TeamBallThrowResult> OnAttackEnd() override { return nullptr; }
    void DestroySelf() override {}
    int BallsInFlight() const override { return 1; }
    bool TakeCopyCapWarning() override { return false; }
    platform::Event<IBall&> entered;
};

class LevelTest : public testing::Test {
protected:
    // Stores the zone under its base type, as the level's dependencies take it, but returns the
    // concrete type so a test can reach its own members.
    template <typename Zone>
    Zone& AddZone(const std::string& name) {
        Zone& zone = world.CreateObject(name).AddComponent<Zone>();
        zones.emplace_back(&zone);
        return zone;
    }

    // The arguments other than the spawnpoint and the zones are null, so tests built on this can
    // exercise little beyond the zone handling.
    std::unique_ptr<Level> MakeLevel() {
        return std::make_unique<Level>(
            std::make_unique<LevelDependencies>(platform::Vec3{2.5f, 2, 0}, nullptr, nullptr, zones, nullptr),
            nullptr);
    }

    /// The zones named by the level's event, in order.
    std::vector<std::string> heard;

    // The callback writes to the fixture, which outlives the levels because those are locals of
    // the test bodies.
    void Listen(Level& level) {
        level.BallEnteredRespawnZone.Subscribe([this](Core::BallSystem::IBall&, BallRespawnZone& zone) {
            heard.push_back(zone.GetObject().Name());
        });
    }

    // The members below are initialized in this order: world needs app, and ball needs world.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    std::vector<platform::Ref<BallZone>> zones;
    Ball* ball = &world.CreateObject("Ball").AddComponent<Ball>();
};

TEST_F(LevelTest, EveryRespawnZoneReachesTheLevelUntilItStops) {
    BallRespawnZone& bottom = AddZone<BallRespawnZone>("Bottom");
    BallMultiplierZone& gate = AddZone<BallMultiplierZone>("Gate");
    BallRespawnZone& side = AddZone<BallRespawnZone>("Side");
    std::unique_ptr<Level> level = MakeLevel();
    EXPECT_EQ(level->Dependencies().BallZones.size(), 3u);
    EXPECT_EQ(level->Dependencies().LauncherSpawnpoint, (platform::Vec3{2.5f, 2, 0}));
    level->Start();
    Listen(*level);
    // Only the two respawn zones are listened to; the gate acts on its own.
    EXPECT_EQ(bottom.BallEntered.Count(), 1u);
    EXPECT_EQ(side.BallEntered.Count(), 1u);
    (void)gate;

    // Side was added last but is entered first, so the expected names prove that reports follow
    // the entries and not the zone list.
    side.OnBallEntered(*ball);
    bottom.OnBallEntered(*ball);
    EXPECT_EQ(heard, (std::vector<std::string>{"Side", "Bottom"}));

    level->Stop();
    bottom.OnBallEntered(*ball);
    EXPECT_EQ(heard.size(), 2u);
    // A count of zero shows that Stop removed the subscription itself, not just that the level
    // ignored the event.
    EXPECT_EQ(bottom.BallEntered.Count(), 0u);
}

TEST_F(LevelTest, ALevelWithoutZonesListensToNothingAndOutlivesGoneZones) {
    // This level is built while the list is still empty. It is started but not stopped, so its
    // destructor also runs on a running level.
    std::unique_ptr<Level> empty = MakeLevel();
    empty->Start();
    EXPECT_TRUE(empty->Dependencies().BallZones.empty());

    BallRespawnZone& bottom = AddZone<BallRespawnZone>("Bottom");
    std::unique_ptr<Level> level = MakeLevel();
    level->Start();
    // The level scene goes first: stopping (and destroying) the level afterwards is harmless.
    world.Destroy(bottom.GetObject());
    app.Step(1);
    // The list keeps its entry for the destroyed zone, but the reference now reads null, so Stop
    // has to cope with empty references.
    EXPECT_EQ(level->Dependencies().BallZones.front().Get(), nullptr);
    level->Stop();
    level.reset();
}

}  // namespace
