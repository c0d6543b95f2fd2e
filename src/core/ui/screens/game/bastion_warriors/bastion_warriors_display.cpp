/*
 * Creates one warrior counter per team when a battle starts and destroys them on reset. Initialize
 * stores the camera that CreateItem gives to every counter, so it has to run before OnBattleStart.
 * The list of references it fills is what ResetSelf later walks.
 */
#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display.h"

#include <utility>

#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display_item.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::BastionWarriors::BastionWarriorsDisplay,
                    "BastionWarriorsDisplay")

namespace Core::UI::Screens::Game::BastionWarriors {

void BastionWarriorsDisplay::Reflect(platform::TypeBuilder<BastionWarriorsDisplay>& type) {
    type.Field("_itemPrefab", &BastionWarriorsDisplay::_itemPrefab)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

void BastionWarriorsDisplay::Initialize(platform::Ref<platform::Camera> camera) {
    _aliveItems.clear();
    _camera = std::move(camera);
}

void BastionWarriorsDisplay::OnBattleStart(const std::vector<Teams::ITeam*>& bastions) {
    for (Teams::ITeam* team : bastions) {
        // Null entries are skipped, so a list of two teams and one null gives two counters.
        if (team != nullptr) CreateItem(*team);
    }
}

BastionWarriorsDisplayItem& BastionWarriorsDisplay::CreateItem(Teams::ITeam& team) {
    platform::SceneObject& object =
        GetWorld().Service<platform::ContentLoader>().Instantiate(_itemPrefab, &GetObject());
    auto* item = object.GetComponent<BastionWarriorsDisplayItem>();
    if (item == nullptr) {
        // The instance already exists under this layer, so it is destroyed before the throw;
        // otherwise a useless object would stay on screen. The list has not been touched yet.
        GetWorld().Destroy(object);
        throw platform::MissingReferenceError("The warrior counter template '" + _itemPrefab.path +
                                              "' has no BastionWarriorsDisplayItem");
    }
    item->Initialize(team, _camera);
    _aliveItems.emplace_back(item);
    return *item;
}

void BastionWarriorsDisplay::ResetSelf() {
    for (const auto& ref : _aliveItems) {
        // A counter can vanish before the reset, which leaves its reference empty, so each one is
        // checked before use.
        if (BastionWarriorsDisplayItem* item = ref.Get()) item->DestroySelf();
    }
    _aliveItems.clear();
}

}  // namespace Core::UI::Screens::Game::BastionWarriors
