#pragma once

#include <memory>

#include "core/bastions/warriors/i_warriors_factory.h"
#include "platform/content/asset_ref.h"

namespace platform {
class IHapticsPlayer;
class World;
}  // namespace platform

namespace Core::Bastions::Warriors::Archer {
class ArcherWarrior;
}

namespace Core::Bastions::Warriors::ExplosiveBarrel {
class ExplosiveBarrelWarrior;
}

namespace Core::Teams {

/// A team's warriors factory: an authored data asset that maps each warrior type to one of the
/// team's warrior templates. The player's and the enemy's differ only in their templates.
class TeamWarriorsFactory : public Bastions::Warriors::IWarriorsFactory {
public:
    /// Loads the warriors factory asset at `ref` (a player's or an enemy's) for making warriors
    /// in `world`; `ContentError` when the asset is broken or is no warriors factory.
    /// `haptics` (may be none) is where the archers' explosive arrows play their hit vibration.
    static std::shared_ptr<Bastions::Warriors::IWarriorsFactory> Load(
        platform::World& world, const platform::AssetRef& ref, platform::IHapticsPlayer* haptics = nullptr);

    void LoadAll() override = 0;
    Bastions::Warriors::IWarrior& Create(Bastions::WarriorType type, const FX::FXPlayer& fxPlayer,
                                         Bastions::IBastion& bastion) override = 0;

    /// The world the warriors are made in (a data asset knows none by itself).
    void SetWorld(platform::World& world) { _world = &world; }
    /// Handed to every archer made, for its explosive arrows' hit vibration; none by default.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) { _hapticsPlayer = hapticsPlayer; }

protected:
    /// The three templates of a concrete factory, in the order its fields are declared.
    struct Templates {
        const platform::AssetRef& archer;
        const platform::AssetRef& bigArcher;
        const platform::AssetRef& explosiveBarrel;
    };

    Bastions::Warriors::IWarrior& CreateFrom(const Templates& templates, Bastions::WarriorType type,
                                             const FX::FXPlayer& fxPlayer, Bastions::IBastion& bastion) const;
    Bastions::Warriors::Archer::ArcherWarrior& CreateArcherFrom(const platform::AssetRef& archer,
                                                                const FX::FXPlayer& fxPlayer,
                                                                Bastions::IBastion& bastion) const;
    Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior& CreateExplosiveBarrelFrom(
        const platform::AssetRef& explosiveBarrel, const FX::FXPlayer& fxPlayer) const;

private:
    platform::World& World() const;

    platform::World* _world = nullptr;
    platform::IHapticsPlayer* _hapticsPlayer = nullptr;
};

}  // namespace Core::Teams
