#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/bastions/bastion.h"
#include "core/bastions/warriors/warriors_world.h"
#include "core/teams/bastion_shoot_slingshot_result.h"
#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/teams/shoot_trajectory_calculator.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/camera/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/line_strip.h"
#include "platform/ui/text.h"

namespace Core::Teams {
namespace {

using platform::Vec2;
using platform::Vec3;

/// The shipped game screen over a camera 50 units in front of the plane of play, and the shipped
/// outposts of both teams, 50 units apart.
class BastionShotAiming : public warriors_test::WarriorsWorld {
protected:
    // The order matters: the screen needs the camera before its input is used, and the attack
    // point is read after the bastion is placed and initialized. The sensitivity is overwritten so
    // that the expected offsets are round numbers, a tenth of the drag, whatever the loaded screen
    // carries.
    BastionShotAiming() {
        platform::SceneObject& cameraObject = world.CreateObject("Camera");
        cameraObject.SetPosition({0, 0, -50});
        camera = &cameraObject.AddComponent<platform::Camera>();
        platform::SceneObject& screens = loader.Instantiate({"ui/screens.json"});
        screen = screens.GetComponentInChildren<UI::Screens::Game::UIGameScreen>();
        screen->Initialize(camera);
        input = screen->BastionShootSlingshotInput().Get();
        SetField(*input, "PlayerBastionShootSlingshotInput", "_sensitivity", 0.1f);
        bastion = MakeBastion("player", {-25, 0, 0});
        enemy = MakeBastion("enemy", {25, 0, 0});
        const Vec3 attackPoint = bastion->GetBastionAttackPoint();
        pin = {attackPoint.x, attackPoint.y};
    }

    // The team name is part of the template path, so it has to be "player" or "enemy" as the files
    // are spelled.
    Bastions::Bastion* MakeBastion(const std::string& team, Vec3 at) {
        auto& object = Spawn("templates/bastions/outpost_" + team + ".json", at);
        auto* b = object.GetComponent<Bastions::Bastion>();
        b->Initialize();
        return b;
    }

    // The player's bastion goes first as the one that shoots, the enemy's second as its target.
    // The callback holds `this`, so the fixture has to outlive the enabled input.
    void Enable() {
        input->Enable([this](const BastionShootSlingshotResult& r) { results.push_back(r); }, *bastion,
                      *enemy);
    }

    // Points are taken on the plane z = 0, 50 units from the camera. The parameter hides the
    // fixture's `world` inside this method.
    Vec2 Screen(Vec2 world) const {
        const Vec3 p = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    void Pointer(platform::PointerEventKind kind, Vec2 worldPoint) {
        events.Submit({kind, 0, Screen(worldPoint)});
    }
    int Lines() { return static_cast<int>(world.FindObjectsOfType<platform::LineStrip>().size()); }

    platform::Camera* camera = nullptr;
    UI::Screens::Game::UIGameScreen* screen = nullptr;
    Player::PlayerBastionShootSlingshotInput* input = nullptr;
    Bastions::Bastion* bastion = nullptr;
    Bastions::Bastion* enemy = nullptr;
    platform::EventSystem& events = world.Service<platform::EventSystem>();
    std::vector<BastionShootSlingshotResult> results;
    // The player's attack point without its depth: the place where the aims of the player's input
    // are expected to start.
    Vec2 pin;
};

TEST_F(BastionShotAiming, TheAimingSurfaceIsLiveOnlyWhileEnabled) {
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->GetObject().IsActiveSelf());
    EXPECT_EQ(Lines(), 0);
    Enable();
    EXPECT_TRUE(input->GetObject().IsActiveSelf());
    // The two strips are the flight arc and the straight aim segment.
    EXPECT_EQ(Lines(), 2);
    EXPECT_EQ(input->ShootTrajectory()->PointCount(), 50);
    input->Disable();
    Steps(1);
    EXPECT_EQ(Lines(), 0);
    // A press and release on the screen now reach nothing that reports.
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Up, {0, 0});
    EXPECT_TRUE(results.empty());
}

TEST_F(BastionShotAiming, TheHintShowsFromEachAimsStartUntilTheFirstPressAndNotAgainWithinIt) {
    platform::SceneObject* hint = input->AimTutorial();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponentInChildren<platform::Text>()->GetText(),
              "DRAG UP AND RIGHT TO AIM \u00b7 RELEASE TO FIRE");
    EXPECT_FALSE(hint->IsActiveInHierarchy());
    Enable();
    EXPECT_TRUE(hint->IsActiveInHierarchy());
    Pointer(platform::PointerEventKind::Down, {0, 0});
    EXPECT_FALSE(hint->IsActiveInHierarchy()) << "gone at the first press";
    Pointer(platform::PointerEventKind::Move, Vec2{5, 5});
    Pointer(platform::PointerEventKind::Up, Vec2{5, 5});
    EXPECT_FALSE(hint->IsActiveInHierarchy());
    // An aim let go and taken up again within the same phase brings no hint back.
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Up, {0, 0});
    EXPECT_FALSE(hint->IsActiveInHierarchy());
    input->Disable();
    EXPECT_FALSE(hint->IsActiveSelf());
    // The next aim is a new phase: the hint is back until its first press.
    Enable();
    EXPECT_TRUE(hint->IsActiveInHierarchy());
}

