/*
 * Folds block positions, slot occupants and bastion health into one hash, in that sequence.
 * Nothing separates the groups and objects are fed in the order the world lists them, so a change
 * of order, step or marker value gives other digests than those replays already hold.
 */
#include "app/replay/battle_state_hash.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/replay/fnv_hash.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/game.h"
#include "core/game_installer.h"
#include "core/level_environment/level.h"
#include "platform/scene/world.h"

namespace app::replay {

std::string BattleStateHash::Of(platform::World& world) {
    FnvHash hash;
    for (const Core::Bastions::BastionBlock* block :
         world.FindObjectsOfType<Core::Bastions::BastionBlock>()) {
        const platform::Vec3 p = block->GetObject().Position();
        hash.AddRounded(p.x, 1e-3);
        hash.AddRounded(p.y, 1e-3);
        hash.AddRounded(p.z, 1e-3);
    }
    for (const Core::Bastions::BastionUnitSpawnpoint* slot :
         world.FindObjectsOfType<Core::Bastions::BastionUnitSpawnpoint>()) {
        const Core::Bastions::Warriors::IWarrior* warrior = slot->Warrior();
        // An empty slot adds -1 instead of being skipped: warrior type 2 in the first of two slots
        // gives 2, -1, and in the second -1, 2.
        hash.AddInteger(warrior == nullptr ? -1 : static_cast<std::int64_t>(warrior->WarriorType()));
    }
    const Core::GameInstaller* installer = world.FindObjectOfType<Core::GameInstaller>();
    const Core::Game* game = installer != nullptr ? installer->Game() : nullptr;
    const Core::LevelEnviroment::Level* level = game != nullptr ? game->CurrentLevel() : nullptr;
    if (level != nullptr) {
        // A missing bastion counts as -1.0, hashed as -10000 at this step; without a level nothing
        // is added.
        for (const auto* bastion :
             {level->Dependencies().PlayerBastion.Get(), level->Dependencies().EnemyBastion.Get()})
            hash.AddRounded(bastion != nullptr ? bastion->Health() : -1.0, 1e-4);
    }
    return hash.Hex();
}

}  // namespace app::replay
