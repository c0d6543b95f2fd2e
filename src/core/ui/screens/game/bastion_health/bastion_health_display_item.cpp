/*
 * Keeps one bar's fill and percentage text in step with a bastion's health events. Initialize
 * moves the subscription to the given bastion and sets the bar to full, after which each event
 * goes through OnHealthChanged. The bastion reference and the token belong together: both are
 * needed to unsubscribe, which OnDestroy does.
 */
#include "core/ui/screens/game/bastion_health/bastion_health_display_item.h"

#include <string>
#include <utility>

#include "core/bastions/i_bastion.h"
#include "platform/content/field_rules.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::BastionHealth::BastionHealthDisplayItem,
                    "BastionHealthDisplayItem")

namespace Core::UI::Screens::Game::BastionHealth {

void BastionHealthDisplayItem::Reflect(platform::TypeBuilder<BastionHealthDisplayItem>& type) {
    type.Field("_fillImage", &BastionHealthDisplayItem::_fillImage)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_percentageText", &BastionHealthDisplayItem::_percentageText)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

void BastionHealthDisplayItem::Initialize(Bastions::IBastion& bastion,
                                          platform::Ref<platform::Camera> camera) {
    // A bar re-initialised for a new battle drops the old bastion: its battle is over, and a
    // bastion that lingered would otherwise keep writing into the bar.
    if (Bastions::IBastion* previous = _bastion.Get(); previous != nullptr && _subscription != 0)
        previous->HealthChanged().Unsubscribe(_subscription);
    _bastion.Reset(&bastion);
    _camera = std::move(camera);
    // The handler captures a bare this, so the token must be kept and given back before this
    // component goes away.
    _subscription = bastion.HealthChanged().Subscribe(
        [this](Bastions::IBastion& changed, float health) { OnHealthChanged(changed, health); });
    OnHealthChanged(bastion, 1.0f);
}

void BastionHealthDisplayItem::OnHealthChanged(Bastions::IBastion&, float health) {
    _fillImage->SetFillAmount(health);
    // The cast drops the fraction: 0.756 shows 75%, and 0.004 shows 0% although the fill is not
    // quite empty.
    _percentageText->SetText(std::to_string(static_cast<int>(health * 100.0f)) + "%");
}

const std::string& BastionHealthDisplayItem::PercentageText() const {
    return _percentageText->GetText();
}

float BastionHealthDisplayItem::FillAmount() const {
    return _fillImage->FillAmount();
}

void BastionHealthDisplayItem::OnDestroy() {
    // The bastion may be gone before the bar, so the reference is checked first; a token of 0
    // means there is no subscription to end.
    if (Bastions::IBastion* bastion = _bastion.Get(); bastion != nullptr && _subscription != 0)
        bastion->HealthChanged().Unsubscribe(_subscription);
    _subscription = 0;
    _bastion.Reset();
}

}  // namespace Core::UI::Screens::Game::BastionHealth
