/*
 * Moves its object to the mean position of a list of targets on each fixed step, unless it is
 * locked. A delayed move runs beside this as a sequence and writes the same position.
 */
#include "core/camera_system/utils/camera_average_target.h"

#include "platform/base/log.h"

SIEGEBALL_COMPONENT(Core::CameraSystem::Utils::CameraAverageTarget, "CameraAverageTarget")

namespace Core::CameraSystem::Utils {

void CameraAverageTarget::Reflect(platform::TypeBuilder<CameraAverageTarget>& type) {
    type.Field("_targets", &CameraAverageTarget::_targets);
    type.Field("_isLocked", &CameraAverageTarget::_isLocked);
}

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

std::optional<platform::Vec3> CameraAverageTarget::GetAveragePosition() const {
    platform::Vec3 sum;
    int count = 0;
    for (const auto& target : _targets) {
        const platform::SceneObject* object = target.Get();
        // Destroyed targets count in neither the sum nor the divisor: with x at 2 and 6 and a
        // third target gone, the mean is 8 / 2 = 4.
        if (object == nullptr) continue;
        sum = sum + object->Position();
        ++count;
    }
    // Every target gone: there is no average, and the anchor stays where it is.
    if (count == 0) return std::nullopt;
    return sum / static_cast<float>(count);
}

void CameraAverageTarget::FixedUpdate() {
    if (_targets.empty() || _isLocked) return;
    if (auto average = GetAveragePosition()) GetObject().SetPosition(*average);
}

platform::Sequence CameraAverageTarget::MoveAfter(platform::Vec3 position, float delay) {
    co_await platform::WaitSeconds(delay);
    // Unless the anchor is locked by now, the next fixed step with a live target overwrites this
    // position.
    GetObject().SetPosition(position);
}

}  // namespace Core::CameraSystem::Utils
