#include "app/replay/battle_state_hash.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/game.h"
#include "core/game_installer.h"
#include "core/level_environment/level.h"
#include "platform/scene/world.h"

namespace app::replay {

namespace {

class Fnv {
public:
    void Add(std::int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(double value, double step) { Add(static_cast<std::int64_t>(std::llround(value / step))); }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace

std::string BattleStateHash::Of(platform::World& world) {
    Fnv hash;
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
        hash.Add(warrior == nullptr ? -1 : static_cast<std::int64_t>(warrior->WarriorType()));
    }
    const Core::GameInstaller* installer = world.FindObjectOfType<Core::GameInstaller>();
    const Core::Game* game = installer != nullptr ? installer->Game() : nullptr;
    const Core::LevelEnviroment::Level* level = game != nullptr ? game->CurrentLevel() : nullptr;
    if (level != nullptr) {
        for (const auto* bastion :
             {level->Dependencies().PlayerBastion.Get(), level->Dependencies().EnemyBastion.Get()})
            hash.Add(bastion != nullptr ? bastion->Health() : -1.0, 1e-4);
    }
    return hash.Hex();
}

}  // namespace app::replay