TEST_F(BastionShotAiming, ADragAimsAlongOrAgainstItselfAndOnlyItsAimingPartCounts) {
    // The expected offsets follow from the drag times 0.1, turned round when it goes left, with a
    // negative vertical part dropped. (-20, -10) gives (-2, -1) and turns into (2, 1); (-20, 10)
    // gives (-2, 1), turns into (2, -1) and ends as (2, 0).
    struct Case {
        Vec2 moveTo;
        Vec2 aim;  // offset from the pin
    };
    // Press at (0, 0), sensitivity 0.1: with the pin at (10, 2) these are the offsets (12, 3)
    // and (12, 2).
    const Case cases[] = {
        {{-20, -10}, {2, 1}},  // down-left pulls: aims up-right
        {{20, 10}, {2, 1}},    // up-right aims along the drag
        {{20, -10}, {2, 0}},   // right and down: the vertical part counts as nothing
        {{-20, 10}, {2, 0}},   // left and up: the same
    };
    Enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moveTo.x << ", " << c.moveTo.y);
        // The input stays enabled through all cases, so the report of the case before has to go
        // first or the count of one below fails.
        results.clear();
        Pointer(platform::PointerEventKind::Down, {0, 0});
        Pointer(platform::PointerEventKind::Move, c.moveTo);
        EXPECT_NEAR(input->PinPosition().x, pin.x, 1e-3f);
        EXPECT_NEAR(input->PinPosition().y, pin.y, 1e-3f);
        EXPECT_NEAR(input->OffsetPosition().x, pin.x + c.aim.x, 2e-3f);
        EXPECT_NEAR(input->OffsetPosition().y, pin.y + c.aim.y, 2e-3f);
        Pointer(platform::PointerEventKind::Up, c.moveTo);
        ASSERT_EQ(results.size(), 1u);
        // Built from the same two points the input should hold, so the power follows the usual
        // rule of length over 8: (2, 1) is about 2.236 long and gives about 0.28.
        const BastionShootSlingshotResult expected(pin, pin + c.aim);
        EXPECT_NEAR(results[0].Power(), expected.Power(), 1e-3f);
        EXPECT_NEAR(results[0].Direction().x, expected.Direction().x, 1e-3f);
        EXPECT_NEAR(results[0].Direction().y, expected.Direction().y, 1e-3f);
    }
}

