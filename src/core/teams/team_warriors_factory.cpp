/*
 * Loads a team's warriors factory asset and makes warriors from its templates. `Load` picks the
 * concrete factory type and returns a copy that knows its world and haptics. A concrete factory
 * passes its templates to `CreateFrom`, which chooses one by warrior type, instantiates it in that
 * world and initialises the component found on it.
 */
#include "core/teams/team_warriors_factory.h"

#include <string>

#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/teams/enemy/enemy_team_warriors_factory.h"
#include "core/teams/player/player_team_warriors_factory.h"
#include "platform/base/error.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Core::Teams {
namespace {

/// The component of type `T` on a fresh copy of `ref`; a template without one is broken content.
template <typename T>
T& InstantiateWith(platform::World& world, const platform::AssetRef& ref, const char* what) {
    // The copy has to exist before its components can be looked up, so a failed lookup must
    // destroy it again or a stray object would stay in the world.
    platform::SceneObject& copy = world.Service<platform::ContentLoader>().Instantiate(ref);
    if (T* component = copy.GetComponent<T>()) return *component;
    world.Destroy(copy);
    throw platform::MissingReferenceError("The warrior template '" + ref.path + "' has no " + what);
}

/// A copy of the loaded asset that can be handed the world.
template <typename T>
std::shared_ptr<Bastions::Warriors::IWarriorsFactory> Copy(platform::World& world,
                                                           const platform::AssetRef& ref,
                                                           platform::IHapticsPlayer* haptics) {
    // Copied because the setters below change the factory, while the loader's record is shared
    // with whoever else loads the same asset.
    auto factory = std::make_shared<T>(*world.Service<platform::ContentLoader>().LoadData<T>(ref));
    factory->SetWorld(world);
    factory->SetHapticsPlayer(haptics);
    return factory;
}

}  // namespace

std::shared_ptr<Bastions::Warriors::IWarriorsFactory> TeamWarriorsFactory::Load(
    platform::World& world, const platform::AssetRef& ref, platform::IHapticsPlayer* haptics) {
    auto& content = world.Service<platform::ContentLoader>();
    // The record is read first only to learn its type name. With "EnemyTeamWarriorsFactory" the
    // enemy's factory is loaded; with "PlayerTeamWarriorsFactory", or a name that fits neither,
    // the player's load is tried.
    const platform::LoadedRecord record = content.Library().LoadRecord(ref);
    if (record.type->name == "EnemyTeamWarriorsFactory")
        return Copy<Enemy::EnemyTeamWarriorsFactory>(world, ref, haptics);
    // Anything else is either the player's factory or reported as not being one.
    return Copy<Player::PlayerTeamWarriorsFactory>(world, ref, haptics);
}

Bastions::Warriors::IWarrior& TeamWarriorsFactory::CreateFrom(const Templates& templates,
                                                              Bastions::WarriorType type,
                                                              const FX::FXPlayer& fxPlayer,
                                                              Bastions::IBastion& bastion) const {
    // Both stickman types become an `ArcherWarrior` and differ only in template: `BigStickman`
    // takes `templates.bigArcher` through the same path as `Stickman`. A new warrior type needs a
    // case here and a template to go with it.
    switch (type) {
        case Bastions::WarriorType::Stickman:
            return CreateArcherFrom(templates.archer, fxPlayer, bastion);
        case Bastions::WarriorType::BigStickman:
            return CreateArcherFrom(templates.bigArcher, fxPlayer, bastion);
        case Bastions::WarriorType::ExplosiveBarrel:
            return CreateExplosiveBarrelFrom(templates.explosiveBarrel, fxPlayer);
    }
    // Reached when the value matches no case above, so an unhandled type fails loudly instead of
    // running off the end without a return value.
    throw platform::NotImplementedError("Not implemented factory for Warrior Type " +
                                        Bastions::WarriorTypeName(type));
}

Bastions::Warriors::Archer::ArcherWarrior& TeamWarriorsFactory::CreateArcherFrom(
    const platform::AssetRef& archer, const FX::FXPlayer& fxPlayer, Bastions::IBastion& bastion) const {
    auto& warrior =
        InstantiateWith<Bastions::Warriors::Archer::ArcherWarrior>(World(), archer, "ArcherWarrior");
    // The bastion supplies only the starting rotation here; the warrior is not placed or attached
    // to it by this method.
    warrior.Initialize(fxPlayer, bastion.WarriorsDefaultRotation());
    warrior.SetHapticsPlayer(_hapticsPlayer);
    return warrior;
}

Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior& TeamWarriorsFactory::CreateExplosiveBarrelFrom(
    const platform::AssetRef& explosiveBarrel, const FX::FXPlayer& fxPlayer) const {
    auto& barrel = InstantiateWith<Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior>(
        World(), explosiveBarrel, "ExplosiveBarrelWarrior");
    // A barrel is given neither the bastion's rotation nor the haptics player, unlike an archer.
    // The reference returned is the one `Initialize` gives back.
    return barrel.Initialize(fxPlayer);
}

platform::World& TeamWarriorsFactory::World() const {
    // The world is set by `Copy`, so a factory obtained without `Load` needs `SetWorld` before it
    // can create warriors.
    if (_world == nullptr)
        throw platform::InvalidOperationError("The warriors factory was loaded without a world");
    return *_world;
}

}  // namespace Core::Teams
