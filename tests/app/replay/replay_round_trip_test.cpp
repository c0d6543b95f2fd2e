#include <fcntl.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/replay/content_digest.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_recorder.h"
#include "app/replay/replay_run.h"
#include "app/siegeball_process.h"
#include "app/sim/battle_run.h"
#include "app/sim/bot.h"
#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "platform/input/window_app.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

using app::replay::Replay;
using app::replay::ReplayFile;
using app::replay::ReplayRecorder;
using app::replay::ReplayResult;
using app::replay::ReplayRun;
using app::sim::BattleOutcome;
using app::sim::BattleRun;
using app::sim::Bot;
using Core::Replays::PlayerInput;
using testsupport::SiegeballProcess;
using testsupport::TempDir;

const std::filesystem::path kContent = SIEGEBALL_SOURCE_ASSETS;

/// Allocations made while this lives are not reported as leaks (under LeakSanitizer).
struct LeakCheckPaused {
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPaused() {
        __lsan_disable();
    }
    ~LeakCheckPaused() {
        __lsan_enable();
    }
#endif
};

/// One headless battle of `sim`, level 1 with seed 3, and the replay it wrote: made once for
/// the tests that play it again or change it.
class SimReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        outcome_ =
            BattleRun::Play(kContent.string(), 1, 3, Bot::Kind::Aimer, 1800.0, {}, folder_->Path().string());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::filesystem::path File() { return folder_->Path() / "level-01-seed-3.replay"; }

    static TempDir* folder_;
    static BattleOutcome outcome_;
};

TempDir* SimReplay::folder_ = nullptr;
BattleOutcome SimReplay::outcome_;

TEST_F(SimReplay, PlaysAgainToTheHashSimPrinted) {
    ASSERT_EQ(outcome_.outcome, "won") << outcome_.ToJson();
    const Replay replay = ReplayFile::Read(File());
    EXPECT_EQ(replay.level, 1);
    EXPECT_EQ(replay.seed, 3u);
    EXPECT_EQ(replay.origin, "sim");
    EXPECT_EQ(replay.contentDigest, app::replay::ContentDigest::Of(kContent));
    EXPECT_EQ(replay.end.hash, outcome_.hash);
    EXPECT_EQ(replay.outcome, "won");
    // About one hash a second of the battle.
    EXPECT_NEAR(static_cast<double>(replay.trail.size()), replay.end.seconds, 1.5);
    const ReplayResult again = ReplayRun::Headless(kContent, replay);
    EXPECT_TRUE(again.error.empty()) << again.error;
    EXPECT_TRUE(again.matched) << "went differently at " << again.divergedAt;
    EXPECT_EQ(again.hash, outcome_.hash);
    EXPECT_EQ(again.outcome, "won");
}

