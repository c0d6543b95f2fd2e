/*
 * Turns a press, drag and release into one bastion shot, with a live preview. Enable stores the
 * callback and both bastions and makes two line objects; a press fixes the pin and the first
 * touch, each move recomputes the offset and redraws both lines, and a release passes pin and
 * offset to the callback. Initialize has to come first, since turning a screen point into a world
 * point needs the camera. The last offset outlives Disable, so a later tap can reuse it.
 */
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/bastions/attack_trajectory.h"
#include "core/bastions/i_bastion.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Teams::Player::PlayerBastionShootSlingshotInput, "PlayerBastionShootSlingshotInput")

namespace Core::Teams::Player {

namespace {

/// Seconds of flight the aim segment stands for.
constexpr float kDirectionLineSeconds = 0.25f;

}  // namespace

void PlayerBastionShootSlingshotInput::Reflect(
    platform::TypeBuilder<PlayerBastionShootSlingshotInput>& type) {
    type.Field("_arrowForce", &PlayerBastionShootSlingshotInput::_arrowForce)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_sensitivity", &PlayerBastionShootSlingshotInput::_sensitivity)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_bastionShootTrajectoryLinePrefab",
               &PlayerBastionShootSlingshotInput::_bastionShootTrajectoryLinePrefab)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_aimTutorial", &PlayerBastionShootSlingshotInput::_aimTutorial);
}

void PlayerBastionShootSlingshotInput::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
    _shootTrajectoryCalculator = ShootTrajectoryCalculator(-10.0f, kTrajectoryPointsCount);
}

void PlayerBastionShootSlingshotInput::Enable(ShootResultCallback shootResult, Bastions::IBastion& bastion,
                                              Bastions::IBastion& attackBastion) {
    _onShootResult = std::move(shootResult);
    // The kept aim was taken from another bastion (another battle): a tap must not repeat it.
    if (_bastion.Get() != &bastion) _hasAimed = false;
    _bastion.Reset(&bastion);
    _enemyBastion.Reset(&attackBastion);
    GetObject().SetActive(true);
    // A second Enable without a Disable would leave the old lines behind.
    DestroyLines();
    _shootTrajectoryDirection.Reset(&CreateBastionShootLine());
    _shootTrajectory.Reset(&CreateBastionShootLine());
    ToggleTutorial(true);
}

void PlayerBastionShootSlingshotInput::ToggleTutorial(bool isEnabled) {
    if (platform::SceneObject* tutorial = _aimTutorial.Get()) tutorial->SetActive(isEnabled);
}

// Leaves _hasAimed and the offset alone, so a tap after the next Enable can repeat the shot for
// the same bastion. Clearing the hold flag makes later moves of an interrupted drag do nothing.
void PlayerBastionShootSlingshotInput::Disable() {
    GetObject().SetActive(false);
    ToggleTutorial(false);
    DestroyLines();
    _onShootResult = nullptr;
    _isHolded = false;
}

// Also runs when there are no lines, as on the first Enable: empty references are skipped.
// Resetting them makes the redraw methods pass over the lines from here on.
void PlayerBastionShootSlingshotInput::DestroyLines() {
    platform::World& world = GetWorld();
    if (platform::LineStrip* line = _shootTrajectoryDirection.Get()) world.Destroy(line->GetObject());
    if (platform::LineStrip* line = _shootTrajectory.Get()) world.Destroy(line->GetObject());
    _shootTrajectoryDirection.Reset();
    _shootTrajectory.Reset();
}

platform::LineStrip& PlayerBastionShootSlingshotInput::CreateBastionShootLine() {
    platform::SceneObject& object =
        GetWorld().Service<platform::ContentLoader>().Instantiate(_bastionShootTrajectoryLinePrefab);
    auto* line = object.GetComponent<platform::LineStrip>();
    if (line == nullptr) {
        // The instance is already in the world, so it is removed before the throw; otherwise a
        // failed attempt would leave it behind.
        GetWorld().Destroy(object);
        throw platform::MissingReferenceError("The bastion shot line template '" +
                                              _bastionShootTrajectoryLinePrefab.path + "' has no LineStrip");
    }
    // Sized from the calculator that supplies the arc's points; the aim segment gets the same
    // count and spreads its points evenly.
    line->SetPointCount(_shootTrajectoryCalculator.PointsCount());
    return *line;
}

