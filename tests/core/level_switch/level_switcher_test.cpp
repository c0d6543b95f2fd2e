/*
 * Drives a LevelSwitcher over scene files in a headless app, frame by frame, and checks the order
 * of its steps: unload the old scene, announce the start, request the load, then build the level
 * through the scene's installer and announce it. A test installer writes its Initialize calls into
 * a process-wide list, while the fixture's subscriptions turn the switcher's announcements into
 * text in `events`. Tests compare both records with the loader's pending count and the world's
 * scenes. The switcher must be initialized before a load is requested, and a level takes two app
 * steps to arrive. Refused, failed, overlapping and abandoned loads are covered too.
 */
#include "core/level_switch/level_switcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/level_switch/i_level_installer.h"
#include "core/level_switch/level_switcher_installer.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace level_switch_test {

using Core::LevelSwitch::IGameDependencies;
using Core::LevelSwitch::ILevel;
using Core::LevelSwitch::LevelSwitchScene;

// Carries the installer's label, so that LabelOf can tell which scene's installer built the level
// a test was handed.
struct Level : ILevel {
    std::string label;
};

// Has no content because just its address matters: a test checks that the installer received this
// very object.
struct Dependencies : IGameDependencies {};

/// "label<-scene path" for every Initialize of any test installer, in call order.
std::vector<std::string>& Initialized() {
    // Shared by all tests in the process, so the fixture's constructor has to clear it or entries
    // from an earlier test would show up in the comparisons.
    static std::vector<std::string> calls;
    return calls;
}

/// A level scene's installer: builds a level named after its label.
class Installer : public platform::Component, public Core::LevelSwitch::ILevelInstaller {
public:
    // Exposes the label as a scene-file field, which is how each level scene gives its installer a
    // distinct name.
    static void Reflect(platform::TypeBuilder<Installer>& type) { type.Field("label", &Installer::label); }
    std::string TypeName() const override { return "LevelSwitchTestInstaller"; }

    // Null until Initialize has run. The installer keeps ownership, so the pointer must not be
    // used once the installer's scene is unloaded.
    ILevel* Level() const override { return _level.get(); }
    void Initialize(const LevelSwitchScene& levelScene, IGameDependencies* gameDependencies) override {
        Initialized().push_back(label + "<-" + levelScene.AssetReference().path);
        dependencies = gameDependencies;
        _level = std::make_unique<level_switch_test::Level>();
        _level->label = label;
    }

    std::string label;
    IGameDependencies* dependencies = nullptr;

private:
    std::unique_ptr<level_switch_test::Level> _level;
};

}  // namespace level_switch_test

// The name is the same one TypeName returns; keep the two and the test scenes in step when
// renaming.
SIEGEBALL_COMPONENT(level_switch_test::Installer, "LevelSwitchTestInstaller")

namespace {

namespace fs = std::filesystem;
using Core::LevelSwitch::ILevel;
using Core::LevelSwitch::LevelSwitcher;
using Core::LevelSwitch::LevelSwitchScene;
using level_switch_test::Initialized;
using platform::LogLevel;

LevelSwitchScene Entry(const std::string& path) {
    LevelSwitchScene entry;
    entry._assetReference = {path};
    return entry;
}

std::string LabelOf(const ILevel* level) {
    const auto* built = dynamic_cast<const level_switch_test::Level*>(level);
    return built != nullptr ? built->label : "<none>";
}

/// A switcher over real level scenes loaded by the real content loader.
class LevelSwitcherTest : public testing::Test {
protected:
    // The order of the paths fixes the indices the tests use: 0 and 1 are good levels, 2 has no
    // installer, 3 has two, and 4 names a missing file. LevelsCount is therefore 5, the first
    // index out of range.
    LevelSwitcherTest() {
        Initialized().clear();
        loader.SetContentRoot(fs::path(SIEGEBALL_TEST_DATA) / "level_switch");
        switcher = MakeSwitcher({"scenes/level_one.json", "scenes/level_two.json", "scenes/no_installer.json",
                                 "scenes/two_installers.json", "scenes/missing.json"});
        // Samples the old scene and the loader at the moment of the announcement. "unloading" with
        // 0 pending loads proves that the unload had already begun and the new load had not yet
        // been requested.
        switcher->LevelLoadStarted.Subscribe([this] {
            const platform::Scene* previous = previousScene.Get();
            events.push_back("started: previous " +
                             std::string(previous == nullptr    ? "none"
                                         : previous->IsLoaded() ? "loaded"
                                                                : "unloading") +
                             ", pending loads " + std::to_string(loader.PendingLoads()));
        });
        // The scene is remembered here and not at the request, so a load that ends without a level
        // leaves previousScene as it was.
        switcher->LevelLoaded.Subscribe([this](ILevel* level) {
            events.push_back("loaded " + LabelOf(level));
            previousScene = switcher->CurrentLevelSceneInstance();
        });
    }

