/*
 * Plays a recorded battle again by running the real game on the recorded seed and level while a
 * ReplayPlayer takes it through the recording. Headless and Windowed both build a ReplayGame on
 * their app's world, have the player's BeforeFrame run ahead of a tick, and read the outcome
 * through ResultOf. They differ in what sets the pace: a plain loop in one, a tick plan steered by
 * the keyboard in the other. The game must be destroyed before the app, whose world it uses.
 */
#include "app/replay/replay_run.h"

#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "app/game_session.h"
#include "app/replay/replay_player.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/window_app.h"
#include "platform/render/debug_lines.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"

namespace app::replay {

namespace {

/// A replay that has not come to its end this much game time after it should have is given up.
constexpr long kSpareTicks = 60L * 60;

/// A folder for the replayed game's saved progress, removed after: a replay saves nothing.
class Scratch {
public:
    // mkdtemp writes the folder's final name into the buffer it is given, so the pattern has to be
    // a writable string. When it fails, the path stays empty and the destructor removes nothing.
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "siegeball-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Scratch() {
        std::error_code error;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A replay cut short never counts as matched, because the player must be done as well as not
// diverged. Ticks are numbered from 0: a player at tick 599 gives 600 ticks, one still at -1 gives
// 0.
ReplayResult ResultOf(const ReplayPlayer& player, const platform::World& world) {
    ReplayResult result;
    result.matched = player.Done() && !player.Diverged();
    result.divergedAt = player.DivergedAt();
    result.hash = player.FinalHash();
    result.outcome = player.Outcome();
    result.ticks = std::max(0L, player.Tick() + 1);
    (void)world;
    result.gameSeconds = player.GetReplay().end.seconds;
    return result;
}

/// The game as a replay needs it: saved progress in a scratch folder, no analytics.
struct ReplayGame {
    ReplayGame(platform::World& world, const std::filesystem::path& contentRoot, const Replay& replay)
        : store(scratch.Path()), analytics(scratch.Path() / "analytics.jsonl", false) {
        // Seeded before the session exists, so that random numbers drawn while the game is built
        // already follow the recording. The replay counts levels from one and the session from
        // zero: level 3 becomes 2.
        world.Random().Seed(replay.seed);
        session =
            std::make_unique<GameSession>(world, contentRoot, store, analytics, nullptr, replay.level - 1);
        player = std::make_unique<ReplayPlayer>(world, replay);
    }
    // The order of these members matters: the folder is made before the store and analytics take
    // their paths from it, and removed after the player, session and both of them are gone.
    Scratch scratch;
    platform::KeyValueStore store;
    platform::AnalyticsClient analytics;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ReplayPlayer> player;
};

}  // namespace

ReplayResult ReplayRun::Headless(const std::filesystem::path& contentRoot, const Replay& replay) {
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    world.SetRethrowExceptions(true);
    world.Service<platform::DebugLines>().SetEnabled(false);
    ReplayResult failed;
    try {
        ReplayGame game(world, contentRoot, replay);
        // A replay that should end at tick 600 is given up at tick 4200.
        const long limit = replay.end.tick + kSpareTicks;
        while (!game.player->Done() && game.player->Tick() < limit) {
            game.player->BeforeFrame();
            app.Step(1);
            if (!game.session->Failure().empty()) throw platform::ApplicationError(game.session->Failure());
        }
        ReplayResult result = ResultOf(*game.player, world);
        if (!game.player->Done()) {
            result.error = "the battle never began";
            result.outcome = "unfinished";
        }
        return result;
    } catch (const std::exception& e) {
        failed.error = e.what();
    }
    return failed;
}

ReplayResult ReplayRun::Windowed(const std::filesystem::path& contentRoot, const Replay& replay,
                                 const WindowSetup& setup) {
    platform::RendererSettings renderer;
    renderer.contentRoot = contentRoot.string();
    renderer.fontDirectory = setup.fontDirectory;
    platform::WindowApp app(setup.window, renderer);
    platform::World& world = app.GetWorld();
    ReplayGame game(world, contentRoot, replay);
    bool paused = setup.paused;
    int steps = 0;
    bool quit = false;
    app.Events().KeyPressed.Subscribe([&](platform::Key key) {
        if (key == platform::Key::Space) paused = !paused;
        if (key == platform::Key::RightArrow) {
            // From playing it stops at once, after the one tick asked for.
            paused = true;
            ++steps;
        }
        if (key == platform::Key::Escape) quit = true;
    });
    app.SetTickPlan([&](float realSeconds) {
        // Paused, only the steps asked for run.
        if (paused) return std::exchange(steps, 0);
        // One tick due at speed 4 runs four. A speed below 1 counts as 1, and the cap keeps a long
        // stall from being caught up in one frame.
        return std::min(app.TicksDue(realSeconds) * std::max(1, setup.speed),
                        platform::WindowApp::kMaxTicksPerFrame * 8);
    });
    app.SetBeforeTick([&] { game.player->BeforeFrame(); });
    bool told = false;
    ReplayResult result;
    while (!quit && !app.QuitRequested()) {
        app.RunFrame();
        if (!game.session->Failure().empty()) {
            result.error = game.session->Failure();
            return result;
        }
        if (setup.afterFrame) setup.afterFrame(app);
        if (game.player->Done() && !told) {
            told = true;
            // Taken once, at the first frame that finds the player done; later frames of the end
            // screen leave it alone.
            result = ResultOf(*game.player, world);
            if (setup.atEnd) setup.atEnd(result);
            if (setup.closeAtEnd) break;
        }
    }
    if (!told) {
        result = ResultOf(*game.player, world);
        result.outcome = result.outcome.empty() ? "unfinished" : result.outcome;
    }
    return result;
}

}  // namespace app::replay
