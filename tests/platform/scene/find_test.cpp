/*
 * Checks the ways to look up components and objects: across the world by type or interface, on an
 * object, in its children or parents, and by a path of names. World searches return active
 * components of loaded scenes, ordered by scene and then by creation. Component searches within a
 * tree also reach inactive children. The tests use a plain component and one that also implements
 * an interface unrelated to Component, so a lookup has to convert pointers correctly between the
 * two bases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

struct Targetable {
    virtual ~Targetable() = default;
    virtual std::string Label() const = 0;
};

// Has a Label() of its own but does not derive from Targetable, so a search for the interface must
// pass it over.
class Marker : public Component {
public:
    std::string Label() const { return GetObject().Name(); }
};

// Implements the interface second, so the interface pointer is offset from the component.
class Bastion : public Component, public Targetable {
public:
    std::string Label() const override { return "bastion " + GetObject().Name(); }
};

template <typename T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> names;
    // The dynamic_cast lets T be an interface that does not derive from Component. The result is
    // used unchecked, so each element must belong to a component.
    for (T* t : found) names.push_back(dynamic_cast<Component*>(t)->GetObject().Name());
    return names;
}

using Names_ = std::vector<std::string>;

TEST(FindObjectsOfType, ActiveOnlyInLoadOrderThenCreationOrder) {
    HeadlessApp app;
    World& world = app.GetWorld();
    world.CreateObject("g1").AddComponent<Marker>();
    Scene& level = world.CreateScene("Level");
    world.CreateObjectIn(level, "l1").AddComponent<Marker>();
    // Created after l1 but listed before it, because the game scene was loaded before Level.
    world.CreateObject("g2").AddComponent<Marker>();
    SceneObject& hidden = world.CreateObject("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    // Its own flag is on; only the inactive parent keeps it out of the results.
    world.CreateObject("underHidden", &hidden).AddComponent<Marker>();
    SceneObject& doomed = world.CreateObject("doomed");
    doomed.AddComponent<Marker>();
    world.Destroy(doomed);
    Scene& later = world.CreateScene("Later");
    world.CreateObjectIn(later, "x1").AddComponent<Marker>();
    // Created after x1 but listed before it, since Level precedes Later. Its two markers give two
    // entries.
    SceneObject& both = world.CreateObjectIn(level, "l2");
    both.AddComponent<Marker>();
    both.AddComponent<Marker>();
    world.CreateObject("plain");

    EXPECT_EQ(Names(world.FindObjectsOfType<Marker>()), (Names_{"g1", "g2", "l1", "l2", "l2", "x1"}));
    // The search reflects the unload at once, without a Step().
    world.UnloadScene(level);
    EXPECT_EQ(Names(world.FindObjectsOfType<Marker>()), (Names_{"g1", "g2", "x1"}));
    hidden.SetActive(true);
    // The two reactivated objects take their places by creation, ahead of x1. The doomed one stays
    // out although no frame has ended.
    EXPECT_EQ(Names(world.FindObjectsOfType<Marker>()), (Names_{"g1", "g2", "hidden", "underHidden", "x1"}));
    EXPECT_EQ(world.FindObjectOfType<Marker>()->GetObject().Name(), "g1");
    EXPECT_EQ(world.FindObjectOfType<Bastion>(), nullptr);
}

TEST(FindObjectsOfType, MovingToAnotherSceneKeepsCreationOrder) {
    HeadlessApp app;
    World& world = app.GetWorld();
    Scene& level = world.CreateScene("Level");
    SceneObject& first = world.CreateObjectIn(level, "first");
    first.AddComponent<Marker>();
    SceneObject& moved = world.CreateObject("moved");
    moved.AddComponent<Marker>();
    world.CreateObjectIn(level, "last").AddComponent<Marker>();
    // Moved was created between first and last, and it must be listed there instead of at the end
    // of its new scene.
    moved.SetParent(&first);
    EXPECT_EQ(&moved.GetScene(), &level);
    EXPECT_EQ(Names(world.FindObjectsOfType<Marker>()), (Names_{"first", "moved", "last"}));
}

TEST(FindObjectsOfType, FindsComponentsByInterface) {
    HeadlessApp app;
    World& world = app.GetWorld();
    world.CreateObject("left").AddComponent<Bastion>();
    world.CreateObject("marker").AddComponent<Marker>();
    SceneObject& right = world.CreateObject("right");
    right.AddComponent<Bastion>();
    const std::vector<Targetable*> found = world.FindObjectsOfType<Targetable>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Label(), "bastion left");
    EXPECT_EQ(found[1]->Label(), "bastion right");
    EXPECT_EQ(right.GetComponent<Targetable>(), found[1]);
    // Searching for the base class finds both Bastions and the Marker.
    EXPECT_EQ(world.FindObjectsOfType<Component>().size(), 3u);
}

TEST(ComponentRefs, InterfaceReferenceReadsEmptyAfterDestroy) {
    HeadlessApp app;
    World& world = app.GetWorld();
    SceneObject& tower = world.CreateObject("tower");
    Bastion& bastion = tower.AddComponent<Bastion>();
    const Ref<Targetable> target(&bastion);
    const Ref<Component> component(&bastion);
    const Ref<Bastion> exact = Ref<Bastion>(&bastion);
    EXPECT_EQ(target->Label(), "bastion tower");
    // The Targetable part lies at a different address from the Component part, so the Ref must
    // return the converted pointer and not the component's own address.
    EXPECT_EQ(target.Get(), static_cast<Targetable*>(&bastion));
    world.Destroy(tower);
    EXPECT_EQ(target->Label(), "bastion tower") << "until the end of the frame";
    app.Step();
    EXPECT_FALSE(target);
    EXPECT_FALSE(component);
    EXPECT_FALSE(exact);
    // Using an expired Ref throws instead of reading a deleted object.
    EXPECT_THROW((void)target->Label(), MissingReferenceError);
}

TEST(ComponentLookup, OnTheObjectInChildrenAndInParents) {
    HeadlessApp app;
    World& world = app.GetWorld();
    SceneObject& root = world.CreateObject("root");
    SceneObject& arm = world.CreateObject("arm", &root);
    SceneObject& hand = world.CreateObject("hand", &arm);
    Bastion& deep = hand.AddComponent<Bastion>();
    Marker& top = root.AddComponent<Marker>();
    arm.SetActive(false);
    EXPECT_EQ(root.GetComponent<Bastion>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Targetable>(), &deep) << "inactive children are searched";
    EXPECT_EQ(hand.GetComponentInParent<Marker>(), &top);
    // The search upwards begins with the object itself, so hand finds its own Bastion.
    EXPECT_EQ(hand.GetComponentInParent<Bastion>(), &deep);
    // GetComponent looks only at the component's own object, and the Marker sits two levels up on
    // root.
    EXPECT_EQ(deep.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.Find("arm/hand"), &hand);
    EXPECT_EQ(root.Find("arm/foot"), nullptr);
    std::vector<Targetable*> all;
    // The element type of the vector selects what is searched for.
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all, std::vector<Targetable*>{&deep});
}

}  // namespace
}  // namespace platform
