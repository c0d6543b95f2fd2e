/*
 * Drives the arrow badge, health bars and points score of the shipped game screen and reads back
 * their text, fill, scale and active state. The fixture builds one screen with a camera and two
 * bastions, and each test calls a display directly or raises the events it listens to. The health
 * bars follow the bastions given to them last and the score follows the throw record given last,
 * so those tests also switch to a new source and check that the old one no longer has any effect.
 */
#include <gtest/gtest.h>

#include <string>

#include <memory>
#include <vector>

#include "core/ball_system/i_ball.h"
#include "core/bastions/bastion.h"
#include "core/bastions/warriors/warriors_world.h"
#include "core/points/point_object.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/ui/screens/game/arrow_type_display.h"
#include "core/ui/screens/game/bastion_health/bastion_health_display.h"
#include "core/ui/screens/game/bastion_health/bastion_health_display_item.h"
#include "core/ui/screens/game/points_score_display.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/camera/camera.h"
#include "platform/ui/image.h"

namespace Core::UI::Screens::Game {
namespace {

using platform::Vec3;

/// The shipped screens, initialised with a camera as at start-up, and two real bastions.
class BattleDisplaysOnScreen : public warriors_test::WarriorsWorld {
protected:
    // The camera comes before the screen because Initialize takes it. The world and loader belong
    // to the base class, so they are already built when this body runs.
    BattleDisplaysOnScreen() {
        platform::SceneObject& cameraObject = world.CreateObject("Camera");
        cameraObject.SetPosition({0, 0, -50});
        camera = &cameraObject.AddComponent<platform::Camera>();
        screen = loader.Instantiate({"ui/screens.json"}).GetComponentInChildren<UIGameScreen>();
        screen->Initialize(camera);
        player = MakeBastion("player", {-25, 0, 0});
        enemy = MakeBastion("enemy", {25, 0, 0});
    }

    // Initialises the bastion as well as spawning it, so callers can hand it straight to a
    // display.
    Bastions::Bastion* MakeBastion(const std::string& team, Vec3 at) {
        auto* b = Spawn("templates/bastions/outpost_" + team + ".json", at).GetComponent<Bastions::Bastion>();
        b->Initialize();
        return b;
    }

    // Plain pointers to objects that live in the world; the fixture does not delete them.
    platform::Camera* camera = nullptr;
    UIGameScreen* screen = nullptr;
    Bastions::Bastion* player = nullptr;
    Bastions::Bastion* enemy = nullptr;
};

TEST_F(BattleDisplaysOnScreen, TheArrowBadgeShowsWhichArrowsTheArchersWillFire) {
    BattleSystem::IArrowTypeDisplay& badge = screen->Displays().ArrowTypeDisplay();
    // The badge is driven through the interface, but its scene object and image can only be read
    // through the concrete class.
    auto& display = dynamic_cast<ArrowTypeDisplay&>(badge);
    const auto* image = display.GetObject().GetComponent<platform::Image>();
    EXPECT_FALSE(display.GetObject().IsActiveSelf());
    badge.Show(true);
    EXPECT_TRUE(display.GetObject().IsActiveSelf());
    EXPECT_EQ(image->Sprite().path, "sprites/ui/arrow_explosive.png");
    // False does not hide the badge: the argument picks the sprite, explosive or default, and only
    // Hide switches the object off.
    badge.Show(false);
    EXPECT_TRUE(display.GetObject().IsActiveSelf());
    EXPECT_EQ(image->Sprite().path, "sprites/ui/arrow_default.png");
    badge.Hide();
    EXPECT_FALSE(display.GetObject().IsActiveSelf());
}

TEST_F(BattleDisplaysOnScreen, HealthBarsShowFullHealthAtOnceThenEveryReportTruncated) {
    BastionHealth::BastionHealthDisplay& health = *screen->BastionHealthDisplay();
    // Binding alone must fill the bars, since no health event has been raised when the next checks
    // read 100%.
    health.OnBastionsCreated(*player, *enemy);
    BastionHealth::BastionHealthDisplayItem& bar = *health.PlayerTeamItem();
    EXPECT_EQ(bar.PercentageText(), "100%");
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    struct Case {
        float health;
        const char* text;
    };
    // The text drops the fraction while the fill keeps it: 0.999 is 99.9 percent, shown as 99%
    // where rounding would give 100%, yet the fill amount stays 0.999.
    for (const Case& c : {Case{0.5f, "50%"}, Case{0.999f, "99%"}, Case{0.0f, "0%"}, Case{0.1f, "10%"}}) {
        player->HealthChanged().Raise(*player, c.health);
        EXPECT_EQ(bar.PercentageText(), c.text);
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.health);
    }
    // The events above named only the player's bastion, so the enemy's bar must still show its
    // starting value.
    EXPECT_EQ(health.EnemyTeamItem()->PercentageText(), "100%");