TEST_F(SimReplay, AShotLetGoATickApartIsFoundWithTheTimeItWentDifferently) {
    const Replay recorded = ReplayFile::Read(File());
    const auto firstShot = [](Replay& replay) {
        return std::find_if(replay.steps.begin(), replay.steps.end(), [](const Replay::Step& step) {
            return !step.timeScale && step.input.kind == PlayerInput::Kind::AimUp;
        });
    };
    // A physics step lasts two ticks: let go a tick earlier or a tick later, one of the two
    // falls in another step and the volley flies otherwise; the other may change nothing.
    // The file keeps its lines in tick order, so the release moves with the tick's other steps.
    Replay replay;
    ReplayResult moved;
    double movedAt = 0.0;
    for (const int shift : {1, -1}) {
        replay = recorded;
        auto shot = firstShot(replay);
        ASSERT_NE(shot, replay.steps.end());
        // The release and the last move before it, which the aim takes in the same tick.
        const long release = shot->tick;
        for (Replay::Step& step : replay.steps) {
            if (step.tick == release) step.tick += shift;
        }
        movedAt = static_cast<double>(release + shift) / Replay::kTicksPerSecond;
        moved = ReplayRun::Headless(kContent, replay);
        if (!moved.matched) break;
    }
    ASSERT_FALSE(moved.matched) << "neither shot one tick apart changed the battle";
    // The first trail hash after the shot that differs: at most a few seconds of volley later.
    EXPECT_GE(moved.divergedAt, movedAt);
    EXPECT_LE(moved.divergedAt, replay.end.seconds);
    EXPECT_TRUE(std::any_of(replay.trail.begin(), replay.trail.end(),
                            [&](const Replay::Mark& mark) { return mark.seconds == moved.divergedAt; }))
        << moved.divergedAt << " is the time of a trail hash";

    // The command says so and exits 1; the file as written plays as recorded and exits 0.
    TempDir dir;
    ReplayFile::Write(dir / "moved.replay", replay);
    const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", (dir / "state").string()}};
    SiegeballProcess changed({"replay", "--headless", (dir / "moved.replay").string()}, env,
                             dir / "moved.txt");
    EXPECT_EQ(changed.Wait(), 1) << changed.Output();
    char expected[64];
    std::snprintf(expected, sizeof expected, "the replay went differently at t = %.2f s", moved.divergedAt);
    EXPECT_NE(changed.Output().find(expected), std::string::npos) << changed.Output();
    SiegeballProcess same({"replay", "--headless", File().string()}, env, dir / "same.txt");
    EXPECT_EQ(same.Wait(), 0) << same.Output();
    EXPECT_NE(same.Output().find("won, hash " + outcome_.hash + ": as recorded"), std::string::npos)
        << same.Output();
}

TEST_F(SimReplay, HeadlessPlayEndsWithTheBattlesHashAndItsReplayWithItToo) {
    TempDir dir;
    const std::map<std::string, std::string> env = SiegeballProcess::Headless(dir.Path());
    SiegeballProcess play({"--seed", "3", "--level", "0", "play"}, env, dir / "play.txt");
    ASSERT_EQ(play.Wait(), 0) << play.Output();
    const std::string timeline = play.Output();
    const std::string last = timeline.substr(timeline.rfind('\n', timeline.size() - 2) + 1);
    EXPECT_NE(last.find("hash " + outcome_.hash), std::string::npos) << "the same battle as sim's:\n"
                                                                     << timeline;
    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "state" / "siegeball" / "replays"))
        replays.push_back(entry.path());
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_NE(timeline.find("replay: " + replays[0].string()), std::string::npos) << timeline;
    const Replay replay = ReplayFile::Read(replays[0]);
    EXPECT_EQ(replay.origin, "play-headless");
    EXPECT_EQ(replay.contentDigest, app::replay::ContentDigest::Of(kContent));
    EXPECT_EQ(replay.end.hash, outcome_.hash);
    EXPECT_TRUE(ReplayRun::Headless(kContent, replay).matched);
}

/// The game in a world with the bot on the player's side and a recorder keeping every replay.
struct RecordedGame {
    RecordedGame(platform::World& world, int level, std::uint64_t seed)
        : store(dir.Path()), analytics(dir / "analytics.jsonl", false) {
        world.Random().Seed(seed);
        session.emplace(world, kContent, store, analytics, nullptr, level - 1);
        world.CreateObjectIn(world.GameScene(), "Bot").AddComponent<Bot>().Initialize(Bot::Kind::Aimer, seed);
        ReplayRecorder::Setup setup;
        setup.contentDigest = app::replay::ContentDigest::Of(kContent);
        setup.origin = "test";
        setup.finished = [this](const Replay& replay) { replays.push_back(replay); };
        recorder.emplace(world, std::move(setup));
    }
    TempDir dir;
    platform::KeyValueStore store;
    platform::AnalyticsClient analytics;
    std::optional<app::GameSession> session;
    std::optional<ReplayRecorder> recorder;
    std::vector<Replay> replays;
};

