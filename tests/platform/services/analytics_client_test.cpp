/*
 * Drives the analytics client against files in temporary folders and reads back what it wrote, one
 * JSON object per line. RawLines splits the text, Lines parses it and Keys exposes the member
 * order, so both values and layout can be checked. A recording listener captures the tracking
 * answers. Further cases cover a disabled client, a folder that cannot be written and the default
 * path.
 */
#include "platform/services/analytics_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/log.h"
#include "platform/storage/temp_dir.h"

namespace {

using platform::AnalyticsClient;
using platform::AnalyticsFields;
using platform::ProgressionStatus;
using platform::TrackingAuthorization;
using testsupport::TempDir;
using Json = nlohmann::ordered_json;

// A raw line break inside an event would show up here as an extra element. A missing file reads as
// empty text and gives an empty list.
std::vector<std::string> RawLines(const std::filesystem::path& file) {
    std::istringstream in(testsupport::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Json::parse throws on a line that is not complete JSON, which fails the calling test.
std::vector<Json> Lines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    for (const std::string& text : RawLines(file)) lines.push_back(Json::parse(text));
    return lines;
}

// Json is the ordered variant, so the keys come in file order. The plain nlohmann::json sorts
// them, and the order checks would then prove nothing.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(AnalyticsClient, AppendsOneJsonLinePerEventWithTimeSessionAndKind) {
    TempDir dir;
    // The state folder does not exist yet, so the client has to create it.
    std::filesystem::path file = dir / "state" / "analytics.jsonl";
    AnalyticsClient client(file);
    client.Initialize();
    client.Initialize();  // a second start changes nothing
    client.ProgressionEvent(ProgressionStatus::Start, "level_001");
    client.ProgressionEvent(ProgressionStatus::Complete, "level_001");
    client.ProgressionEvent(ProgressionStatus::Fail, "level_002");
    client.DesignEvent(
        "fail", {{"level", 5LL}, {"reason", std::string("out_of_health")}, {"time_spent", 2.0}}, false);

    std::vector<Json> lines = Lines(file);
    // One line for the two Initialize calls, three progression events and one design event. ASSERT
    // stops here on a mismatch, because the fixed indices below would run past the end.
    ASSERT_EQ(lines.size(), 5u);
    for (const Json& line : lines) {
        EXPECT_THAT(line["time"].get<std::string>(),
                    testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z"));
        EXPECT_EQ(line["session"], client.SessionId());
    }
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"time", "session", "kind"}));
    EXPECT_EQ(lines[0]["kind"], "initialize");
    const char* statuses[] = {"start", "complete", "fail"};
    const char* names[] = {"level_001", "level_001", "level_002"};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the initialize line, so event i sits at 1 + i: i = 2 reads lines[3], the
        // failure of level_002.
        const Json& line = lines[1 + i];
        EXPECT_EQ(Keys(line), (std::vector<std::string>{"time", "session", "kind", "status", "name"}));
        EXPECT_EQ(line["kind"], "progression");
        EXPECT_EQ(line["status"], statuses[i]);
        EXPECT_EQ(line["name"], names[i]);
    }
    const Json& design = lines[4];
    EXPECT_EQ(design["kind"], "design");
    EXPECT_EQ(design["id"], "fail");
    EXPECT_EQ(Keys(design["fields"]), (std::vector<std::string>{"level", "reason", "time_spent"}));
    EXPECT_TRUE(design["fields"]["level"].is_number_integer());
    EXPECT_EQ(design["fields"]["level"], 5);
    EXPECT_EQ(design["fields"]["reason"], "out_of_health");
    // A real number stays one, also when it has no fraction.
    EXPECT_TRUE(design["fields"]["time_spent"].is_number_float());
    // Looks at the raw text, since a parsed value no longer shows how the number was spelled.
    EXPECT_THAT(RawLines(file)[4], testing::HasSubstr("\"time_spent\":2.0"));
}

TEST(AnalyticsClient, EachClientHasItsOwnSessionAndAppendsToTheFile) {
    TempDir dir;
    AnalyticsClient first(dir / "analytics.jsonl");
    first.Initialize();
    AnalyticsClient second(dir / "analytics.jsonl");
    second.Initialize();
    EXPECT_NE(first.SessionId(), second.SessionId());
    EXPECT_THAT(first.SessionId(), testing::MatchesRegex("[0-9a-f]{32}"));
    // Both clients are still alive here, so their events must reach the file without waiting for a
    // destructor.
    std::vector<Json> lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["session"], first.SessionId());
    EXPECT_EQ(lines[1]["session"], second.SessionId());
}

