/*
 * Checks which of Awake, OnEnable and OnDisable run, and in what order, when an object's effective
 * active state changes by its own flag, through an ancestor or by reparenting. Recorders on the
 * objects append to a journal, and Take() hands back the entries and empties it, so a comparison
 * covers only what happened since the previous Take(). An exact list therefore also proves that
 * nothing extra ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/hook_journal.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Entries = std::vector<std::string>;

TEST(Activation, AwakeOnceAndEnableDisablePairedOnTheObjectItself) {
    HookJournal journal;
    HeadlessApp app;
    SceneObject& tower = app.GetWorld().CreateObject("Tower");
    tower.AddComponent<HookRecorder>(journal);
    EXPECT_EQ(journal.Take(), (Entries{"Tower.Awake", "Tower.OnEnable"}));
    tower.SetActive(false);
    // A repeated call changes no state, so the list below holds one OnDisable, not two.
    tower.SetActive(false);
    EXPECT_EQ(journal.Take(), (Entries{"Tower.OnDisable"}));
    tower.SetActive(true);
    tower.SetActive(true);
    // Awake is absent because it already ran when the recorder was added.
    EXPECT_EQ(journal.Take(), (Entries{"Tower.OnEnable"}));
}

// Parent P, child C, grandchild G; each step toggles one flag and lists the hooks it causes
// and who is then active in the hierarchy.
TEST(Activation, TogglingParentsPairsEnableAndDisableDownTheTree) {
    HookJournal journal;
    HeadlessApp app;
    World& world = app.GetWorld();
    SceneObject& p = world.CreateObject("P");
    SceneObject& c = world.CreateObject("C", &p);
    SceneObject& g = world.CreateObject("G", &c);
    // G is off before it gets its recorder, which holds its Awake back until the third step below.
    g.SetActive(false);
    for (SceneObject* o : {&p, &c, &g}) o->AddComponent<HookRecorder>(journal);
    EXPECT_EQ(journal.Take(), (Entries{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"})) << "G sleeps";

    struct Step {
        SceneObject* object;
        bool active;
        Entries hooks;
        bool pActive, cActive, gActive;
    };
    // The rows share three objects and each starts from the state the previous one left, so their
    // order matters. G's Awake, for example, appears only in the third row; when G comes back
    // later it gets OnEnable alone.
    const Step steps[] = {
        {&p, false, {"P.OnDisable", "C.OnDisable"}, false, false, false},
        {&p, true, {"P.OnEnable", "C.OnEnable"}, true, true, false},
        {&g, true, {"G.Awake", "G.OnEnable"}, true, true, true},
        {&p, false, {"P.OnDisable", "C.OnDisable", "G.OnDisable"}, false, false, false},
        // Changes below an inactive parent call nothing now...
        {&c, false, {}, false, false, false},
        {&g, false, {}, false, false, false},
        {&g, true, {}, false, false, false},
        // ...and are honoured when the parent comes back.
        {&p, true, {"P.OnEnable"}, true, false, false},
        {&c, true, {"C.OnEnable", "G.OnEnable"}, true, true, true},
        {&c, false, {"C.OnDisable", "G.OnDisable"}, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.object->Name() + (s.active ? " on" : " off"));
        s.object->SetActive(s.active);
        EXPECT_EQ(journal.Take(), s.hooks);
        EXPECT_EQ(p.IsActiveInHierarchy(), s.pActive);
        EXPECT_EQ(c.IsActiveInHierarchy(), s.cActive);
        EXPECT_EQ(g.IsActiveInHierarchy(), s.gActive);
    }
    // Own flags are independent of the ancestors': G is still on by itself although C keeps it
    // inactive.
    EXPECT_TRUE(g.IsActiveSelf());
    EXPECT_FALSE(c.IsActiveSelf());
}

TEST(Activation, ComponentOnAnInactiveObjectWakesWhenActivated) {
    HookJournal journal;
    HeadlessApp app;
    SceneObject& parent = app.GetWorld().CreateObject("Parent");
    parent.SetActive(false);
    SceneObject& child = app.GetWorld().CreateObject("Child", &parent);
    // Passing true records per-frame hooks too, so an empty journal after two frames also rules
    // out updates.
    auto& recorder = child.AddComponent<HookRecorder>(journal, true);
    EXPECT_FALSE(recorder.IsAwake());
    app.Step(2);
    EXPECT_TRUE(journal.Take().empty()) << "no hooks, no updates while inactive";
    parent.SetActive(true);
    EXPECT_EQ(journal.Take(), (Entries{"Child.Awake", "Child.OnEnable"}));
    app.Step();
    EXPECT_EQ(journal.Take(), (Entries{"Child.FixedUpdate", "Child.Update", "Child.LateUpdate"}));
}

TEST(Activation, ReparentingUnderAnInactiveParentDisables) {
    HookJournal journal;
    HeadlessApp app;
    World& world = app.GetWorld();
    SceneObject& closed = world.CreateObject("Closed");
    closed.SetActive(false);
    SceneObject& open = world.CreateObject("Open");
    SceneObject& item = world.CreateObject("Item");
    item.AddComponent<HookRecorder>(journal);
    journal.Take();
    item.SetParent(&closed);
    EXPECT_EQ(journal.Take(), (Entries{"Item.OnDisable"}));
    item.SetParent(&open);
    EXPECT_EQ(journal.Take(), (Entries{"Item.OnEnable"}));
    // Open and the scene root are both active, so this move leaves the effective state unchanged
    // and calls no hook.
    item.SetParent(nullptr);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(item.IsActiveInHierarchy());
}

TEST(Activation, DeactivatingInOnEnableStopsTheRestFromEnabling) {
    HookJournal journal;
    HeadlessApp app;
    SceneObject& door = app.GetWorld().CreateObject("Door");
    // Adding both recorders while the door is off makes a single SetActive(true) wake them
    // together.
    door.SetActive(false);
    auto& first = door.AddComponent<HookRecorder>(journal);
    door.AddComponent<HookRecorder>(journal);
    // This runs nested inside the outer SetActive(true), after both Awakes but before the second
    // recorder is enabled.
    first.onEnable = [&] { door.SetActive(false); };
    door.SetActive(true);
    // The first component's OnEnable closes the door again; the second never opened, so it
    // gets no OnDisable either.
    EXPECT_EQ(journal.Take(), (Entries{"Door.Awake", "Door.Awake", "Door.OnEnable", "Door.OnDisable"}));
}

}  // namespace
}  // namespace platform
