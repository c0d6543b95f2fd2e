/*
 * Tests that content survives the trip from live objects or files to text and back. Live objects
 * go through ObjectSaver to a Document and through DocumentWriter to text; ContentLibrary parses
 * that text, and Rebuild turns it into a new object whose fields are compared with the originals.
 * Fixture files take the shorter route from file to document to text to document, and a data
 * record is saved and parsed without any world. A last test feeds hand-written field values
 * through the same reading path, to pin the spellings it accepts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content_test_types.h"
#include "platform/content/content_library.h"
#include "platform/content/document_writer.h"
#include "platform/content/object_saver.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;
using content_test::Body;
using content_test::Mood;
using content_test::Probe;
using content_test::Stats;
using platform::Quat;
using platform::Vec3;

const fs::path kGood = fs::path(SIEGEBALL_TEST_DATA) / "content/good";

std::string Faults(const platform::ContentFaults& faults) {
    std::string text;
    for (const auto& f : faults) text += f.ToString() + "\n";
    return text;
}

// Reads `text` as a template and builds one copy of it.
platform::SceneObject& Rebuild(platform::ContentLibrary& library, platform::World& world,
                               const std::string& text) {
    auto parsed = library.ParseText("saved.json", text);
    EXPECT_TRUE(parsed->Ok()) << Faults(parsed->faults);
    platform::ContentFaults faults;
    std::optional<platform::ObjectTemplate> tree = library.BuildTree(parsed, faults);
    EXPECT_TRUE(faults.empty()) << Faults(faults);
    // The ASSERT macros return void and cannot be used in a function that returns a reference, so
    // a missing tree is turned into an exception before it is dereferenced.
    if (!tree) throw std::runtime_error("the saved template does not build");
    return world.Instantiate(*tree);
}

TEST(ContentRoundTrip, EveryFieldKindSurvivesSavingAndLoading) {
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    world.SetRethrowExceptions(true);
    platform::ContentLibrary library(kGood);

    platform::SceneObject& root = world.CreateObject("Root");
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalRotation(Quat::Euler(0, 45, 0));
    platform::SceneObject& child = world.CreateObject("Child", &root);
    child.SetLocalScale({2, 2, 2});
    child.SetActive(false);
    Body& body = child.AddComponent<Body>();
    // The one field of this Body moved off its default, which the checks on the saved document
    // rely on.
    body.mass = 3.25f;
    Probe& probe = root.AddComponent<Probe>();
    probe.flag = true;
    probe.count = -12;
    // Fits in 8 unsigned bits but not in 8 signed ones, so a mix-up of the two would show.
    probe.small = 250;
    probe.speed = 0.1f;
    // Has no exact binary or short decimal form, so the exact comparison later needs the text to
    // carry enough digits.
    probe.precise = 1.0 / 3.0;
    // Mixes a non-ASCII letter, quotes that need escaping in JSON, and the slash and tilde that
    // JSON pointers treat specially.
    probe.label = "h\u00e9llo \"quoted\" / ~";
    probe.offset = {1, -2};
    probe.direction = {0.5f, 0.25f, -3};
    probe.turn = Quat::Euler(10, 200, 30);
    probe.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    probe.mood = Mood::Sleepy;
    probe.numbers = {5, -6, 0};
    // The second entry is all defaults; it still has to come back as an entry, keeping the size at
    // 2.
    probe.squad = {Stats{1, 0.25f, Mood::Angry}, Stats{}};
    probe.stats.health = 99;
    probe.curve.keys = {{0, 0, 1, 1}, {1.5f, 2, 0, -1}};
    probe.target.Reset(&child);
    probe.body.Reset(&body);
    probe.damageable.Reset(&body);
    probe.waypoints = {
        platform::Ref<platform::SceneObject>(&child), {}, platform::Ref<platform::SceneObject>(&root)};
    probe.spawn = {"templates/crate.json"};

    const platform::Document saved = platform::ObjectSaver::SaveTemplate(root);
    const std::string text = platform::DocumentWriter::ToText(saved);
    // Only what differs from the constructor is written.
    ASSERT_EQ(saved.objects.size(), 1u);
    ASSERT_EQ(saved.objects[0].children.size(), 1u);
    const auto& savedBody = saved.objects[0].children[0].components.at(0);
    ASSERT_EQ(savedBody.fields.size(), 1u);
    EXPECT_EQ(savedBody.fields[0].field->name, "mass");
    EXPECT_EQ(library.ParseText("saved.json", text)->document, saved) << text;

    platform::SceneObject& copy = Rebuild(library, world, text);
    ASSERT_EQ(copy.ChildCount(), 1u);
    platform::SceneObject& copyChild = *copy.Child(0);
    EXPECT_EQ(copy.Name(), "Root");
    EXPECT_EQ(copy.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy.LocalRotation(), Quat::Euler(0, 45, 0));
    EXPECT_EQ(copyChild.LocalScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(copyChild.IsActiveSelf());
    Body* copyBody = copyChild.GetComponent<Body>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->mass, 3.25f);

    Probe* p = copy.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->flag, true);
    EXPECT_EQ(p->count, -12);
    EXPECT_EQ(p->small, 250);
    EXPECT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->precise, 1.0 / 3.0);
    EXPECT_EQ(p->label, probe.label);
    EXPECT_EQ(p->offset, probe.offset);
    EXPECT_EQ(p->direction, probe.direction);
    EXPECT_EQ(p->turn, probe.turn);
    // Compares what the two rotations do to a vector, so the tolerance is a distance in space and
    // not a difference between quaternion components.
    EXPECT_LT(Vec3::Distance(p->turn * Vec3::Forward(), probe.turn * Vec3::Forward()), 1e-5f);
    EXPECT_EQ(p->tint, probe.tint);
    EXPECT_EQ(p->mood, Mood::Sleepy);
    EXPECT_EQ(p->numbers, probe.numbers);
    ASSERT_EQ(p->squad.size(), 2u);
    EXPECT_EQ(p->squad[0].health, 1);
    EXPECT_EQ(p->squad[0].armour, 0.25f);
    EXPECT_EQ(p->squad[0].mood, Mood::Angry);
    EXPECT_EQ(p->squad[1].health, 10);
    EXPECT_EQ(p->stats.health, 99);
    ASSERT_EQ(p->curve.keys.size(), 2u);
    EXPECT_EQ(p->curve.keys[1].time, 1.5f);
    EXPECT_EQ(p->curve.keys[1].outTangent, -1.0f);
    EXPECT_EQ(p->spawn.path, "templates/crate.json");
    // References land in the copy, not on the objects it was saved from.
    EXPECT_EQ(p->target.Get(), &copyChild);
    EXPECT_EQ(p->body.Get(), copyBody);
    EXPECT_EQ(p->damageable.Get(), static_cast<content_test::Damageable*>(copyBody));
    ASSERT_EQ(p->waypoints.size(), 3u);
    EXPECT_EQ(p->waypoints[0].Get(), &copyChild);
    EXPECT_FALSE(p->waypoints[1]);
    EXPECT_EQ(p->waypoints[2].Get(), &copy);
}

TEST(ContentRoundTrip, EveryFixtureWritesBackToAnEqualDocument) {
    platform::ContentLibrary library(kGood);
    for (const auto& entry : fs::recursive_directory_iterator(kGood)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = entry.path().lexically_relative(kGood).generic_string();
        SCOPED_TRACE(path);
        auto parsed = library.Parse(path);
        ASSERT_TRUE(parsed->Ok()) << Faults(parsed->faults);
        const std::string written = platform::DocumentWriter::ToText(*parsed->document);
        auto reread = library.ParseText(path, written);
        ASSERT_TRUE(reread->Ok()) << Faults(reread->faults);
        // Equal documents show that nothing was lost; the authored text may differ in layout, so
        // it is not compared.
        EXPECT_EQ(reread->document, parsed->document) << written;
        // Writing the reread document must give the same text again, so repeated saves do not
        // drift.
        EXPECT_EQ(platform::DocumentWriter::ToText(*reread->document), written);
    }
}

TEST(ContentRoundTrip, DataAssetsSaveAndLoadBack) {
    platform::ContentLibrary library(kGood);
    content_test::TeamData team;
    team.title = "Blues";
    team.members = {Stats{2, 0.0f, Mood::Sleepy}};
    team.warrior = {"templates/crate.json"};
    // Type and address are passed separately, so the registered name has to be the one of the
    // record behind the pointer.
    const platform::Document saved = platform::ObjectSaver::SaveData(
        *platform::TypeRegistry::Instance().Find("ContentTestTeamData"), &team);
    auto parsed = library.ParseText("team.json", platform::DocumentWriter::ToText(saved));
    ASSERT_TRUE(parsed->Ok()) << Faults(parsed->faults);
    EXPECT_EQ(parsed->document, saved);
    // Untouched fields such as size and colour hold their defaults and are not written.
    EXPECT_EQ(saved.fields.size(), 3u);  // title, members, warrior
}

// Authored forms that mean the same thing as what the writer would write.
TEST(ContentValues, AuthoredFormsReachTheFields) {
    struct Case {
        const char* fields;
        std::function<void(const Probe&)> check;
    };
    // An enum may be given by name or number, where 5 stands for Sleepy; 3.0 is accepted for an
    // integer; a colour of three parts gets alpha 1; three numbers for a rotation are angles in
    // degrees, so 90 about the y axis turns forward to the right.
    const std::vector<Case> cases = {
        {R"({"mood": "Angry"})", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::Angry); }},
        {R"({"mood": 5})", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::Sleepy); }},
        {R"({"count": 3.0})", [](const Probe& p) { EXPECT_EQ(p.count, 3); }},
        {R"({"small": 255, "count": -2147483648})",
         [](const Probe& p) {
             EXPECT_EQ(p.small, 255);
             // 2147483648 does not fit a 32-bit int, so the LL suffix spells out a wider type for
             // the literal; negated it is the smallest signed 32-bit value.
             EXPECT_EQ(p.count, -2147483648LL);
         }},
        {R"({"tint": [0.5, 0.25, 1]})",
         [](const Probe& p) { EXPECT_EQ(p.tint, platform::Color(0.5f, 0.25f, 1, 1)); }},
        {R"({"turn": [0, 90, 0]})",
         [](const Probe& p) { EXPECT_LT(Vec3::Distance(p.turn * Vec3::Forward(), Vec3::Right()), 1e-5f); }},
        {R"({"turn": [90, 0, 0]})",
         [](const Probe& p) { EXPECT_LT(Vec3::Distance(p.turn * Vec3::Forward(), Vec3::Down()), 1e-5f); }},
        {R"({"spawn": null, "target": null, "label": ""})",
         [](const Probe& p) {
             EXPECT_TRUE(p.spawn.Empty());
             EXPECT_FALSE(p.target);
             EXPECT_EQ(p.label, "");
         }},
        {R"({"numbers": [], "squad": [{}]})",
         [](const Probe& p) {
             EXPECT_TRUE(p.numbers.empty());
             ASSERT_EQ(p.squad.size(), 1u);
             EXPECT_EQ(p.squad[0].health, 10);
         }},
    };
    platform::ContentLibrary library(kGood);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        platform::HeadlessApp app;
        // Splices the case's fields into a minimal template with one Probe on its root; the name
        // is left out, so a template without one must parse too.
        const std::string text = std::string(R"({"type": "template", "root": {"components": [)") +
                                 R"({"type": "ContentTestProbe", "fields": )" + c.fields + "}]}}";
        platform::SceneObject& copy = Rebuild(library, app.GetWorld(), text);
        ASSERT_NE(copy.GetComponent<Probe>(), nullptr);
        c.check(*copy.GetComponent<Probe>());
    }
}

}  // namespace
