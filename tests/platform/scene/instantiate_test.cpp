/*
 * Checks how a template tree becomes live objects and what remains when that fails halfway.
 * Instantiate creates the parts, runs each configure function with a map from template nodes to
 * the new instances, and only then calls Awake and OnEnable, so hooks see finished fields and
 * references. When a create or configure function throws, the exception reaches the caller, the
 * partial copy disappears without any of its hooks running, and other objects and the current
 * frame are left alone. The test turret journals its configure step and hooks to make that order
 * visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/scene/hook_journal.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Entries = std::vector<std::string>;

// A component with a field set by the template and a reference to another part of the copy.
class Turret : public Component {
public:
    explicit Turret(HookJournal& journal) : journal_(journal) {}
    // Writes the partner's range as well as its own, so the entry shows whether the other turret
    // was configured before this Awake. Without a partner it prints -1.
    void Awake() override {
        journal_.Add(GetObject().Name() + ".Awake range=" + std::to_string(range) +
                     " partner range=" + std::to_string(partner ? partner->range : -1));
    }
    void OnEnable() override { journal_.Add(GetObject().Name() + ".OnEnable"); }
    void OnDestroy() override { journal_.Add(GetObject().Name() + ".OnDestroy"); }

    int range = 0;
    Ref<Turret> partner;
    Ref<SceneObject> muzzle;

private:
    HookJournal& journal_;
};

// Bundles a factory with a configure function. Both capture the journal by reference, so it must
// outlive the template and its copies. The node numbers stay plain indexes until configure looks
// them up in the map of the copy being made, which is how one template can serve many copies.
ComponentTemplate TurretPart(HookJournal& journal, int range, std::size_t partnerNode,
                             std::size_t muzzleNode) {
    return {"Turret", [&journal] { return std::make_unique<Turret>(journal); },
            [&journal, range, partnerNode, muzzleNode](Component& c, const InstanceMap& map) {
                auto& turret = dynamic_cast<Turret&>(c);
                journal.Add(c.GetObject().Name() + ".configure");
                turret.range = range;
                // Takes the first component of the partner node. A component of another type would
                // give a null partner, whereas the reference cast above would throw.
                turret.partner = dynamic_cast<Turret*>(map.ComponentAt(partnerNode, 0));
                turret.muzzle = map.ObjectAt(muzzleNode);
            }};
}

// Node 0 "Base" (a turret pointing at node 2's turret), node 1 "Muzzle", node 2 "Top" (a
// turret pointing back at node 0's).
ObjectTemplate TurretTemplate(HookJournal& journal) {
    ObjectTemplate base;
    base.name = "Base";
    base.position = {1, 2, 3};
    // Range 10, partner at node 2 (Top), muzzle at node 1.
    base.components.push_back(TurretPart(journal, 10, 2, 1));
    ObjectTemplate muzzle;
    muzzle.name = "Muzzle";
    muzzle.position = {0, 0, 1};
    ObjectTemplate top;
    top.name = "Top";
    top.components.push_back(TurretPart(journal, 20, 0, 1));
    // The order of these two calls decides the node numbers: swapping them would make Top node 1
    // and break the references above.
    base.children.push_back(muzzle);
    base.children.push_back(top);
    return base;
}

TEST(Instantiate, AwakeRunsOnlyAfterEveryComponentIsConfigured) {
    HookJournal journal;
    HeadlessApp app;
    SceneObject& copy = app.GetWorld().Instantiate(TurretTemplate(journal));
    // The three phases do not overlap: both parts are configured, then both wake, then both are
    // enabled. Base can therefore already read Top's range of 20 in its own Awake.
    EXPECT_EQ(journal.Take(),
              (Entries{"Base.configure", "Top.configure", "Base.Awake range=10 partner range=20",
                       "Top.Awake range=20 partner range=10", "Base.OnEnable", "Top.OnEnable"}));
    EXPECT_EQ(copy.ChildCount(), 2u);
    EXPECT_TRUE(copy.Position() == Vec3(1, 2, 3));
    // Muzzle's local (0, 0, 1) is added to Base's (1, 2, 3).
    EXPECT_TRUE(copy.Find("Muzzle")->Position() == Vec3(1, 2, 4));
}

TEST(Instantiate, ReferencesInsideTheTemplatePointIntoEachCopy) {
    HookJournal journal;
    HeadlessApp app;
    const ObjectTemplate tree = TurretTemplate(journal);
    SceneObject& first = app.GetWorld().Instantiate(tree);
    SceneObject& second = app.GetWorld().Instantiate(tree);
    for (SceneObject* copy : {&first, &second}) {
        auto* base = copy->GetComponent<Turret>();
        auto* top = copy->Find("Top")->GetComponent<Turret>();
        // Sharing one template must not link the copies: a partner taken from the other copy would
        // fail here.
        EXPECT_EQ(base->partner.Get(), top);
        EXPECT_EQ(top->partner.Get(), base);
        EXPECT_EQ(base->muzzle.Get(), copy->Find("Muzzle"));
        EXPECT_EQ(top->muzzle.Get(), copy->Find("Muzzle"));
    }
}

TEST(Instantiate, UnderAParentThePlacementIsLocal) {
    HookJournal journal;
    HeadlessApp app;
    SceneObject& holder = app.GetWorld().CreateObject("Holder");
    holder.SetPosition({10, 0, 0});
    holder.SetRotation(Quat::Euler(0, 90, 0));
    SceneObject& copy = app.GetWorld().Instantiate(TurretTemplate(journal), &holder);
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_TRUE(copy.LocalPosition() == Vec3(1, 2, 3));
    // Local +z of the holder is world +x.
    EXPECT_TRUE(copy.Position() == Vec3(13, 2, -1));
}

TEST(Instantiate, InactiveTemplateWakesWhenActivated) {
    HookJournal journal;
    HeadlessApp app;
    ObjectTemplate tree = TurretTemplate(journal);
    // Child 1 is Top. An inactive part is still created and configured, which is why Base can
    // report a partner range of 20 before Top has woken.
    tree.children[1].active = false;
    SceneObject& copy = app.GetWorld().Instantiate(tree);
    EXPECT_EQ(journal.Take(), (Entries{"Base.configure", "Top.configure",
                                       "Base.Awake range=10 partner range=20", "Base.OnEnable"}));
    copy.Find("Top")->SetActive(true);
    EXPECT_EQ(journal.Take(), (Entries{"Top.Awake range=20 partner range=10", "Top.OnEnable"}));
}

struct Failure {
    const char* name;
    // Selects which function throws: create when true, configure when false.
    bool inCreate;
    std::size_t node;
};

TEST(Instantiate, AFailureLeavesNothingInTheScene) {
    const Failure failures[] = {{"configure of the root", false, 0},
                                {"configure of a child", false, 2},
                                {"create of a child", true, 2}};
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        HookJournal journal;
        HeadlessApp app;
        World& world = app.GetWorld();
        SceneObject& holder = world.CreateObject("Holder");
        ObjectTemplate tree = TurretTemplate(journal);
        // Node 0 is the tree itself and node n is child n - 1, so node 2 is children[1], Top. This
        // holds only while the children have no children of their own.
        ObjectTemplate* broken = f.node == 0 ? &tree : &tree.children[f.node - 1];
        if (f.inCreate) {
            broken->components.front().create = []() -> std::unique_ptr<Component> {
                throw std::runtime_error("no such turret");
            };
        } else {
            broken->components.front().configure = [](Component&, const InstanceMap&) {
                throw std::runtime_error("bad range");
            };
        }
        // The cast gives both list elements the same type, which the loop needs to deduce the
        // list. The attempts cover a copy at the scene root and one under a parent.
        for (SceneObject* parent : {static_cast<SceneObject*>(nullptr), &holder}) {
            EXPECT_THROW(world.Instantiate(tree, parent), std::runtime_error);
        }
        EXPECT_EQ(world.GameScene().Objects().size(), 1u);
        EXPECT_EQ(holder.ChildCount(), 0u);
        EXPECT_TRUE(world.FindObjectsOfType<Turret>().empty());
        // Runs a whole frame, so a hook that was merely put off until the flush would show up in
        // the journal too.
        app.Step();
        const Entries hooks = journal.Take();
        for (const std::string& entry : hooks) {
            // ".configure" has 10 characters, so it must end the entry: in "Base.configure", 14
            // long, it is found at 4. Entries from Awake, OnEnable or OnDestroy do not contain it,
            // and find() then returns npos, which does not match.
            EXPECT_EQ(entry.find(".configure"), entry.size() - 10) << "no hook may run: " << entry;
        }
    }
}

TEST(Instantiate, AFailureDoesNotTouchOtherObjectsWaitingToBeDestroyed) {
    HookJournal journal;
    HeadlessApp app;
    World& world = app.GetWorld();
    SceneObject& empty = world.CreateObject("Empty");
    SceneObject& recorded = world.CreateObject("Recorded");
    recorded.AddComponent<HookRecorder>(journal);
    // One waiting object has a component and the other has none, so both kinds are checked. The
    // rollback may remove only what the failed call made, not flush what was already waiting.
    const Ref<SceneObject> emptyRef(&empty), recordedRef(&recorded);
    world.Destroy(empty);
    world.Destroy(recorded);
    ObjectTemplate tree = TurretTemplate(journal);
    tree.components.front().configure = [](Component&, const InstanceMap&) {
        throw std::runtime_error("bad");
    };
    EXPECT_THROW(world.Instantiate(tree), std::runtime_error);
    EXPECT_TRUE(emptyRef) << "destroyed only at the end of the frame";
    EXPECT_EQ(emptyRef->Name(), "Empty");
    app.Step();
    EXPECT_FALSE(emptyRef);
    EXPECT_FALSE(recordedRef);
    EXPECT_EQ(journal.Count("Recorded.OnDestroy"), 1);
}

TEST(Instantiate, AFailureEndsSequencesItsComponentsStarted) {
    HookJournal journal;
    HeadlessApp app;
    World& world = app.GetWorld();
    ObjectTemplate tree = TurretTemplate(journal);
    struct Ticking {
        // The journal comes in as a parameter because a coroutine keeps its parameters in its
        // frame, while the captures of a temporary lambda would be gone when it resumes.
        static Sequence Tick(HookJournal& j) {
            for (;;) {
                co_await NextFrame();
                j.Add("tick");
            }
        }
    };
    // Base is configured before Top, so the sequence is already running when Top's configure
    // throws. The rollback has to end it at once, before the next Step().
    tree.components.front().configure = [&journal](Component& c, const InstanceMap&) {
        c.StartSequence(Ticking::Tick(journal));
    };
    tree.children[1].components.front().configure = [](Component&, const InstanceMap&) {
        throw std::runtime_error("bad");
    };
    EXPECT_THROW(world.Instantiate(tree), std::runtime_error);
    EXPECT_EQ(world.Sequences().Count(), 0u);
    app.Step(3);
    EXPECT_EQ(journal.Count("tick"), 0);
}

TEST(Instantiate, AFailureInsideUpdateLeavesTheFrameIntact) {
    HookJournal journal;
    HeadlessApp app;
    World& world = app.GetWorld();
    ObjectTemplate tree = TurretTemplate(journal);
    tree.children[1].components.front().configure = [](Component&, const InstanceMap&) {
        throw std::runtime_error("bad");
    };
    std::vector<SceneObject*> others;
    SceneObject& spawner = world.CreateObject("Spawner");
    spawner.AddComponent<HookRecorder>(journal, true).onUpdate = [&] {
        EXPECT_THROW(world.Instantiate(tree), std::runtime_error);
    };
    // These come after the spawner, so their Update is still due when the failed copy is rolled
    // back in the middle of the frame.
    for (int i = 0; i < 5; ++i) world.CreateObject("Other").AddComponent<HookRecorder>(journal, true);
    journal.Take();
    app.Step();
    // Exactly five means that the rollback made the frame neither skip a component nor run one
    // twice.
    EXPECT_EQ(journal.Count("Other.Update"), 5);
    EXPECT_EQ(journal.Count("Other.LateUpdate"), 5);
    // The spawner and the five others; nothing of the failed copy is left.
    EXPECT_EQ(world.GameScene().Objects().size(), 6u);
}

}  // namespace
}  // namespace platform
