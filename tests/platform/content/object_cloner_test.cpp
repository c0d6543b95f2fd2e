/*
 * Tests that cloning an object tree copies registered fields, redirects references that lead
 * inside the tree, and keeps those that lead out of it. The component used has object, component
 * and record-list references next to plain values, plus members it does not register, so a single
 * clone exercises each case. A second test clones an object with a component type that was not
 * registered and counts the warnings. Each test builds its tree in its own headless world, so no
 * objects carry over between them.
 */
#include "platform/content/object_cloner.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/content/reflection.h"
#include "platform/time/headless_app.h"

namespace {

using platform::Ref;
using platform::SceneObject;

struct Link {
    Ref<SceneObject> target;
    int weight = 0;
    static void Reflect(platform::TypeBuilder<Link>& t) {
        t.Field("target", &Link::target).Field("weight", &Link::weight);
    }
};
SIEGEBALL_RECORD(Link, "ClonerTestLink")

class Holder : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Holder>& t) {
        t.Field("speed", &Holder::speed)
            .Field("inner", &Holder::inner)
            .Field("outer", &Holder::outer)
            .Field("peer", &Holder::peer)
            .Field("links", &Holder::links);
    }
    void Awake() override { speedSeenByAwake = speed; }

    float speed = 1.0f;
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    Ref<Holder> peer;
    std::vector<Link> links;
    // Runtime state: not registered, so a copy starts from the default.
    int hits = 0;
    // Starts at -1, a value distinct from the default speed of 1 and the test's 7, so the check
    // can tell a missing Awake from one that ran before the fields were copied.
    float speedSeenByAwake = -1.0f;
};
SIEGEBALL_COMPONENT(Holder, "ClonerTestHolder")

class Unregistered : public platform::Component {};

TEST(ObjectCloner, CopyCarriesFieldsAndPointsInternalReferencesIntoTheCopy) {
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    SceneObject& outside = world.CreateObject("outside");
    SceneObject& root = world.CreateObject("root");
    root.SetLocalPosition({1, 2, 3});
    SceneObject& child = world.CreateObject("child", &root);
    Holder& rootHolder = root.AddComponent<Holder>();
    Holder& childHolder = child.AddComponent<Holder>();
    rootHolder.speed = 7.0f;
    rootHolder.hits = 5;
    rootHolder.inner = &child;
    rootHolder.outer = &outside;
    rootHolder.peer = &childHolder;
    // One list entry leads into the tree and one out of it, so both rules are checked inside
    // records nested in a vector.
    rootHolder.links = {{&child, 2}, {&outside, 3}};

    SceneObject& copy = platform::ObjectCloner::Clone(root);
    auto* copied = copy.GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copy.ChildCount(), 1u);
    SceneObject* copiedChild = copy.Child(0);
    EXPECT_NE(&copy, &root);
    EXPECT_EQ(copy.Position(), (platform::Vec3{1, 2, 3}));
    EXPECT_EQ(copied->speed, 7.0f);
    EXPECT_EQ(copied->speedSeenByAwake, 7.0f);
    EXPECT_EQ(copied->hits, 0);
    EXPECT_EQ(copied->inner.Get(), copiedChild);
    EXPECT_EQ(copied->outer.Get(), &outside);
    // The expected component belongs to the copied child; finding the original childHolder here
    // would mean the reference was copied unchanged.
    EXPECT_EQ(copied->peer.Get(), copiedChild->GetComponent<Holder>());
    ASSERT_EQ(copied->links.size(), 2u);
    EXPECT_EQ(copied->links[0].target.Get(), copiedChild);
    EXPECT_EQ(copied->links[0].weight, 2);
    EXPECT_EQ(copied->links[1].target.Get(), &outside);
}

TEST(ObjectCloner, UnregisteredComponentIsLeftOutWithAWarning) {
    platform::HeadlessApp app;
    SceneObject& root = app.GetWorld().CreateObject("root");
    root.AddComponent<Unregistered>();
    root.AddComponent<Holder>();
    platform::LogCapture log;
    SceneObject& copy = platform::ObjectCloner::Clone(root);
    EXPECT_EQ(copy.GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(copy.GetComponent<Holder>(), nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "not registered"), 1);
}

}  // namespace
