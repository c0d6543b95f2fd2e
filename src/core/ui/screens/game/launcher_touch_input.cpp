#include "core/ui/screens/game/launcher_touch_input.h"

#include <cmath>
#include <utility>

#include "core/replays/player_input_channel.h"
#include "platform/base/error.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::LauncherTouchInput, "LauncherTouchInput")

namespace Core::UI::Screens::Game {

void LauncherTouchInput::Reflect(platform::TypeBuilder<LauncherTouchInput>& type) {
    type.Field("_launcherTutorial", &LauncherTouchInput::_launcherTutorial);
}

void LauncherTouchInput::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
}

void LauncherTouchInput::ToggleInput(bool isEnabled) {
    _isEnabled = isEnabled;
    ToggleTutorial(isEnabled);
}

void LauncherTouchInput::ToggleTutorial(bool isEnabled) {
    if (platform::SceneObject* tutorial = _launcherTutorial.Get()) tutorial->SetActive(isEnabled);
}

bool LauncherTouchInput::ScreenPointerBlocked() const {
    return GetWorld().Service<Replays::PlayerInputChannel>().ScreenPointerBlocked();
}

void LauncherTouchInput::OnBeginDrag(const platform::PointerEventData&) {
    if (!ScreenPointerBlocked()) BeginDrag();
}

void LauncherTouchInput::OnDrag(const platform::PointerEventData& data) {
    if (ScreenPointerBlocked()) return;
    const platform::Vec3 world = ToWorldPosition(data.position);
    DragTo(platform::Vec2{world.x, world.y});
}

void LauncherTouchInput::OnEndDrag(const platform::PointerEventData&) {
    if (!ScreenPointerBlocked()) EndDrag();
}

void LauncherTouchInput::BeginDrag() {
    GetWorld().Service<Replays::PlayerInputChannel>().Raise({Replays::PlayerInput::Kind::DragBegin, {}});
    // A drag that began while disabled stays ignored to its end, even if enabled meanwhile.
    if (_isDragBegan || !_isEnabled) return;
    _isDragBegan = true;
}

void LauncherTouchInput::DragTo(platform::Vec2 point) {
    GetWorld().Service<Replays::PlayerInputChannel>().Raise({Replays::PlayerInput::Kind::Drag, point});
    if (!_isDragBegan || !_isEnabled) return;
    if (!_drag.Empty()) _drag.Raise(point);
}

void LauncherTouchInput::EndDrag() {
    GetWorld().Service<Replays::PlayerInputChannel>().Raise({Replays::PlayerInput::Kind::DragEnd, {}});
    if (!_isDragBegan) return;
    _isDragBegan = false;
    if (!_isEnabled) return;
    ToggleTutorial(false);
    if (!_released.Empty()) _released.Raise();
}

platform::Vec3 LauncherTouchInput::ToWorldPosition(platform::Vec2 position) const {
    const platform::Camera* camera = _camera.Get();
    if (camera == nullptr)
        throw platform::NullReferenceError("LauncherTouchInput has no camera; call Initialize first");
    // The game camera stands at negative z looking along +z, so the plane of play lies minus
    // its z in front of it.
    const float depth = -camera->GetObject().Position().z;
    const platform::Vec3 point = camera->ScreenToWorldPoint(platform::Vec3{position.x, position.y, depth});
    // A camera that is turned away from +z meets the plane elsewhere along the ray through the
    // finger: follow that ray to z = 0 so the ball is still pulled toward the finger.
    const platform::Ray ray = camera->ScreenPointToRay(position);
    if (std::fabs(point.z) < 1e-4f || std::fabs(ray.direction.z) < 1e-6f) return point;
    const float distance = -ray.origin.z / ray.direction.z;
    if (distance <= 0.0f) return point;
    return ray.GetPoint(distance);
}

}  // namespace Core::UI::Screens::Game
