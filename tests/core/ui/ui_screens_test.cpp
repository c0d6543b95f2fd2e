/*
 * Tests the screens, their registry and its installer on components built in code instead of
 * loaded from layouts. The fixture puts four active full-screen layers on one canvas and sets
 * their authored fields before they awaken. Tests then toggle screens, click through the event
 * system and compare an ordered log, because the order of notifications is part of what callers
 * rely on. A registry hides the other screens only while it is subscribed, so its lifetime matters
 * in each test that shows a screen alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/reflected_fields.h"
#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/loading/ui_loading_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "core/ui/screens/ui_screens_installer.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "core/ui/ui_fixture.h"
#include "platform/base/log.h"
#include "platform/time/headless_app.h"
#include "platform/ui/slider.h"

namespace {

using Core::UI::Screens::UIScreen;
using Core::UI::Screens::UIScreens;
using Core::UI::Screens::UIScreensInstaller;
using Core::UI::Screens::Fail::UIFailScreen;
using Core::UI::Screens::Game::UIGameScreen;
using Core::UI::Screens::Loading::UILoadingScreen;
using Core::UI::Screens::Win::UIWinScreen;
using platform::LogLevel;
using platform::Ref;

/// The game's four screens on one canvas, each with what it is authored with.
class ScreensTest : public testing::Test {
protected:
    // All four screens start active, unlike in the authored layout, so a test can tell a screen
    // that was hidden from one that was left alone. The two buttons are 120 high and centred at
    // 300 and -300, so they span 240 to 360 and -360 to -240 and cannot cover each other.
    ScreensTest() : ui(world) {
        game = &ui.AddLayer<UIGameScreen>("GameScreen");
        win = &WithButton<UIWinScreen>("WinScreen", "_nextLevelButton", winButton, 300.0f);
        fail = &WithButton<UIFailScreen>("FailScreen", "_restartButton", failButton, -300.0f);
        loading = &ui.AddLayer<UILoadingScreen>("LoadingScreen", [&](UILoadingScreen& screen) {
            slider = &world.CreateObject("Progress", &screen.GetObject()).AddComponent<platform::Slider>();
            // The slider is made and assigned inside the configure step, while the layer is still
            // inactive, so the screen has its field before its hooks run.
            test_support::SetField(screen, "_progressSlider", Ref<platform::Slider>(slider));
        });
    }

    // Creates the button as a child of the screen and hands it back through the reference
    // parameter. The lambda may capture the parameters by reference because AddLayer calls it
    // before returning. Setting the field later would be too late for a screen that attaches to
    // its button on awakening.
    template <typename T>
    T& WithButton(const std::string& name, const std::string& field, platform::Button*& button, float y) {
        return ui.AddLayer<T>(name, [&](T& screen) {
            button = &ui.AddButton(screen.GetObject(), name + "Button", {0.0f, y});
            test_support::SetField(screen, field, Ref<platform::Button>(button));
        });
    }

    // The order matters: the tests expect the other screens to be hidden in this order and the
    // first match to be returned from it.
    std::vector<Ref<UIScreen>> All() const { return {game, win, fail, loading}; }

    /// Every Toggled raise of every screen, as "Name:on" / "Name:off", in order.
    void RecordToggles() {
        for (UIScreen* screen : {static_cast<UIScreen*>(game), static_cast<UIScreen*>(win),
                                 static_cast<UIScreen*>(fail), static_cast<UIScreen*>(loading)}) {
            // The screen pointer is captured by value, since the loop variable is gone by the time
            // the handler runs.
            screen->Toggled.Subscribe([this, screen](bool on) {
                log.push_back(screen->GetObject().Name() + (on ? ":on" : ":off"));
            });
        }
    }

    // The app comes before the world reference and the UI fixture, because each is initialised
    // from the member above it.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    test_support::UIFixture ui;
    UIGameScreen* game = nullptr;
    UIWinScreen* win = nullptr;
    UIFailScreen* fail = nullptr;
    UILoadingScreen* loading = nullptr;
    platform::Button* winButton = nullptr;
    platform::Button* failButton = nullptr;
    platform::Slider* slider = nullptr;
    std::vector<std::string> log;
};

TEST_F(ScreensTest, ToggleSetsTheActiveFlagThenRaisesToggledThenCallsBack) {
    RecordToggles();
    // The callback logs into the same list as the event, which shows that listeners hear of the
    // change before the caller is called back.
    win->Toggle(false, [&] { log.push_back("done"); });
    EXPECT_FALSE(win->GetObject().IsActiveSelf());
    win->ToggleImmediately(true);
    EXPECT_TRUE(win->GetObject().IsActiveSelf());
    win->Toggle(false);
    win->Toggle(false);  // hiding a hidden screen still reports it
    // A null callback is accepted and behaves like leaving it out.
    win->Toggle(true, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"WinScreen:off", "done", "WinScreen:on", "WinScreen:off",
                                             "WinScreen:off", "WinScreen:on"}));
}

TEST_F(ScreensTest, ShowOneHidesEveryOtherScreenAlsoTheHiddenOnes) {
    // Built before the test subscribes to ToggledSolo, which puts the registry's handler first.
    // The other way round, "solo" would be logged before the screens are hidden.
    UIScreens screens(All());
    // These two are hidden before recording starts, so their ":off" entries in the log can come
    // only from ShowOne.
    fail->Toggle(false);
    loading->Toggle(false);
    RecordToggles();
    std::vector<UIScreen*> solo;
    win->ToggledSolo.Subscribe([&](UIScreen& s) {
        solo.push_back(&s);
        log.push_back("solo");
    });

    win->ShowOne([&] { log.push_back("done"); });

    // The registry listens first, so the others are hidden before later listeners hear of it.
    EXPECT_EQ(log, (std::vector<std::string>{"WinScreen:on", "GameScreen:off", "FailScreen:off",
                                             "LoadingScreen:off", "solo", "done"}));
    EXPECT_EQ(solo, std::vector<UIScreen*>{win});
    EXPECT_TRUE(win->GetObject().IsActiveSelf());
    for (UIScreen* other :
         {static_cast<UIScreen*>(game), static_cast<UIScreen*>(fail), static_cast<UIScreen*>(loading)}) {
        EXPECT_FALSE(other->GetObject().IsActiveSelf()) << other->GetObject().Name();
    }

    log.clear();
    // Showing the screen that is already alone repeats the full sequence. Only "done" is absent,
    // as no callback is passed.
    win->ShowOne();
    EXPECT_EQ(log, (std::vector<std::string>{"WinScreen:on", "GameScreen:off", "FailScreen:off",
                                             "LoadingScreen:off", "solo"}));
}

TEST_F(ScreensTest, DetachedRegistryNoLongerHidesScreens) {
    {
        UIScreens screens(All());
        screens.OnDestroy();
        // The second call shows that detaching twice does no harm.
        screens.OnDestroy();
        game->ShowOne();
        // The win screen began active, so it stays active only if no registry reacted to ShowOne.
        EXPECT_TRUE(win->GetObject().IsActiveSelf());
    }
    // A registry that went away without OnDestroy has let go of the screens as well.
    { UIScreens screens(All()); }
    game->ShowOne();
    EXPECT_TRUE(win->GetObject().IsActiveSelf());
    // An empty event proves that the handler was removed, not just that it had no effect.
    EXPECT_TRUE(game->ToggledSolo.Empty());
}

TEST_F(ScreensTest, GetScreenFindsByTypeWarnsOnDuplicatesAndFailsWhenMissing) {
    platform::LogCapture capture;
    UIScreens screens(All());
    EXPECT_EQ(&screens.GetScreen<UIFailScreen>(), fail);
    EXPECT_EQ(&screens.GetScreen<UILoadingScreen>(), loading);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);

    // A screen of a derived type counts: every screen is a UIScreen, the first listed wins.
    EXPECT_EQ(&screens.GetScreen<UIScreen>(), game);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "There are 2 or more screens of type: T"), 1);

    UIScreens withoutLoading({game, win, fail});
    // A plain try block is used because EXPECT_THROW does not check the message.
    try {
        withoutLoading.GetScreen<UILoadingScreen>();
        FAIL() << "no error";
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "There are no screens of type: T");
    }
}

TEST_F(ScreensTest, GetScreenOfADuplicatedTypeWarnsOnEveryCallAndReturnsTheFirst) {
    // Never shown, so it is never awakened and needs no button.
    auto& secondWin = ui.AddLayer<UIWinScreen>("SecondWin", false);
    // The second win screen is listed before the one created first, so the result shows that list
    // order decides, not creation order.
    UIScreens screens({game, &secondWin, win});
    platform::LogCapture capture;
    EXPECT_EQ(&screens.GetScreen<UIWinScreen>(), &secondWin);
    EXPECT_EQ(&screens.GetScreen<UIWinScreen>(), &secondWin);
    // One warning for each of the two calls, so the warning is not limited to the first lookup.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "There are 2 or more screens of type: T"), 2);
}

TEST_F(ScreensTest, InstallerBuildsTheRegistryAndInitialisesTheGameScreenWithTheCamera) {
    auto& camera = world.CreateObject("Camera").AddComponent<platform::Camera>();
    UIScreensInstaller installer;
    // The game screen is deliberately not first, which shows that the installer finds it by type
    // and keeps the given order.
    installer._uiScreens = {loading, game, win, fail};
    EXPECT_FALSE(game->Camera());

    auto screens = installer.Create(&camera);

    EXPECT_EQ(game->Camera().Get(), &camera);
    ASSERT_EQ(screens->Screens().size(), 4u);
    EXPECT_EQ(screens->Screens()[0].Get(), loading);
    // The registry is still held here. Had it been dropped after creation, showing the fail screen
    // would leave the game screen active.
    fail->ShowOne();
    EXPECT_FALSE(game->GetObject().IsActiveSelf());
}

TEST_F(ScreensTest, InstallerFailsWithoutAGameScreenOrWithAnUnsetEntry) {
    auto& camera = world.CreateObject("Camera").AddComponent<platform::Camera>();
    UIScreensInstaller noGame;
    noGame._uiScreens = {win, fail, loading};
    EXPECT_THROW(noGame.Create(&camera), platform::ArgumentError);

    UIScreensInstaller unset;
    // The valid screen comes before the unset entry, so a registry that subscribes entry by entry
    // would already be attached to it when the failure occurs.
    unset._uiScreens = {game, Ref<UIScreen>()};
    EXPECT_THROW(unset.Create(&camera), platform::NullReferenceError);
    // The failed registry left nothing subscribed behind.
    EXPECT_TRUE(game->ToggledSolo.Empty());
}

TEST_F(ScreensTest, EndScreenButtonsRaiseTheirEventsAndAreReleasedWithTheScreen) {
    struct Case {
        const char* name;
        platform::Button* button;
        platform::Event<>* event;
        platform::SceneObject* screen;
    };
    for (const Case& c : {Case{"win", winButton, &win->NextLevelPressed, &win->GetObject()},
                          Case{"fail", failButton, &fail->RestartPressed, &fail->GetObject()}}) {
        SCOPED_TRACE(c.name);
        // Nobody listening yet: the press is harmless.
        ui.Click(*c.button);
        int presses = 0;
        c.event->Subscribe([&] { ++presses; });
        // The earlier click came before the subscription, so exactly one press is counted.
        ui.Click(*c.button);
        EXPECT_EQ(presses, 1);

        EXPECT_EQ(c.button->Clicked.Count(), 1u);
        // The case's pointers lead to the screen and its button, so none of them is used after
        // this. One frame runs before the world is searched, so the test does not need the removal
        // to be immediate.
        world.Destroy(*c.screen);
        app.Step();
    }
    // The buttons went with their screens; nothing dangles.
    EXPECT_EQ(world.FindObjectsOfType<platform::Button>().size(), 0u);
}

TEST_F(ScreensTest, EndScreenButtonHandlerIsDetachedWhenOnlyTheScreenGoes) {
    // The button lives outside the screen here, so it outlives it.
    platform::Button& shared = ui.AddButton(ui.Canvas(), "SharedButton", {0.0f, -400.0f});
    auto& screen = ui.AddLayer<UIWinScreen>("OtherWin", [&](UIWinScreen& s) {
        test_support::SetField(s, "_nextLevelButton", Ref<platform::Button>(&shared));
    });
    // The single handler is the new screen's, attached when its layer was activated.
    EXPECT_EQ(shared.Clicked.Count(), 1u);
    int presses = 0;
    screen.NextLevelPressed.Subscribe([&] { ++presses; });
    world.Destroy(screen.GetObject());
    app.Step();
    // The button still exists, so the handler has to be removed by the screen itself and cannot
    // disappear with the button.
    EXPECT_EQ(shared.Clicked.Count(), 0u);
    // A click still reaches the button, and nothing of the gone screen.
    int clicks = 0;
    shared.Clicked.Subscribe([&] { ++clicks; });
    ui.Click(shared);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 0);
}

class LoadingScreenTest : public ScreensTest {
protected:
    float Value() const { return slider->Value(); }
};

TEST_F(LoadingScreenTest, BarFillsInOneSecondAtDefaultSpeedThenStaysFull) {
    loading->ShowProgressBar();
    EXPECT_EQ(Value(), 0.0f);
    app.Step(30);
    EXPECT_NEAR(Value(), 0.5f, 1e-4f);
    // 59 frames give 59/60, about 0.983, and the next one completes the second.
    app.Step(29);
    EXPECT_LT(Value(), 1.0f);
    app.Step(1);
    EXPECT_NEAR(Value(), 1.0f, 1e-5f);
    app.Step(30);
    // Compared exactly, unlike the steps before: the bar ends on its maximum and does not run past
    // it.
    EXPECT_EQ(Value(), 1.0f);
}

TEST_F(LoadingScreenTest, BarDoesNotMoveBeforeItIsShownNorWhileTheScreenIsHidden) {
    app.Step(10);
    EXPECT_EQ(Value(), 0.0f);
    loading->ShowProgressBar();
    app.Step(15);
    const float quarter = Value();
    EXPECT_NEAR(quarter, 0.25f, 1e-4f);
    loading->Toggle(false);
    app.Step(20);
    // Exact equality is right here, because a hidden screen must add nothing. The 15 frames after
    // it is shown again continue from 0.25 to 0.5.
    EXPECT_EQ(Value(), quarter);
    loading->Toggle(true);
    app.Step(15);
    EXPECT_NEAR(Value(), 0.5f, 1e-4f);
}

TEST_F(LoadingScreenTest, ASecondLoadEmptiesTheFullBarAndItFillsAgain) {
    loading->ShowProgressBar();
    app.Step(90);
    EXPECT_EQ(Value(), 1.0f);
    loading->ShowProgressBar();
    // The bar is emptied by the call itself, before a frame runs.
    EXPECT_EQ(Value(), 0.0f);
    app.Step(6);
    EXPECT_NEAR(Value(), 0.1f, 1e-4f);
}

TEST_F(LoadingScreenTest, ResetEmptiesTheBarAndStopsTheFill) {
    loading->ShowProgressBar();
    app.Step(20);
    loading->ResetProgressBar();
    EXPECT_EQ(Value(), 0.0f);
    // The bar stood at about a third when it was reset. These frames would refill it if the fill
    // were still running.
    app.Step(20);
    EXPECT_EQ(Value(), 0.0f);
}

TEST_F(LoadingScreenTest, AuthoredFillSpeedAndRangeApply) {
    // The speed is in slider units per second: at 50, a range of 100 takes two seconds, so 60
    // frames reach 50 and 120 reach the end.
    test_support::SetField(*loading, "_fillSpeed", 50.0f);
    slider->SetMaxValue(100.0f);
    loading->ShowProgressBar();
    app.Step(60);
    EXPECT_NEAR(Value(), 50.0f, 1e-3f);
    app.Step(60);
    EXPECT_EQ(Value(), 100.0f);
}

TEST_F(LoadingScreenTest, BarWithoutSliderIsANullReference) {
    // The layer stays inactive and gets no slider, so the error comes from the direct call and not
    // from awakening.
    auto& bare = ui.AddLayer<UILoadingScreen>("Bare", false);
    EXPECT_THROW(bare.ShowProgressBar(), platform::NullReferenceError);
}

}  // namespace
