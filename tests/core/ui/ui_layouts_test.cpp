/*
 * Instantiates the authored screen and debug overlay layouts in a headless app and checks them as
 * a player would meet them: by rectangle, by label text and by pointer presses sent through the
 * event system. The fixture builds a fresh world for each test, collects the screens into a
 * UIScreens and keeps the overlay beside it. Tests then show a screen or set the overlay's flag,
 * step frames where the result depends on time, and read the outcome from the scene objects.
 * Object paths, star thresholds and button sizes here have to agree with the layout files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debugging/debug_screen.h"
#include "core/game_environment.h"
#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/loading/ui_loading_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "platform/camera/screen.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace {

using Core::Debugging::DebugScreen;
using Core::UI::Screens::UIScreen;
using Core::UI::Screens::UIScreens;
using Core::UI::Screens::Fail::UIFailScreen;
using Core::UI::Screens::Game::UIGameScreen;
using Core::UI::Screens::Loading::UILoadingScreen;
using Core::UI::Screens::Win::UIWinScreen;
using platform::Rect;
using platform::SceneObject;

/// The game's screens and the debug overlay as the game authors them, on a phone-shaped window.
class UILayoutsTest : public testing::Test {
protected:
    // The window size is set before the layouts are instantiated, so they come up on the 540 by
    // 1170 window that the rectangles below are measured against.
    UILayoutsTest() {
        world.SetRethrowExceptions(true);
        world.Service<platform::Screen>().SetSize(540, 1170);
        loader.SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        screensRoot = &loader.Instantiate({"ui/screens.json"});
        overlayRoot = &loader.Instantiate({"ui/debug_screen.json"});
        std::vector<UIScreen*> found;
        // The search has to return inactive screens too: three of the four start hidden, and the
        // first test expects all four.
        screensRoot->GetComponentsInChildren(found);
        for (UIScreen* screen : found) screenRefs.emplace_back(screen);
        screens = std::make_unique<UIScreens>(screenRefs);
        // Stays null when the overlay's root object has no DebugScreen, which is why the overlay
        // tests assert it before using it.
        overlay = overlayRoot->GetComponent<DebugScreen>();
    }

    // Finds a button by its path below root, for example "Panel/RestartButton". It returns a
    // reference, so it cannot use the fatal gtest assertions, which need a void function; it
    // throws instead, and gtest reports the exception as a failure that names the path.
    platform::Button& ButtonAt(SceneObject& root, const std::string& path) {
        SceneObject* object = root.Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + path);
        platform::Button* button = object->GetComponent<platform::Button>();
        if (button == nullptr) throw std::runtime_error(path + " is no button");
        return *button;
    }

    /// Presses and lets go of the pointer over the button's centre.
    void Click(const platform::Button& button) {
        // The position comes from the laid-out rectangle, so the press goes through hit testing
        // and fails if another element covers the button. Callers read the effect straight away,
        // with no frame in between.
        const platform::Vec2 at = button.GetComponent<platform::UIElement>()->ScreenRect().Center();
        auto& events = world.Service<platform::EventSystem>();
        events.Submit({platform::PointerEventKind::Down, 0, at});
        events.Submit({platform::PointerEventKind::Up, 0, at});
    }

    /// Every visible button lies on the window, is large enough for a thumb and overlaps no other.
    void ExpectThumbSizedButtons(const char* what) {
        SCOPED_TRACE(what);
        // On the 1170 pixel high window the smallest height that passes is 1170 / 20 = 58.5
        // pixels.
        const platform::Vec2 window = world.Service<platform::Screen>().Size();
        std::vector<Rect> rects;
        for (platform::Button* button : world.FindObjectsOfType<platform::Button>()) {
            const Rect r = button->GetComponent<platform::UIElement>()->ScreenRect();
            EXPECT_GE(r.x, 0.0f) << button->GetObject().Name();
            EXPECT_GE(r.y, 0.0f) << button->GetObject().Name();
            EXPECT_LE(r.x + r.width, window.x) << button->GetObject().Name();
            EXPECT_LE(r.y + r.height, window.y) << button->GetObject().Name();
            // About 9 mm on a phone: a twentieth of its height.
            EXPECT_GE(r.height, window.y / 20.0f) << button->GetObject().Name();
            // Each button is compared only with those gathered before it, so a pair is tested
            // once. One separating side is enough, and touching edges count as apart: a button
            // spanning x 0 to 300 passes beside one that starts at 300.
            for (const Rect& other : rects) {
                const bool apart = r.x >= other.x + other.width || other.x >= r.x + r.width ||
                                   r.y >= other.y + other.height || other.y >= r.y + r.height;
                EXPECT_TRUE(apart) << button->GetObject().Name() << " overlaps another button";
            }
            rects.push_back(r);
        }
        // With no buttons found, the loop above would check nothing and pass; this makes that a
        // failure.
        EXPECT_FALSE(rects.empty());
    }

    // The app is declared first because the world and loader references are bound from it. Members
    // are destroyed in reverse order, so the screens and their references go before the app that
    // owns the world.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
    SceneObject* screensRoot = nullptr;
    SceneObject* overlayRoot = nullptr;
    std::vector<platform::Ref<UIScreen>> screenRefs;
    std::unique_ptr<UIScreens> screens;
    DebugScreen* overlay = nullptr;
};

// Covers the state right after loading, before any frame has run or any screen has been shown by
// code.
TEST_F(UILayoutsTest, ScreensLayoutHoldsTheFourScreensWithOnlyTheGameScreenShown) {
    ASSERT_EQ(screens->Screens().size(), 4u);
    UIGameScreen& game = screens->GetScreen<UIGameScreen>();
    EXPECT_TRUE(game.GetObject().IsActiveInHierarchy());
    // The casts give the three different screen types one common pointer type, which the braced
    // list needs for its element type to be deduced.
    for (UIScreen* hidden : {static_cast<UIScreen*>(&screens->GetScreen<UIWinScreen>()),
                             static_cast<UIScreen*>(&screens->GetScreen<UIFailScreen>()),
                             static_cast<UIScreen*>(&screens->GetScreen<UILoadingScreen>())}) {
        // Asks for the object's own flag: a screen that is hidden only because a parent is
        // inactive would not pass.
        EXPECT_FALSE(hidden->GetObject().IsActiveSelf()) << hidden->GetObject().Name();
    }
    // The game screen's areas for the inputs and displays that attach to it.
    for (const char* area : {"InputArea", "LauncherTutorial", "WarriorCounters",
                             "Hud/BastionHealth/PlayerHealthBar", "Hud/BastionHealth/EnemyHealthBar",
                             "Hud/PointsScore/Count", "Hud/PointsScore/CollectTarget", "Hud/ArrowType"}) {
        EXPECT_NE(game.GetObject().Find(area), nullptr) << area;
    }
    // Drags in the middle of the window reach the input area, also under the debug overlay.
    const platform::Vec2 middle = world.Service<platform::Screen>().Size() * 0.5f;
    // The point is (270, 585). The overlay layout is loaded as well, so an overlay element that
    // caught the pointer here would be returned in place of the input area.
    const platform::UIElement* hit = world.Service<platform::EventSystem>().Raycast(middle);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetObject().Name(), "InputArea");
    const platform::Vec2 low{middle.x, world.Service<platform::Screen>().Size().y * 0.2f};
    // A second probe at (270, 234), a fifth of the window's height, guards against an element that
    // covers only that part of the input area.
    EXPECT_EQ(world.Service<platform::EventSystem>().Raycast(low)->GetObject().Name(), "InputArea");
}

TEST_F(UILayoutsTest, EndScreenButtonsAreWiredAndLargeEnough) {
    struct Case {
        const char* name;
        UIScreen* screen;
        const char* button;
        platform::Event<>* event;
    };
    auto& win = screens->GetScreen<UIWinScreen>();
    auto& fail = screens->GetScreen<UIFailScreen>();
    // Each row pairs a screen with the button that should raise its event, so a new end screen
    // needs only another row.
    for (const Case& c : {Case{"win", &win, "Panel/NextLevelButton", &win.NextLevelPressed},
                          Case{"fail", &fail, "Panel/RestartButton", &fail.RestartPressed}}) {
        SCOPED_TRACE(c.name);
        int presses = 0;
        c.event->Subscribe([&] { ++presses; });
        // Both end screens start hidden, so the screen is shown before its button is looked at and
        // pressed.
        c.screen->ShowOne();
        platform::Button& button = ButtonAt(c.screen->GetObject(), c.button);
        // Exactly one listener means the screen hooked itself to its button once. None would leave
        // the button dead, and two would raise the event twice for one press.
        EXPECT_EQ(button.Clicked.Count(), 1u);
        Click(button);
        EXPECT_EQ(presses, 1);
        ExpectThumbSizedButtons(c.name);
    }
}

TEST_F(UILayoutsTest, LoadingBarFillsAcrossItsTrack) {
    auto& loading = screens->GetScreen<UILoadingScreen>();
    loading.ShowOne();
    loading.ShowProgressBar();
    SceneObject* bar = loading.GetObject().Find("ProgressBar");
    ASSERT_NE(bar, nullptr);
    auto* slider = bar->GetComponent<platform::Slider>();
    ASSERT_NE(slider, nullptr);
    // A progress bar, not a control: pressing it does not move it.
    EXPECT_FALSE(slider->Interactable());
    // Progress is measured as the width of the fill on screen against the width of the whole bar,
    // so the slider's value and its layout are tested together.
    const auto* fill = bar->Find("Fill")->GetComponent<platform::UIElement>();
    const Rect track = bar->GetComponent<platform::UIElement>()->ScreenRect();
    EXPECT_NEAR(fill->ScreenRect().width, 0.0f, 0.5f);
    // After 30 frames the fill covers half the track, to within a pixel. Another 60 make 90 frames
    // in all and must leave it exactly full, so a fill that ran on past the end of the track would
    // fail.
    app.Step(30);
    EXPECT_NEAR(fill->ScreenRect().width, track.width * 0.5f, 1.0f);
    app.Step(60);
    EXPECT_NEAR(fill->ScreenRect().width, track.width, 0.5f);
    // Equal left edges, together with the equal widths, show that the full bar covers the track
    // and is not shifted along it.
    EXPECT_NEAR(fill->ScreenRect().x, track.x, 0.5f);
}

TEST_F(UILayoutsTest, TheWinScreenLightsOneStarPerAuthoredThresholdReachedAndNamesTheLevel) {
    auto& win = screens->GetScreen<UIWinScreen>();
    // Thresholds as authored: half the bastion left for a second star, 85 % for a third.
    const std::pair<float, int> cases[] = {{1.0f, 3}, {0.85f, 3}, {0.84f, 2},
                                           {0.5f, 2}, {0.49f, 1}, {0.0f, 1}};
    // The thresholds are inclusive: 0.85 still earns three stars and 0.84 only two. The first star
    // needs no health at all, so 0 gives one.
    for (const auto& [health, stars] : cases) EXPECT_EQ(win.StarsFor(health), stars) << health;

    // The level number counts from zero, so 2 is shown as "Level 3"; two of the three stars are to
    // be lit.
    win.ShowResult(2, 2);
    win.ShowOne();
    EXPECT_EQ(win.LevelText(), "Level 3");
    std::vector<bool> lit;
    for (const char* star : {"Panel/Stars/Star1", "Panel/Stars/Star2", "Panel/Stars/Star3"}) {
        const auto* text = win.GetObject().Find(star)->GetComponent<platform::Text>();
        // Lit and unlit stars use the same filled glyph, so colour alone tells them apart.
        EXPECT_EQ(text->GetText(), "\u2605");
        // A grey has equal green and blue and so cannot be above 0.7 in one and below 0.4 in the
        // other.
        lit.push_back(text->GetColor().g > 0.7f && text->GetColor().b < 0.4f);  // gold, not grey
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false}));
    ExpectThumbSizedButtons("win screen with its stars");
}

TEST_F(UILayoutsTest, DebugOverlayIsHiddenUntilTheGameAsksForItAndItsButtonsThenTakeNoPress) {
    ASSERT_NE(overlay, nullptr);
    SceneObject& panel = *overlayRoot->Find("Panel");
    overlay->Initialize();
    std::vector<std::string> pressed;
    overlay->RestartScenePressed.Subscribe([&] { pressed.push_back("restart"); });
    // The button's centre is worked out before the first frame, after which the panel is inactive,
    // and the same spot is then pressed directly.
    const platform::Vec2 restartAt = ButtonAt(*overlayRoot, "Panel/RestartButton")
                                         .GetComponent<platform::UIElement>()
                                         ->ScreenRect()
                                         .Center();
    auto& environment = world.Service<Core::GameEnvironment>();
    // The overlay takes up the environment's flag during a frame, so each change of the flag in
    // this test is followed by one step before the result is read.
    app.Step(1);
    EXPECT_FALSE(panel.IsActiveSelf());
    EXPECT_FALSE(overlay->IsShown());
    auto& events = world.Service<platform::EventSystem>();
    events.Submit({platform::PointerEventKind::Down, 0, restartAt});
    events.Submit({platform::PointerEventKind::Up, 0, restartAt});
    EXPECT_TRUE(pressed.empty());

    environment.ShowDebugOverlay = true;
    app.Step(1);
    EXPECT_TRUE(overlay->IsShown());
    // The same button now answers, which shows that the earlier silence came from the hidden panel
    // and not from missing wiring.
    Click(ButtonAt(*overlayRoot, "Panel/RestartButton"));
    EXPECT_EQ(pressed, std::vector<std::string>{"restart"});

    environment.ShowDebugOverlay = false;
    app.Step(1);
    EXPECT_FALSE(overlay->IsShown());
}

TEST_F(UILayoutsTest, DebugOverlayShowsItsFiguresAndItsButtonsRaiseTheirEvents) {
    ASSERT_NE(overlay, nullptr);
    world.Service<Core::GameEnvironment>().ShowDebugOverlay = true;
    const auto* label = overlayRoot->Find("Panel/DebugText")->GetComponent<platform::Text>();
    // The authored text is the pattern with its placeholders. It is read before any frame runs,
    // because the figures later replace it in this same label.
    const std::string pattern = label->GetText();
    EXPECT_NE(pattern.find("{fps}"), std::string::npos);
    EXPECT_NE(pattern.find("{memheap}"), std::string::npos);
    EXPECT_NE(pattern.find("{phase}"), std::string::npos);
    overlay->ShowBattlePhase("aim");
    // Three times 1048576 bytes, which the label has to show as 3 MB.
    overlay->SetHeapSizeSource([] { return std::uint64_t{3} * 1048576; });
    overlay->Initialize();
    // Half a frame first, so that no frame ends exactly on a measuring boundary.
    world.Frame(platform::HeadlessApp::kFrameTime / 2.0f);
    // Two periods: the second counts 30 frames of 1/60 s.
    app.Step(60);
    // 30 frames in 30 / 60 = 0.5 seconds give 60.0. Spacing and decimals are compared too, so
    // editing the authored pattern means editing this line.
    EXPECT_EQ(label->GetText(), "FPS 60.0   MEM 3 MB   aim");

    const SceneObject& icon = *overlayRoot->Find("Panel/ProcessingIcon");
    // The icon turns while frames run; an angle still at zero would mean that it stands still.
    EXPECT_NE(icon.LocalRotation().EulerAngles().z, 0.0f);

    std::vector<std::string> pressed;
    overlay->RestartScenePressed.Subscribe([&] { pressed.push_back("restart"); });
    overlay->SkipLevelPressed.Subscribe([&] { pressed.push_back("skip"); });
    overlay->SavingResetPressed.Subscribe([&] { pressed.push_back("reset"); });
    for (const char* button : {"Panel/RestartButton", "Panel/SkipButton", "Panel/ResetProgressButton"})
        Click(ButtonAt(*overlayRoot, button));
    // The exact list shows that each button raises its own event once, and no other button's.
    EXPECT_EQ(pressed, (std::vector<std::string>{"restart", "skip", "reset"}));
    ExpectThumbSizedButtons("overlay over the game screen");
}

}  // namespace
