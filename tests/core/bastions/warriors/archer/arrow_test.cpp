#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/warriors_world.h"
#include "core/teams/shoot_trajectory_calculator.h"
#include "platform/fracture/fracture_piece.h"
#include "platform/physics/rigid_body.h"

namespace Core::Bastions::Warriors::Archer {
namespace {

using platform::Vec2;
using platform::Vec3;

class ArrowFlight : public warriors_test::WarriorsWorld {
protected:
    Arrow& Nock(const std::string& path, Vec3 at = {}) {
        Arrow& arrow = *Spawn(path, at).GetComponent<Arrow>();
        arrow.Initialize(*fx);
        collided = 0;
        arrow.Collided.Subscribe([this](Arrow&) {
            ++collided;
            endTime = Now();
        });
        return arrow;
    }

    int collided = 0;
    double endTime = -1.0;
};

/// Where the arrow was at time t after the launch, between the recorded steps.
Vec2 At(const std::vector<Vec3>& path, float dt, float t) {
    const float steps = t / dt;
    const auto i = static_cast<std::size_t>(steps);
    if (i + 1 >= path.size()) return {path.back().x, path.back().y};
    const float f = steps - static_cast<float>(i);
    const Vec3 p = path[i] + (path[i + 1] - path[i]) * f;
    return {p.x, p.y};
}

TEST_F(ArrowFlight, ShippedArrowsFlyAlongTheAimingPreview) {
    struct Case {
        const char* arrow;
        Vec2 direction;
        float power;
    };
    const Case cases[] = {
        {"templates/arrows/arrow.json", Vec2{1, 1}.Normalized(), 0.7f},
        {"templates/arrows/heavy_arrow.json", Vec2{0.6f, 0.8f}, 1.0f},
        {"templates/arrows/explosive_arrow.json", Vec2{-1, 1}.Normalized(), 0.5f},
        {"templates/arrows/heavy_explosive_arrow.json", Vec2{0.8f, 0.6f}, 0.9f},
    };
    // The preview of the player's aiming: 50 points, gravitation -10, power scale 320.
    const Teams::ShootTrajectoryCalculator preview(-10.0f, 50);
    const float dt = world.Time().fixedDeltaTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        const Vec3 start{-20.0f, 10.0f, 0.0f};
        Arrow& arrow = Nock(c.arrow, start);
        arrow.Launch(AttackTrajectory(c.direction, c.power), start, 0.0f);
        const std::vector<Vec2> arc = preview.CalculateTrajectory(c.direction, c.power * 320.0f, 1.0f);
        const float flight = 2.0f * c.direction.y * c.power * 32.0f / 10.0f;

        std::vector<Vec3> path{start};
        while (static_cast<float>(path.size()) * dt < flight + 0.1f) {
            Steps(1);
            path.push_back(arrow.GetObject().Position());
            // Facing along its flight from the first step on.
            ASSERT_LT(Vec3::Distance(arrow.GetObject().Forward(), arrow.Velocity().Normalized()), 1e-3f);
        }
        float worst = 0.0f;
        for (std::size_t i = 0; i < arc.size(); ++i) {
            const float t = flight * static_cast<float>(i) / static_cast<float>(arc.size());
            const Vec2 expected{start.x + arc[i].x, start.y + arc[i].y};
            worst = std::max(worst, (At(path, dt, t) - expected).Magnitude());
        }
        // Stepping the pull before each physics step lags the closed arc by 5·t·dt: a tenth of
        // a unit per second of flight (half a unit over a 100-unit shot).
        EXPECT_LT(worst, 0.11f * flight);
        EXPECT_EQ(collided, 0);
        arrow.DestroySelf();
        Steps(1);
    }
}

TEST_F(ArrowFlight, DriftsInDepthTowardTheTargetAtItsOwnSpeed) {
    Arrow& arrow = Nock("templates/arrows/arrow.json");
    arrow.Launch(AttackTrajectory(Vec2{1, 1}.Normalized(), 1.0f), {}, 3.0f);
    Seconds(1.5f);
    EXPECT_NEAR(arrow.GetObject().Position().z, 1.5f, 0.03f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(arrow.GetObject().Position().z, 3.0f);
}

TEST_F(ArrowFlight, HarmlessOverItsFirstTenUnitsThenStopsAtTheFirstSolidThing) {
    // Level shot at 32 units/s: through the wall 5 units out, stopped by the one 20 units out.
    Wall("Near", {5, 0, 0}, {1, 20, 4});
    Wall("Far", {20, 0, 0}, {1, 20, 4});
    Arrow& arrow = Nock("templates/arrows/arrow.json");
    arrow.Launch(AttackTrajectory(Vec2{1, 0}, 1.0f), {}, 0.0f);
    Steps(10);  // 6.4 units: past the near wall, still unarmed
    EXPECT_FALSE(arrow.IsAllowedToDamage());
    EXPECT_GT(arrow.GetObject().Position().x, 6.0f);
    Seconds(1.0f);
    EXPECT_EQ(collided, 1);
    EXPECT_TRUE(arrow.IsCollided());
    EXPECT_FALSE(arrow.GetObject().IsActiveSelf());
    EXPECT_NEAR(arrow.GetObject().Position().x, 19.0f, 0.8f);
    Seconds(0.5f);
    EXPECT_EQ(collided, 1);
}

TEST_F(ArrowFlight, BlocksAlreadyKnockedOutOfPlaceDoNotStopIt) {
    platform::SceneObject& block = Wall("Block", {15, 0, 0}, {1, 20, 4});
    auto& bastionBlock = block.AddComponent<BastionBlock>();
    bastionBlock.Initialize();
    block.SetPosition({15, 0, 2});  // pushed two units out of place
    bastionBlock.UpdateForDestruct();
    ASSERT_TRUE(bastionBlock.IsDestructed());
    Arrow& arrow = Nock("templates/arrows/arrow.json");
    arrow.Launch(AttackTrajectory(Vec2{1, 0}, 1.0f), {0, 0, 2}, 2.0f);
    Seconds(1.0f);
    EXPECT_EQ(collided, 0);
    EXPECT_TRUE(arrow.GetObject().IsActiveSelf());
}

// The pieces a broken block leaves are out of place however near they lie: the volley's later
// arrows fly through them to the blocks still standing.
TEST_F(ArrowFlight, ThePiecesOfABrokenBlockDoNotStopIt) {
    Wall("Piece", {15, 0, 0}, {1, 20, 4}).AddComponent<platform::FracturePiece>();
    Arrow& arrow = Nock("templates/arrows/arrow.json");
    arrow.Launch(AttackTrajectory(Vec2{1, 0}, 1.0f), {}, 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(collided, 0);
    EXPECT_TRUE(arrow.GetObject().IsActiveSelf());
}

// Arrows of one volley that touch in the air are no target for each other.
TEST_F(ArrowFlight, ArrowsThatMeetInFlightDoNotStopEachOther) {
    Arrow& first = Nock("templates/arrows/arrow.json", {0, 0, 0});
    Arrow& second = *Spawn("templates/arrows/heavy_arrow.json", {40, 0, 0}).GetComponent<Arrow>();
    second.Initialize(*fx);
    int secondCollided = 0;
    second.Collided.Subscribe([&](Arrow&) { ++secondCollided; });
    first.Launch(AttackTrajectory(Vec2{1, 0}, 1.0f), {0, 0, 0}, 0.0f);
    second.Launch(AttackTrajectory(Vec2{-1, 0}, 1.0f), {40, 0, 0}, 0.0f);
    Seconds(1.0f);
    ASSERT_TRUE(first.IsAllowedToDamage());
    EXPECT_EQ(collided, 0);
    EXPECT_EQ(secondCollided, 0);
    EXPECT_TRUE(first.GetObject().IsActiveSelf());
    EXPECT_TRUE(second.GetObject().IsActiveSelf());
}

TEST_F(ArrowFlight, AnArrowThatTouchesNothingEndsAsIfItHadStruckNothing) {
    struct Case {
        const char* what;
        Vec2 direction;
        float power;
        float maxFlightTime;
        double endsBy;
    };
    const Case cases[] = {
        // 15 × 32 units/s to the right leaves the level (x > 150) within a third of a second.
        {"out of the level", {1, 0}, 15.0f, 15.0f, 0.4},
        // A slow lob that stays in the level ends when its flight time runs out.
        {"out of time", Vec2{1, 1}.Normalized(), 0.2f, 1.0f, 1.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrow& arrow = Nock("templates/arrows/arrow.json");
        SetField(arrow, "Arrow", "_maxFlightTime", c.maxFlightTime);
        const double launched = Now();
        arrow.Launch(AttackTrajectory(c.direction, c.power), {}, 0.0f);
        Seconds(2.0f);
        EXPECT_EQ(collided, 1);
        EXPECT_LE(endTime - launched, c.endsBy);
        EXPECT_FALSE(arrow.GetObject().IsActiveSelf());
        EXPECT_TRUE(arrow.Body()->IsKinematic());
    }
}

}  // namespace
}  // namespace Core::Bastions::Warriors::Archer
