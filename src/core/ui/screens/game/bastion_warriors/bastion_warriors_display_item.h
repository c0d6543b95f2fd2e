#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Core::Bastions {
class IBastion;
}

namespace Core::Teams {
class ITeam;
}

namespace Core::UI::Screens::Game::BastionWarriors {

/// One warrior counter: the team's icon and its bastion's warrior count, floating on screen
/// next to the bastion.
class BastionWarriorsDisplayItem : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BastionWarriorsDisplayItem>& type);
    std::string TypeName() const override { return "BastionWarriorsDisplayItem"; }

    /// Follows the team's bastion: its icon, its count, its place on screen.
    void Initialize(Teams::ITeam& team, platform::Ref<platform::Camera> camera);
    void OnWarriorsCountChagned(Bastions::IBastion& bastion);
    /// Puts the counter over the projected top of the bastion plus `_offset` (reference pixels).
    void AlignToBastion();
    /// Stops following and removes the counter.
    void DestroySelf();

    bool IsInitialized() const { return _isInitialized; }
    /// The bastion it counts for; none before `Initialize` and after `DestroySelf`.
    Bastions::IBastion* Bastion() const { return _bastion.Get(); }
    const std::string& CountText() const;
    platform::Vec2 Offset() const { return _offset; }

    void Update() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    platform::Vec2 _offset;
    platform::Ref<platform::Text> _warriorsCountText;
    platform::Ref<platform::Image> _warriorIconImage;
    platform::Ref<Teams::ITeam> _currentTeam;
    platform::Ref<platform::Camera> _camera;
    bool _isInitialized = false;
    platform::Ref<Bastions::IBastion> _bastion;
    platform::SubscriptionToken _subscription = 0;
};

}  // namespace Core::UI::Screens::Game::BastionWarriors