TEST(AnalyticsClient, TextThatNeedsEscapingOrIsNotUtf8StaysOneReadableLine) {
    TempDir dir;
    AnalyticsClient client(dir / "analytics.jsonl");
    // The newline has to be written as an escape. Written raw, it would cut the record in two and
    // neither half would parse.
    client.DesignEvent("fail", {{"reason", std::string("quote\" and\nnewline")}}, false);
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on it by default, so
    // the client has to replace it.
    client.DesignEvent("fail", {{"reason", std::string("bad\xff")}}, false);
    // Shows that recording goes on after the bad text.
    client.ProgressionEvent(ProgressionStatus::Start, "after");
    std::vector<Json> lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["fields"]["reason"], "quote\" and\nnewline");
    EXPECT_EQ(lines[1]["fields"]["reason"], "bad\xEF\xBF\xBD");  // U+FFFD in place of the bad byte
    EXPECT_EQ(lines[2]["name"], "after");
}

TEST(AnalyticsClient, GlobalFieldsAreAddedOnlyWhenAnEventAsksToMerge) {
    TempDir dir;
    AnalyticsClient client(dir / "analytics.jsonl");
    client.SetGlobalFields({{"build", 7LL}, {"level", 99LL}});
    const AnalyticsFields own = {{"level", 5LL}};
    client.DesignEvent("restart", own, false);
    client.DesignEvent("restart", own, true);
    std::vector<Json> lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["fields"], Json::parse(R"({"level":5})"));
    // The merge brings in build, while level stays at the event's own 5 instead of the global 99.
    EXPECT_EQ(lines[1]["fields"], Json::parse(R"({"build":7,"level":5})"));
}

// Each callback appends its own name, so the list shows which answer came and also how many came.
class RecordingListener : public platform::ITrackingAuthorizationListener {
public:
    void OnTrackingNotDetermined() override { answers.push_back("not_determined"); }
    void OnTrackingRestricted() override { answers.push_back("restricted"); }
    void OnTrackingDenied() override { answers.push_back("denied"); }
    void OnTrackingAuthorized() override { answers.push_back("authorized"); }
    std::vector<std::string> answers;
};

TEST(AnalyticsClient, TrackingRequestIsAnsweredOnceWithTheConfiguredAnswer) {
    const std::pair<std::optional<TrackingAuthorization>, const char*> cases[] = {
        {std::nullopt, "not_determined"},
        {TrackingAuthorization::NotDetermined, "not_determined"},
        {TrackingAuthorization::Restricted, "restricted"},
        {TrackingAuthorization::Denied, "denied"},
        {TrackingAuthorization::Authorized, "authorized"},
    };
    for (const auto& [answer, name] : cases) {
        TempDir dir;
        AnalyticsClient client(dir / "analytics.jsonl");
        // With nullopt the client is left unconfigured, which must give the same answer as an
        // explicit NotDetermined.
        if (answer) client.SetTrackingAnswer(*answer);
        RecordingListener listener;
        client.RequestTrackingAuthorization(listener);
        // Checked right after the request, so the answer must arrive before the call returns.
        EXPECT_EQ(listener.answers, std::vector<std::string>{name});
        std::vector<Json> lines = Lines(dir / "analytics.jsonl");
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0]["kind"], "tracking_authorization");
        EXPECT_EQ(lines[0]["answer"], name);
        // The request writes its own record but does not count as a start of the client.
        EXPECT_FALSE(client.IsInitialized());
    }
}

TEST(AnalyticsClient, DisabledClientWritesNothingButStillAnswersTrackingRequests) {
    TempDir dir;
    std::filesystem::path file = dir / "state" / "analytics.jsonl";
    AnalyticsClient client(file, false);
    client.Initialize();
    client.ProgressionEvent(ProgressionStatus::Start, "level_001");
    client.DesignEvent("level_start", {{"level_start", 1LL}}, false);
    RecordingListener listener;
    client.RequestTrackingAuthorization(listener);
    EXPECT_EQ(listener.answers.size(), 1u);
    // Tests the parent folder and not just the file: a disabled client may not even create the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "state"));
}

TEST(AnalyticsClient, UnwritableFileWarnsOnceAndTheGameGoesOn) {
    TempDir root;
    testsupport::UnwritableDir target = testsupport::MakeUnwritableDir(root);
    RecordProperty("unwritable_folder", target.how);
    platform::LogCapture log;
    AnalyticsClient client(target.path / "analytics.jsonl");
    client.Initialize();
    for (int i = 0; i < 3; ++i) client.ProgressionEvent(ProgressionStatus::Start, "level_001");
    // Initialize and three progression events make four failed writes, yet only the first may
    // warn. The next check ties that one warning to its message.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1) << target.how;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Analytics events are not recorded"), 1);
    EXPECT_FALSE(std::filesystem::exists(target.path / "analytics.jsonl"));
}

TEST(AnalyticsClient, DefaultFileIsUnderTheStateFolder) {
    // The guard puts the variable's earlier value back when the test ends.
    testsupport::EnvGuard state("XDG_STATE_HOME", "/state");
    EXPECT_EQ(AnalyticsClient::DefaultFile(), std::filesystem::path("/state/siegeball/analytics.jsonl"));
}

}  // namespace