    // A new battle's bastions replace the old ones: the old bastion no longer writes the bar.
    Bastions::Bastion* next = MakeBastion("player", {-25, 0, 30});
    health.OnBastionsCreated(*next, *enemy);
    // If the display were still subscribed to the old bastion, this would turn the bar to 30%.
    player->HealthChanged().Raise(*player, 0.3f);
    EXPECT_EQ(bar.PercentageText(), "100%");
}

TEST_F(BattleDisplaysOnScreen, HealthBarsGrowOnlyAfterTheDelayAndShrinkBackWhenTheAttackIsDone) {
    BastionHealth::BastionHealthDisplay& health = *screen->BastionHealthDisplay();
    platform::SceneObject& bars = health.GetObject();
    // Taken from the display rather than assumed to be 1, so the test holds for whatever scale the
    // screen is authored with.
    const float normal = health.InitialScale();
    ASSERT_GT(normal, 0.0f);
    health.SizeupBastion();
    // Just short of the delay, so nothing has moved yet. The bars must be full size at 2.95 s in
    // total and growing takes 0.87 s, which puts the delay between 1.95 and about 2.08 s.
    Seconds(1.95f);
    EXPECT_FLOAT_EQ(bars.LocalScale().x, normal);
    // From 1 to 1.5 on all three axes at 1 unit/s of their common length: 0.87 s.
    Seconds(0.1f + 0.9f);
    EXPECT_TRUE(health.IsSizedUp());
    EXPECT_FLOAT_EQ(bars.LocalScale().x, health.SizeUpScale());
    health.ReturnSizeToNormal();
    // Going back has to finish within half a second, which is less time than the growth takes.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bars.LocalScale().x, normal);
}

TEST_F(BattleDisplaysOnScreen, ThePointsScoreCountsWhatTheThrowCollectedAndHasNotYetDelivered) {
    PointsScoreDisplay& score = *screen->PointsScore();
    EXPECT_EQ(score.CountText(), "0");
    auto record = std::make_shared<Teams::TeamBallThrowResult>(nullptr);
    auto& ball = *Spawn("templates/balls/player_ball.json").GetComponent<BallSystem::IBall>();
    // The score must be given the record before points go in. No frame is stepped between adding a
    // point and reading the text, so the display has to react to the record's change itself.
    score.OnBallThrowStart(ball, record);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        auto& point = *Spawn("templates/points/stickman_point.json", {2.0f * i, -5, 0})
                           .GetComponentInChildren<Points::PointObject>();
        record->AddPoint(point);
        shown.push_back(score.CountText());
    }
    for (int i = 0; i < 3; ++i) {
        Points::PointObject* fed = nullptr;
        // Taking a point to feed lowers the count by one, so three points give 1, 2, 3 on the way
        // up and 2, 1, 0 on the way down.
        ASSERT_TRUE(record->TakePointToFeed(fed, 0));
        shown.push_back(score.CountText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "2", "1", "0"}));

    // An update that says 0 shows 0, whatever the record still holds.
    auto& unfed = *Spawn("templates/points/stickman_point.json", {9, -5, 0})
                       .GetComponentInChildren<Points::PointObject>();
    // The record now holds one undelivered point, so a display that asked the record instead of
    // using the number passed in would show 1.
    record->AddPoint(unfed);
    score.OnPointsCollectedUpdated(record.get(), 0);
    EXPECT_EQ(score.CountText(), "0");
    // The attack hides it; the next throw shows it again and follows only the new record.
    score.OnAttackStart();
    EXPECT_FALSE(score.GetObject().IsActiveSelf());
    auto next = std::make_shared<Teams::TeamBallThrowResult>(nullptr);
    score.OnBallThrowStart(ball, next);
    EXPECT_TRUE(score.GetObject().IsActiveSelf());
    // This goes into the old record after the switch; the score must stay at the new record's 0.
    record->AddPoint(*Spawn("templates/points/stickman_point.json", {11, -5, 0})
                          .GetComponentInChildren<Points::PointObject>());
    EXPECT_EQ(score.CountText(), "0");
}

}  // namespace
}  // namespace Core::UI::Screens::Game