    // The installer is a local that is gone on return, so the switcher must work without it.
    std::unique_ptr<LevelSwitcher> MakeSwitcher(const std::vector<std::string>& paths) {
        Core::LevelSwitch::LevelSwitcherInstaller installer;
        for (const std::string& path : paths) installer._scenes.push_back(Entry(path));
        return installer.Create(loader);
    }

    /// Loads `index` and runs the frames its load needs.
    void LoadAndWait(int index) {
        // One step is not enough: the first test sees no new event after one frame and the level
        // after the second.
        switcher->LoadLevelByIndex(index);
        app.Step(2);
    }

    // Names the level last requested, not the one that has arrived: it changes as soon as a
    // request is accepted and keeps its value if the load fails.
    std::string CurrentPath() const {
        return switcher->CurrentLevel() ? switcher->CurrentLevel()->AssetReference().path : "<none>";
    }

    // Declared first because world and loader are references into it. Members are destroyed in
    // reverse order, so the switcher goes before the app and the dependencies it was given.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
    level_switch_test::Dependencies dependencies;
    std::unique_ptr<LevelSwitcher> switcher;
    platform::Ref<platform::Scene> previousScene;
    std::vector<std::string> events;
};

TEST_F(LevelSwitcherTest, FirstLoadAnnouncesAtOnceAndBuildsTheLevelWhenTheSceneArrives) {
    switcher->Initialize(dependencies);
    EXPECT_EQ(switcher->LevelsCount(), 5);
    switcher->LoadLevelByIndex(0);

    // Nothing to unload; the start is announced before the load is requested.
    EXPECT_EQ(events, std::vector<std::string>{"started: previous none, pending loads 0"});
    EXPECT_EQ(loader.PendingLoads(), 1u);
    EXPECT_EQ(CurrentPath(), "scenes/level_one.json");
    // Between request and arrival the level entry is already set while its scene reference is
    // still empty.
    EXPECT_FALSE(switcher->CurrentLevelSceneInstance());
    EXPECT_TRUE(switcher->IsLoading());

    app.Step(1);
    EXPECT_EQ(events.size(), 1u);
    app.Step(1);
    EXPECT_EQ(events.back(), "loaded one");
    EXPECT_EQ(Initialized(), std::vector<std::string>{"one<-scenes/level_one.json"});
    EXPECT_FALSE(switcher->IsLoading());
    const platform::Scene* scene = switcher->CurrentLevelSceneInstance().Get();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "LevelOne");
    auto* installer = world.FindObjectOfType<level_switch_test::Installer>();
    ASSERT_NE(installer, nullptr);
    EXPECT_EQ(installer->dependencies, &dependencies);
}

TEST_F(LevelSwitcherTest, NextLoadUnloadsThePreviousSceneThenAnnouncesThenLoads) {
    switcher->Initialize(dependencies);
    LoadAndWait(0);
    // The next level, then the same level again: each replaces the scene that was loaded.
    for (int index : {1, 1, 0}) {
        SCOPED_TRACE(index);
        const platform::Ref<platform::Scene> before = switcher->CurrentLevelSceneInstance();
        // Made during the level with no parent (a ball, a ragdoll): it lives in the level.
        EXPECT_EQ(&world.ActiveScene(), before.Get());
        const platform::Ref<platform::SceneObject> leftOver(&world.CreateObject("Ragdoll"));
        // Drops the events of the load before, so the exact comparison below sees this request's
        // announcement alone.
        events.clear();
        switcher->LoadLevelByIndex(index);
        EXPECT_EQ(events, std::vector<std::string>{"started: previous unloading, pending loads 0"});
        EXPECT_EQ(loader.PendingLoads(), 1u);
        EXPECT_FALSE(switcher->CurrentLevelSceneInstance());
        app.Step(2);
        EXPECT_FALSE(before);  // gone with its objects
        EXPECT_FALSE(leftOver);
        ASSERT_TRUE(switcher->CurrentLevelSceneInstance());
        EXPECT_EQ(&world.ActiveScene(), switcher->CurrentLevelSceneInstance().Get());
        EXPECT_EQ(world.Scenes().size(), 2u);  // the game scene and the one level
        EXPECT_EQ(world.FindObjectsOfType<level_switch_test::Installer>().size(), 1u);
    }
    // One entry for the load before the loop and three for indices 1, 1, 0. The repeated "two"
    // shows that reloading the same level runs its installer again.
    EXPECT_EQ(Initialized(),
              (std::vector<std::string>{"one<-scenes/level_one.json", "two<-scenes/level_two.json",
                                        "two<-scenes/level_two.json", "one<-scenes/level_one.json"}));
}