void PlayerBastionShootSlingshotInput::OnPointerDown(const platform::PointerEventData& data) {
    const Bastions::IBastion* bastion = _bastion.Get();
    // No bastion to aim from: the battle that enabled the input is gone.
    if (bastion == nullptr) return;
    _isHolded = true;
    ToggleTutorial(false);
    _firstTouchPosition = ToWorldPosition(data.position);
    const platform::Vec3 pin = bastion->GetBastionAttackPoint();
    _pinPosition = {pin.x, pin.y};
}

void PlayerBastionShootSlingshotInput::OnPointerMove(const platform::PointerEventData& data) {
    if (!_isHolded) return;
    const platform::Vec2 p = ToWorldPosition(data.position);
    const platform::Vec2 f = _firstTouchPosition;
    platform::Vec2 w;
    platform::Vec2 delta;
    // A drag right and up aims along it; left and down pulls against it; the vertical part of
    // a diagonal the other way counts as nothing.
    if (p.x > f.x) {
        // With a first touch at (2, 3), a move to (5, 1) is clamped to (5, 3) and gives delta (3,
        // 0).
        w = {p.x, std::max(p.y, f.y)};
        delta = w - f;
    } else {
        // From the same touch, (0, 1) gives delta (2, 2), and (0, 5) is clamped to (0, 3) for
        // delta (2, 0). Neither branch yields a negative component, so the aim never points left
        // or down.
        w = {std::min(p.x, f.x), std::min(p.y, f.y)};
        delta = f - w;
    }
    _worldTouchPosition = w;
    // At the default sensitivity of 0.1, a delta of (3, 0) puts the offset 0.3 to the right of the
    // pin.
    _offsetPosition = _pinPosition + delta * _sensitivity;
    _hasAimed = true;
    RedrawTrajectoryLine();
}

void PlayerBastionShootSlingshotInput::OnPointerUp(const platform::PointerEventData&) {
    _isHolded = false;
    OnPullingDone();
}

void PlayerBastionShootSlingshotInput::OnPullingDone() {
    // A tap repeats the last shot; before any drag there is none, and the stored offset would
    // be the world's origin: a full-power shot into whatever lies that way.
    if (!_onShootResult || !_hasAimed) return;
    // Copied first: the battle's callback disables this input, which drops the stored one.
    ShootResultCallback report = _onShootResult;
    // Only OnPointerMove writes the offset, so after a tap it is still the one from the last drag.
    report(BastionShootSlingshotResult(_pinPosition, _offsetPosition));
}

void PlayerBastionShootSlingshotInput::RedrawTrajectoryLine() {
    const Bastions::AttackTrajectory trajectory(_pinPosition, _offsetPosition);
    const float power = trajectory.Power() * _arrowForce;
    const std::vector<platform::Vec2> points =
        _shootTrajectoryCalculator.CalculateTrajectory(trajectory.Direction(), power, 1.0f);
    if (platform::LineStrip* line = _shootTrajectory.Get()) {
        // Bounded by both counts, so a line with fewer points than the arc is not written past its
        // end.
        for (std::size_t i = 0; i < points.size() && static_cast<int>(i) < line->PointCount(); ++i) {
            line->SetPoint(static_cast<int>(i),
                           platform::Vec3{_pinPosition.x + points[i].x, _pinPosition.y + points[i].y, 0.0f});
        }
    }
    RedrawDirectionLine(trajectory.Direction(), power * 0.1f);
}

void PlayerBastionShootSlingshotInput::RedrawDirectionLine(platform::Vec2 direction, float speed) {
    platform::LineStrip* line = _shootTrajectoryDirection.Get();
    if (line == nullptr) return;
    const int count = line->PointCount();
    // At Power() 1 and the default force of 320 the speed passed in is 32, which makes the segment
    // 32 * 0.25 = 8 units long for a unit direction.
    const platform::Vec2 end = _pinPosition + direction * (speed * kDirectionLineSeconds);
    for (int i = 0; i < count; ++i) {
        // Three points get t = 0, 0.5 and 1; a lone point stays at the pin, which avoids dividing
        // by zero.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const platform::Vec2 p = _pinPosition + (end - _pinPosition) * t;
        line->SetPoint(i, platform::Vec3{p.x, p.y, 0.0f});
    }
}

platform::Vec2 PlayerBastionShootSlingshotInput::ToWorldPosition(platform::Vec2 screenPosition) const {
    const platform::Camera* camera = _camera.Get();
    if (camera == nullptr)
        throw platform::NullReferenceError(
            "PlayerBastionShootSlingshotInput has no camera; call Initialize first");
    // Distance along z from the camera to the plane z = 0, for example 10 for a camera at z = -10.
    const float depth = -camera->GetObject().Position().z;
    const platform::Vec3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, depth});
    return {world.x, world.y};
}

}  // namespace Core::Teams::Player
