/*
 * Feeds pointer events at screen positions into the event system and checks what the launcher
 * input makes of them: world points raised through Drag, one Released at the end, and a tutorial
 * hint that comes and goes. Two states decide the outcome, whether the input is enabled and
 * whether a drag began while it was; moves and releases count only when both hold. The fixture
 * collects the raised events in drags and releases for the tests to read. The last test connects
 * the input to a slingshot and follows one gesture through aiming to launch.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../ball_system/throw_test_world.h"
#include "core/ball_system/ball.h"
#include "core/ball_system/launch/slingshot_system/aim_trajectory.h"
#include "core/ui/screens/game/launcher_touch_input.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/content/content_loader.h"
#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_element.h"

namespace Core::UI::Screens::Game {
namespace {

using platform::PointerEventKind;
using platform::Vec2;
using platform::Vec3;

/// The shipped screens on a phone-sized window, the game screen initialised with a camera
/// that looks at the slingshot from in front of the plane of play.
class LauncherTouchInputOnGameScreen : public testing::Test {
protected:
    LauncherTouchInputOnGameScreen() {
        // Set before the screens are loaded and the camera is used, so that layout and projection
        // both work with the same window size.
        world.Service<platform::Screen>().SetSize(540, 1170);
        auto& loader = world.Service<platform::ContentLoader>();
        platform::SceneObject& screens = loader.Instantiate({"ui/screens.json"});
        screen = screens.GetComponentInChildren<UIGameScreen>();
        cameraObject = &world.CreateObject("Camera");
        cameraObject->SetPosition({2.5f, -3.0f, -22.0f});
        camera = &cameraObject->AddComponent<platform::Camera>();
        screen->Initialize(platform::Ref<platform::Camera>(camera));
        input = screen->LauncherTouchInputComponent().Get();
        // Subscribed once for the whole test, so both records keep growing. A test that needs a
        // fresh start clears drags or compares with a size it noted earlier.
        input->Drag().Subscribe([this](Vec2 at) { drags.push_back(at); });
        input->Released().Subscribe([this] { ++releases; });
    }

    bool HintShown() const { return input->LauncherTutorial()->IsActiveSelf(); }
    // Projects a world point to the screen and drops the depth. It is the inverse of what the
    // input does, which lets tests name finger positions in world units.
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Handled within the call: the tests check the effects straight afterwards without stepping a
    // frame.
    void Pointer(PointerEventKind kind, Vec2 at) {
        world.Service<platform::EventSystem>().Submit({kind, 0, at});
    }
    /// Presses on the first point, moves through the others and lets go at the last.
    void DragThrough(const std::vector<Vec2>& path) {
        Pointer(PointerEventKind::Down, path.front());
        // The first move repeats the pressed position, so a path of four points sends four moves.
        // Callers should not rely on that first one raising a drag.
        for (Vec2 at : path) Pointer(PointerEventKind::Move, at);
        Pointer(PointerEventKind::Up, path.back());
    }

    // Must stay above the reference below it, as members are initialised in declaration order and
    // world is bound to what this object returns.
    BallSystem::Testing::ThrowTestWorld w;
    platform::World& world = w.World();
    UIGameScreen* screen = nullptr;
    platform::SceneObject* cameraObject = nullptr;
    platform::Camera* camera = nullptr;
    LauncherTouchInput* input = nullptr;
    std::vector<Vec2> drags;
    int releases = 0;
};

TEST_F(LauncherTouchInputOnGameScreen, TheScreenAuthorsItsInputOnTheDragSurfaceWithTheHint) {
    ASSERT_NE(input, nullptr);
    // The cast converts to the interface pointer, so this checks that the screen hands out this
    // very component and not another input.
    EXPECT_EQ(&screen->LauncherInput(), static_cast<BallSystem::Launch::ILauncherInput*>(input));
    EXPECT_EQ(input->GetObject().Name(), "InputArea");
    ASSERT_NE(input->LauncherTutorial().Get(), nullptr);
    EXPECT_FALSE(HintShown());
}

TEST_F(LauncherTouchInputOnGameScreen, TheFingerBecomesTheWorldPointUnderItOnThePlaneOfPlay) {
    struct View {
        const char* name;
        platform::Quat rotation;
    };
    // With the camera square to the plane, each point of it has the same depth, 22 units, and a
    // conversion using one fixed depth would pass. Tilting makes the depth vary across the plane,
    // so the second view needs a real intersection with it.
    const View views[] = {{"camera square to the plane", platform::Quat::Identity()},
                          {"camera tilted down and aside", platform::Quat::Euler(-5.0f, -2.0f, 0.0f)}};
    const Vec3 targets[] = {{2.5f, -4.0f, 0.0f}, {-0.5f, -1.5f, 0.0f}, {5.5f, -8.0f, 0.0f}};
    // A press outside this area would not reach the input and would look like a conversion
    // failure, so each point is checked against it before the drag.
    const platform::Rect area = input->GetComponent<platform::UIElement>()->ScreenRect();
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        cameraObject->SetRotation(view.rotation);
        input->ToggleInput(true);
        // Drops what the previous view raised, so that the size check below speaks for this view
        // alone.
        drags.clear();
        std::vector<Vec2> path{OnScreen({2.5f, 2.0f, 0.0f})};
        for (Vec3 target : targets) path.push_back(OnScreen(target));
        for (Vec2 at : path)
            ASSERT_TRUE(area.Contains(at))
                << "the test drags on the drag surface: " << at.x << "," << at.y << " in " << area.x << ","
                << area.y << " " << area.width << "x" << area.height;
        DragThrough(path);
        // Also guards the index below: the size is unsigned, and subtracting 3 from a smaller one
        // would wrap around to a huge number.
        ASSERT_GE(drags.size(), 3u);
        // The last three moves went to the three targets.
        for (int i = 0; i < 3; ++i) {
            // Counted from the end because the opening move may or may not have raised a drag.
            // With four entries the targets are at 1 to 3, with three at 0 to 2.
            const Vec2 got = drags[drags.size() - 3 + i];
            EXPECT_NEAR(got.x, targets[i].x, 1e-3f);
            EXPECT_NEAR(got.y, targets[i].y, 1e-3f);
            // Drag carries only x and y, so z is checked by converting directly. The + 1 skips the
            // pressed point at the head of the path.
            const Vec3 direct = input->ToWorldPosition(path[i + 1]);
            EXPECT_NEAR(direct.z, 0.0f, 1e-3f);
        }
    }
}

TEST_F(LauncherTouchInputOnGameScreen, AnEnabledDragRaisesEachMoveThenOneReleaseAndHidesTheHint) {
    input->ToggleInput(true);
    EXPECT_TRUE(HintShown());
    const Vec2 start = OnScreen({2.5f, 2.0f, 0.0f});
    Pointer(PointerEventKind::Down, start);
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -40.0f});
    // Noted after the move that begins the drag, which leaves open whether that move raises an
    // event itself. From here on each move must add exactly one.
    const std::size_t afterBegin = drags.size();
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -80.0f});
    Pointer(PointerEventKind::Move, start + Vec2{20.0f, -120.0f});
    Pointer(PointerEventKind::Move, start + Vec2{40.0f, -160.0f});
    EXPECT_EQ(drags.size(), afterBegin + 3);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(HintShown());
    Pointer(PointerEventKind::Up, start + Vec2{40.0f, -160.0f});
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(input->IsEnabled()) << "a release leaves the input on";
    input->ToggleInput(true);
    EXPECT_TRUE(HintShown()) << "enabling again shows the hint again";
}

TEST_F(LauncherTouchInputOnGameScreen, ADragBegunWhileDisabledIsIgnoredToItsEnd) {
    const Vec2 start = OnScreen({2.5f, 2.0f, 0.0f});
    // The input has not been enabled yet, so a complete gesture passes without a trace.
    DragThrough({start, start + Vec2{0.0f, -60.0f}, start + Vec2{0.0f, -120.0f}});
    EXPECT_TRUE(drags.empty());
    EXPECT_EQ(releases, 0);

    Pointer(PointerEventKind::Down, start);
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -60.0f});
    // Enabling does not adopt a drag whose beginning was ignored; the finger has to be lifted and
    // pressed again.
    input->ToggleInput(true);
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -120.0f});
    Pointer(PointerEventKind::Up, start + Vec2{0.0f, -120.0f});
    EXPECT_TRUE(drags.empty()) << "enabled mid-drag, the drag still does not count";
    EXPECT_EQ(releases, 0);
}

TEST_F(LauncherTouchInputOnGameScreen, SwitchedOffMidDragMovesAndTheEndRaiseNothingAndOnAgainResumes) {
    input->ToggleInput(true);
    const Vec2 start = OnScreen({2.5f, 2.0f, 0.0f});
    Pointer(PointerEventKind::Down, start);
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -60.0f});
    const std::size_t before = drags.size();
    // Switching off hides the hint and mutes the drag but does not forget it, which is why
    // switching on again lets the same gesture go on.
    input->ToggleInput(false);
    EXPECT_FALSE(HintShown());
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -90.0f});
    EXPECT_EQ(drags.size(), before);
    input->ToggleInput(true);
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -120.0f});
    EXPECT_EQ(drags.size(), before + 1) << "the held drag resumes";
    // Off again before the finger lifts: the end must still clear the drag state, or a later
    // enable would resume a gesture that is over, but it must not raise a release.
    input->ToggleInput(false);
    Pointer(PointerEventKind::Up, start + Vec2{0.0f, -120.0f});
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(input->IsDragBegan());
}

TEST_F(LauncherTouchInputOnGameScreen, ASecondBeginDuringADragChangesNothing) {
    input->ToggleInput(true);
    const Vec2 start = OnScreen({2.5f, 2.0f, 0.0f});
    Pointer(PointerEventKind::Down, start);
    Pointer(PointerEventKind::Move, start + Vec2{0.0f, -60.0f});
    ASSERT_TRUE(input->IsDragBegan());
    // Called directly, past the event system, in the middle of a gesture. The single release
    // afterwards shows that the extra begin neither restarted nor doubled the drag.
    input->OnBeginDrag({});
    EXPECT_TRUE(input->IsDragBegan());
    Pointer(PointerEventKind::Up, start + Vec2{0.0f, -60.0f});
    EXPECT_EQ(releases, 1);
    input->OnEndDrag({});
    EXPECT_EQ(releases, 1) << "an end with no drag in progress raises nothing";
}

TEST_F(LauncherTouchInputOnGameScreen, TheSlingshotItDrivesAimsTheBallAndTheIndicatorWhereTheFingerIs) {
    // A static cast does no check, so this depends on the test world's launchers creating
    // slingshots.
    auto& slingshot = static_cast<BallSystem::Launch::SlingshotSystem::Slingshot&>(
        w.launchers->Create({2.5f, 2.0f, 0.0f}, *input));
    BallSystem::Ball& ball = w.NewBall();
    // The ball goes in before the gesture starts, since the drag is expected to aim it.
    slingshot.InsertBall(ball);
    input->ToggleInput(true);
    const Vec3 finger{-1.0f, -5.0f, 0.0f};
    Pointer(PointerEventKind::Down, OnScreen({2.5f, 2.0f, 0.0f}));
    // An intermediate move gets the drag going, so that the aim checked below comes from the last
    // move alone.
    Pointer(PointerEventKind::Move, OnScreen({2.0f, -1.0f, 0.0f}));
    Pointer(PointerEventKind::Move, OnScreen(finger));
    EXPECT_NEAR(ball.LastLookatPosition().x, finger.x, 1e-3f);
    EXPECT_NEAR(ball.LastLookatPosition().y, finger.y, 1e-3f);
    auto* aim = slingshot.GetAimTrajectory();
    EXPECT_TRUE(aim->GetObject().IsActiveInHierarchy());
    // From the slingshot at (2.5, 2) to the finger at (-1, -5) is (-3.5, -7), which normalises to
    // about (-0.447, -0.894). The indicator and the launched ball must both point that way.
    const Vec3 expected = (finger - Vec3{2.5f, 2.0f, 0.0f}).Normalized();
    const Vec3 shown = aim->GetObject().Forward();
    EXPECT_NEAR(shown.x, expected.x, 1e-3f);
    EXPECT_NEAR(shown.y, expected.y, 1e-3f);
    Pointer(PointerEventKind::Up, OnScreen(finger));
    EXPECT_TRUE(ball.IsLaunched());
    EXPECT_FALSE(aim->GetObject().IsActiveInHierarchy());
    // No frame is stepped after the release, so this is still the launch velocity. Only its
    // direction is compared, not the speed.
    const Vec3 v = ball.Velocity().Normalized();
    EXPECT_NEAR(v.x, expected.x, 1e-3f) << "the ball flies toward the finger";
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
}

}  // namespace
}  // namespace Core::UI::Screens::Game
