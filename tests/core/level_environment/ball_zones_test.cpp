#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/math/vec3_expect.h"
#include "../points/points_test_world.h"
#include "core/ball_system/ball.h"
#include "core/level_environment/ball_zones/ball_multiplier_zone.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "core/points/point_object.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_prefab.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/physics/contact.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

namespace Core::LevelEnviroment::BallZones {
namespace {

using Points::Testing::PointsTestWorld;
using Points::Testing::TestBall;

int LiveBalls(const TestBall::Throw& state) {
    int count = 0;
    for (const auto& ball : state.balls) count += ball && !ball->GetObject().IsDestroyPending() ? 1 : 0;
    return count;
}

TEST(RespawnZone, TheLevelHearsTheBallFirstThenTheBallEndsItself) {
    PointsTestWorld w;
    auto& zone =
        *w.Instantiate("templates/zones/respawn_zone.json", {0, -3, 0}).GetComponent<BallRespawnZone>();
    zone.GetObject().SetLocalScale({10, 2, 4});
    std::vector<std::string> order;
    zone.BallEntered.Subscribe([&](BallSystem::IBall&, BallRespawnZone& from) {
        EXPECT_EQ(&from, &zone);
        order.push_back("level");
    });
    TestBall& ball = TestBall::Make(w.World(), {0, 0, 0});
    ball.EnteredRespawnZone().Subscribe([&](BallSystem::IBall&) { order.push_back("ball"); });
    const platform::Ref<TestBall> kept(&ball);

    // A body that is not a ball passes through unheard.
    platform::SceneObject& rock = w.World().CreateObject("Rock");
    rock.SetPosition({3, 0, 0});
    rock.AddComponent<platform::RigidBody>();
    rock.AddComponent<platform::SphereCollider>();

    w.RunFor(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"level", "ball"}));
    EXPECT_FALSE(kept);
    EXPECT_LT(rock.Position().y, -3.0f);
}

class MultiplierGate : public testing::Test {
protected:
    MultiplierGate()
        : gate(*w.Instantiate("templates/zones/multiplier_gate.json", {0, 0, 0})
                    .GetComponent<BallMultiplierZone>()) {}

    PointsTestWorld w;
    BallMultiplierZone& gate;
};

TEST_F(MultiplierGate, ACopyStartsWhereTheBallLeftMovingAsItMoves) {
    EXPECT_EQ(gate.MaxBallsInFlight(), 32);
    TestBall& ball = TestBall::Make(w.World(), {5, 3, 0});
    ball.SetVelocity({3, -4, 0});
    gate.OnBallExit(ball);
    ASSERT_EQ(ball.throwState->balls.size(), 2u);
    TestBall& copy = *ball.throwState->balls[1];
    platform::test::ExpectNear(copy.Position(), ball.Position(), 1e-6f);
    platform::test::ExpectNear(copy.Velocity(), {3, -4, 0}, 1e-5f);
    platform::test::ExpectNear(ball.Velocity(), {3, -4, 0}, 1e-5f);

    // Once it has flown clear, a copy that leaves the gate is copied like any ball.
    w.app.Step(3);
    gate.OnBallExit(copy);
    EXPECT_EQ(ball.throwState->balls.size(), 3u);
}

TEST_F(MultiplierGate, OnePassThroughTheGateMakesExactlyOneCopy) {
    TestBall& ball = TestBall::Make(w.World(), {0, 2, 0});
    w.RunFor(1.5);
    EXPECT_EQ(ball.throwState->balls.size(), 2u);
    EXPECT_EQ(LiveBalls(*ball.throwState), 2);
}

// A copy made while the ball still overlaps the gate starts inside it; leaving then is not a
// pass, so it makes no copy of its own and no chain grows from the one exit.
TEST_F(MultiplierGate, ACopyBornInsideTheGateMakesNoCopyWhenItLeaves) {
    TestBall& ball = TestBall::Make(w.World(), {0, 0.1f, 0});
    w.app.Step();
    gate.OnBallExit(ball);  // as if an exit had been reported while it still overlaps
    ASSERT_EQ(ball.throwState->balls.size(), 2u);
    w.RunFor(1.5);
    // The ball's own real exit copies it once more; the copy born inside adds nothing.
    EXPECT_EQ(ball.throwState->balls.size(), 3u);
}

// With the player's real ball: the gate's one copy collects into the thrown ball's record, and
// goes with it when the thrown ball's throw ends in a respawn zone.
TEST_F(MultiplierGate, TheRealBallsCopyCollectsIntoTheSameRecordAndEndsWithTheThrow) {
    auto& loader = w.World().Service<platform::ContentLoader>();
    Teams::TeamPrefab team = *loader.LoadData<Teams::TeamPrefab>({"data/teams/player_team.json"});
    team.TeamData().BallFactory().Initalize(w.World(), w.FX());
    auto& ball = dynamic_cast<BallSystem::Ball&>(team.TeamData().BallFactory().Create());
    ball.SetPosition({0, 2, 0});
    auto record = std::make_shared<Teams::TeamBallThrowResult>(nullptr);
    ball.OnAttackStart(record);
    w.RunFor(1.0);
    ASSERT_EQ(ball.ChildBalls().size(), 1u);
    BallSystem::Ball& copy = *ball.ChildBalls()[0];
    EXPECT_EQ(ball.BallsInFlight(), 2);

    auto& point = *w.Instantiate("templates/points/stickman_point.json", {20, 0, 0})
                       .GetComponentInChildren<Points::PointObject>();
    point.OnBallCollided({}, copy);
    ASSERT_EQ(record->CollectedPointsCount(), 1);
    EXPECT_EQ(record->CollectedPoints()[0].Get(), &point);

    auto& zone =
        *w.Instantiate("templates/zones/respawn_zone.json", {0, -40, 0}).GetComponent<BallRespawnZone>();
    const platform::Ref<BallSystem::Ball> thrown(&ball), copied(&copy);
    zone.OnBallEntered(ball);
    w.app.Step();
    EXPECT_FALSE(thrown);
    EXPECT_FALSE(copied);
}

TEST_F(MultiplierGate, PastTheCapNoCopyIsMadeAndOneWarningIsLoggedPerThrow) {
    platform::LogCapture log;
    gate.SetMaxBallsInFlight(3);
    TestBall& ball = TestBall::Make(w.World(), {5, 3, 0});
    gate.OnBallExit(ball);
    gate.OnBallExit(ball);
    ASSERT_EQ(LiveBalls(*ball.throwState), 3);
    gate.OnBallExit(ball);
    gate.OnBallExit(*ball.throwState->balls[1]);
    EXPECT_EQ(LiveBalls(*ball.throwState), 3);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Multiplier gate makes no copy"), 1);

    // A copy gone makes room again.
    ball.throwState->balls[2]->DestroySelf();
    gate.OnBallExit(ball);
    EXPECT_EQ(LiveBalls(*ball.throwState), 3);

    TestBall& next = TestBall::Make(w.World(), {-5, 3, 0});
    for (int i = 0; i < 4; ++i) gate.OnBallExit(next);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Multiplier gate makes no copy"), 2);
}

}  // namespace
}  // namespace Core::LevelEnviroment::BallZones
