/*
 * Tests the rules that reflection can attach to single fields: not negative, positive, not empty
 * and required. A guarded component and a data record carry the rules, and the tests write small
 * files that break or respect them. Component templates go through both Check, which collects
 * faults, and LoadTemplate, which throws, and the two must point at the same place. Data assets go
 * through Check alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/content/field_rules.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/storage/temp_dir.h"

namespace field_rules_test {

/// A component whose fields carry content rules.
class Guarded : public platform::Component {
public:
    // Rule and Required apply to the field named just before them, so a new field must not be
    // slipped in between a field and its rule.
    static void Reflect(platform::TypeBuilder<Guarded>& type) {
        type.Field("delay", &Guarded::delay)
            .Rule(platform::FieldRules::NotNegative)
            .Field("range", &Guarded::range)
            .Rule(platform::FieldRules::NotNegative)
            .Field("count", &Guarded::count)
            .Rule(platform::FieldRules::Positive)
            .Field("items", &Guarded::items)
            .Rule(platform::FieldRules::NotEmpty)
            .Field("kind", &Guarded::kind)
            .Required();
    }
    std::string TypeName() const override { return "FieldRulesGuarded"; }

    float delay = 1.0f;
    // The rule covers both numbers of the pair: [1, -2] is a fault, reported at the field and not
    // at the single element.
    platform::Vec2 range{1.0f, 2.0f};
    int count = 1;
    std::vector<float> items{1.0f};
    // Required asks whether the file gives the field, not what it holds, so leaving kind out is a
    // fault.
    std::string kind;
};

/// A data asset with a required field.
struct Settings {
    float radius = 1.0f;
    static void Reflect(platform::TypeBuilder<Settings>& type) {
        // The two conditions are reported separately: a radius of -1 breaks the rule, and a file
        // without one is at fault although the default of 1 would satisfy the rule.
        type.Field("radius", &Settings::radius).Rule(platform::FieldRules::NotNegative).Required();
    }
};

}  // namespace field_rules_test

SIEGEBALL_COMPONENT(field_rules_test::Guarded, "FieldRulesGuarded")
SIEGEBALL_RECORD(field_rules_test::Settings, "FieldRulesSettings")

namespace {

namespace fs = std::filesystem;

// Takes a whole JSON object, braces included. The component is the only one in its list, which
// gives the pointers their components/0.
std::string Template(const std::string& fields) {
    return R"({"type": "template", "root": {"name": "G", "components": [{"type": "FieldRulesGuarded", "fields": )" +
           fields + "}]}}";
}

struct RuleCase {
    const char* fields;
    const char* pointer;
    const char* message;
};

TEST(FieldRules, BrokenValuesAreFaultsAtTheirPointerBothWhenCheckedAndWhenLoaded) {
    // Each case breaks one rule and is otherwise valid, which is why kind appears in all but the
    // last. For a missing field there is no value to point at, so that fault sits on the
    // component.
    const std::vector<RuleCase> cases = {
        {R"({"kind": "a", "delay": -0.5})", "/root/components/0/fields/delay",
         "'delay' must not be negative"},
        {R"({"kind": "a", "range": [1, -2]})", "/root/components/0/fields/range",
         "'range' must not be negative"},
        {R"({"kind": "a", "count": 0})", "/root/components/0/fields/count", "'count' must be more than zero"},
        {R"({"kind": "a", "items": []})", "/root/components/0/fields/items", "'items' must not be empty"},
        {R"({"delay": 2})", "/root/components/0", "FieldRulesGuarded needs its field 'kind'"},
    };
    testsupport::TempDir content;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fields);
        const std::string file = "case" + std::to_string(i) + ".json";
        testsupport::WriteFile(content / file, Template(cases[i].fields));
        // A new library for each case, so nothing parsed earlier can affect the result.
        platform::ContentLibrary library(content.Path());

        platform::ContentFaults faults;
        library.Check(file, faults);
        // Stops the test here on a wrong count, because the lines below index the first fault.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].file, file);
        EXPECT_EQ(faults[0].pointer, cases[i].pointer);
        EXPECT_EQ(faults[0].message, cases[i].message);

        try {
            // Uses the library that has just checked the file, so an earlier check must not let
            // the broken template through.
            library.LoadTemplate({file});
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded a broken template";
        } catch (const platform::ContentError& error) {
            EXPECT_EQ(error.File(), file);
            EXPECT_EQ(error.Pointer(), cases[i].pointer);
        }
    }
}

// Zero is the edge of the not-negative rule and must pass, both alone and inside a pair.
TEST(FieldRules, ValuesWithinTheRulesLoad) {
    testsupport::TempDir content;
    testsupport::WriteFile(
        content / "good.json",
        Template(R"({"kind": "a", "delay": 0, "range": [0, 3], "count": 2, "items": [4]})"));
    platform::ContentLibrary library(content.Path());
    platform::ContentFaults faults;
    library.Check("good.json", faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_NO_THROW(library.LoadTemplate({"good.json"}));
}

TEST(FieldRules, DataAssetsKeepTheirRules) {
    testsupport::TempDir content;
    testsupport::WriteFile(content / "missing.json",
                           R"({"type": "data", "record": "FieldRulesSettings", "fields": {}})");
    testsupport::WriteFile(content / "negative.json",
                           R"({"type": "data", "record": "FieldRulesSettings", "fields": {"radius": -1}})");
    platform::ContentLibrary library(content.Path());

    platform::ContentFaults faults;
    // Check adds to the list it is given, so the faults stand in the order of the two calls.
    library.Check("missing.json", faults);
    library.Check("negative.json", faults);
    ASSERT_EQ(faults.size(), 2u);
    // The double colon comes from an empty pointer: a field missing from a data asset is reported
    // at the root of the file.
    EXPECT_EQ(faults[0].ToString(), "missing.json:: FieldRulesSettings needs its field 'radius'");
    EXPECT_EQ(faults[1].ToString(), "negative.json:/fields/radius: 'radius' must not be negative");
}

}  // namespace
