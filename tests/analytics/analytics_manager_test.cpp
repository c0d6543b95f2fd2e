/*
 * Checks the level reporter by reading back the file its client writes. Most tests hand an
 * AnalyticsManager a client, a platform identity and a hand-driven clock, call the level hooks,
 * then compare the JSON lines, shortened to one string per event, with an expected list. The
 * static Instance is shared between reporters, so a new one takes it over only after the earlier
 * one's object is destroyed and the app stepped.
 */
#include "analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/error.h"
#include "platform/content/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/services/manual_clock.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

using Analytics::AnalyticsManager;
using platform::AnalyticsClient;
using platform::PlatformIdentity;
using platform::PlatformKind;
using Json = nlohmann::ordered_json;
using Events = std::vector<std::string>;

// One line of the analytics file in short: "progression start level_001",
// "design fail {...fields in their order...}", "initialize", "tracking_authorization".
std::string Summary(const Json& line) {
    std::string kind = line["kind"];
    if (kind == "progression")
        return kind + " " + line["status"].get<std::string>() + " " + line["name"].get<std::string>();
    // The fields are dumped in the order the file has them, because Json is ordered_json; plain
    // nlohmann::json would sort the keys and hide a wrong order.
    if (kind == "design") return kind + " " + line["id"].get<std::string>() + " " + line["fields"].dump();
    return kind;
}

Events ReadEvents(const std::filesystem::path& file) {
    std::istringstream in(testsupport::ReadFile(file));
    Events events;
    for (std::string text; std::getline(in, text);) events.push_back(Summary(Json::parse(text)));
    return events;
}

class AnalyticsManagerTest : public testing::Test {
protected:
    AnalyticsManager& MakeReporter(const char* name = "Analytics") {
        return app.GetWorld().CreateObject(name).AddComponent<AnalyticsManager>();
    }
    // Desktop makes no tracking request, so the start adds just the "initialize" line that
    // Reported strips.
    AnalyticsManager& InitializedReporter() {
        AnalyticsManager& reporter = MakeReporter();
        reporter.Initialize(client, PlatformIdentity(PlatformKind::Desktop), clock);
        return reporter;
    }
    // What was reported after the service started.
    Events Reported() {
        Events events = ReadEvents(file);
        if (!events.empty() && events.front() == "initialize") events.erase(events.begin());
        return events;
    }

    testsupport::TempDir dir;
    // Initialisers run in declaration order, so dir must stand before file, and file before
    // client. The state folder is not made here, which lets a test tell that nothing was written.
    std::filesystem::path file = dir / "state" / "analytics.jsonl";
    platform::HeadlessApp app;
    platform::ManualClock clock;
    AnalyticsClient client{file};
};

TEST(AnalyticsManagerNames, LevelNameHasTheOneBasedNumberInAtLeastThreeDigits) {
    const std::pair<int, const char*> cases[] = {
        {0, "level_001"},      {8, "level_009"},
        {9, "level_010"},      {41, "level_042"},
        {98, "level_099"},     {99, "level_100"},
        {998, "level_999"},    {999, "level_1000"},
        {9999, "level_10000"}, {-1, "level_000"},
        {-2, "level_-001"},    {2147483647, "level_2147483648"},  // no overflow at the largest index
    };
    // The name is the index plus one, padded with zeros to three digits and longer when needed: 8
    // gives 009, 999 gives 1000. The minus sign does not count as a digit, so -2 gives -001, and
    // the largest int needs a sum wider than 32 bits to give 2147483648.
    for (const auto& [index, name] : cases)
        EXPECT_EQ(AnalyticsManager::GetLevelNameFromIndex(index), name) << index;
}

TEST_F(AnalyticsManagerTest, InitializeOnTheDesktopStartsTheServiceWithoutAskingForTracking) {
    const PlatformKind kinds[] = {PlatformKind::Desktop, PlatformKind::Android};
    for (PlatformKind kind : kinds) {
        testsupport::TempDir own;
        AnalyticsClient service(own / "analytics.jsonl");
        AnalyticsManager& reporter = MakeReporter();
        ASSERT_FALSE(AnalyticsManager::Instance);
        reporter.Initialize(service, PlatformIdentity(kind), clock);
        EXPECT_EQ(AnalyticsManager::Instance.Get(), &reporter);
        EXPECT_TRUE(service.IsInitialized());
        EXPECT_EQ(ReadEvents(own / "analytics.jsonl"), Events{"initialize"});
        app.GetWorld().Destroy(reporter.GetObject());
        app.Step();
    }
}

