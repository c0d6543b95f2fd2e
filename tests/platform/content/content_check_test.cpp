/*
 * Exercises cross-field content checks with two small component types that write their own check.
 * The check is attached once, in the base's Reflect, and reaches the derived type through Inherit.
 * One test writes template and scene files to a temporary directory and validates the whole
 * directory, comparing the exact fault texts. The other loads a broken template through a running
 * app's loader and shows that the load throws before the world changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../storage/temp_dir.h"
#include "platform/content/content_check.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/content_validator.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace content_check_test {

/// A trigger volume with a radius: the radius must stay below the depth when both are set, the
/// object needs a trigger collider, and the depth (left at its default of -1 unless authored)
/// must be set.
class Gate : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Gate>& type);
    float radius = 1.0f;
    float depth = -1.0f;
};

/// Derived kinds run the checks of their base as well.
class WideGate : public Gate {
public:
    static void Reflect(platform::TypeBuilder<WideGate>& type) { type.Inherit<Gate>(); }
};

// The check runs against a filled-in Gate, while Authored tells whether a value came from content
// or is just the member's default.
void Gate::Reflect(platform::TypeBuilder<Gate>& type) {
    type.Field("radius", &Gate::radius).Field("depth", &Gate::depth);
    type.Check([](const Gate& gate, const platform::ContentCheck& check) {
        // Equal values pass, since the comparison is a strict greater-than. The Authored guard
        // matters: with the defaults, radius 1 is greater than depth -1, so without it a missing
        // depth would also be reported as a radius fault.
        if (check.Authored("depth") && gate.radius > gate.depth)
            check.Fault("radius", "must not exceed depth");
        if (!check.Authored("depth")) check.Fault("depth", "must be authored");
        const auto* collider = check.Object().GetComponent<platform::Collider>();
        // An empty field name puts the fault on the component as a whole, and the text then starts
        // with the registered type name. No collider at all and a collider that is not a trigger
        // give the same fault.
        if (collider == nullptr || !collider->IsTrigger()) check.Fault("", "needs a trigger collider");
    });
}

}  // namespace content_check_test

SIEGEBALL_COMPONENT(content_check_test::Gate, "ContentCheckTestGate")
SIEGEBALL_COMPONENT(content_check_test::WideGate, "ContentCheckTestWideGate")

namespace {

// The collider comes first, so the gate is component 1 in the expected pointers. Its id "gate" is
// the key that scene overrides use. The fields argument is spliced between braces, so pass bare
// members such as "depth": 2, or an empty string for none.
std::string GateTemplate(const std::string& type, const std::string& fields, bool trigger) {
    return R"({"type": "template", "root": {"name": "Gate", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": )" +
           std::string(trigger ? "true" : "false") + R"(}},
        {"id": "gate", "type": ")" +
           type + R"(", "fields": {)" + fields + R"(}}]}})";
}

std::vector<std::string> Faults(const platform::ContentFaults& faults) {
    std::vector<std::string> text;
    for (const auto& f : faults) text.push_back(f.ToString());
    return text;
}

TEST(ContentCheck, FaultsNameTheFileAndThePointerOfTheValueThatIsWrong) {
    testsupport::TempDir root;
    testsupport::WriteFile(root / "good.json", GateTemplate("ContentCheckTestGate", R"("depth": 2)", true));
    testsupport::WriteFile(root / "too_wide.json",
                           GateTemplate("ContentCheckTestGate", R"("radius": 2.5, "depth": 2)", true));
    testsupport::WriteFile(root / "defaults.json", GateTemplate("ContentCheckTestWideGate", "", false));
    // A scene whose override makes the good gate's radius too wide: the fault is the override's.
    testsupport::WriteFile(root / "scene.json", R"({"type": "scene", "name": "S", "objects": [
        {"instance": "good.json", "overrides": {"gate": {"radius": 3}}}]})");

    const platform::ValidationReport report = platform::ContentValidator::ValidateAll(root.Path());
    // The comparison covers order as well as text. good.json adds no entry. In scene.json the
    // depth of 2 comes from the template and the radius of 3 from the override, so the pointer
    // leads to the override.
    EXPECT_EQ(Faults(report.faults),
              (std::vector<std::string>{
                  "defaults.json:/root/components/1: depth: must be authored",
                  "defaults.json:/root/components/1: ContentCheckTestWideGate: needs a trigger collider",
                  "scene.json:/objects/0/overrides/gate/radius: must not exceed depth",
                  "too_wide.json:/root/components/1/fields/radius: must not exceed depth",
              }));
}

TEST(ContentCheck, ABrokenTemplateIsRefusedAtLoadAndBuildsNothing) {
    testsupport::TempDir root;
    testsupport::WriteFile(root / "too_wide.json",
                           GateTemplate("ContentCheckTestGate", R"("radius": 2.5, "depth": 2)", true));
    testsupport::WriteFile(root / "good.json", GateTemplate("ContentCheckTestGate", R"("depth": 2)", true));
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    auto& loader = world.Service<platform::ContentLoader>();
    loader.SetContentRoot(root.Path());
    // Counted beforehand so that the test does not depend on the scene starting out empty.
    const std::size_t before = world.ActiveScene().Objects().size();
    try {
        loader.Instantiate(platform::AssetRef{"too_wide.json"});
        FAIL() << "a radius past the depth was accepted";
    } catch (const platform::ContentError& e) {
        EXPECT_EQ(e.File(), "too_wide.json");
        EXPECT_EQ(e.Pointer(), "/root/components/1/fields/radius");
    }
    EXPECT_EQ(world.ActiveScene().Objects().size(), before);
    // The stand-ins the check looked at are not objects of the world: the good copy is the only one.
    platform::SceneObject& gate = loader.Instantiate(platform::AssetRef{"good.json"});
    EXPECT_EQ(gate.GetComponent<content_check_test::Gate>()->depth, 2.0f);
    EXPECT_EQ(world.ActiveScene().Objects().size(), before + 1);
}

}  // namespace
