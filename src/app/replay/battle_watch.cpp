/*
 * Polls the world for its current battle and notes the frame and time at which a new one is seen.
 * Ticks and seconds are differences from those notes, so they depend on Sync being called from
 * frame to frame. The outcome arrives later, through the battle's End event.
 */
#include "app/replay/battle_watch.h"

#include "core/battle_system/battle.h"
#include "core/game.h"
#include "core/game_installer.h"
#include "core/teams/i_team.h"
#include "platform/scene/world.h"

namespace app::replay {

Core::Game* BattleWatch::Game() const {
    const Core::GameInstaller* installer = installer_.Get(*world_);
    return installer != nullptr ? installer->Game() : nullptr;
}

bool BattleWatch::Sync() {
    Core::Game* game = Game();
    Core::BattleSystem::Battle* current = game != nullptr ? game->CurrentBattle() : nullptr;
    // With no current battle the last one stays followed, so its outcome can still be read.
    if (current == nullptr || current == battle_) return false;
    battle_ = current;
    startFrame_ = world_->FrameCount();
    startTime_ = world_->Time().time;
    // Each battle gets its own string, shared with its handler, so a late End event cannot
    // overwrite a newer battle's outcome.
    outcome_ = std::make_shared<std::string>();
    current->End.Subscribe([outcome = outcome_, game](const Core::BattleSystem::BattleEndArguments& end) {
        const Core::Teams::ITeam* winner = end.WinnerTeam.Get();
        *outcome = winner != nullptr && winner == game->CurrentPlayerTeam().get() ? "won" : "lost";
    });
    return true;
}

long BattleWatch::Tick() const {
    return world_->FrameCount() - startFrame_;
}

double BattleWatch::Seconds() const {
    return world_->Time().time - startTime_;
}

bool BattleWatch::Ended() const {
    return battle_ != nullptr && !outcome_->empty();
}

}  // namespace app::replay
