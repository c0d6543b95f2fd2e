// The six views of the shipped game scene, looked through at the window sizes a player uses:
// what each view is for must be on screen, whole, inside the part the screen's overlays leave
// free, with a margin; and the overlays themselves must stay out of that part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/level_list.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/bastions/i_bastion.h"
#include "core/battle_system/battle.h"
#include "core/camera_system/camera_anchor.h"
#include "core/game.h"
#include "core/level_environment/level.h"
#include "core/points/point_object.h"
#include "core/points/points_manager.h"
#include "core/teams/i_team.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/teams/shoot_trajectory_calculator.h"
#include "core/ui/screens/game/bastion_health/bastion_health_display_item.h"
#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display_item.h"
#include "core/ui/screens/game/points_score_display.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/camera/virtual_camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"
#include "platform/ui/ui_element.h"

namespace {

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

// Both sizes are whole pixels; they go to the Screen service as they are and, joined as text, name
// the window in failure messages.
struct WindowSize {
    int width;
    int height;
};

/// Portrait as shipped, the two landscape sizes the issue names, and an old 4:3 monitor.
constexpr WindowSize kWindows[] = {{540, 960}, {960, 540}, {1280, 720}, {800, 600}};

/// A bastion's box as its eight corners.
std::vector<Vec3> Corners(const platform::Bounds& box) {
    // The nested loops take the low or high value on each axis in turn, 2 x 2 x 2 = 8 corners. A
    // box that is flat on an axis yields repeated corners, which the containment and min/max uses
    // below tolerate.
    const Vec3 lo = box.Min();
    const Vec3 hi = box.Max();
    std::vector<Vec3> corners;
    for (const float x : {lo.x, hi.x})
        for (const float y : {lo.y, hi.y})
            for (const float z : {lo.z, hi.z}) corners.push_back({x, y, z});
    return corners;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// spanning x 0..10 and b spanning 10..20, the test 10 < 10 fails and the result is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The calls have an order: StartLevel builds the game and sets `world` and `camera`, LookThrough
// then places the camera and sets `free`, and the Expect helpers judge against whatever the last
// LookThrough left.
class GameViewsTest : public testing::Test {
protected:
    /// Starts the shipped game headless at `level` (zero-based) until its battle has begun.
    void StartLevel(int level) {
        // A test may call this once per level: app, store and session are built anew, so `world`
        // and `camera` must be fetched again, while the data directory and the analytics client
        // carry over.
        app.emplace();
        world = &app->GetWorld();
        store.emplace(data.Path());
        session.emplace(*world, SIEGEBALL_SOURCE_ASSETS, *store, analytics, nullptr, level);
        // Game() is null at first, so it is tested before CurrentBattle() is asked for. The wait
        // gives up after 600 frames and prints the session's own failure text. A failed ASSERT
        // leaves this helper but not the test, so callers check HasFatalFailure() afterwards.
        ASSERT_TRUE(app->RunUntil(
            [this] { return session->Game() != nullptr && session->Game()->CurrentBattle() != nullptr; },
            600))
            << session->Failure();
        app->Step(2);
        camera = platform::Camera::Main(*world);
        ASSERT_NE(camera, nullptr);
    }

    // This and the two accessors below dereference without a check, so they may be used only after
    // StartLevel has succeeded.
    Core::Game& Game() const { return *session->Game(); }
    Core::Bastions::IBastion& Player() const { return Game().CurrentPlayerTeam()->Bastion(); }
    Core::Bastions::IBastion& Enemy() const { return Game().CurrentEnemyTeam()->Bastion(); }

    // Views are found by the name of their scene object. An unknown name throws instead of
    // returning null, so a renamed view fails the test with its name in the message.
    platform::VirtualCamera& View(const std::string& state) const {
        for (platform::VirtualCamera* view : world->FindObjectsOfType<platform::VirtualCamera>()) {
            if (view->GetObject().Name() == state) return *view;
        }
        throw std::runtime_error("no view " + state);
    }

    /// Puts the render camera where `view` frames, following `target` (none: as authored), in a
    /// window of `size`, and lets the screen's overlays follow it.
    void LookThrough(platform::VirtualCamera& view, platform::SceneObject* target, WindowSize size) {
        // The size goes in first because FreePart, at the end, reads it back from the Screen
        // service.
        world->Service<platform::Screen>().SetSize(size.width, size.height);
        // A null target does not clear one set earlier. Shooting and BattleDone are passed null
        // throughout, so they keep the framing they were authored with.
        if (target != nullptr) view.SetFollow(target);
        // The pose is copied straight onto the render camera without running a frame, so the
        // checks see the view's final framing and nothing else in the scene moves meanwhile.
        const platform::CameraPose pose = view.TargetPose();
        camera->GetObject().SetPositionAndRotation(pose.position, pose.rotation);
        camera->SetFieldOfView(pose.fieldOfView);
        // Since no frame runs here, the counters are told to align by hand, and that has to come
        // after the camera has its new pose.
        for (auto* counter :
             world->FindObjectsOfType<Core::UI::Screens::Game::BastionWarriors::BastionWarriorsDisplayItem>())
            counter->AlignToBastion();
        free = FreePart(view);
    }

    /// The window less the view's insets, shrunk by a margin of 1.5 % of its smaller side.
    static Rect FreePart(const platform::VirtualCamera& view) {
        // Insets are fractions of the window, with y growing upward: the minimum is measured from
        // the left and bottom, the maximum from the right and top. At 540x960 the margin is 8.1
        // pixels; with insets of 0.1 below and 0.2 above, the free part runs from 96 + 8.1 = 104.1
        // up to 768 - 8.1 = 759.9.
        const Vec2 size = view.GetWorld().Service<platform::Screen>().Size();
        const float margin = 0.015f * std::min(size.x, size.y);
        const float left = view.FrameInsetMin().x * size.x + margin;
        const float bottom = view.FrameInsetMin().y * size.y + margin;
        const float right = (1.0f - view.FrameInsetMax().x) * size.x - margin;
        const float top = (1.0f - view.FrameInsetMax().y) * size.y - margin;
        return {left, bottom, right - left, top - bottom};
    }

    void ExpectInFreePart(const std::vector<Vec3>& points, const std::string& what) const {
        for (const Vec3& point : points) {
            // The depth is checked as well, because a point behind the camera can still project to
            // x and y inside the rectangle. EXPECT rather than ASSERT lets one run report all the
            // points that fall outside.
            const Vec3 s = camera->WorldToScreenPoint(point);
            EXPECT_GT(s.z, 0.0f) << what;
            EXPECT_TRUE(s.x >= free.x && s.x <= free.x + free.width && s.y >= free.y &&
                        s.y <= free.y + free.height)
                << what << ": (" << point.x << ", " << point.y << ", " << point.z << ") is drawn at (" << s.x
                << ", " << s.y << "), outside the free part x " << free.x << ".." << free.x + free.width
                << ", y " << free.y << ".." << free.y + free.height;
        }
    }

    /// The screen rectangle a bastion's box covers.
    Rect OnScreen(const platform::Bounds& box) const {
        // The limits start inside out so that the first corner replaces all four. All eight
        // corners are needed because perspective decides which ones end up outermost; the
        // rectangle may therefore be larger than the drawn shape. Depth is ignored here: the test
        // has already put these corners through ExpectInFreePart in the same view.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec3& corner : Corners(box)) {
            const Vec3 s = camera->WorldToScreenPoint(corner);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    /// Both warrior counters are whole on screen and cover neither bastion.
    void ExpectCountersBesideTheBastions(const std::string& what) const {
        const auto counters =
            world->FindObjectsOfType<Core::UI::Screens::Game::BastionWarriors::BastionWarriorsDisplayItem>();
        // Without this count, a scene with no counters would skip the loop and pass.
        ASSERT_EQ(counters.size(), 2u) << what;
        const Vec2 size = world->Service<platform::Screen>().Size();
        for (auto* counter : counters) {
            const Rect r = counter->GetComponent<platform::UIElement>()->ScreenRect();
            // Left, right and bottom are held to the window's edges, but the top is held to the
            // free part, so a counter may not climb into the band kept for the HUD.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= size.x &&
                        r.y + r.height <= free.y + free.height)
                << what << ": a counter at " << r.x << ", " << r.y << " (" << r.width << "x" << r.height
                << ")";
            EXPECT_FALSE(Overlap(r, OnScreen(Player().BuiltBounds())))
                << what << ": a counter covers the player's bastion";
            EXPECT_FALSE(Overlap(r, OnScreen(Enemy().BuiltBounds())))
                << what << ": a counter covers the enemy's bastion";
        }
    }

    /// The tops of full-power arcs from `bastion`'s attack point toward the other side, from a
    /// flat shot to one straight up, as the aiming preview draws them.
    std::vector<Vec3> FullPowerArcTops(Core::Bastions::IBastion& bastion, float towardX) const {
        // The aiming surface is inactive between aims: reached through its screen.
        const auto* input = world->FindObjectOfType<Core::UI::Screens::Game::UIGameScreen>()
                                ->BastionShootSlingshotInput()
                                .Get();
        const Core::Teams::ShootTrajectoryCalculator arcs(-10.0f, 200);
        const Vec3 pin = bastion.GetBastionAttackPoint();
        std::vector<Vec3> tops;
        // Steps of 5 are exact in a float, so 90 is reached and 18 arcs are tried.
        for (float degrees = 5.0f; degrees <= 90.0f; degrees += 5.0f) {
            const float radians = degrees * 3.14159265f / 180.0f;
            // `towardX` is 1 or -1 and mirrors the shot: 60 degrees with -1 gives about (-0.5,
            // 0.87).
            const Vec2 direction{towardX * std::cos(radians), std::sin(radians)};
            // Reset for each arc, so its first point is accepted whatever its height; between
            // equal heights the earlier point stays.
            float highest = -1e9f;
            Vec2 top;
            for (const Vec2 p : arcs.CalculateTrajectory(direction, input->ArrowForce(), 1.0f)) {
                if (p.y > highest) {
                    highest = p.y;
                    top = p;
                }
            }
            // The calculated points are offsets from the start of the shot, so the attack point is
            // added to them. The top is placed on the z = 0 plane whatever the attack point's
            // depth.
            tops.push_back({pin.x + top.x, pin.y + top.y, 0.0f});
        }
        return tops;
    }

    // Declared first because `analytics` takes its path from it, and destroyed last, after the
    // store and the client that use the directory.
    testsupport::TempDir data;
    platform::AnalyticsClient analytics{data.Path() / "analytics.jsonl", false};
    std::optional<platform::KeyValueStore> store;
    std::optional<platform::HeadlessApp> app;
    // Declared after `app` so that at the end of a test the session is destroyed before the world
    // it was given.
    std::optional<app::GameSession> session;
    // `world` and `camera` are not owned; they point into the current `app` and go stale when
    // StartLevel replaces it.
    platform::World* world = nullptr;
    platform::Camera* camera = nullptr;
    // In window pixels, and valid for the last view and window size looked through.
    Rect free;
};

/// Every level of the pack, so that a bastion design or a field that outgrows a view is caught.
TEST_F(GameViewsTest, EachViewShowsWhatItIsForWholeInEveryWindow) {
    const int levels = static_cast<int>(app::LevelList::Read(SIEGEBALL_SOURCE_ASSETS).size());
    // An empty level list would otherwise let the loop below pass without checking anything.
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        StartLevel(level);
        if (HasFatalFailure()) return;
        // The boxes are measured once per level. No frame is stepped after StartLevel, so they
        // hold for all the windows and views that follow.
        const std::vector<Vec3> player = Corners(Player().BuiltBounds());
        const std::vector<Vec3> enemy = Corners(Enemy().BuiltBounds());
        Core::BallSystem::Launch::ILauncher* launcher = Game().CurrentPlayerTeam()->Launcher();
        ASSERT_NE(launcher, nullptr);
        platform::SceneObject& slingshot = launcher->CameraAnchor()->GetObject();
        const Vec3 fork = slingshot.Position();
        // The top of the field: the points the throw is aimed at, and the pit's walls beside them.
        std::vector<Vec3> field{
            {-6, -3, 0}, {11, -3, 0}, fork + Vec3{-1.5f, 0, 0}, fork + Vec3{1.5f, 4.5f, 0}};
        std::vector<Vec3> points;
        for (const auto& point : Game().CurrentLevel()->Dependencies().PointsManager->PointsOnScene()) {
            const Vec3 at = point->GetObject().Position();
            points.push_back(at);
            // Points lower than this are left out of the launcher view's demands but stay in
            // `points` for the flight view. A point at (2, -5) adds the opposite corners (1.4,
            // -5.6) and (2.6, -4.4), so its surroundings must be visible too, not just its centre.
            if (at.y >= -13.0f)
                for (const Vec3 d : {Vec3{-0.6f, -0.6f, 0}, Vec3{0.6f, 0.6f, 0}}) field.push_back(at + d);
        }
        // An empty object gives the flight view something to follow without a real throw; just its
        // position matters.
        platform::SceneObject& ball = world->CreateObject("Ball stand-in");

        for (const WindowSize size : kWindows) {
            const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
            LookThrough(View("WatchLauncher"), &slingshot, size);
            ExpectInFreePart(field, where + " launcher");

            for (const Vec3& at : points) {
                ball.SetPosition(at);
                LookThrough(View("BallWatch"), &ball, size);
                // Two opposite corners of a 14 by 10 area around the ball: for a ball at (2, -5)
                // they are (-5, -10) and (9, 0).
                ExpectInFreePart({at + Vec3{-7, -5, 0}, at + Vec3{7, 5, 0}}, where + " flight");
            }

            for (Core::Bastions::IBastion* bastion : {&Player(), &Enemy()}) {
                LookThrough(View("BastionWatch"), &bastion->CameraAnchor()->GetObject(), size);
                std::vector<Vec3> feed = Corners(bastion->BuiltBounds());
                feed.push_back(bastion->Position() + Vec3{0, 1, -2});  // where the walkers set off
                ExpectInFreePart(feed, where + " feed");

                // The volley held on the attacked bastion, once the arrows are past it.
                LookThrough(View("FightWatch"), &bastion->CameraAnchor()->GetObject(), size);
                ExpectInFreePart(Corners(bastion->BuiltBounds()), where + " volley on the attacked bastion");
            }

            LookThrough(View("Shooting"), nullptr, size);
            ExpectInFreePart(player, where + " aim, the player's bastion");
            ExpectInFreePart(enemy, where + " aim, the enemy's bastion");
            // The player's side shoots toward positive x and the enemy's toward negative x, hence
            // the opposite signs.
            ExpectInFreePart(FullPowerArcTops(Player(), 1.0f), where + " aim, the player's full-power arcs");
            ExpectInFreePart(FullPowerArcTops(Enemy(), -1.0f), where + " aim, the enemy's full-power arcs");
            // This has to come before the next LookThrough, since it compares the counters with
            // the bastions as the aiming view draws them.
            ExpectCountersBesideTheBastions(where + " aim");

            LookThrough(View("BattleDone"), nullptr, size);
            ExpectInFreePart(player, where + " end");
            ExpectInFreePart(enemy, where + " end");
        }
    }
}

TEST_F(GameViewsTest, TheHudStaysInTheBandsTheViewsKeepFreeAndScalesWithTheWindow) {
    StartLevel(0);
    if (HasFatalFailure()) return;
    auto& screen = *world->FindObjectOfType<Core::UI::Screens::Game::UIGameScreen>();
    // The health bars must be added first: the grown-bar loop below takes entries 0 and 1, and the
    // height check takes the front one.
    std::vector<const platform::UIElement*> top;
    for (auto* bar :
         world->FindObjectsOfType<Core::UI::Screens::Game::BastionHealth::BastionHealthDisplayItem>())
        top.push_back(bar->GetComponent<platform::UIElement>());
    top.push_back(screen.PointsScore()->GetComponent<platform::UIElement>());
    platform::SceneObject& root = screen.GetObject();
    for (const char* path : {"Hud/Level", "Hud/ArrowType"})
        top.push_back(root.Find(path)->GetComponent<platform::UIElement>());
    std::vector<const platform::UIElement*> bottom;
    for (const char* path : {"LauncherTutorial", "ShootArea/AimTutorial"})
        bottom.push_back(root.Find(path)->GetComponent<platform::UIElement>());

    // Zero means not measured yet. The first window, 540x960, sets the reference that the later
    // ones are compared with.
    float portraitBarHeight = 0.0f;
    for (const WindowSize size : kWindows) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        LookThrough(View("Shooting"), nullptr, size);
        const float w = static_cast<float>(size.width);
        const float h = static_cast<float>(size.height);
        for (const platform::UIElement* element : top) {
            const Rect r = element->ScreenRect();
            // `free` is already shrunk by its margin, so an element may hang into that margin, 8.1
            // pixels at 540x960, but no further down.
            EXPECT_GE(r.y, free.y + free.height) << element->GetObject().Name() << " reaches into the view";
            EXPECT_TRUE(r.x >= 0 && r.x + r.width <= w && r.y + r.height <= h) << element->GetObject().Name();
        }
        for (const platform::UIElement* element : bottom) {
            const Rect r = element->ScreenRect();
            // The mirror of the check above: the upper edge of a bottom element may not pass the
            // lower edge of the free part.
            EXPECT_LE(r.y + r.height, free.y) << element->GetObject().Name() << " reaches into the view";
            EXPECT_TRUE(r.x >= 0 && r.x + r.width <= w && r.y >= 0) << element->GetObject().Name();
        }
        // Grown during an attack, the bars still lie on the window, above the view.
        platform::SceneObject& health = *root.Find("Hud/BastionHealth");
        // Scaling the parent grows both bars together, and their rectangles are read back at once,
        // without stepping a frame.
        health.SetLocalScale({1.2f, 1.2f, 1.2f});
        for (std::size_t bar = 0; bar < 2; ++bar) {
            const Rect r = top[bar]->ScreenRect();
            EXPECT_TRUE(r.x >= 0 && r.x + r.width <= w && r.y + r.height <= h && r.y >= free.y + free.height)
                << "a grown health bar at " << r.x << ", " << r.y << " (" << r.width << "x" << r.height
                << ")";
        }
        // The scale must be restored before the height is measured below, and before the next
        // window checks the bars at normal size.
        health.SetLocalScale({1, 1, 1});
        // The bars grow and shrink with the window: a fixed share of its height.
        const float barHeight = top.front()->ScreenRect().height / h;
        if (portraitBarHeight == 0.0f) portraitBarHeight = barHeight;
        // The tolerance is a share of the height too: a bar of 48 pixels at 960 is 0.05, so at 540
        // it should be 27 pixels, give or take about 1.
        EXPECT_NEAR(barHeight, portraitBarHeight, 0.002f);
    }
}

}  // namespace