TEST_F(LevelSwitcherTest, RefusedRequestsChangeNothing) {
    struct Case {
        const char* name;
        bool initialize;
        int index;
        // Null means that an ArgumentOutOfRangeError is expected; otherwise an ApplicationError
        // with this text. Each catch branch checks it, so an error of the wrong kind fails the
        // case.
        const char* message;
    };
    for (const Case& c :
         {Case{"before Initialize", false, 0, "LevelSwitcher is not initialized. Use Initialize()"},
          Case{"index -1", true, -1, nullptr}, Case{"index LevelsCount", true, 5, nullptr}}) {
        SCOPED_TRACE(c.name);
        // A new switcher for each case, so an Initialize from one case cannot hide its absence in
        // another. It shares the fixture's loader, which lets the pending count below reveal a
        // stray request.
        auto fresh =
            MakeSwitcher({"scenes/level_one.json", "scenes/level_two.json", "scenes/no_installer.json",
                          "scenes/two_installers.json", "scenes/missing.json"});
        int started = 0;
        fresh->LevelLoadStarted.Subscribe([&] { ++started; });
        if (c.initialize) fresh->Initialize(dependencies);
        try {
            fresh->LoadLevelByIndex(c.index);
            ADD_FAILURE() << "no error";
        } catch (const platform::ApplicationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        } catch (const platform::ArgumentOutOfRangeError&) {
            EXPECT_EQ(c.message, nullptr);
        }
        EXPECT_EQ(started, 0);
        EXPECT_FALSE(fresh->CurrentLevel());
        EXPECT_EQ(loader.PendingLoads(), 0u);
    }

    // A refused request leaves the level being played alone.
    switcher->Initialize(dependencies);
    LoadAndWait(1);
    const platform::Ref<platform::Scene> loaded = switcher->CurrentLevelSceneInstance();
    EXPECT_THROW(switcher->LoadLevelByIndex(switcher->LevelsCount()), platform::ArgumentOutOfRangeError);
    EXPECT_EQ(switcher->CurrentLevelSceneInstance().Get(), loaded.Get());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(CurrentPath(), "scenes/level_two.json");
}

TEST_F(LevelSwitcherTest, FailedLoadIsReportedAndAnnouncesNoLevel) {
    switcher->Initialize(dependencies);
    LoadAndWait(0);
    platform::LogCapture capture;
    LoadAndWait(4);
    // The error leaves the completion callback; the loader logs it.
    EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to load scene with debugName: scenes/missing.json"), 1);
    EXPECT_EQ(events.back(), "started: previous unloading, pending loads 0");
    // The failed entry stays current although it has no scene, so CurrentLevel alone does not show
    // that a level is in.
    EXPECT_EQ(CurrentPath(), "scenes/missing.json");
    EXPECT_FALSE(switcher->CurrentLevelSceneInstance());
    EXPECT_FALSE(previousScene);  // the level before was unloaded all the same

    // Handing the result in directly lets the exception reach the test instead of the loader's
    // log. The status keeps its default, which the switcher treats as a failure, and the unlisted
    // name shows that the message is taken from the result.
    platform::SceneLoadResult failed;
    failed.debugName = "scenes/elsewhere.json";
    try {
        switcher->OnSceneLoaded(failed);
        FAIL() << "no error";
    } catch (const platform::ApplicationError& e) {
        EXPECT_STREQ(e.what(), "Failed to load scene with debugName: scenes/elsewhere.json");
    }
}

