/*
 * Plays a battle without a display and boils it down to one comparable record. Play builds a
 * seeded world with a game session and a bot, steps it frame by frame until the battle ends, fails
 * to load or runs out of time, and then fills in a BattleOutcome. The winner comes from the
 * battle's End event, while turns and points are read back from the captured log. A digest of the
 * final state lets two runs be compared, and ToJson turns the record into one line.
 */
#include "app/sim/battle_run.h"

#include "app/game_session.h"
#include "app/sim/cached_find.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/battle_system/battle.h"
#include "core/game.h"
#include "core/game_environment.h"
#include "core/game_installer.h"
#include "core/level_environment/level.h"
#include "core/teams/i_team.h"
#include "core/teams/team_data.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/render/debug_lines.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"

namespace app::sim {

namespace {

/// FNV-1a over the bytes of quantised values: the same state gives the same digest on every
/// run, whatever else the process did before.
class StateHash {
public:
    // Takes the value's eight bytes lowest first by shifting, so the digest does not depend on the
    // machine's byte order.
    void Add(std::int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    // Rounds to whole steps so that tiny differences mostly vanish: with step 0.001, both 1.2341
    // and 1.2344 are hashed as 1234.
    void Add(double value, double step) { Add(static_cast<std::int64_t>(std::llround(value / step))); }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Values enter the digest in the order the world lists its objects, so that order counts as well
// as the state. Changing the steps, the fields or their sequence makes new digests incomparable
// with stored ones.
std::string FinalStateHash(platform::World& world, const Core::Game* game) {
    StateHash hash;
    for (const Core::Bastions::BastionBlock* block :
         world.FindObjectsOfType<Core::Bastions::BastionBlock>()) {
        const platform::Vec3 p = block->GetObject().Position();
        hash.Add(p.x, 1e-3);
        hash.Add(p.y, 1e-3);
        hash.Add(p.z, 1e-3);
    }
    for (const Core::Bastions::BastionUnitSpawnpoint* slot :
         world.FindObjectsOfType<Core::Bastions::BastionUnitSpawnpoint>()) {
        const Core::Bastions::Warriors::IWarrior* warrior = slot->Warrior();
        // An empty slot is hashed as -1 instead of being skipped, so the same warrior in a
        // different slot still changes the sequence.
        hash.Add(warrior == nullptr ? -1 : static_cast<std::int64_t>(warrior->WarriorType()));
    }
    const Core::LevelEnviroment::Level* level = game != nullptr ? game->CurrentLevel() : nullptr;
    if (level != nullptr) {
        for (const auto* bastion :
             {level->Dependencies().PlayerBastion.Get(), level->Dependencies().EnemyBastion.Get()})
            hash.Add(bastion != nullptr ? bastion->Health() : -1.0, 1e-4);
    }
    return hash.Hex();
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

/// A scratch folder for one battle's saved progress, removed when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "siegeball-sim-XXXXXX").string();
        // `mkdtemp` replaces the trailing X characters in place and creates the folder, so battles
        // running side by side do not share progress. If it fails, the path stays empty and the
        // destructor removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

// An empty winner is written as null. The phase appears just for a stuck battle, the error
// whenever there is one. Winner, phase and error are escaped because they can hold arbitrary text;
// bot, outcome and hash come from fixed words and hex digits.
std::string BattleOutcome::ToJson() const {
    std::ostringstream out;
    out << "{\"level\": " << level << ", \"seed\": " << seed << ", \"bot\": \"" << bot
        << "\", \"outcome\": \"" << outcome << "\", \"winner\": ";
    if (winner.empty()) {
        out << "null";
    } else {
        out << '"' << Escape(winner) << '"';
    }
    out << ", \"turns\": " << turns << ", \"points\": [";
    for (std::size_t i = 0; i < points.size(); ++i) out << (i == 0 ? "" : ", ") << points[i];
    out << "], \"game_seconds\": " << Number(gameSeconds) << ", \"wall_seconds\": " << Number(wallSeconds)
        << ", \"hash\": \"" << hash << '"';
    if (outcome == "stuck") out << ", \"phase\": \"" << Escape(phase) << '"';
    if (!error.empty()) out << ", \"error\": \"" << Escape(error) << '"';
    out << '}';
    return out.str();
}

std::string BattleRun::BotName(Bot::Kind bot) {
    return bot == Bot::Kind::Aimer ? "aimer" : "random";
}

// A missing installer, game or battle gives "loading", so this can be asked at any stage of
// startup.
std::string BattleRun::PhaseOf(platform::World& world) {
    const auto* installer = world.FindObjectOfType<Core::GameInstaller>();
    const Core::Game* game = installer != nullptr ? installer->Game() : nullptr;
    const Core::BattleSystem::Battle* battle = game != nullptr ? game->CurrentBattle() : nullptr;
    return battle != nullptr ? Core::BattleSystem::ToString(battle->Phase()) : "loading";
}

BattleOutcome BattleRun::Play(const std::string& contentRoot, int level, std::uint64_t seed, Bot::Kind bot,
                              double maxGameSeconds,
                              const std::function<void(platform::World&)>& afterEachFrame) {
    const auto wallStart = std::chrono::steady_clock::now();
    BattleOutcome result;
    result.level = level;
    result.seed = seed;
    result.bot = BotName(bot);
    // Must exist before the game starts, since turns, points and some errors are taken from its
    // entries at the end.
    platform::LogCapture log;
    ScratchFolder scratch;
    // Made before the world and gone after it: the game refers to both until its scene goes.
    platform::KeyValueStore store(scratch.Path());
    platform::AnalyticsClient analytics(scratch.Path() / "analytics.jsonl", false);
    platform::HeadlessApp app(seed);
    platform::World& world = app.GetWorld();
    world.SetRethrowExceptions(true);
    // Nothing draws a headless battle: the bastions' debug spheres would only pile up.
    world.Service<platform::DebugLines>().SetEnabled(false);
    Core::Game* game = nullptr;
    try {
        // Levels are one-based here and zero-based in the session, so level 1 is passed as 0.
        GameSession session(world, contentRoot, store, analytics, nullptr, level - 1);
        world.CreateObjectIn(world.GameScene(), "Bot").AddComponent<Bot>().Initialize(bot, seed);
        // The session's own search walks every object; the composition root stays put.
        CachedFind<Core::GameInstaller> installer;
        Core::BattleSystem::Battle* watched = nullptr;
        std::string winner;
        bool won = false;
        // Frames while the game is paused add no game time; they are bounded all the same.
        long frames = 0;
        // Allows four times the frames of the full game time at 60 per second, plus 3600: for 600
        // game seconds that is 147600 frames.
        const long maxFrames = static_cast<long>(maxGameSeconds * 60.0) * 4 + 60L * 60;
        while (world.Time().time < maxGameSeconds && frames++ < maxFrames) {
            app.Step(1);
            if (afterEachFrame) afterEachFrame(world);
            // A battle whose content cannot be loaded never starts: no use waiting for it.
            if (std::string failure = session.Failure(); !failure.empty()) {
                result.outcome = "error";
                result.error = std::move(failure);
                break;
            }
            Core::GameInstaller* root = installer.Get(world);
            game = root != nullptr ? root->Game() : nullptr;
            Core::BattleSystem::Battle* current = game != nullptr ? game->CurrentBattle() : nullptr;
            // Comparing with the last battle seen subscribes once per battle; without it a new
            // handler would be added on each frame.
            if (current != nullptr && current != watched) {
                watched = current;
                current->End.Subscribe(
                    [&winner, &won, game](const Core::BattleSystem::BattleEndArguments& end) {
                        const Core::Teams::ITeam* team = end.WinnerTeam.Get();
                        winner = team != nullptr ? team->TeamData().DisplayName() : std::string();
                        won = team != nullptr && team == game->CurrentPlayerTeam().get();
                    });
            }
            if (game != nullptr && game->IsBattleOver()) {
                // Relies on the End handler having run by now: until it does, `won` is false and
                // the winner is empty.
                result.outcome = won ? "won" : "lost";
                result.winner = winner;
                break;
            }
        }
        // No outcome yet means the loop ended at the time or frame limit, not by a break.
        if (result.outcome.empty()) {
            result.outcome = "stuck";
            result.phase = PhaseOf(world);
        }
        // Taken inside the block, while the session is still alive. A battle that threw skips this
        // line and keeps an empty hash.
        result.hash = FinalStateHash(world, game);
    } catch (const std::exception& e) {
        result.outcome = "stuck";
        result.winner.clear();
        result.phase = PhaseOf(world);
        result.error = e.what();
    }
    for (const platform::LogEntry& entry : log.Entries()) {
        // An error the frame loop caught in a hook is what kept a stuck battle from going on.
        if (entry.level == platform::LogLevel::Error && result.outcome == "stuck" && result.error.empty())
            result.error = entry.message;
        // Turns and points depend on the exact wording of the game's log messages; rewording one
        // there changes these results with no error here.
        if (entry.message.find(" making move.") != std::string::npos) ++result.turns;
        const std::size_t at = entry.message.find("Points Collected: ");
        if (entry.message.rfind("Ball thrown by team: ", 0) == 0 && at != std::string::npos)
            result.points.push_back(std::atoi(entry.message.c_str() + at + 18));
    }
    // The app was made outside the try block, so its clock can still be read after an exception.
    result.gameSeconds = world.Time().time;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace app::sim
