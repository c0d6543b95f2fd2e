/*
 * Scales the pair of health bars between a resting and an enlarged size, and hands each bar its
 * bastion. SizeupBastion, ReturnSizeToNormal and ResetSelf only set or schedule one flag,
 * _isSizedUp; Update reads it and moves the scale toward the matching target. Initialize has to
 * run before OnBastionsCreated, because the camera it stores is passed on to both bars.
 */
#include "core/ui/screens/game/bastion_health/bastion_health_display.h"

#include <utility>

#include "core/ui/screens/game/bastion_health/bastion_health_display_item.h"
#include "platform/content/field_rules.h"
#include "platform/math/vec3.h"
#include "platform/scene/scene_object.h"
#include "platform/time/game_time.h"
#include "platform/ui/ui_element.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::BastionHealth::BastionHealthDisplay, "BastionHealthDisplay")

namespace Core::UI::Screens::Game::BastionHealth {

void BastionHealthDisplay::Reflect(platform::TypeBuilder<BastionHealthDisplay>& type) {
    using platform::FieldRules::NotEmpty;
    using platform::FieldRules::NotNegative;
    type.Field("_playerTeamItem", &BastionHealthDisplay::_playerTeamItem)
        .Rule(NotEmpty)
        .Required()
        .Field("_enemyTeamItem", &BastionHealthDisplay::_enemyTeamItem)
        .Rule(NotEmpty)
        .Required()
        .Field("_rectTransform", &BastionHealthDisplay::_rectTransform)
        .Rule(NotEmpty)
        .Required()
        .Field("_sizeUpDelay", &BastionHealthDisplay::_sizeUpDelay)
        .Rule(NotNegative)
        .Field("_sizeUpSpeed", &BastionHealthDisplay::_sizeUpSpeed)
        .Rule(NotNegative)
        .Field("_returnToNormalSizeSpeed", &BastionHealthDisplay::_returnToNormalSizeSpeed)
        .Rule(NotNegative)
        .Field("_sizeUpScale", &BastionHealthDisplay::_sizeUpScale)
        .Rule(NotNegative);
}

void BastionHealthDisplay::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
    // Only x is read, and Update drives all three axes to this one number, so the element is
    // expected to be scaled uniformly.
    _initialScale = _rectTransform->GetObject().LocalScale().x;
    _isInitialized = true;
}

void BastionHealthDisplay::OnBastionsCreated(Bastions::IBastion& playerBastion,
                                             Bastions::IBastion& enemyBastion) {
    _playerTeamItem->Initialize(playerBastion, _camera);
    _enemyTeamItem->Initialize(enemyBastion, _camera);
}

void BastionHealthDisplay::SizeupBastion() {
    StartSequence(StartSizeUpWithDelay(_sizeUpDelay));
}

platform::Sequence BastionHealthDisplay::StartSizeUpWithDelay(float delay) {
    // The flag goes up only after the wait, so until then Update keeps steering to the target it
    // already had.
    co_await platform::WaitSeconds(delay);
    _isSizedUp = true;
}

void BastionHealthDisplay::ReturnSizeToNormal() {
    _isSizedUp = false;
}

void BastionHealthDisplay::ResetSelf() {
    if (_isInitialized) _isSizedUp = false;
}

void BastionHealthDisplay::Update() {
    platform::UIElement* element = _rectTransform.Get();
    if (element == nullptr) return;
    const float target = _isSizedUp ? _sizeUpScale : _initialScale;
    const float speed = _isSizedUp ? _sizeUpSpeed : _returnToNormalSizeSpeed;
    platform::SceneObject& object = element->GetObject();
    // Speed times frame time caps the step, which keeps the pace independent of the frame rate: at
    // speed 1, a frame of 0.02 s changes the scale by at most 0.02.
    object.SetLocalScale(platform::Vec3::MoveTowards(
        object.LocalScale(), platform::Vec3{target, target, target}, speed * Time().deltaTime));
}

}  // namespace Core::UI::Screens::Game::BastionHealth