TEST_F(LevelSwitcherTest, SceneWithoutAnActiveInstallerIsAMissingReferenceAndStaysLoaded) {
    // An installer outside the newly loaded scene is not the level's: the game scene's is ignored.
    world.CreateObject("Stray").AddComponent<level_switch_test::Installer>().label = "stray";
    switcher->Initialize(dependencies);
    platform::LogCapture capture;
    LoadAndWait(2);
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            "No ILevelInstaller on level NoInstaller. Add ILevelInstaller to scene"),
              1);
    EXPECT_TRUE(Initialized().empty());
    EXPECT_EQ(events.back(), "started: previous none, pending loads 0");
    // The scene stays current even though its installer was not found, so the following load still
    // has a reference to it.
    ASSERT_TRUE(switcher->CurrentLevelSceneInstance());
    EXPECT_EQ(switcher->CurrentLevelSceneInstance()->Name(), "NoInstaller");

    // The same completion, handed in directly, raises the missing-reference error itself.
    platform::SceneLoadResult loaded;
    loaded.status = platform::SceneLoadStatus::Loaded;
    loaded.debugName = "scenes/no_installer.json";
    loaded.scene = switcher->CurrentLevelSceneInstance();
    EXPECT_THROW(switcher->OnSceneLoaded(loaded), platform::MissingReferenceError);

    // With a level of its own, the level scene's installer is the one used, without a warning.
    LoadAndWait(0);
    EXPECT_EQ(events.back(), "loaded one");
    // The world now holds two installers, the stray and the level's own. No warning means that the
    // search stayed inside the level scene.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "ILevelInstaller"), 0);
}

TEST_F(LevelSwitcherTest, SecondInstallerIsWarnedAboutAndTheFirstActiveOneIsUsed) {
    switcher->Initialize(dependencies);
    platform::LogCapture capture;
    LoadAndWait(3);
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "There are more than 1 ILevelInstaller on scene TwoInstallers. Must be "
                            "only 1. Selecting the first one found"),
              1);
    EXPECT_EQ(Initialized(), std::vector<std::string>{"first<-scenes/two_installers.json"});
    EXPECT_EQ(events.back(), "loaded first");
}

TEST_F(LevelSwitcherTest, RequestDuringALoadWinsAndTheOlderSceneIsDropped) {
    switcher->Initialize(dependencies);
    platform::LogCapture capture;
    switcher->LoadLevelByIndex(0);
    // No frame runs between the requests, so the first load is still in flight. It is not
    // cancelled: the second announcement counts it as 1 pending, and its scene is dropped when it
    // arrives.
    switcher->LoadLevelByIndex(1);
    app.Step(2);

    EXPECT_EQ(events, (std::vector<std::string>{"started: previous none, pending loads 0",
                                                "started: previous none, pending loads 1", "loaded two"}));
    EXPECT_EQ(Initialized(), std::vector<std::string>{"two<-scenes/level_two.json"});
    EXPECT_EQ(capture.Count(LogLevel::Log, "Dropping the outdated load of scenes/level_one.json"), 1);
    // Gives the dropped scene a further frame to go before the scenes are counted: the game scene
    // and LevelTwo.
    app.Step(1);
    EXPECT_EQ(world.Scenes().size(), 2u);
    EXPECT_EQ(switcher->CurrentLevelSceneInstance()->Name(), "LevelTwo");

    // Restarting twice in a row while the level reloads leaves one copy of it.
    switcher->LoadLevelByIndex(1);
    switcher->LoadLevelByIndex(1);
    // Two frames for the load and one for the dropped copy to go.
    app.Step(3);
    EXPECT_EQ(world.Scenes().size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<level_switch_test::Installer>().size(), 1u);
    EXPECT_EQ(events.back(), "loaded two");
    // One entry from the load before and one from this pair of restarts: the dropped copy's
    // installer was never initialized.
    EXPECT_EQ(Initialized().size(), 2u);
}

TEST_F(LevelSwitcherTest, LoadFinishingAfterTheSwitcherIsGoneIsIgnored) {
    switcher->Initialize(dependencies);
    switcher->LoadLevelByIndex(0);
    // Destroys the switcher with its load in flight, so the completion arrives during the steps
    // below with no switcher left to receive it and must not reach an installer.
    switcher.reset();
    app.Step(2);
    EXPECT_TRUE(Initialized().empty());
}

}  // namespace
