/*
 * Checks the life of an object from a Destroy call to its deletion. Destroy marks the object and
 * its subtree as pending: searches skip them at once, but they stay readable and keep their frame
 * hooks until the flush at the end of Step() calls OnDisable and OnDestroy and deletes them. The
 * tests then change the tree from inside those hooks, unload a scene and tear down a whole world.
 * A Ref tells whether an object is gone, since it reads as false after deletion, while a plain C++
 * reference must not be used after that Step().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/scene/hook_journal.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Entries = std::vector<std::string>;

class DestroyTest : public ::testing::Test {
protected:
    World& world() { return app.GetWorld(); }
    // The recorder leaves out per-frame hooks, but Awake and OnEnable are journalled during this
    // call when the object is active. Tests that compare whole lists therefore call Take() after
    // their setup.
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& object = world().CreateObject(name, parent);
        object.AddComponent<HookRecorder>(journal);
        return object;
    }

    HookJournal journal;  // outlives the app, whose teardown still writes to it
    HeadlessApp app;
};

TEST_F(DestroyTest, ObjectStaysReadableUntilTheEndOfTheFrame) {
    SceneObject& doomed = Make("Doomed");
    const Ref<SceneObject> ref(&doomed);
    const Ref<HookRecorder> component(doomed.GetComponent<HookRecorder>());
    SceneObject& killer = world().CreateObject("Killer");
    std::string seenInLateUpdate;
    // Starts as the opposite of the expected result, so the test fails if the LateUpdate hook
    // never gets as far as the search.
    bool foundInLateUpdate = true;
    auto& hooks = killer.AddComponent<HookRecorder>(journal);
    hooks.onUpdate = [&] {
        // The count is 1 during the second Step(). Destroying in the first frame would put
        // Doomed's last hooks into the journal before the Take() between the two steps, which
        // drops them.
        if (world().FrameCount() == 1) world().Destroy(*ref);
    };
    hooks.onLateUpdate = [&] {
        if (world().FrameCount() != 1) return;
        seenInLateUpdate = ref ? ref->Name() : "gone";
        const auto found = world().FindObjectsOfType<HookRecorder>();
        // The killer's own recorder is still found, so the list is not empty and Doomed's
        // component has to be looked for by address.
        foundInLateUpdate = std::find(found.begin(), found.end(), component.Get()) != found.end();
    };
    app.Step();
    journal.Take();
    app.Step();
    EXPECT_EQ(seenInLateUpdate, "Doomed");
    EXPECT_FALSE(foundInLateUpdate) << "an object being destroyed is no longer found";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_EQ(journal.Take(), (Entries{"Doomed.OnDisable", "Doomed.OnDestroy"}));
}

TEST_F(DestroyTest, DestroyingTwiceOrAfterItIsGoneIsHarmless) {
    SceneObject& doomed = Make("Doomed");
    doomed.AddComponent<HookRecorder>(journal);
    const Ref<SceneObject> ref(&doomed);
    world().Destroy(doomed);
    world().Destroy(doomed);
    // A delayed request for an object that is already pending does not postpone it: the next
    // Step() removes it.
    world().Destroy(doomed, 0.5f);
    EXPECT_TRUE(doomed.IsDestroyPending());
    app.Step();
    EXPECT_FALSE(ref);
    // Destroy also accepts a Ref, and one that has expired or was never set is ignored, with or
    // without a delay.
    world().Destroy(ref);
    world().Destroy(ref, 1.0f);
    world().Destroy(Ref<SceneObject>());
    // Sixty frames make one second of game time at scale 1, enough for both delays above to run
    // out.
    app.Step(60);
    journal.Take();
    EXPECT_EQ(journal.Count("Doomed.OnDestroy"), 0);
}

TEST_F(DestroyTest, ChildrenGoWithTheirParentAndEachComponentIsDestroyedOnce) {
    // Both orders of destroying a child and its parent in the same frame.
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child first" : "parent first");
        SceneObject& parent = Make("Parent");
        SceneObject& child = Make("Child", &parent);
        SceneObject& grandchild = Make("Grandchild", &child);
        // With a second recorder the grandchild owes two OnDestroy and two OnDisable entries, one
        // for each component.
        grandchild.AddComponent<HookRecorder>(journal);
        SceneObject& bystander = Make("Bystander");
        const std::vector<Ref<SceneObject>> refs{&parent, &child, &grandchild};
        journal.Take();
        // The child is asked for twice, directly and through its parent, in either order. Both
        // requests have to collapse into a single OnDestroy.
        if (childFirst) world().Destroy(child);
        world().Destroy(parent);
        if (!childFirst) world().Destroy(child);
        app.Step();
        for (const auto& ref : refs) EXPECT_FALSE(ref);
        EXPECT_EQ(journal.Count("Parent.OnDestroy"), 1);
        EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
        EXPECT_EQ(journal.Count("Grandchild.OnDestroy"), 2);
        EXPECT_EQ(journal.Count("Grandchild.OnDisable"), 2);
        EXPECT_EQ(journal.Count("Bystander.OnDestroy"), 0);
        // Removing the bystander and emptying the journal lets the second pass count from zero,
        // and lets the check after the loop expect an empty scene.
        world().Destroy(bystander);
        app.Step();
        journal.Take();
    }
    EXPECT_TRUE(world().GameScene().Objects().empty());
}

TEST_F(DestroyTest, DestroyingTheLastChildDetachesItFromTheParent) {
    SceneObject& parent = Make("Parent");
    SceneObject& child = Make("Child", &parent);
    // Destroy only marks the child; its entry in the parent's child list is removed by the flush
    // inside Step().
    world().Destroy(child);
    EXPECT_EQ(parent.ChildCount(), 1u) << "still there until the end of the frame";
    app.Step();
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(parent.Find("Child"), nullptr);
}

TEST_F(DestroyTest, TimedDestroyCountsScaledGameTime) {
    struct Case {
        float timeScale;
        float seconds;
        int lastFrameAlive;  // frames after the call; -1: never goes
    };
    // One second takes 60 frames at scale 1, so frame 59 is the last one survived. Scale 0.5
    // doubles that to 120 frames and scale 2 halves it to 30. A delay of zero ends with the first
    // Step(), and at scale 0 game time stands still, so the delay never runs out.
    const Case cases[] = {
        {1.0f, 1.0f, 59}, {0.5f, 1.0f, 119}, {2.0f, 1.0f, 29}, {1.0f, 0.0f, 0}, {0.0f, 1.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.seconds << " s");
        // A separate app for each case keeps one case's time scale and elapsed time out of the
        // next.
        HeadlessApp run;
        run.GetWorld().Time().timeScale = c.timeScale;
        // The delay counts from the Destroy call and not from the start of the app: after these
        // three frames the first case still needs 60 more, not 57.
        run.Step(3);
        SceneObject& doomed = run.GetWorld().CreateObject("Doomed");
        const Ref<SceneObject> ref(&doomed);
        run.GetWorld().Destroy(doomed, c.seconds);
        int framesAlive = 0;
        // Counts the Step() calls up to and including the one that removes the object, hence
        // lastFrameAlive + 1 below. The limit of 300 stands for "never" and lies well above the
        // longest finite case, 120.
        for (; framesAlive < 300 && ref; ++framesAlive) run.Step();
        EXPECT_EQ(framesAlive, c.lastFrameAlive < 0 ? 300 : c.lastFrameAlive + 1);
    }
}

TEST_F(DestroyTest, DestroyInAnotherComponentsUpdateStillLetsTheVictimFinishTheFrame) {
    SceneObject& killer = world().CreateObject("Killer");
    SceneObject& victim = world().CreateObject("Victim");
    const Ref<SceneObject> victimRef(&victim);
    // The killer's Update comes first, so the victim is already doomed when its own runs.
    killer.AddComponent<HookRecorder>(journal, true).onUpdate = [&] { world().Destroy(victimRef); };
    victim.AddComponent<HookRecorder>(journal, true);
    journal.Take();
    app.Step();
    // The victim's last two hooks come after both LateUpdates, so the flush follows the whole
    // frame. FixedUpdate is missing because the first frame runs no fixed step; the second one
    // does.
    EXPECT_EQ(journal.Take(), (Entries{"Killer.Update", "Victim.Update", "Killer.LateUpdate",
                                       "Victim.LateUpdate", "Victim.OnDisable", "Victim.OnDestroy"}));
    app.Step();
    EXPECT_EQ(journal.Take(), (Entries{"Killer.FixedUpdate", "Killer.Update", "Killer.LateUpdate"}));
}

TEST_F(DestroyTest, OnDestroyMayDestroyOthersInTheSameFlush) {
    SceneObject& first = Make("First");
    SceneObject& second = Make("Second");
    const Ref<SceneObject> secondRef(&second);
    // This request arrives while the flush is already running. A single Step() has to finish it,
    // so the flush must also pick up work added by the hooks it calls.
    first.GetComponent<HookRecorder>()->onDestroy = [&] { world().Destroy(second); };
    world().Destroy(first);
    app.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(journal.Count("Second.OnDestroy"), 1);
}

TEST_F(DestroyTest, UnloadedSceneDestroysItsObjectsWithOnDestroy) {
    Scene& level = world().CreateScene("Level 2");
    // CreateObject puts new objects into the active scene, so Tower and Flag belong to the level.
    // Switching back before Camera is made keeps Camera in the game scene.
    world().SetActiveScene(level);
    SceneObject& tower = Make("Tower");
    Make("Flag", &tower);
    world().SetActiveScene(world().GameScene());
    Make("Camera");
    const Ref<Scene> levelRef(&level);
    const Ref<SceneObject> towerRef(&tower);
    journal.Take();

    // Unloading takes effect in two stages: the scene list and searches change at once, while
    // OnDestroy and the deletion of the scene and its objects wait for Step().
    world().UnloadScene(level);
    EXPECT_EQ(world().Scenes().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<HookRecorder>().size(), 1u) << "only the camera is still loaded";
    EXPECT_EQ(&world().ActiveScene(), &world().GameScene());
    app.Step();
    const Entries gone = journal.Take();
    EXPECT_EQ(std::count(gone.begin(), gone.end(), "Tower.OnDestroy"), 1);
    EXPECT_EQ(std::count(gone.begin(), gone.end(), "Flag.OnDestroy"), 1);
    EXPECT_EQ(std::count(gone.begin(), gone.end(), "Camera.OnDestroy"), 0);
    EXPECT_FALSE(towerRef);
    EXPECT_FALSE(levelRef);
    world().UnloadScene(world().GameScene());
    EXPECT_EQ(world().Scenes().size(), 1u) << "the game scene is never unloaded";
}

TEST_F(DestroyTest, WorldTeardownCallsOnDestroyOnEveryAwakeComponent) {
    HookJournal teardown;
    {
        // The app sits in an inner block so that its destructor has run before the counts below,
        // while the journal outside the block is still there to read.
        HeadlessApp run;
        SceneObject& root = run.GetWorld().CreateObject("Root");
        root.AddComponent<HookRecorder>(teardown);
        run.GetWorld().CreateObject("Child", &root).AddComponent<HookRecorder>(teardown);
        run.Step();
        teardown.Take();
    }
    EXPECT_EQ(teardown.Count("Root.OnDestroy"), 1);
    EXPECT_EQ(teardown.Count("Child.OnDestroy"), 1);
}

// Hooks that change the dying tree: each case says what the hook does and who must be left.
TEST_F(DestroyTest, ObjectsAddedToADyingTreeGoWithItAndNoParentIsLeftDangling) {
    struct Case {
        const char* name;
        // Runs in the OnDestroy of `hookOn`; returns the object that must be gone afterwards.
        std::function<SceneObject&(SceneObject& root, SceneObject& child, SceneObject& other)> act;
        // True puts the action into the child's OnDestroy instead of the root's. A parent's hooks
        // come before its children's, so the root's own OnDestroy is already over by then.
        bool hookOnChild;
    };
    const Case cases[] = {
        {"created under the dying object",
         [&](SceneObject& root, SceneObject&, SceneObject&) -> SceneObject& { return Make("Spark", &root); },
         false},
        {"created under a child that is not yet dying",
         [&](SceneObject&, SceneObject& child, SceneObject&) -> SceneObject& {
             return Make("Spark", &child);
         },
         false},
        {"created under the root after the root's hooks ran",
         [&](SceneObject& root, SceneObject&, SceneObject&) -> SceneObject& { return Make("Spark", &root); },
         true},
        {"moved in from outside",
         [&](SceneObject& root, SceneObject&, SceneObject& other) -> SceneObject& {
             // Stray starts under Other, so the move must also take it off Other's child list; the
             // ChildCount() check below would otherwise find 1.
             SceneObject& stray = Make("Stray", &other);
             stray.SetParent(&root);
             return stray;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& root = Make("Root");
        SceneObject& child = Make("Child", &root);
        SceneObject& other = Make("Other");
        Ref<SceneObject> added;
        SceneObject& hookOn = c.hookOnChild ? child : root;
        // The result is kept as a Ref because the object is deleted before the checks run, when a
        // raw pointer could no longer be tested.
        hookOn.GetComponent<HookRecorder>()->onDestroy = [&] { added = &c.act(root, child, other); };
        world().Destroy(root);
        app.Step();
        // An expired Ref keeps its handle, while one that was never set has slot 0. Both read as
        // false, so without this line the next check would also pass if the hook had not run.
        ASSERT_TRUE(added.Handle().slot != 0) << "the hook ran";
        EXPECT_FALSE(added) << "an object added to the dying tree goes with it";
        EXPECT_EQ(other.ChildCount(), 0u);
        EXPECT_EQ(world().GameScene().Objects().size(), 1u);
        // Other is the only survivor of a case, and removing it gives the next case an empty
        // scene.
        world().Destroy(other);
        app.Step();
        journal.Take();
    }
}

TEST_F(DestroyTest, ObjectPutUnderAnObjectThatIsAlreadyGoneIsDestroyedInstead) {
    // The first root is gone when the second's OnDestroy runs, but not yet deleted.
    SceneObject& first = Make("First");
    SceneObject& second = Make("Second");
    SceneObject* firstRaw = &first;
    SceneObject& bystander = world().CreateObject("Bystander");
    std::vector<Ref<SceneObject>> orphans;
    second.GetComponent<HookRecorder>()->onDestroy = [&] {
        ObjectTemplate copy;
        copy.name = "Copy";
        // The nested template makes Instantiate build a small tree, so the refusal is tested for
        // more than a single object.
        copy.children.push_back(ObjectTemplate{});
        for (SceneObject* o :
             {&world().CreateObject("Orphan", firstRaw), &world().Instantiate(copy, firstRaw)}) {
            EXPECT_EQ(o->Parent(), nullptr) << "a gone object takes no children";
            EXPECT_TRUE(o->IsDestroyPending());
            orphans.emplace_back(o);
        }
        // An existing object is treated like a new one: it ends up without a parent, and the
        // checks after Step() expect it to be destroyed as well.
        bystander.SetParent(firstRaw);
        EXPECT_EQ(bystander.Parent(), nullptr);
        orphans.emplace_back(&bystander);
    };
    // The order of these two calls matters: First has to be dealt with before Second's OnDestroy
    // hands out firstRaw.
    world().Destroy(first);
    world().Destroy(second);
    app.Step();
    // Orphan, Copy and Bystander make three, which also shows that the hook ran to its end.
    ASSERT_EQ(orphans.size(), 3u);
    for (const auto& orphan : orphans) EXPECT_FALSE(orphan);
    EXPECT_TRUE(world().GameScene().Objects().empty());
}

TEST_F(DestroyTest, ChildMovedOutOfTheDyingTreeBeforeItsHooksSurvivesWithItsNewParent) {
    SceneObject& root = Make("Root");
    SceneObject& child = Make("Child", &root);
    SceneObject& grandchild = Make("Grandchild", &child);
    SceneObject& keeper = Make("Keeper");
    child.SetLocalPosition({0.0f, 2.0f, 0.0f});
    // The child's world position is now (5, 0, 0) + (0, 2, 0) = (5, 2, 0). SetParent must preserve
    // it when the child moves to Keeper, as the EXPECT_NEAR checks confirm.
    root.SetPosition({5.0f, 0.0f, 0.0f});
    const Ref<SceneObject> childRef(&child);
    const Ref<SceneObject> grandchildRef(&grandchild);
    root.GetComponent<HookRecorder>()->onDestroy = [&] {
        EXPECT_TRUE(child.IsDestroyPending()) << "still in the dying tree";
        child.SetParent(&keeper);
        // Being pending follows from the tree the object hangs in, so it ends as soon as the child
        // has a parent that is not being destroyed.
        EXPECT_FALSE(child.IsDestroyPending());
    };
    journal.Take();
    world().Destroy(root);
    app.Step();
    ASSERT_TRUE(childRef);
    ASSERT_TRUE(grandchildRef) << "it went with the child it hangs from";
    EXPECT_EQ(child.Parent(), &keeper);
    EXPECT_EQ(keeper.ChildCount(), 1u);
    EXPECT_NEAR(child.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(child.Position().y, 2.0f, 1e-5f);
    // The child and grandchild get no OnDisable, although they were pending for part of the flush.
    EXPECT_EQ(journal.Take(), (Entries{"Root.OnDisable", "Root.OnDestroy"}));
    // The recorders of Child, Grandchild and Keeper remain, and searches find the rescued pair
    // again.
    EXPECT_EQ(world().FindObjectsOfType<HookRecorder>().size(), 3u);
}

TEST_F(DestroyTest, ADyingObjectCannotLeaveItsTree) {
    // Its own hooks have started: moving it to a live parent would leave that parent listing a
    // deleted child.
    SceneObject& root = Make("Root");
    SceneObject& child = Make("Child", &root);
    SceneObject& keeper = Make("Keeper");
    // Here each object tries to move itself from its own OnDestroy. In the test above the child
    // was moved earlier, from its parent's hook, and that was allowed.
    child.GetComponent<HookRecorder>()->onDestroy = [&] { child.SetParent(&keeper); };
    root.GetComponent<HookRecorder>()->onDestroy = [&] { root.SetParent(&keeper); };
    world().Destroy(root);
    app.Step();
    EXPECT_EQ(keeper.ChildCount(), 0u);
    EXPECT_EQ(world().GameScene().Objects().size(), 1u);
}

TEST_F(DestroyTest, ChildrenOfAnObjectBeingDestroyedAreHiddenFromSearches) {
    SceneObject& root = Make("Root");
    SceneObject& child = Make("Child", &root);
    world().Destroy(root);
    // Destroy was called on Root alone; a child counts as pending because an ancestor is.
    EXPECT_TRUE(child.IsDestroyPending());
    EXPECT_TRUE(world().FindObjectsOfType<HookRecorder>().empty());
    // A component added now never wakes, so it has nothing to undo.
    journal.Take();
    child.AddComponent<HookRecorder>(journal);
    app.Step();
    EXPECT_EQ(journal.Count("Child.Awake"), 0);
    // The one entry comes from the recorder added by Make(). The late recorder was never awake, so
    // it gets no OnDestroy, and a count of 2 would mean it did.
    EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
}

TEST_F(DestroyTest, TeardownSurvivesThrowingHooksAndDestroysWhatTheyCreate) {
    HookJournal teardown;
    LogCapture log;
    // Lives outside the block because it is read after the world is gone, when it must simply be
    // empty.
    Ref<SceneObject> made;
    {
        HeadlessApp run;
        World& w = run.GetWorld();
        // Rethrowing is switched on to make the case harder: an exception leaving a destructor
        // would normally end the program, so teardown has to log it, and Maker's hook must still
        // run.
        w.SetRethrowExceptions(true);
        SceneObject& thrower = w.CreateObject("Thrower");
        thrower.AddComponent<HookRecorder>(teardown).onDestroy = [] { throw std::runtime_error("jammed"); };
        SceneObject& maker = w.CreateObject("Maker");
        maker.AddComponent<HookRecorder>(teardown).onDestroy = [&] {
            // The world has to accept new objects while it is being torn down, and then destroy
            // those too.
            SceneObject& debris = w.CreateObject("Debris");
            debris.AddComponent<HookRecorder>(teardown);
            made = &debris;
        };
        run.Step();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "jammed"));
    EXPECT_EQ(teardown.Count("Maker.OnDestroy"), 1);
    EXPECT_EQ(teardown.Count("Debris.OnDestroy"), 1) << "made at teardown, destroyed at teardown";
    EXPECT_FALSE(made);
}

}  // namespace
}  // namespace platform
