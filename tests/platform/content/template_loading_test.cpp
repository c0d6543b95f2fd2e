/*
 * Tests building objects from template files and reading typed data files through the content
 * loader. Instantiate resolves a file together with the templates it nests, applies each
 * instance's overrides and returns live objects; LoadTemplate returns a tree that can be
 * instantiated repeatedly, and LoadData a typed record. The expected numbers come from the fixture
 * files under the content root, so a change to those files has to be matched here. The tests on
 * the library watch its parse count to show that files are cached, also between worlds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content_test_types.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;
using content_test::Body;
using content_test::Probe;
using platform::SceneObject;
using platform::Vec3;

const fs::path kGood = fs::path(SIEGEBALL_TEST_DATA) / "content/good";

class TemplateLoading : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetRethrowExceptions(true);
        loader.SetContentRoot(kGood);
    }

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
};

TEST_F(TemplateLoading, NestedInstancesTakeTheirOverrides) {
    SceneObject& stack = loader.Instantiate({"templates/stack.json"});
    ASSERT_EQ(stack.ChildCount(), 2u);
    SceneObject& bottom = *stack.Child(0);
    SceneObject& top = *stack.Child(1);
    EXPECT_EQ(bottom.Name(), "Bottom");
    EXPECT_EQ(top.Name(), "Top");
    // Placement: the template root's own unless the instance says otherwise.
    EXPECT_EQ(bottom.LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(top.LocalPosition(), Vec3(0, 2, 0));

    Body* bottomBody = bottom.GetComponent<Body>();
    Body* topBody = top.GetComponent<Body>();
    ASSERT_NE(bottomBody, nullptr);
    ASSERT_NE(topBody, nullptr);
    EXPECT_EQ(bottomBody->mass, 5.0f);
    // The two instances share one template, so different masses show that an override stays with
    // its instance.
    EXPECT_EQ(topBody->mass, 9.0f);
    EXPECT_FALSE(topBody->kinematic);
    // The template's own reference stays inside each copy; the override's points where the
    // outer file says.
    EXPECT_EQ(bottomBody->partner.Get(), bottomBody);
    EXPECT_EQ(topBody->partner.Get(), bottomBody);

    SceneObject* bottomLid = bottom.Find("Lid");
    // The override renamed this lid, so it is found under the new name.
    SceneObject* topLid = top.Find("Open lid");
    ASSERT_NE(bottomLid, nullptr);
    ASSERT_NE(topLid, nullptr);
    EXPECT_TRUE(bottomLid->IsActiveSelf());
    EXPECT_FALSE(topLid->IsActiveSelf());
    EXPECT_EQ(topLid->GetComponent<Body>()->mass, 0.5f);

    // References from the outer file into its instances, by id paths.
    Probe* probe = stack.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->target.Get(), bottomLid);
    EXPECT_EQ(probe->body.Get(), topBody);
}

TEST_F(TemplateLoading, OverridesReachThroughInstancesOfInstances) {
    SceneObject& tower = loader.Instantiate({"templates/tower.json"});
    ASSERT_EQ(tower.ChildCount(), 1u);
    SceneObject& stack = *tower.Child(0);
    // Added to the instance root: a component after the template's own and a child after its children.
    ASSERT_EQ(stack.Components().size(), 2u);
    EXPECT_NE(stack.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(stack.GetComponent<Body>()->mass, 42.0f);
    ASSERT_EQ(stack.ChildCount(), 3u);
    EXPECT_EQ(stack.Child(2)->Name(), "Flag");

    Body* topBody = stack.Find("Top")->GetComponent<Body>();
    // Both levels override the same Body: the outer one sets kinematic and must leave the mass of
    // 9 set further in.
    EXPECT_TRUE(topBody->kinematic);  // from the tower
    EXPECT_EQ(topBody->mass, 9.0f);   // from the stack, under the tower's override
    EXPECT_EQ(stack.Find("Bottom/Lid")->LocalPosition(), Vec3(0, 3, 0));
    EXPECT_EQ(stack.Find("Top/Open lid")->LocalPosition(), Vec3(0, 0.5f, 0));
}

TEST_F(TemplateLoading, RecordOverridesMergeFieldByFieldAndDefaultsStand) {
    SceneObject& variant = loader.Instantiate({"templates/squad_variant.json"});
    Probe* probe = variant.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(variant.Name(), "Squad");
    EXPECT_EQ(probe->label, "variant");
    EXPECT_EQ(probe->stats.health, 30);
    EXPECT_EQ(probe->stats.armour, 0.75f);
    EXPECT_EQ(probe->stats.mood, content_test::Mood::Sleepy);
    EXPECT_EQ(probe->count, 1);
    // Never authored: the constructor's values.
    EXPECT_EQ(probe->speed, 2.0f);
    EXPECT_EQ(probe->direction, Vec3(0, 0, 1));
    EXPECT_TRUE(probe->numbers.empty());
}

TEST_F(TemplateLoading, EachCopyPointsIntoItselfAndAwakeSeesEveryField) {
    auto tree = loader.LoadTemplate({"templates/probe.json"});
    // Two copies come from one tree: a reference resolved once and shared would make the second
    // copy point into the first.
    SceneObject& first = world.Instantiate(*tree);
    SceneObject& second = world.Instantiate(*tree);

    for (SceneObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
        Probe* probe = copy->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        SceneObject* eye = copy->Find("Eye");
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(probe->target.Get(), eye);
        EXPECT_EQ(probe->body.Get(), eye->GetComponent<Body>());
        // The reference holds a Damageable pointer, which may differ in address from the Body
        // pointer when a class has several bases, hence the cast before comparing.
        EXPECT_EQ(probe->damageable.Get(), static_cast<content_test::Damageable*>(eye->GetComponent<Body>()));
        ASSERT_EQ(probe->waypoints.size(), 3u);
        EXPECT_EQ(probe->waypoints[0].Get(), eye);
        // An empty entry keeps its place in the list, so the entries after it do not shift.
        EXPECT_FALSE(probe->waypoints[1]);
        EXPECT_EQ(probe->waypoints[2].Get(), copy);
        EXPECT_EQ(probe->spawn.path, "templates/crate.json");

        EXPECT_TRUE(probe->awakeSawTarget);
        EXPECT_TRUE(probe->awakeSawBody);
        EXPECT_EQ(probe->awakeSawSpeed, 4.5f);
        EXPECT_EQ(probe->awakeSawNumbers, 3u);
        EXPECT_EQ(probe->mood, content_test::Mood::Angry);
        EXPECT_EQ(probe->stats.health, 25);
        EXPECT_EQ(probe->stats.armour, 0.5f);
    }

    // Destroying one copy leaves the other's references whole.
    Probe* survivor = second.GetComponent<Probe>();
    world.Destroy(first);
    // Steps once so that any destruction put off to the frame is done before the surviving copy is
    // looked at.
    app.Step(1);
    EXPECT_EQ(survivor->target.Get(), second.Find("Eye"));
}

TEST(ContentLibraryCache, EachFileIsParsedOnce) {
    platform::ContentLibrary library(kGood);
    auto tower = library.LoadTemplate({"templates/tower.json"});
    // Tower, stack and crate: the crate is instanced twice but read once.
    EXPECT_EQ(library.ParseCount(), 3u);
    auto stack = library.LoadTemplate({"templates/stack.json"});
    // A repeated load has to compare equal to the first and leave the count at 3.
    EXPECT_EQ(library.LoadTemplate({"templates/tower.json"}), tower);
    EXPECT_EQ(library.LoadTemplate({"templates/stack.json"}), stack);
    EXPECT_EQ(library.ParseCount(), 3u);
    // Prefetch and LoadScene name the same file, so together they add one parse, taking the count
    // from 3 to 4; any template the scene nests must already be cached.
    library.Prefetch("scenes/level.json");
    library.LoadScene({"scenes/level.json"});
    EXPECT_EQ(library.ParseCount(), 4u);
}

TEST(ContentLibraryCache, WorldsSharingALibraryShareItsParses) {
    // The library is owned jointly, so it outlives each app in the loop and the second world finds
    // the crate already parsed.
    auto library = std::make_shared<platform::ContentLibrary>(kGood);
    for (int i = 0; i < 2; ++i) {
        platform::HeadlessApp app;
        auto& loader = app.GetWorld().Service<platform::ContentLoader>();
        loader.SetLibrary(library);
        loader.Instantiate({"templates/crate.json"});
    }
    EXPECT_EQ(library->ParseCount(), 1u);
}

TEST_F(TemplateLoading, DataAssetsLoadAsTypedRecords) {
    auto team = loader.LoadData<content_test::TeamData>({"data/team.json"});
    EXPECT_EQ(team->title, "Reds");
    EXPECT_EQ(team->size, 3);
    EXPECT_EQ(team->mood, content_test::Mood::Angry);
    ASSERT_EQ(team->members.size(), 2u);
    EXPECT_EQ(team->members[0].health, 4);
    EXPECT_EQ(team->members[0].armour, 0.5f);
    EXPECT_EQ(team->members[1].health, 10);
    EXPECT_EQ(team->members[1].mood, content_test::Mood::Sleepy);
    EXPECT_EQ(team->warrior.path, "templates/crate.json");
    EXPECT_EQ(team->colour, platform::Color(1, 0, 0, 1));
    EXPECT_EQ(loader.LoadData<content_test::TeamData>({"data/team.json"}), team);

    try {
        // The file holds a TeamData record, so asking for another record type must fail, and the
        // error has to name both the file and the place in it.
        loader.LoadData<content_test::OtherData>({"data/team.json"});
        // Reached only if nothing was thrown; without it the missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const platform::ContentError& e) {
        EXPECT_EQ(e.File(), "data/team.json");
        EXPECT_EQ(e.Pointer(), "/record");
    }
    // File kinds are checked both ways: a template is not data, and data is not a template.
    EXPECT_THROW(loader.LoadData<content_test::TeamData>({"templates/crate.json"}), platform::ContentError);
    EXPECT_THROW(loader.LoadTemplate({"data/team.json"}), platform::ContentError);
}

TEST(ContentLoaderSetup, LoadingWithoutAContentRootIsAnError) {
    platform::HeadlessApp app;
    auto& loader = app.GetWorld().Service<platform::ContentLoader>();
    // Uses its own app, since the fixture would already have set a root.
    EXPECT_THROW(loader.LoadTemplate({"templates/crate.json"}), platform::InvalidOperationError);
    // A missing folder is rejected when the root is set, before any file is asked for.
    EXPECT_THROW(loader.SetContentRoot(kGood / "no-such-folder"), platform::ArgumentError);
}

}  // namespace
