/*
 * Narrates a battle by listening to the game's own events. `Update` polls the world until it finds
 * a battle it does not yet know, resets the shared `State`, subscribes to both teams and to the
 * battle, then reports the move already under way itself. From there the handlers write the lines:
 * a launched ball opens a turn, the start of the attack reports the throw's points, the input
 * starts the volley, and the end of the attack closes it. `State` carries the turn number and the
 * `attacking` flag from one handler to the next.
 */
#include "app/battle_progress.h"

#include <array>
#include <cstdio>

#include "core/bastions/i_bastion.h"
#include "core/bastions/warrior_type.h"
#include "core/battle_system/battle.h"
#include "core/game.h"
#include "core/game_installer.h"
#include "core/points/point_object.h"
#include "core/teams/enemy/enemy_team.h"
#include "core/teams/i_team.h"
#include "core/teams/player/player_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_data.h"
#include "platform/scene/world.h"

namespace app {

// Held by a shared pointer in `BattleProgress`, while the event handlers hold weak ones, so an
// event that fires after the owner is gone finds nothing to lock and does nothing.
struct BattleProgress::State {
    platform::World* world = nullptr;
    std::ostream* out = nullptr;
    // Serves only as an identity: `Update` compares its address and nothing reads through it. The
    // handlers ask `game` for the current battle instead.
    const Core::BattleSystem::Battle* battle = nullptr;
    Core::Game* game = nullptr;
    int turns = 0;
    bool ended = false;
    // True from a shot with warriors until the volley ends; it tells `OnAttackDone` whether there
    // was a volley to report.
    bool attacking = false;
    std::string result;

    // The time is padded to seven characters so that the texts line up: 12.5 seconds gives "t=
    // 12.50s". The flush puts each line out at once, even if the run is cut short later.
    void Line(const std::string& text) const {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "t=%7.2fs  ", world->Time().time);
        *out << stamp << text << '\n' << std::flush;
    }

    // Index 0 is the player's team and any other index the enemy's, the numbering `MovingTeam`
    // relies on when it passes the battle's current move. The game keeps ownership, and the result
    // can be null.
    Core::Teams::ITeam* Team(int index) const {
        return (index == 0 ? game->CurrentPlayerTeam() : game->CurrentEnemyTeam()).get();
    }
    // Null between battles, so callers check it or pass it to something that accepts null.
    Core::Teams::ITeam* MovingTeam() const {
        return game->CurrentBattle() != nullptr ? Team(game->CurrentBattle()->CurrentTeamMove()) : nullptr;
    }
    static std::string Name(const Core::Teams::ITeam* team) {
        return team != nullptr ? team->TeamData().DisplayName() : std::string("nobody");
    }
    /// "Player 100%, Enemy 83%".
    std::string Healths() const {
        // Health is a fraction, scaled to a rounded percentage: 0.834 reads 83%, and 0.004 reads
        // 0% although a little is left. A missing team is left out, together with its comma.
        std::string text;
        for (int i = 0; i < 2; ++i) {
            const Core::Teams::ITeam* team = Team(i);
            if (team == nullptr) continue;
            char health[16];
            std::snprintf(health, sizeof health, " %.0f%%", team->Bastion().Health() * 100.0f);
            text += (text.empty() ? "" : ", ") + Name(team) + health;
        }
        return text;
    }

    // Raises the turn number before printing, as the later lines of the same turn reuse it, and
    // drops any volley flag left from the turn before.
    void OnMoveBegun(const Core::Teams::ITeam& team) {
        ++turns;
        attacking = false;
        Line("turn " + std::to_string(turns) + ": " + Name(&team) + " throws");
    }
    void OnAttackStart(Core::Bastions::IBastion& attacker);
    void OnAttackInputApplied();
    // Stays silent when no volley was begun, as in a turn whose bastion had no warrior; that turn
    // already has its line.
    void OnAttackDone() {
        if (!attacking) return;
        attacking = false;
        Line("turn " + std::to_string(turns) + ": the volley is over: " + Healths());
    }
    // An end without a winner gives "nobody wins", and since null does not match the player's
    // team, it is reported with the fail screen.
    void OnEnd(const Core::BattleSystem::BattleEndArguments& end) {
        ended = true;
        result = Name(end.WinnerTeam.Get()) + " wins";
        const bool playerWon = end.WinnerTeam.Get() == game->CurrentPlayerTeam().get();
        Line("the end after " + std::to_string(turns) + (turns == 1 ? " turn: " : " turns: ") + result +
             " (" + Healths() + "); the " +
             (playerWon ? "win screen is up, its button goes on to the next level"
                        : "fail screen is up, its button restarts the level"));
    }
};