TEST_F(AnalyticsManagerTest, OnIosTheServiceStartsWithTheAnswerToTheTrackingRequest) {
    // The desktop client answers at once; each of the four answers must start the service.
    const platform::TrackingAuthorization answers[] = {
        platform::TrackingAuthorization::NotDetermined, platform::TrackingAuthorization::Restricted,
        platform::TrackingAuthorization::Denied, platform::TrackingAuthorization::Authorized};
    for (auto answer : answers) {
        testsupport::TempDir own;
        AnalyticsClient service(own / "analytics.jsonl");
        service.SetTrackingAnswer(answer);
        AnalyticsManager& reporter = MakeReporter();
        reporter.Initialize(service, PlatformIdentity(PlatformKind::IOS), clock);
        EXPECT_TRUE(service.IsInitialized()) << static_cast<int>(answer);
        EXPECT_EQ(ReadEvents(own / "analytics.jsonl"), (Events{"tracking_authorization", "initialize"}));
        // Without this and the step below, the next answer's reporter would find Instance taken
        // and would not start its service, just as a second reporter does not.
        app.GetWorld().Destroy(reporter.GetObject());
        app.Step();
    }
}

TEST_F(AnalyticsManagerTest, EachMomentSendsItsEventsWithTheirFieldsInOrder) {
    AnalyticsManager& reporter = InitializedReporter();
    reporter.OnLevelStarted(41);
    clock.Advance(2.5);
    reporter.OnLevelFailed(41, "out_of_health", 12);
    reporter.OnLevelRestarted(41);
    reporter.OnLevelStarted(41);
    clock.Advance(0.75);
    reporter.OnLevelFinished(41, 30);
    // Index 41 is reported as level 42 throughout. The second start resets the stopwatch, so the
    // win shows 0.75 and not 3.25, and the last arguments, 12 and 30, appear in no event.
    EXPECT_EQ(Reported(), (Events{
                              "progression start level_042",
                              R"(design level_start {"level_start":42})",
                              "progression fail level_042",
                              R"(design fail {"level":42,"reason":"out_of_health","time_spent":2.5})",
                              R"(design restart {"level":42})",
                              "progression start level_042",
                              R"(design level_start {"level_start":42})",
                              "progression complete level_042",
                              R"(design level_complete {"level":42,"time_spent":0.75})",
                          }));
}

TEST_F(AnalyticsManagerTest, LevelNumbersAreIntegersAndTimeSpentIsFractional) {
    AnalyticsManager& reporter = InitializedReporter();
    reporter.OnLevelStarted(0);
    clock.Advance(3.0);
    reporter.OnLevelFinished(0, 0);
    std::istringstream in(testsupport::ReadFile(file));
    std::vector<Json> design;
    for (std::string text; std::getline(in, text);) {
        Json line = Json::parse(text);
        if (line["kind"] == "design") design.push_back(line["fields"]);
    }
    ASSERT_EQ(design.size(), 2u);
    EXPECT_TRUE(design[0]["level_start"].is_number_integer());
    // A start carries its number under level_start alone; the other design events use level.
    EXPECT_FALSE(design[0].contains("level"));
    EXPECT_TRUE(design[1]["level"].is_number_integer());
    // Three whole seconds must still be written as 3.0, since a bare 3 would parse as an integer
    // and change the field's type.
    EXPECT_TRUE(design[1]["time_spent"].is_number_float());
    EXPECT_EQ(design[1]["time_spent"].get<double>(), 3.0);
}

TEST_F(AnalyticsManagerTest, TimeSpentRunsFromTheStartReportAndStopsAtAWin) {
    AnalyticsManager& reporter = InitializedReporter();
    clock.Advance(100.0);  // time before the level's start does not count
    reporter.OnLevelStarted(4);
    clock.Advance(1.25);
    reporter.OnLevelRestarted(4);  // leaves the stopwatch alone
    clock.Advance(0.5);
    reporter.OnLevelFailed(4, "out_of_health", 0);
    clock.Advance(0.25);  // a loss leaves it running
    reporter.OnLevelFailed(4, "out_of_health", 0);
    clock.Advance(1.0);
    reporter.OnLevelFinished(4, 0);
    clock.Advance(60.0);
    reporter.OnLevelFinished(4, 0);  // stopped: a second read gives the same time
    reporter.OnLevelFailed(4, "out_of_health", 0);
    reporter.OnLevelStarted(5);  // the next level starts from zero
    clock.Advance(0.125);
    reporter.OnLevelFinished(5, 0);

    std::vector<double> spent;
    for (const std::string& event : Reported()) {
        auto at = event.find("\"time_spent\":");
        // 13 is the length of the searched text, so the substring begins at the number, and stod
        // stops at the brace or comma after it.
        if (at != std::string::npos) spent.push_back(std::stod(event.substr(at + 13)));
    }
    // The first loss comes at 1.25 + 0.5 = 1.75, the second 0.25 later, and the win at 3.0. The 60
    // seconds after the win change neither of the next two reports, and level 5 counts only its
    // own 0.125. The steps are all exact binary fractions, so the doubles can be compared for
    // equality.
    EXPECT_EQ(spent, (std::vector<double>{1.75, 2.0, 3.0, 3.0, 3.0, 0.125}));
}

TEST_F(AnalyticsManagerTest, TimeSpentBeforeAnyLevelStartIsZero) {
    AnalyticsManager& reporter = InitializedReporter();
    clock.Advance(5.0);
    reporter.OnLevelFailed(0, "out_of_health", 0);
    // The five seconds on the clock do not count, because no start was reported; the loss is still
    // sent, with zero as its time.
    EXPECT_EQ(Reported().back(), R"(design fail {"level":1,"reason":"out_of_health","time_spent":0.0})");
}

