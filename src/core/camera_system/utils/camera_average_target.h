#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/camera_system/camera_anchor.h"
#include "platform/base/ref.h"
#include "platform/render/bounds.h"
#include "platform/scene/scene_object.h"
#include "platform/time/sequence.h"

namespace Core::CameraSystem::Utils {

/// An anchor that, while unlocked, sits at the average position of the objects in `Targets`
/// (the arrows of a volley), so that the fight camera frames them. Given a watch point (the
/// attacked bastion) it follows them only while they are over the battlefield: once their
/// average has gone past the point or left the battlefield's box it stays at the point.
class CameraAverageTarget : public CameraAnchor {
public:
    static void Reflect(platform::TypeBuilder<CameraAverageTarget>& type);
    std::string TypeName() const override { return "CameraAverageTarget"; }

    /// The live list; callers add and remove entries directly. Entries may refer to objects
    /// that have since been destroyed.
    std::vector<platform::Ref<platform::SceneObject>>& Targets() { return _targets; }
    bool IsLocked() const { return _isLocked; }

    void Lock();
    void Unlock();
    /// After `delay` seconds of game time, puts the anchor at `position` (the lock is not asked).
    void MoveDelayPosition(platform::Vec3 position, float delay);
    /// Mean world position of the live targets; empty when none is alive.
    std::optional<platform::Vec3> GetAveragePosition() const;

    /// From now on the average is followed only until it passes `point` along x (going the way
    /// of `directionX`'s sign) or leaves `battlefield`; then the anchor holds at `point`.
    void WatchFor(platform::Vec3 point, float directionX, const platform::Bounds& battlefield);
    /// Forgets the watch point: the average is followed wherever it goes.
    void StopWatching();
    /// Whether the anchor has given up the average for the watch point.
    bool IsHoldingWatchPoint() const { return _isHoldingWatchPoint; }

    void FixedUpdate() override;

private:
    platform::Sequence MoveAfter(platform::Vec3 position, float delay);

    std::vector<platform::Ref<platform::SceneObject>> _targets;
    bool _isLocked = false;
    bool _isWatching = false;
    bool _isHoldingWatchPoint = false;
    platform::Vec3 _watchPoint;
    float _watchDirectionX = 0.0f;
    platform::Bounds _battlefield;
};

}  // namespace Core::CameraSystem::Utils
