#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Core::Bastions {
class IBastion;
}

namespace Core::UI::Screens::Game::BastionHealth {

/// One health bar: a fill and a percentage that follow a bastion's `HealthChanged`.
class BastionHealthDisplayItem : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BastionHealthDisplayItem>& type);
    std::string TypeName() const override { return "BastionHealthDisplayItem"; }

    /// Follows `bastion` (and no longer the one followed before) and shows full health.
    void Initialize(Bastions::IBastion& bastion, platform::Ref<platform::Camera> camera);
    /// Fill = health, text = health × 100 truncated, with a percent sign.
    void OnHealthChanged(Bastions::IBastion& bastion, float health);

    const std::string& PercentageText() const;
    float FillAmount() const;

    void OnDestroy() override;

private:
    platform::Ref<platform::Image> _fillImage;
    platform::Ref<platform::Text> _percentageText;
    platform::Ref<Bastions::IBastion> _bastion;
    platform::Ref<platform::Camera> _camera;
    platform::SubscriptionToken _subscription = 0;
};

}  // namespace Core::UI::Screens::Game::BastionHealth