namespace {

/// The record of the moving team's last throw.
const Core::Teams::TeamBallThrowResult* LastThrow(const Core::Teams::ITeam& team) {
    // The throw record is read from the concrete team classes, so each is tried in turn. Any other
    // kind of team gives null, which `PointsOf` words as "no record of points".
    if (const auto* player = dynamic_cast<const Core::Teams::Player::PlayerTeam*>(&team))
        return player->CurrentThrowResult().get();
    if (const auto* enemy = dynamic_cast<const Core::Teams::Enemy::EnemyTeam*>(&team))
        return enemy->CurrentThrowResult().get();
    return nullptr;
}

/// "7 points (5 stickmen, 1 big stickman, 1 barrel)".
std::string PointsOf(const Core::Teams::TeamBallThrowResult* record) {
    if (record == nullptr) return "no record of points";
    std::array<int, 3> counts{};
    for (const platform::Ref<Core::Points::PointObject>& point : record->CollectedPoints()) {
        // The warrior type's number is the index into the tally. A point whose object is gone gets
        // 3, one past the last slot, and is skipped.
        const auto type = point.Get() != nullptr ? static_cast<std::size_t>(point.Get()->WarriorType()) : 3u;
        if (type < counts.size()) ++counts[type];
    }
    // The total comes from the record and not from the tally, so the kinds in brackets can add up
    // to less than it.
    const int total = record->CollectedPointsCount();
    std::string text = std::to_string(total) + (total == 1 ? " point" : " points");
    // Both name tables must keep the order of the `WarriorType` values, as they share the tally's
    // index.
    static constexpr std::array<const char*, 3> kOne{"stickman", "big stickman", "barrel"};
    static constexpr std::array<const char*, 3> kMany{"stickmen", "big stickmen", "barrels"};
    std::string kinds;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(counts[i]) + " " +
                 (counts[i] == 1 ? kOne[i] : kMany[i]);
    }
    return kinds.empty() ? text : text + " (" + kinds + ")";
}

}  // namespace

// The points come from the team whose move it is, the warrior count from the bastion the event
// hands over. Without a current battle the line still appears, with "nobody" and no record.
void BattleProgress::State::OnAttackStart(Core::Bastions::IBastion& attacker) {
    const Core::Teams::ITeam* team = MovingTeam();
    const std::size_t warriors = attacker.Warriors().size();
    Line("turn " + std::to_string(turns) + ": " + Name(team) + " collected " +
         PointsOf(team != nullptr ? LastThrow(*team) : nullptr) + "; " + std::to_string(warriors) +
         (warriors == 1 ? " warrior" : " warriors") + " in its bastion");
}

void BattleProgress::State::OnAttackInputApplied() {
    const Core::Teams::ITeam* team = MovingTeam();
    if (team == nullptr) return;
    // Returns before `attacking` is set, so that a later `AttackDone` does not announce a volley
    // that never took place.
    if (team->Bastion().Warriors().empty()) {
        Line("turn " + std::to_string(turns) + ": " + Name(team) +
             " has no warrior to shoot; the turn passes");
        return;
    }
    attacking = true;
    Line("turn " + std::to_string(turns) + ": " + Name(team) + " shoots");
}

// Only remembers where to look and write; nothing is watched until the first `Update`.
BattleProgress::BattleProgress(platform::World& world, std::ostream& out)
    : state_(std::make_shared<State>()) {
    state_->world = &world;
    state_->out = &out;
}

// Releasing `state_` is what silences the handlers that are still subscribed.
BattleProgress::~BattleProgress() = default;

void BattleProgress::Update() {
    auto* installer = state_->world->FindObjectOfType<Core::GameInstaller>();
    Core::Game* game = installer != nullptr ? installer->Game() : nullptr;
    Core::BattleSystem::Battle* battle = game != nullptr ? game->CurrentBattle() : nullptr;
    // Returning for a battle already known keeps its handlers from being subscribed twice, which
    // would print its lines double and count its turns twice.
    if (battle == nullptr || battle == state_->battle) return;
    // A new battle: its first move began inside the frame that started it.
    State& s = *state_;
    // Set before the first line is written, because `Team` and `Healths` read the teams through
    // it.
    s.game = game;
    s.battle = battle;
    s.turns = 0;
    s.ended = false;
    s.result.clear();
    // Level indexes start at zero, so index 0 is shown as "level 1".
    s.Line("level " + std::to_string(game->CurrentLevelIndex() + 1) + ": " + State::Name(s.Team(0)) +
           " against " + State::Name(s.Team(1)) + " (" + s.Healths() + ")");
    const std::weak_ptr<State> weak = state_;
    for (int i = 0; i < 2; ++i) {
        Core::Teams::ITeam* team = s.Team(i);
        if (team == nullptr) continue;
        team->BallLaunched().Subscribe([weak, team](Core::BallSystem::IBall&, const auto&) {
            if (auto state = weak.lock()) state->OnMoveBegun(*team);
        });
    }
    battle->AttackStart.Subscribe([weak](Core::Bastions::IBastion& attacker, Core::Bastions::IBastion&) {
        if (auto state = weak.lock()) state->OnAttackStart(attacker);
    });
    battle->AttackInputApplied.Subscribe([weak] {
        if (auto state = weak.lock()) state->OnAttackInputApplied();
    });
    battle->AttackDone.Subscribe([weak] {
        if (auto state = weak.lock()) state->OnAttackDone();
    });
    battle->End.Subscribe([weak](const Core::BattleSystem::BattleEndArguments& end) {
        if (auto state = weak.lock()) state->OnEnd(end);
    });
    // The first launch came before the subscriptions above, so it is reported by hand; without
    // this the second throw would be counted as turn 1.
    if (const Core::Teams::ITeam* moving = s.MovingTeam()) s.OnMoveBegun(*moving);
}

// Stays true, with `Result` still set, until `Update` meets another battle and clears both.
bool BattleProgress::Ended() const {
    return state_->ended;
}

int BattleProgress::Turns() const {
    return state_->turns;
}

const std::string& BattleProgress::Result() const {
    return state_->result;
}

}  // namespace app
