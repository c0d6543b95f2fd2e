/*
 * Tests asynchronous scene loading against a headless world that is advanced by hand, frame by
 * frame. A request made before the first step finishes in the second one, through its callback, so
 * the tests step the app and then inspect what the callback stored. They cover the loaded
 * hierarchy and its references, unloading, the order of loads that finish together, and requests
 * made from within a callback. Probe events go to a shared log, which is why the fixture empties
 * it before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_test_types.h"
#include "platform/content/content_loader.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;
using content_test::Probe;
using content_test::ProbeLog;
using platform::SceneLoadResult;
using platform::SceneLoadStatus;

const fs::path kGood = fs::path(SIEGEBALL_TEST_DATA) / "content/good";

class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ProbeLog::Events().clear();
        world.SetRethrowExceptions(true);
        loader.SetContentRoot(kGood);
    }

    // Declaration order matters: world and loader are references obtained from app, so app has to
    // be constructed first.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
};

TEST_F(SceneLoading, CompletesThroughItsCallbackInALaterFrame) {
    std::vector<SceneLoadResult> results;
    std::vector<long> frames;
    loader.LoadSceneAsync({"scenes/level.json"}, 0, [&](const SceneLoadResult& r) {
        results.push_back(r);
        frames.push_back(world.FrameCount());
    });
    EXPECT_TRUE(results.empty());
    // The world already holds one scene of its own; the pending load must not add to it yet.
    EXPECT_EQ(world.Scenes().size(), 1u);

    app.Step(1);  // the frame in which it was asked for
    EXPECT_TRUE(results.empty());
    app.Step(1);
    ASSERT_EQ(results.size(), 1u);
    // Frames count from 0: the first Step runs frame 0 and the second frame 1, where the callback
    // fires.
    EXPECT_EQ(frames[0], 1);
    const SceneLoadResult& result = results[0];
    EXPECT_EQ(result.status, SceneLoadStatus::Loaded);
    EXPECT_EQ(result.debugName, "scenes/level.json");
    EXPECT_TRUE(result.error.empty());
    ASSERT_TRUE(result.scene);
    platform::Scene& scene = *result.scene;
    EXPECT_EQ(scene.Name(), "Level");

    // The scene's roots, in authored order and nothing else.
    const std::vector<platform::SceneObject*> roots = scene.RootObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Name(), "Watcher");
    EXPECT_EQ(roots[1]->Name(), "Goal");
    EXPECT_EQ(roots[2]->Name(), "Goal crate");
    EXPECT_EQ(roots[1]->Position(), platform::Vec3(1, 2, 3));
    EXPECT_EQ(scene.Objects().size(), 4u);  // and the crate's lid

    // References between root objects, seen already in Awake.
    Probe* watcher = roots[0]->GetComponent<Probe>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->target.Get(), roots[1]);
    EXPECT_EQ(watcher->body.Get(), roots[2]->GetComponent<content_test::Body>());
    EXPECT_TRUE(watcher->awakeSawTarget);
    EXPECT_TRUE(watcher->awakeSawBody);
    // The value was noted during Awake, so 3 means the field was filled before Awake ran.
    EXPECT_EQ(watcher->awakeSawSpeed, 3.0f);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SceneLoading, UnloadDestroysItsObjects) {
    platform::Ref<platform::Scene> loaded;
    loader.LoadSceneAsync({"scenes/level.json"}, 0, [&](const SceneLoadResult& r) { loaded = r.scene; });
    app.Step(2);
    ASSERT_TRUE(loaded);
    platform::Ref<platform::SceneObject> goal(loaded->FindRoot("Goal"));
    ASSERT_TRUE(goal);
    // Drops what loading logged, so that the comparison below sees only events from the unload.
    ProbeLog::Events().clear();

    loader.UnloadScene(*loaded);
    app.Step(1);
    EXPECT_EQ(ProbeLog::Events(), std::vector<std::string>{"OnDestroy Watcher"});
    EXPECT_FALSE(goal);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(world.Scenes().size(), 1u);
    EXPECT_TRUE(world.FindObjectsOfType<Probe>().empty());
}

TEST_F(SceneLoading, LoadsDueTogetherCompleteByPriorityThenRequestOrder) {
    std::vector<std::string> order;
    auto note = [&](const char* tag) {
        return [&order, tag](const SceneLoadResult&) { order.push_back(tag); };
    };
    loader.LoadSceneAsync({"scenes/small.json"}, 0, note("low"));
    loader.LoadSceneAsync({"scenes/level.json"}, 5, note("high"));
    loader.LoadSceneAsync({"scenes/small.json"}, 0, note("low again"));
    EXPECT_EQ(loader.PendingLoads(), 3u);
    app.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "low again"}));
    EXPECT_EQ(loader.PendingLoads(), 0u);
    // Scenes take their load order from completion.
    const std::vector<platform::Scene*> scenes = world.Scenes();
    // One scene from before plus three loaded; index 0 is the earlier one, so the loads start at
    // index 1 with the priority 5 request.
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes[1]->Name(), "Level");
    EXPECT_EQ(scenes[2]->Name(), "Small");
}

TEST_F(SceneLoading, ALoadAskedForFromACallbackWaitsForTheNextFrame) {
    bool secondDone = false;
    long secondFrame = -1;
    loader.LoadSceneAsync({"scenes/small.json"}, 0, [&](const SceneLoadResult&) {
        loader.LoadSceneAsync({"scenes/small.json"}, 0, [&](const SceneLoadResult& r) {
            secondDone = r.status == SceneLoadStatus::Loaded;
            secondFrame = world.FrameCount();
        });
    });
    app.Step(2);
    EXPECT_FALSE(secondDone);
    app.Step(1);
    EXPECT_TRUE(secondDone);
    // The outer load completes in frame 1 and requests the inner one there, so the inner one
    // completes in frame 2, the third step.
    EXPECT_EQ(secondFrame, 2);
}

}  // namespace
