#pragma once

#include <string>
#include <vector>

#include "core/battle_system/i_point_collecting_effect.h"
#include "core/level_switch/resetting/i_reset.h"
#include "core/ui/screens/game/point_collecting/point_collecting_effect_item.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_element.h"

namespace Core::UI::Screens::Game::PointCollecting {

/// On the game screen: one flying icon per collected point, from the point to the
/// destination anchor, made from the collecting team's icon template.
class PointCollectingEffect : public platform::Component,
                              public Core::BattleSystem::IPointCollectingEffect,
                              public Core::LevelSwitch::Resetting::IReset {
public:
    static void Reflect(platform::TypeBuilder<PointCollectingEffect>& type);
    std::string TypeName() const override { return "PointCollectingEffect"; }

    /// Keeps the scene camera the icons project the points with.
    void Initialize(platform::Ref<platform::Camera> camera);

    /// An icon of the team's template flies from the point to the destination.
    void PlayCollecting(Core::Points::PointObject& pointObject, Core::Teams::ITeam& team) override;
    /// The same with the icon template given directly.
    void PlayCollecting(Core::Points::PointObject& pointObject, const platform::AssetRef& itemTemplate);
    /// Makes an icon of the team's template under this element, initialised but not flying.
    PointCollectingEffectItem& CreateItem(Core::Points::PointObject& pointObject, Core::Teams::ITeam& team);
    PointCollectingEffectItem& CreateItem(Core::Points::PointObject& pointObject,
                                          const platform::AssetRef& itemTemplate);
    /// Destroys an arrived icon and forgets it.
    void OnItemDestinationReached(PointCollectingEffectItem& item);
    /// Destroys every icon still in flight.
    void ResetSelf() override;

    const std::vector<platform::Ref<PointCollectingEffectItem>>& AliveItems() const { return _aliveItems; }
    const platform::Ref<platform::UIElement>& DestinationAnchor() const { return _destinationAnchor; }

private:
    platform::Ref<platform::UIElement> _destinationAnchor;
    std::vector<platform::Ref<PointCollectingEffectItem>> _aliveItems;
    platform::Ref<platform::Camera> _camera;
};

}  // namespace Core::UI::Screens::Game::PointCollecting
