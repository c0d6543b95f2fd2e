/*
 * Gives the battle one place to reach the displays authored on the game screen. Initialize hands
 * the camera to the collecting effect and the warrior counters, the accessors return each display
 * through its battle interface, and ResetSelf passes the reset on to the same two displays that
 * got the camera.
 */
#include "core/ui/screens/game/battle_displays.h"

#include <utility>

#include "core/ui/screens/game/arrow_type_display.h"
#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display.h"
#include "core/ui/screens/game/point_collecting/point_collecting_effect.h"

SIEGEBALL_RECORD(Core::UI::Screens::Game::BattleDisplays, "BattleDisplays")

namespace Core::UI::Screens::Game {

void BattleDisplays::Reflect(platform::TypeBuilder<BattleDisplays>& type) {
    // None of the three fields is marked as required, which is why Initialize and ResetSelf test
    // the references before using them.
    type.Field("_pointCollectingEffect", &BattleDisplays::_pointCollectingEffect)
        .Field("_bastionWarriorsDisplay", &BattleDisplays::_bastionWarriorsDisplay)
        .Field("_arrowTypeDisplay", &BattleDisplays::_arrowTypeDisplay);
}

void BattleDisplays::Initialize(platform::Ref<platform::Camera> camera) {
    // The camera is kept here and then copied to each display, so neither call below may move it
    // away.
    _camera = std::move(camera);
    // A screen laid out without some display still comes up; asking for it later fails.
    if (auto* effect = _pointCollectingEffect.Get()) effect->Initialize(_camera);
    if (auto* counters = _bastionWarriorsDisplay.Get()) counters->Initialize(_camera);
}

BattleSystem::IPointCollectingEffect& BattleDisplays::PointCollectingEffect() {
    return _pointCollectingEffect.Value();
}

BattleSystem::IBastionWarriorsDisplay& BattleDisplays::BastionWarriorsDisplay() {
    return _bastionWarriorsDisplay.Value();
}

BattleSystem::IArrowTypeDisplay& BattleDisplays::ArrowTypeDisplay() {
    return _arrowTypeDisplay.Value();
}

void BattleDisplays::ResetSelf() {
    if (auto* effect = _pointCollectingEffect.Get()) effect->ResetSelf();
    if (auto* counters = _bastionWarriorsDisplay.Get()) counters->ResetSelf();
}

}  // namespace Core::UI::Screens::Game
