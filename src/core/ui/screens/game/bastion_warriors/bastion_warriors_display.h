/*
 * Declares the layer that owns the list of warrior counters and makes them from a template. The
 * battle reaches it through IBastionWarriorsDisplay to start, and the reset code through IReset to
 * clear it.
 */
#pragma once

#include <string>
#include <vector>

#include "core/battle_system/i_bastion_warriors_display.h"
#include "core/level_switch/resetting/i_reset.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace Core::UI::Screens::Game::BastionWarriors {

class BastionWarriorsDisplayItem;

/// The warrior counters of a battle, one per team, made from `_itemPrefab` under this layer.
class BastionWarriorsDisplay : public platform::Component,
                               public BattleSystem::IBastionWarriorsDisplay,
                               public LevelSwitch::Resetting::IReset {
public:
    static void Reflect(platform::TypeBuilder<BastionWarriorsDisplay>& type);
    std::string TypeName() const override { return "BastionWarriorsDisplay"; }

    void Initialize(platform::Ref<platform::Camera> camera);
    void OnBattleStart(const std::vector<Teams::ITeam*>& bastions) override;
    // Builds, initialises and lists a single counter; throws if the template lacks the item
    // component.
    BastionWarriorsDisplayItem& CreateItem(Teams::ITeam& team);
    /// Removes every counter of the battle.
    void ResetSelf() override;

    // Entries may be empty, since a counter can be destroyed without being taken off the list, so
    // check each reference before using it.
    const std::vector<platform::Ref<BastionWarriorsDisplayItem>>& AliveItems() const { return _aliveItems; }

private:
    platform::AssetRef _itemPrefab;
    std::vector<platform::Ref<BastionWarriorsDisplayItem>> _aliveItems;
    platform::Ref<platform::Camera> _camera;
};

}  // namespace Core::UI::Screens::Game::BastionWarriors