TEST_F(BastionShotAiming, TheArcIsTheShotsFlightFromTheAttackPoint) {
    Enable();
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Move, {-40, -30});  // aim (4, 3): power 5/8
    const platform::LineStrip& arc = *input->ShootTrajectory();
    const BastionShootSlingshotResult aim(pin, input->OffsetPosition());
    EXPECT_NEAR(aim.Power(), 0.625f, 1e-3f);
    // The calculator's points are relative to the launch, which is why the pin is added below.
    // Gravity -10, 50 points and mass 1 have to match what the input uses for its own arc.
    const auto expected = ShootTrajectoryCalculator(-10.0f, 50)
                              .CalculateTrajectory(aim.Direction(), aim.Power() * input->ArrowForce(), 1.0f);
    ASSERT_EQ(arc.PointCount(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(arc.Point(i).x, pin.x + expected[static_cast<std::size_t>(i)].x, 1e-3f);
        EXPECT_NEAR(arc.Point(i).y, pin.y + expected[static_cast<std::size_t>(i)].y, 1e-3f);
        EXPECT_EQ(arc.Point(i).z, 0.0f);
    }
    // The aim segment starts at the pin and points along the shot.
    const platform::LineStrip& aimLine = *input->ShootTrajectoryDirection();
    // Last point minus first, normalized before comparing, so the segment's drawn length is left
    // open and just its direction is checked.
    const Vec3 end = aimLine.Point(aimLine.PointCount() - 1) - aimLine.Point(0);
    EXPECT_NEAR(aimLine.Point(0).x, pin.x, 1e-3f);
    EXPECT_NEAR(end.Normalized().x, aim.Direction().x, 1e-3f);
    EXPECT_NEAR(end.Normalized().y, aim.Direction().y, 1e-3f);
}

TEST_F(BastionShotAiming, ATapFiresNothingBeforeADragHasAimedAndRepeatsTheLastShotAfter) {
    Enable();
    Pointer(platform::PointerEventKind::Move, {-40, -30});
    EXPECT_EQ(input->OffsetPosition().x, 0.0f) << "a move without a press is ignored";
    // The first aiming with no drag: the stored offset is the world's origin, a full-power shot
    // that way. It is not fired.
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Up, {0, 0});
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(input->HasAimed());

    // A drag aims and fires; a tap after it repeats that shot.
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Move, {-40, -30});
    Pointer(platform::PointerEventKind::Up, {-40, -30});
    Pointer(platform::PointerEventKind::Down, {5, 5});
    Pointer(platform::PointerEventKind::Up, {5, 5});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FLOAT_EQ(results[1].Power(), results[0].Power());
    EXPECT_FLOAT_EQ(results[1].Direction().x, results[0].Direction().x);
    EXPECT_FLOAT_EQ(results[1].Direction().y, results[0].Direction().y);

    // The next aiming from the same bastion keeps it; from another bastion (the next battle's)
    // a tap fires nothing again.
    input->Disable();
    Enable();
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Up, {0, 0});
    EXPECT_EQ(results.size(), 3u);
    input->Disable();
    Bastions::Bastion* next = MakeBastion("player", {-25, 0, 0});
    input->Enable([this](const BastionShootSlingshotResult& r) { results.push_back(r); }, *next, *enemy);
    Pointer(platform::PointerEventKind::Down, {0, 0});
    Pointer(platform::PointerEventKind::Up, {0, 0});
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(BastionShotAiming, TheEnemyReportsTheSearchedShotInsideEnable) {
    // Put the player's attack point 48.64 left of and 2.432 above the enemy's: the arc of
    // power 1 comes down right there.
    const Vec3 from = enemy->GetBastionAttackPoint();
    const Vec3 target = bastion->GetBastionAttackPoint();
    // Moves the object by the wanted attack point minus the current one, because the attack point
    // need not coincide with the object's position. The numbers fit a launch at 16 on each axis
    // under gravity 10: the flight lasts 3.2, and at 19/20 of it, 3.04, the shot is 48.64 to the
    // left and 48.64 - 46.208 = 2.432 up.
    bastion->GetObject().SetPosition(bastion->GetObject().Position() +
                                     Vec3{from.x - 48.64f, from.y + 2.432f, 0} - Vec3{target.x, target.y, 0});
    Enemy::EnemyBastionShootSlingshotInput enemyInput(7);
    std::optional<BastionShootSlingshotResult> reported;
    enemyInput.Enable([&](const BastionShootSlingshotResult& r) { reported = r; }, *enemy, *bastion);
    // No frame is stepped since Enable, so the report must have come from inside that call.
    ASSERT_TRUE(reported.has_value());
    EXPECT_GE(reported->Power(), 0.99f);
    EXPECT_LE(reported->Power(), 1.01f);
    // Compared exactly: the enemy's direction is the fixed pair (-0.5, 0.5), not a unit vector,
    // and the search varies the power alone.
    EXPECT_EQ(reported->Direction().x, -0.5f);
    EXPECT_EQ(reported->Direction().y, 0.5f);
    enemyInput.Disable();
}

}  // namespace
}  // namespace Core::Teams
