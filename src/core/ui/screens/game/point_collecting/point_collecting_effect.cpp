/*
 * Sends an icon from a collected point to the destination anchor and tracks it until it arrives.
 * PlayCollecting creates the icon, starts it with a callback and lists it; the callback leads to
 * OnItemDestinationReached, which destroys and unlists it. ResetSelf destroys the icons that are
 * still listed. Initialize must come first, since each icon is given the stored camera.
 */
#include "core/ui/screens/game/point_collecting/point_collecting_effect.h"

#include <algorithm>

#include "core/points/point_object.h"
#include "core/teams/i_team.h"
#include "core/teams/team_data.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::PointCollecting::PointCollectingEffect, "PointCollectingEffect")

namespace Core::UI::Screens::Game::PointCollecting {

void PointCollectingEffect::Reflect(platform::TypeBuilder<PointCollectingEffect>& type) {
    type.Field("_destinationAnchor", &PointCollectingEffect::_destinationAnchor).Required();
}

void PointCollectingEffect::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
}

void PointCollectingEffect::PlayCollecting(Core::Points::PointObject& pointObject, Core::Teams::ITeam& team) {
    // Only looks up the team's template; the overload below does the work for both.
    PlayCollecting(pointObject, team.TeamData().PointCollectingEffectItem());
}

void PointCollectingEffect::PlayCollecting(Core::Points::PointObject& pointObject,
                                           const platform::AssetRef& itemTemplate) {
    PointCollectingEffectItem& item = CreateItem(pointObject, itemTemplate);
    // The callback captures a bare this, so this effect has to outlive any icon that can still
    // arrive.
    item.Play([this](PointCollectingEffectItem& arrived) { OnItemDestinationReached(arrived); });
    _aliveItems.emplace_back(&item);
}

PointCollectingEffectItem& PointCollectingEffect::CreateItem(Core::Points::PointObject& pointObject,
                                                             Core::Teams::ITeam& team) {
    return CreateItem(pointObject, team.TeamData().PointCollectingEffectItem());
}

PointCollectingEffectItem& PointCollectingEffect::CreateItem(Core::Points::PointObject& pointObject,
                                                             const platform::AssetRef& itemTemplate) {
    platform::SceneObject& made = GetWorld().Service<platform::ContentLoader>().Instantiate(itemTemplate);
    auto* item = made.GetComponent<PointCollectingEffectItem>();
    if (item == nullptr) {
        // The new object has no use without the item component, so it is destroyed before the
        // throw and no stray icon stays in the world.
        GetWorld().Destroy(made);
        throw platform::MissingReferenceError("The collecting icon template '" + itemTemplate.path +
                                              "' has no PointCollectingEffectItem");
    }
    made.SetParent(&GetObject(), true);
    // The icon is placed under this element first, then given its camera, target and point.
    item->Initialize(_camera, _destinationAnchor, pointObject);
    return *item;
}

void PointCollectingEffect::OnItemDestinationReached(PointCollectingEffectItem& item) {
    item.DestroySelf();
    // After DestroySelf only the item's address is compared, and its members are not read. Empty
    // references are swept out too: a list of A, an empty one and B becomes just B when A arrives.
    std::erase_if(_aliveItems, [&item](const platform::Ref<PointCollectingEffectItem>& alive) {
        return !alive || alive.Get() == &item;
    });
}

void PointCollectingEffect::ResetSelf() {
    for (const auto& alive : _aliveItems) {
        // DestroySelf is called directly, because OnItemDestinationReached erases from the list
        // and would upset this loop; the list is cleared once at the end.
        if (PointCollectingEffectItem* item = alive.Get()) item->DestroySelf();
    }
    _aliveItems.clear();
}

}  // namespace Core::UI::Screens::Game::PointCollecting
