/*
 * Feeds faulty content to the loader and checks that each error names the file and the JSON
 * pointer of the fault, and that the world keeps just the scenes and objects it had. Errors come
 * out in two ways: Instantiate throws a ContentError, while LoadSceneAsync passes a Failed result
 * with the text to its callback. One table of fixtures runs through both. The other tests cover a
 * scene that fails while being built and repeated loads of one broken file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content_test_types.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;

// A copy of the bad fixtures in a fresh folder, with what cannot sit in the repository: a
// symbolic link that leads out of the root and a file over the size limit.
class BadContentRoot {
public:
    // Puts the content root and the outside folder side by side under one base. The link then
    // leads to a file that exists and is well formed, so its place outside the root is the only
    // reason to refuse it.
    BadContentRoot() {
        std::string pattern = (fs::temp_directory_path() / "siegeball-bad-content-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X characters in place, so it needs the
        // string's own writable buffer. Each run gets a folder of its own.
        base_ = mkdtemp(pattern.data());
        root_ = base_ / "assets";
        fs::copy(fs::path(SIEGEBALL_TEST_DATA) / "content/bad", root_, fs::copy_options::recursive);
        fs::create_directories(base_ / "outside");
        std::ofstream(base_ / "outside/outside.json")
            << R"({"type": "template", "root": {"name": "Outside"}})";
        fs::create_directory_symlink(base_ / "outside", root_ / "link");
        std::ofstream big(root_ / "big.json");
        big << R"({"type": "template", "root": {"name": "Big"}})";
        // Trailing spaces are legal JSON, so the size, 8 MiB plus the template text, is the only
        // fault of this file.
        big << std::string(8 * 1024 * 1024, ' ');
    }
    ~BadContentRoot() {
        // With an error_code, file errors do not throw, and an exception leaving a destructor
        // would end the whole test program. remove_all deletes the link itself and does not follow
        // it.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path base_;
    fs::path root_;
};

std::size_t ObjectCount(platform::World& world) {
    std::size_t count = 0;
    for (platform::Scene* scene : world.Scenes()) count += scene->Objects().size();
    return count;
}

std::string DeepPointer() {
    // Five containers lead to the field; arrays 6 to 64 fit the limit, the 65th does not.
    std::string pointer = "/root/components/0/fields/numbers";
    // The numbers array is container 6, so 59 steps down lead to container 65, the first one over
    // the limit.
    for (int i = 0; i < 59; ++i) pointer += "/0";
    return pointer;
}

// fixture is the file asked for and file is the one blamed; they differ when the fault lies in a
// file reached from the first. An empty pointer means the file as a whole. scene selects
// LoadSceneAsync instead of Instantiate.
struct BadCase {
    const char* fixture;
    bool scene;
    std::string file;
    std::string pointer;
    const char* message;
};

TEST(BadContent, EveryFaultNamesItsFileAndPointerAndBuildsNothing) {
    // The blame goes to the file that holds the faulty text. For cycle_a.json that is
    // cycle_b.json, whose instance entry closes the loop; for instances_broken.json it is
    // unknown_field.json. A bad override is charged to the file that overrides, not to the
    // template.
    const std::vector<BadCase> cases = {
        {"malformed.json", false, "malformed.json", "/root/components/0/fields", "malformed JSON"},
        {"unknown_component.json", false, "unknown_component.json", "/root/components/1/type",
         "NoSuchComponent"},
        {"unknown_field.json", false, "unknown_field.json", "/root/components/0/fields/weight",
         "unknown field"},
        {"wrong_type.json", false, "wrong_type.json", "/root/children/0/components/0/fields/direction/1",
         "expected a number"},
        {"out_of_range.json", false, "out_of_range.json", "/root/components/0/fields/small", "out of range"},
        {"missing_id.json", false, "missing_id.json", "/root/components/0/fields/waypoints/1/ref",
         "'nobody'"},
        {"wrong_component_ref.json", false, "wrong_component_ref.json", "/root/components/1/fields/body/ref",
         "not a content_test::Body"},
        {"missing_file.json", false, "missing_file.json", "/root/children/0/instance", "no content file"},
        {"missing_asset.json", false, "missing_asset.json", "/root/components/0/fields/spawn",
         "no content file"},
        {"absent.json", false, "absent.json", "", "no content file"},
        {"cycle_a.json", false, "cycle_b.json", "/root/children/0/children/0/instance",
         "cycle_a.json -> cycle_b.json -> cycle_a.json"},
        {"absolute_path.json", false, "absolute_path.json", "/root/children/0/instance", "absolute"},
        {"parent_path.json", false, "parent_path.json", "/root/components/0/fields/spawn", "'..'"},
        {"escape_link.json", false, "escape_link.json", "/root/children/0/instance",
         "outside the content root"},
        {"big.json", false, "big.json", "", "over the limit"},
        {"too_deep.json", false, "too_deep.json", DeepPointer(), "deeper than 64"},
        {"repeated_key.json", false, "repeated_key.json", "/root/components/0/fields/mass", "repeated key"},
        {"bad_override.json", false, "bad_override.json", "/root/children/0/overrides/body/mass",
         "expected a number"},
        {"override_missing_id.json", false, "override_missing_id.json", "/root/children/0/overrides/wheel",
         "'wheel'"},
        {"instances_broken.json", false, "unknown_field.json", "/root/components/0/fields/weight",
         "unknown field"},
        {"instances_data.json", false, "instances_data.json", "/root/children/0/instance", "not a template"},
        {"not_a_template.json", false, "not_a_template.json", "/type", "expected a template"},
        {"scene_missing_id.json", true, "scene_missing_id.json", "/objects/1/components/0/fields/target/ref",
         "'ghost'"},
        {"scene_cycle.json", true, "cycle_b.json", "/root/children/0/children/0/instance", "template cycle"},
        {"malformed.json", true, "malformed.json", "/root/components/0/fields", "malformed JSON"},
    };

    // One folder serves all rows, while each row gets a new app, so nothing loaded by one row can
    // affect the next.
    BadContentRoot content;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.scene ? " as a scene" : " as a template"));
        platform::HeadlessApp app;
        platform::World& world = app.GetWorld();
        platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
        loader.SetContentRoot(content.Root());
        // Counts are compared before and after the load, so the test does not depend on what a new
        // world already holds.
        const std::size_t scenesBefore = world.Scenes().size();
        const std::size_t objectsBefore = ObjectCount(world);
        // With an empty pointer the two colons meet, as in "big.json:: ".
        const std::string location = c.file + ":" + c.pointer + ": ";

        if (c.scene) {
            std::vector<platform::SceneLoadResult> results;
            loader.LoadSceneAsync({c.fixture}, 0,
                                  [&](const platform::SceneLoadResult& r) { results.push_back(r); });
            // The callback runs while the app steps. Two frames must suffice, and a failure must
            // be reported exactly once.
            app.Step(2);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].status, platform::SceneLoadStatus::Failed);
            EXPECT_FALSE(results[0].scene);
            EXPECT_NE(results[0].error.find(location), std::string::npos) << results[0].error;
            EXPECT_NE(results[0].error.find(c.message), std::string::npos) << results[0].error;
        } else {
            try {
                loader.Instantiate({c.fixture});
                // Reached only if Instantiate returned. The row is marked as failed and the loop
                // goes on to the next one.
                ADD_FAILURE() << "no error";
            } catch (const platform::ContentError& e) {
                EXPECT_EQ(e.File(), c.file);
                EXPECT_EQ(e.Pointer(), c.pointer);
                EXPECT_NE(std::string(e.what()).find(location), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
            // One more frame before counting, so that anything the failed call had put off until
            // later would show.
            app.Step(1);
        }
        EXPECT_EQ(world.Scenes().size(), scenesBefore);
        EXPECT_EQ(ObjectCount(world), objectsBefore);
    }
}

TEST(BadContent, ASceneThatFailsWhileBeingBuiltLeavesNothingBehind) {
    // The probe log is shared between tests, and the last check here needs it to start empty.
    content_test::ProbeLog::Events().clear();
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
    loader.SetContentRoot(fs::path(SIEGEBALL_TEST_DATA) / "content/bad");
    // An object from outside the load shows that the cleanup takes away only what the failed scene
    // had built.
    world.CreateObject("Bystander");

    std::vector<platform::SceneLoadResult> results;
    loader.LoadSceneAsync({"scene_fragile.json"}, 0,
                          [&](const platform::SceneLoadResult& r) { results.push_back(r); });
    app.Step(2);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, platform::SceneLoadStatus::Failed);
    EXPECT_NE(results[0].error.find("fragile"), std::string::npos) << results[0].error;
    // What is left is the bystander and the scene it lives in.
    ASSERT_EQ(world.Scenes().size(), 1u);
    EXPECT_EQ(ObjectCount(world), 1u);
    // The object built before the failure never woke.
    EXPECT_TRUE(content_test::ProbeLog::Events().empty());
}

TEST(BadContent, RepeatedLoadsOfABrokenFileFailTheSameWayWithoutRereading) {
    platform::ContentLibrary library(fs::path(SIEGEBALL_TEST_DATA) / "content/bad");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            library.LoadTemplate({"instances_broken.json"});
            ADD_FAILURE() << "no error";
        } catch (const platform::ContentError& e) {
            EXPECT_EQ(e.File(), "unknown_field.json");
        }
    }
    // The first attempt parses instances_broken.json and the unknown_field.json it refers to.
    // Reading both again on the second attempt would make 4.
    EXPECT_EQ(library.ParseCount(), 2u);
}

}  // namespace
