#pragma once

namespace Core::CameraSystem {

class CameraAnchor;

/// Something a virtual camera can follow: the ball, a slingshot, a bastion.
class ICameraAnchor {
public:
    virtual ~ICameraAnchor() = default;
    /// The marker at the point to follow; may be null when the template lacks it.
    virtual ::Core::CameraSystem::CameraAnchor* CameraAnchor() const = 0;
};

}  // namespace Core::CameraSystem
