/*
 * Declares the component that enlarges and restores the two bastion health bars. Callers change
 * the wanted size through a flag and Update does the scaling, so none of these calls resizes the
 * bars at once. The speeds and the enlarged scale are reflected fields, while the resting scale is
 * measured at run time.
 */
#pragma once

#include <string>

#include "core/level_switch/resetting/i_reset.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/time/sequence.h"

namespace platform {
class UIElement;
}

namespace Core::Bastions {
class IBastion;
}

namespace Core::UI::Screens::Game::BastionHealth {

class BastionHealthDisplayItem;

/// Both bastions' health bars. During an attack the pair grows (after `_sizeUpDelay`) so the
/// player sees the damage, and shrinks back when the attack is done.
class BastionHealthDisplay : public platform::Component, public LevelSwitch::Resetting::IReset {
public:
    static void Reflect(platform::TypeBuilder<BastionHealthDisplay>& type);
    std::string TypeName() const override { return "BastionHealthDisplay"; }

    void Initialize(platform::Ref<platform::Camera> camera);
    void OnBastionsCreated(Bastions::IBastion& playerBastion, Bastions::IBastion& enemyBastion);
    /// Grows the bars `_sizeUpDelay` seconds from now.
    void SizeupBastion();
    // Lowers the flag without a delay; the shrinking itself is spread over later Update calls.
    void ReturnSizeToNormal();
    void ResetSelf() override;

    bool IsSizedUp() const { return _isSizedUp; }
    float InitialScale() const { return _initialScale; }
    float SizeUpScale() const { return _sizeUpScale; }
    float SizeUpDelay() const { return _sizeUpDelay; }
    BastionHealthDisplayItem* PlayerTeamItem() const { return _playerTeamItem.Get(); }
    BastionHealthDisplayItem* EnemyTeamItem() const { return _enemyTeamItem.Get(); }

    void Update() override;

private:
    platform::Sequence StartSizeUpWithDelay(float delay);

    platform::Ref<BastionHealthDisplayItem> _playerTeamItem;
    platform::Ref<BastionHealthDisplayItem> _enemyTeamItem;
    platform::Ref<platform::UIElement> _rectTransform;
    // Seconds to wait. The two speeds below are in scale units per second, and Reflect holds all
    // four numbers to zero or more.
    float _sizeUpDelay = 2.0f;
    float _sizeUpSpeed = 1.0f;
    float _returnToNormalSizeSpeed = 2.0f;
    float _sizeUpScale = 1.5f;
    platform::Ref<platform::Camera> _camera;
    // An absolute scale, as _sizeUpScale is: the enlarged target replaces it rather than
    // multiplying it, so a resting 0.8 grows to 1.5, not to 1.2.
    float _initialScale = 0.0f;
    bool _isSizedUp = false;
    bool _isInitialized = false;
};

}  // namespace Core::UI::Screens::Game::BastionHealth
