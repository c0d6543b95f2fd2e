/*
 * Keeps its own object at the average position of a set of targets, so that a camera following it
 * frames them together. `FixedUpdate` does the tracking; a lock suspends it, and a watch started
 * by `WatchFor` can end it at a fixed point. That hold lasts until `StopWatching` or the next
 * `WatchFor`.
 */
#include "core/camera_system/utils/camera_average_target.h"

#include "platform/base/log.h"

SIEGEBALL_COMPONENT(Core::CameraSystem::Utils::CameraAverageTarget, "CameraAverageTarget")

namespace Core::CameraSystem::Utils {

void CameraAverageTarget::Reflect(platform::TypeBuilder<CameraAverageTarget>& type) {
    type.Field("_targets", &CameraAverageTarget::_targets);
    type.Field("_isLocked", &CameraAverageTarget::_isLocked);
}

// Only tracking in `FixedUpdate` stops; a delayed move still takes effect.
void CameraAverageTarget::Lock() {
    platform::Log::Info("Locking avg target");
    _isLocked = true;
}

void CameraAverageTarget::Unlock() {
    platform::Log::Info("Unlocking avg target");
    _isLocked = false;
}

void CameraAverageTarget::MoveDelayPosition(platform::Vec3 position, float delay) {
    StartSequence(MoveAfter(position, delay));
}

// Targets that are gone count neither in the sum nor in the divisor: with two of three left, the
// sum is halved.
std::optional<platform::Vec3> CameraAverageTarget::GetAveragePosition() const {
    platform::Vec3 sum;
    int count = 0;
    for (const auto& target : _targets) {
        const platform::SceneObject* object = target.Get();
        if (object == nullptr) continue;
        sum = sum + object->Position();
        ++count;
    }
    // Every target gone: there is no average, and the anchor stays where it is.
    if (count == 0) return std::nullopt;
    return sum / static_cast<float>(count);
}

void CameraAverageTarget::WatchFor(platform::Vec3 point, float directionX,
                                   const platform::Bounds& battlefield) {
    _isWatching = true;
    // Clearing the hold lets a new watch track the targets again after an earlier one had settled
    // on its point.
    _isHoldingWatchPoint = false;
    _watchPoint = point;
    _watchDirectionX = directionX;
    _battlefield = battlefield;
}

void CameraAverageTarget::StopWatching() {
    _isWatching = false;
    _isHoldingWatchPoint = false;
}

void CameraAverageTarget::FixedUpdate() {
    if (_targets.empty() || _isLocked || _isHoldingWatchPoint) return;
    const std::optional<platform::Vec3> average = GetAveragePosition();
    if (!average) return;
    if (_isWatching) {
        const platform::Vec3 lo = _battlefield.Min();
        const platform::Vec3 hi = _battlefield.Max();
        // The sign of the direction makes one test serve both sides. With the point at x = 10, an
        // average of 12 and direction 1 give 2, and an average of 8 with direction -1 also gives
        // 2: both are past. Exactly at the point is not.
        const bool past = (average->x - _watchPoint.x) * _watchDirectionX > 0.0f;
        const bool outside = average->x < lo.x || average->x > hi.x || average->y < lo.y || average->y > hi.y;
        if (past || outside) {
            // Beyond the attacked bastion there is only sky: show where the arrows were going.
            _isHoldingWatchPoint = true;
            GetObject().SetPosition(_watchPoint);
            return;
        }
    }
    GetObject().SetPosition(*average);
}

// The lock is not checked here. While tracking is active, the next `FixedUpdate` replaces this
// position with the average.
platform::Sequence CameraAverageTarget::MoveAfter(platform::Vec3 position, float delay) {
    co_await platform::WaitSeconds(delay);
    GetObject().SetPosition(position);
}

}  // namespace Core::CameraSystem::Utils
