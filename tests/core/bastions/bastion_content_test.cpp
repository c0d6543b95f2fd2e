/*
 * Checks that a faulty bastion template is caught both when ContentLibrary checks it and when
 * ContentLoader instantiates it. BastionTemplate pastes three JSON objects into one fixed
 * template, and each Fault supplies those objects with the pointer and message to expect. The test
 * writes every row to its own file in a shared temporary folder, checks that file for exactly one
 * fault, then loads it into a fresh world, where it must throw and leave no Bastion behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bastions/bastion.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;

/// A one-part bastion; the fields of the bastion, of its slot and of a walking warrior's
/// feeder are given.
std::string BastionTemplate(const std::string& bastionFields, const std::string& slotFields,
                            const std::string& feederFields) {
    // Each argument is a whole JSON object, braces included, pasted in as the value of fields. The
    // order of the children fixes the pointers expected below: Slot is /root/children/0 and Walker
    // is /root/children/1, with its feeder second, at components/1, so a node added before them
    // would shift these.
    return R"({"type": "template", "root": {"name": "B", "components": [
                 {"type": "Bastion", "fields": )" +
           bastionFields + R"(}],
               "children": [
                 {"name": "Slot", "id": "slot", "components": [{"type": "BastionUnitSpawnpoint", "fields": )" +
           slotFields + R"(}]},
                 {"name": "Walker", "id": "walker", "components": [{"type": "RigidBody"},
                   {"type": "WarriorDefaultSelfFeeder", "fields": )" +
           feederFields + R"(}]},
                 {"name": "Part", "id": "part", "components": [{"type": "RigidBody", "fields": {"isKinematic": true}},
                   {"type": "BastionPart", "fields": {"_vulnerablePosition": {"ref": "aim"}, "_unitSpawnpoints": [{"ref": "slot"}], "_blocks": [{"ref": "block"}]}}],
                  "children": [{"name": "Aim", "id": "aim"}, {"name": "Block", "id": "block", "components": [
                   {"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "FractureBody"}, {"type": "BastionBlock"}]}]},
                 {"name": "Anchor", "id": "anchor", "components": [{"type": "CameraAverageTarget"}]}]}})";
}

const char* kGoodBastion = R"({"_parts": [{"ref": "part"}], "_cameraAverageTarget": {"ref": "anchor"}})";
const char* kGoodSlot = R"({"_type": "BigStickman"})";
const char* kGoodFeeder = R"({"_rigidbody": {"ref": "walker"}})";

struct Fault {
    std::string bastion, slot, feeder;
    const char* pointer;
    const char* message;
};

TEST(BastionContent, BrokenBastionsAreReportedWithFileAndPointerAndNothingIsBuilt) {
    // Each row spoils one of the three good arguments. A bad value is reported at the field
    // itself, such as /root/components/0/fields/_parts, but a missing field at its component,
    // /root/components/0, since there is no field to point to.
    const std::vector<Fault> faults = {
        {R"({"_parts": [], "_cameraAverageTarget": {"ref": "anchor"}})", kGoodSlot, kGoodFeeder,
         "/root/components/0/fields/_parts", "'_parts' must not be empty"},
        {R"({"_cameraAverageTarget": {"ref": "anchor"}})", kGoodSlot, kGoodFeeder, "/root/components/0",
         "Bastion needs its field '_parts'"},
        {R"({"_parts": [{"ref": "part"}], "_cameraAverageTarget": {"ref": "anchor"}, "_dieThreshold": -0.2})",
         kGoodSlot, kGoodFeeder, "/root/components/0/fields/_dieThreshold",
         "'_dieThreshold' must not be negative"},
        {kGoodBastion, "{}", kGoodFeeder, "/root/children/0/components/0",
         "BastionUnitSpawnpoint needs its field '_type'"},
        {kGoodBastion, R"({"_type": "Archer"})", kGoodFeeder, "/root/children/0/components/0/fields/_type",
         ""},
        {kGoodBastion, kGoodSlot, R"({"_rigidbody": {"ref": "walker"}, "_speed": -10})",
         "/root/children/1/components/1/fields/_speed", "'_speed' must not be negative"},
        {kGoodBastion, kGoodSlot, "{}", "/root/children/1/components/1",
         "WarriorDefaultSelfFeeder needs its field '_rigidbody'"},
    };
    testsupport::TempDir content;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Fault& f = faults[i];
        SCOPED_TRACE(f.pointer);
        const std::string file = "bastion" + std::to_string(i) + ".json";
        testsupport::WriteFile(content / file, BastionTemplate(f.bastion, f.slot, f.feeder));
        platform::ContentLibrary library(content.Path());
        platform::ContentFaults found;
        library.Check(file, found);
        std::string all;
        for (const auto& each : found) all += each.pointer + ": " + each.message + "\n";
        // ASSERT, because found[0] is read next. Exactly one fault also means that it sets off no
        // others.
        ASSERT_EQ(found.size(), 1u) << all;
        EXPECT_EQ(found[0].file, file);
        EXPECT_EQ(found[0].pointer, f.pointer);
        EXPECT_NE(found[0].message.find(f.message), std::string::npos) << found[0].message;

        // A fresh world for each row, so a Bastion found afterwards could only come from this
        // file's failed load.
        platform::HeadlessApp app;
        auto& loader = app.GetWorld().Service<platform::ContentLoader>();
        loader.SetContentRoot(content.Path());
        EXPECT_THROW(loader.Instantiate({file}), platform::ContentError);
        EXPECT_TRUE(app.GetWorld().FindObjectsOfType<Core::Bastions::Bastion>().empty());
    }

    // The same template with the three good arguments has no fault, so the faults above come from
    // the changed argument and not from the template around it.
    testsupport::WriteFile(content / "good.json", BastionTemplate(kGoodBastion, kGoodSlot, kGoodFeeder));
    platform::ContentLibrary library(content.Path());
    platform::ContentFaults found;
    library.Check("good.json", found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