TEST_F(AnalyticsManagerTest, ServiceFieldsAreNotMergedIntoTheReports) {
    // The global level of 99 clashes with the report's own field, so a merge would show up as a
    // changed level or as an extra build field.
    client.SetGlobalFields({{"build", 3LL}, {"level", 99LL}});
    AnalyticsManager& reporter = InitializedReporter();
    reporter.OnLevelRestarted(0);
    EXPECT_EQ(Reported(), Events{R"(design restart {"level":1})"});
}

TEST_F(AnalyticsManagerTest, TheFirstReporterStaysInUseAndASecondOneGetsNoStopwatch) {
    AnalyticsManager& first = InitializedReporter();
    testsupport::TempDir own;
    AnalyticsClient secondService(own / "analytics.jsonl");
    AnalyticsManager& second = MakeReporter("Second");
    second.Initialize(secondService, PlatformIdentity(PlatformKind::IOS), clock);
    EXPECT_EQ(AnalyticsManager::Instance.Get(), &first);
    EXPECT_FALSE(secondService.IsInitialized());
    EXPECT_FALSE(std::filesystem::exists(own / "analytics.jsonl"));  // no start, no tracking request

    // Both calls need the stopwatch that this reporter never got. The missing file checked below
    // shows that they throw before any event is sent.
    EXPECT_THROW(second.OnLevelStarted(0), platform::NullReferenceError);
    EXPECT_THROW(second.OnLevelFinished(0, 0), platform::NullReferenceError);
    EXPECT_FALSE(std::filesystem::exists(own / "analytics.jsonl"));
    // A restart needs no stopwatch and reaches the service as it is.
    second.OnLevelRestarted(2);
    EXPECT_EQ(ReadEvents(own / "analytics.jsonl"), Events{R"(design restart {"level":3})"});

    // Initialising the first again changes nothing either: not its stopwatch, not its service.
    first.OnLevelStarted(0);
    clock.Advance(1.0);
    // The stopwatch was started before this call and is read after it, so a replaced one would not
    // report 1.0; a replaced service would leave the win out of this client's file.
    first.Initialize(secondService, PlatformIdentity(PlatformKind::Desktop), clock);
    first.OnLevelFinished(0, 0);
    EXPECT_EQ(Reported().back(), R"(design level_complete {"level":1,"time_spent":1.0})");
    EXPECT_FALSE(secondService.IsInitialized());
    EXPECT_EQ(ReadEvents(own / "analytics.jsonl").size(), 1u);
}

TEST_F(AnalyticsManagerTest, ADestroyedReporterLeavesTheInstanceEmptyForTheNextOne) {
    AnalyticsManager& first = InitializedReporter();
    app.GetWorld().Destroy(first.GetObject());
    app.Step();
    EXPECT_FALSE(AnalyticsManager::Instance);
    // Instance acts as a reference to a destroyed object here: going through it throws
    // MissingReferenceError, while a reporter that was never initialised throws
    // NullReferenceError.
    EXPECT_THROW(AnalyticsManager::Instance->OnLevelStarted(0), platform::MissingReferenceError);

    AnalyticsManager& next = InitializedReporter();
    EXPECT_EQ(AnalyticsManager::Instance.Get(), &next);
    AnalyticsManager::Instance->OnLevelStarted(0);
    // Only the last event is compared, because this client has by now been initialised through two
    // reporters.
    EXPECT_EQ(Reported().back(), R"(design level_start {"level_start":1})");
}

TEST_F(AnalyticsManagerTest, ReportsBeforeInitializeFailWithoutSendingAnything) {
    AnalyticsManager& reporter = MakeReporter();
    EXPECT_THROW(reporter.OnLevelStarted(0), platform::NullReferenceError);
    EXPECT_THROW(reporter.OnLevelRestarted(0), platform::NullReferenceError);
    EXPECT_THROW(reporter.OnLevelFailed(0, "out_of_health", 0), platform::NullReferenceError);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(AnalyticsManagerTest, DisabledServiceTakesEveryReportAndWritesNothing) {
    // The fixture's own client shares this path but is never initialised here, so a state folder
    // could come only from the disabled one.
    AnalyticsClient disabled(file, false);
    AnalyticsManager& reporter = MakeReporter();
    reporter.Initialize(disabled, PlatformIdentity(PlatformKind::IOS), clock);
    reporter.OnLevelStarted(0);
    reporter.OnLevelFailed(0, "out_of_health", 0);
    reporter.OnLevelRestarted(0);
    reporter.OnLevelFinished(0, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "state"));
}

TEST(AnalyticsManagerContent, IsRegisteredForTheGameScene) {
    const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find("AnalyticsManager");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isComponent);
    auto made = info->createComponent();
    // The cast checks that the registered factory builds this class, not just some component under
    // the same name.
    EXPECT_NE(dynamic_cast<AnalyticsManager*>(made.get()), nullptr);
}

}  // namespace
