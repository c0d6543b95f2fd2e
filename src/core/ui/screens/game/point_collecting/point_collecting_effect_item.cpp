/*
 * Flies one icon over the UI layer from the screen position of a collected point to a destination
 * anchor. Initialize has to come before Play, which reads the camera and the point, records the
 * length of the flight and switches on the frame step. Update then calls MoveToDestination until
 * the icon is within reach, and the callback given to Play receives the icon. The position is held
 * in layer units, and SetPosition converts it for the element.
 */
#include "core/ui/screens/game/point_collecting/point_collecting_effect_item.h"

#include "core/points/point_object.h"
#include "platform/content/content_check.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/game_time.h"
#include "platform/ui/canvas.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::PointCollecting::PointCollectingEffectItem,
                    "PointCollectingEffectItem")

namespace Core::UI::Screens::Game::PointCollecting {

void PointCollectingEffectItem::Reflect(platform::TypeBuilder<PointCollectingEffectItem>& type) {
    // At no speed the icon never leaves its start.
    type.Field("_speed", &PointCollectingEffectItem::_speed)
        .Rule(platform::FieldRules::Positive)
        .Field("_speedCurve", &PointCollectingEffectItem::_speedCurve)
        .Field("_distanceToReachDestination", &PointCollectingEffectItem::_distanceToReachDestination)
        .Rule(platform::FieldRules::NotNegative);
    type.Check([](const PointCollectingEffectItem& item, const platform::ContentCheck& check) {
        // With a curve that is 0 where the flight starts, the icon never leaves either.
        if (item._speedCurve.Empty()) {
            check.Fault("_speedCurve", "the speed curve needs at least one key");
        } else if (!(item._speedCurve.Evaluate(0.0f) > 0.0f)) {
            // The negated greater-than also catches NaN, which a plain "<= 0" test would let
            // through.
            check.Fault("_speedCurve", "the speed curve must be greater than 0 at the start");
        }
        if (check.Object().GetComponent<platform::UIElement>() == nullptr)
            check.Fault("", "a collecting icon needs a UIElement on its object");
    });
}

void PointCollectingEffectItem::Initialize(platform::Ref<platform::Camera> camera,
                                           platform::Ref<platform::UIElement> destinationAnchor,
                                           Core::Points::PointObject& pointObject) {
    _camera = std::move(camera);
    _destination = std::move(destinationAnchor);
    _pointObject.Reset(&pointObject);
}

void PointCollectingEffectItem::Play(DestinationReached onDestinationReached) {
    const platform::Vec3 screen = _camera->WorldToScreenPoint(_pointObject->GetObject().Position());
    const float scale = LayerScale();
    // Window pixels become layer units: pixel x 600 at a scale of 2 starts the icon at 300. The
    // depth in z is not scaled.
    SetPosition({screen.x / scale, screen.y / scale, screen.z});
    _onDestinationReached = std::move(onDestinationReached);
    // Needs the start position set just above. The depth counts in this length too, since the
    // destination lies at depth 0.
    _maxDistance = platform::Vec3::Distance(_position, DestinationPosition());
    _isPlaying = true;
}

void PointCollectingEffectItem::DestroySelf() {
    _isPlaying = false;
    _pointObject.Reset();
    try {
        GetWorld().Destroy(GetObject());
    } catch (const platform::Error&) {
        // Already gone with its screen: nothing left to remove.
    }
}

void PointCollectingEffectItem::MoveToDestination() {
    const platform::Vec3 destination = DestinationPosition();
    // Measured before this frame's move, so an arrival is noticed one frame after the step that
    // brought the icon into range.
    const float distance = platform::Vec3::Distance(_position, destination);
    // An icon that starts on the destination has made the whole flight.
    const float progress = _maxDistance > 0.0f ? 1.0f - distance / _maxDistance : 1.0f;
    // Progress follows distance, not time: with 200 at the start and 50 left it is 1 - 50 / 200 =
    // 0.75. It turns negative if the anchor moves further away than the starting distance.
    const float step = _speed * _speedCurve.Evaluate(progress) * Time().deltaTime;
    SetPosition(platform::Vec3::MoveTowards(_position, destination, step));
    if (distance > _distanceToReachDestination) return;
    // Taken first: the callback destroys this icon.
    DestinationReached reached = std::move(_onDestinationReached);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _onDestinationReached = nullptr;
    if (reached) reached(*this);
    _isPlaying = false;
}

void PointCollectingEffectItem::Update() {
    if (_isPlaying) MoveToDestination();
}

platform::Vec3 PointCollectingEffectItem::DestinationPosition() const {
    const platform::UIElement* destination = _destination.Get();
    // Without an anchor the distance is 0, so the next step counts as an arrival and the callback
    // still runs.
    if (destination == nullptr) return _position;
    const platform::Rect rect = destination->ScreenRect();
    const platform::Vec2 pivot = destination->Pivot();
    const float scale = LayerScale();
    // The pivot is a fraction of the rect: x 100, width 40, pivot 0.5 and scale 2 give (100 + 20)
    // / 2 = 60.
    return {(rect.x + rect.width * pivot.x) / scale, (rect.y + rect.height * pivot.y) / scale, 0.0f};
}

float PointCollectingEffectItem::LayerScale() const {
    const platform::UIElement* element = GetComponent<platform::UIElement>();
    const platform::Canvas* canvas = element != nullptr ? element->GetCanvas() : nullptr;
    const float scale = canvas != nullptr ? canvas->Scale() : 1.0f;
    // Callers divide by this value, so a zero or negative canvas scale falls back to 1.
    return scale > 0.0f ? scale : 1.0f;
}

void PointCollectingEffectItem::SetPosition(platform::Vec3 position) {
    _position = position;
    platform::UIElement* element = GetComponent<platform::UIElement>();
    // The stored position is already updated, so the flight goes on even without an element to
    // draw it.
    if (element == nullptr) return;
    // Placed by its pivot from the bottom-left corner of the element it sits in.
    platform::Rect parentRect{0.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec2 parentScale{1.0f, 1.0f};
    if (platform::SceneObject* parent = GetObject().Parent()) {
        if (const auto* parentElement = parent->GetComponent<platform::UIElement>()) {
            parentRect = parentElement->ScreenRect();
            parentScale = parentElement->ScreenScale();
        }
    }
    const float scale = LayerScale();
    element->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // Back to pixels, then into the parent's own units: position 60 at scale 2, in a parent at x
    // 20 with scale 2, gives (120 - 20) / 2 = 50.
    element->SetAnchoredPosition({(position.x * scale - parentRect.x) / parentScale.x,
                                  (position.y * scale - parentRect.y) / parentScale.y});
}

}  // namespace Core::UI::Screens::Game::PointCollecting
