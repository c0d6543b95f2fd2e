/*
 * Builds wall templates as JSON text, writes them to a temporary directory and reads them back
 * through a ContentLibrary. Check gathers faults in a list, while LoadTemplate throws on a bad
 * file or yields a template that a world can instantiate. One test feeds in walls with one thing
 * wrong and compares the first fault with the expected place and wording. The other takes a sound
 * wall all the way into a running world and sees that it stays up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_part.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/scene/world.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;

/// A wall of two breakable blocks; `partFields` are the part's fields.
std::string Wall(const std::string& partFields, const std::string& partBody = R"({"type": "RigidBody"})",
                 const std::string& blockShape = R"({"type": "BoxCollider"})") {
    // Both children get this same text, so a wrong blockShape is reported twice. Within a block
    // the shape is component 0, the RigidBody 1, the FractureBody 2 and the BastionBlock 3.
    const std::string block = blockShape + R"(, {"type": "RigidBody"}, {"type": "FractureBody"},
                                 {"type": "BastionBlock", "fields": {"_isDistructedDistance": 1}})";
    // The part's body is component 0 and the BastionPart component 1, which the expected pointers
    // rely on. Top is child 0, so B0 is "/root/children/1". The ids "top", "b0" and "b1" are what
    // the refs in partFields name.
    return R"({"type": "template", "root": {"name": "Wall", "components": [)" + partBody + R"(,
                 {"type": "BastionPart", "fields": )" +
           partFields + R"(}],
               "children": [
                 {"name": "Top", "id": "top", "position": [0.5, 2, 0]},
                 {"name": "B0", "id": "b0", "position": [0, 0.5, 0], "components": [)" +
           block + R"(]},
                 {"name": "B1", "id": "b1", "position": [1, 0.5, 0], "components": [)" +
           block + R"(]}]}})";
}

// A complete template text, with the pointer and message its first fault must match exactly.
struct PartFault {
    std::string text;
    const char* pointer;
    const char* message;
};

// Valid fields for the cases whose fault lies elsewhere in the wall; a single block is enough for
// '_blocks' not to be empty.
constexpr const char* kGoodPart = R"({"_vulnerablePosition": {"ref": "top"}, "_blocks": [{"ref": "b0"}]})";

TEST(BastionPartContent, APartWithoutBlocksOrBodyIsAContentFaultAtItsPointer) {
    const std::vector<PartFault> cases = {
        {Wall(R"({"_vulnerablePosition": {"ref": "top"}, "_blocks": []})"),
         "/root/components/1/fields/_blocks", "'_blocks' must not be empty"},
        {Wall(R"({"_vulnerablePosition": {"ref": "top"}})"), "/root/components/1",
         "BastionPart needs its field '_blocks'"},
        {Wall(
             R"({"_vulnerablePosition": {"ref": "top"}, "_blocks": [{"ref": "b0"}], "_dieThreshold": -0.1})"),
         "/root/components/1/fields/_dieThreshold", "'_dieThreshold' must not be negative"},
        {Wall(kGoodPart, R"({"type": "MeshRenderer"})"), "/root/components/1",
         "BastionPart: needs a RigidBody on its own object"},
        {Wall(kGoodPart, R"({"type": "RigidBody"})", R"({"type": "SphereCollider"})"),
         "/root/children/1/components/2", "FractureBody: needs a BoxCollider on its object"},
    };
    testsupport::TempDir content;
    // Each case has a file and a library of its own, so nothing read for one case can stand in for
    // the next.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        const std::string file = "wall" + std::to_string(i) + ".json";
        testsupport::WriteFile(content / file, cases[i].text);
        platform::ContentLibrary library(content.Path());
        platform::ContentFaults faults;
        library.Check(file, faults);
        // The last case has both blocks wrong.
        ASSERT_EQ(faults.size(), i + 1 == cases.size() ? 2u : 1u);
        EXPECT_EQ(faults[0].pointer, cases[i].pointer);
        EXPECT_EQ(faults[0].message, cases[i].message);
        // What Check only reports, loading must refuse outright.
        EXPECT_THROW(library.LoadTemplate({file}), platform::ContentError);
    }
}

TEST(BastionPartContent, AnAuthoredWallLoadsAndStands) {
    testsupport::TempDir content;
    testsupport::WriteFile(content / "wall.json", Wall(R"({"_vulnerablePosition": {"ref": "top"},
                                        "_blocks": [{"ref": "b0"}, {"ref": "b1"}]})"));
    platform::ContentLibrary library(content.Path());
    platform::ContentFaults faults;
    library.Check("wall.json", faults);
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    world.SetRethrowExceptions(true);
    platform::SceneObject& wall = world.Instantiate(*library.LoadTemplate({"wall.json"}));
    auto* part = wall.GetComponent<Core::Bastions::BastionPart>();
    ASSERT_NE(part, nullptr);
    part->Initialize();
    ASSERT_EQ(part->Blocks().size(), 2u);
    // The template gives the root no position, so Top's local (0.5, 2, 0) is also its place in the
    // world.
    EXPECT_EQ(part->VulnerablePosition(), platform::Vec3(0.5f, 2, 0));
    // The template has no ground, so a block left to gravity would drop past its distance of 1
    // within these frames and lower the health.
    app.Step(120);
    EXPECT_EQ(part->Health(), 1.0f) << "held blocks do not fall";
    EXPECT_FALSE(part->Blocks()[1].Get()->IsDestructed());
}

}  // namespace