TEST(ReplayWindow, RecordedInA540x960WindowItPlaysTheSameAt1280x720DrawnAndHeadless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The GL driver behind an SDL window keeps a few allocations until exit from code that has
    // no module name (llvmpipe's compiled code), which no suppression can name: leaks are not
    // looked for in what is allocated while the windows live. The game's own code is checked
    // for leaks by the headless tests of the same battles.
    [[maybe_unused]] const LeakCheckPaused leakCheckPaused;
    Replay recorded;
    {
        platform::WindowOptions window;
        window.width = 540;
        window.height = 960;
        window.hidden = true;
        platform::RendererSettings renderer;
        renderer.contentRoot = kContent.string();
        platform::WindowApp app(window, renderer);
        RecordedGame game(app.GetWorld(), 1, 1);
        // Four ticks a drawn frame: the bot aims on the drawn screen all the same.
        app.SetTickPlan([](float) { return 4; });
        for (int frame = 0; frame < 4000 && game.replays.empty(); ++frame) app.RunFrame();
        ASSERT_EQ(game.replays.size(), 1u) << "the battle of level 1, seed 1 ended";
        recorded = game.replays.front();
    }
    ASSERT_EQ(recorded.outcome, "won");
    ASSERT_FALSE(recorded.steps.empty());
    const ReplayResult headless = ReplayRun::Headless(kContent, recorded);
    EXPECT_TRUE(headless.matched) << "went differently at " << headless.divergedAt;
    ReplayRun::WindowSetup setup;
    setup.window.width = 1280;
    setup.window.height = 720;
    setup.window.hidden = true;
    setup.speed = 8;
    setup.closeAtEnd = true;
    const ReplayResult drawn = ReplayRun::Windowed(kContent, recorded, setup);
    EXPECT_TRUE(drawn.matched) << "went differently at " << drawn.divergedAt;
    EXPECT_EQ(drawn.hash, recorded.end.hash);
    EXPECT_EQ(drawn.hash, headless.hash);
    EXPECT_EQ(drawn.outcome, "won");
}

// A battle of a run starts with nothing of the one before (a ragdoll still tumbling, a body
// still in the physics): each plays again on its own in a fresh world. From seed 6 an archer's
// ragdoll from level 2 used to lie on into level 3, which then went differently 12 s in.
TEST(ReplayRecorder, EveryBattleOfARunPlaysAgainOnItsOwnInAFreshWorld) {
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    RecordedGame game(world, 1, 6);
    for (std::size_t battles = 1; battles <= 3; ++battles) {
        ASSERT_TRUE(app.RunUntil([&] { return game.replays.size() >= battles; }, 60 * 900))
            << "battle " << battles << " ended";
        // On from the end screen: the next level (a win) or the same again (a loss).
        if (auto* win = world.FindObjectOfType<Core::UI::Screens::Win::UIWinScreen>())
            win->NextLevelPressed.Raise();
        if (auto* fail = world.FindObjectOfType<Core::UI::Screens::Fail::UIFailScreen>())
            fail->RestartPressed.Raise();
    }
    ASSERT_EQ(game.replays.size(), 3u);
    EXPECT_NE(game.replays[1].seed, game.replays[0].seed) << "each battle of a run has a seed of its own";
    EXPECT_NE(game.replays[2].seed, game.replays[1].seed);
    for (const Replay& battle : game.replays) {
        SCOPED_TRACE("level " + std::to_string(battle.level));
        ASSERT_TRUE(battle.outcome == "won" || battle.outcome == "lost") << battle.outcome;
        const ReplayResult again = ReplayRun::Headless(kContent, battle);
        EXPECT_TRUE(again.matched) << "went differently at " << again.divergedAt;
        EXPECT_EQ(again.hash, battle.end.hash);
        EXPECT_EQ(again.outcome, battle.outcome);
    }
}

}  // namespace
