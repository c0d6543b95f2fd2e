/*
 * Shows how many warriors a bastion has, in a counter that stays above it on screen. Initialize
 * ties the item to a team's bastion; from then on the text follows the bastion's change event,
 * while the position is worked out again in each Update. Both ways of ending, DestroySelf and
 * OnDestroy, go through Unsubscribe, because the event handler holds a bare pointer to this
 * component.
 */
#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display_item.h"

#include <utility>

#include "core/bastions/i_bastion.h"
#include "core/teams/i_team.h"
#include "core/teams/team_data.h"
#include "platform/base/error.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::BastionWarriors::BastionWarriorsDisplayItem,
                    "BastionWarriorsDisplayItem")

namespace Core::UI::Screens::Game::BastionWarriors {

void BastionWarriorsDisplayItem::Reflect(platform::TypeBuilder<BastionWarriorsDisplayItem>& type) {
    type.Field("_offset", &BastionWarriorsDisplayItem::_offset)
        .Field("_warriorsCountText", &BastionWarriorsDisplayItem::_warriorsCountText)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_warriorIconImage", &BastionWarriorsDisplayItem::_warriorIconImage)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

void BastionWarriorsDisplayItem::Initialize(Teams::ITeam& team, platform::Ref<platform::Camera> camera) {
    _currentTeam.Reset(&team);
    _camera = std::move(camera);
    Bastions::IBastion& bastion = team.Bastion();
    _bastion.Reset(&bastion);
    _subscription = bastion.WarriorsCountChanged().Subscribe(
        [this](Bastions::IBastion& changed) { OnWarriorsCountChagned(changed); });
    _warriorIconImage->SetSprite(team.TeamData().WarriorIcon());
    // The event reports only later changes, so the current count is written once here.
    OnWarriorsCountChagned(bastion);
    _isInitialized = true;
}

void BastionWarriorsDisplayItem::OnWarriorsCountChagned(Bastions::IBastion& bastion) {
    _warriorsCountText->SetText(std::to_string(bastion.Warriors().size()));
}

void BastionWarriorsDisplayItem::Update() {
    if (_isInitialized) AlignToBastion();
}

void BastionWarriorsDisplayItem::AlignToBastion() {
    Bastions::IBastion* bastion = _bastion.Get();
    platform::Camera* camera = _camera.Get();
    auto* element = GetComponent<platform::UIElement>();
    // With one of the three gone, the counter stays where it was last placed.
    if (bastion == nullptr || camera == nullptr || element == nullptr) return;
    // Over the middle of the bastion's top, above its warriors' heads, so that it covers none
    // of the bastion in any view.
    const platform::Bounds built = bastion->BuiltBounds();
    const platform::Vec3 top{built.center.x, built.Max().y, bastion->Position().z};
    const platform::Vec3 projected = camera->WorldToScreenPoint(top);
    // The counter sits in a full-screen layer: screen pixels become reference pixels from the
    // layer's bottom-left corner, and the offset (reference pixels) scales with the window.
    element->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    const platform::SceneObject* parent = GetObject().Parent();
    const auto* parentElement = parent != nullptr ? parent->GetComponent<platform::UIElement>() : nullptr;
    // With no parent element there is no rectangle or scale to convert by, so the offset is added
    // directly to the projected position.
    if (parentElement == nullptr) {
        element->SetAnchoredPosition(platform::Vec2{projected.x, projected.y} + _offset);
        return;
    }
    const platform::Rect rect = parentElement->ScreenRect();
    const platform::Vec2 scale = parentElement->ScreenScale();
    // With projected.x 960, rect.x 0, scale.x 2 and _offset.x 10 this gives 960 / 2 + 10 = 490.
    element->SetAnchoredPosition(
        {(projected.x - rect.x) / scale.x + _offset.x, (projected.y - rect.y) / scale.y + _offset.y});
}

const std::string& BastionWarriorsDisplayItem::CountText() const {
    return _warriorsCountText->GetText();
}

void BastionWarriorsDisplayItem::Unsubscribe() {
    // Token 0 stands for no subscription. Clearing the token and the bastion afterwards makes a
    // repeated call harmless.
    if (Bastions::IBastion* bastion = _bastion.Get(); bastion != nullptr && _subscription != 0)
        bastion->WarriorsCountChanged().Unsubscribe(_subscription);
    _subscription = 0;
    _bastion.Reset();
}

// Lets go of the event and the references before asking the world to destroy the object; the
// cleared flag keeps a later Update from aligning.
void BastionWarriorsDisplayItem::DestroySelf() {
    Unsubscribe();
    _currentTeam.Reset();
    _camera.Reset();
    _isInitialized = false;
    try {
        GetWorld().Destroy(GetObject());
    } catch (const platform::Error&) {
        // Already gone with its screen.
    }
}

// Needed when the object is destroyed without DestroySelf, since the bastion's event could
// otherwise call into a dead component.
void BastionWarriorsDisplayItem::OnDestroy() {
    Unsubscribe();
}

}  // namespace Core::UI::Screens::Game::BastionWarriors
