#pragma once

#include <functional>
#include <string>

#include "platform/animation/value_curve.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_element.h"

namespace Core::Points {
class PointObject;
}

namespace Core::UI::Screens::Game::PointCollecting {

/// One collecting icon: starts on the screen where the point was and flies to the
/// destination anchor, with a speed that follows an authored curve over the flight.
///
/// Its position is kept in the game screen's layer units (reference pixels) in x and y, and
/// the point's depth in front of the camera in z; the destination's depth is 0.
class PointCollectingEffectItem : public platform::Component {
public:
    using DestinationReached = std::function<void(PointCollectingEffectItem&)>;

    static void Reflect(platform::TypeBuilder<PointCollectingEffectItem>& type);
    std::string TypeName() const override { return "PointCollectingEffectItem"; }

    /// Keeps the camera, the anchor it flies to and the collected point.
    void Initialize(platform::Ref<platform::Camera> camera,
                    platform::Ref<platform::UIElement> destinationAnchor,
                    Core::Points::PointObject& pointObject);
    /// Puts the icon where the point is on the screen and starts the flight.
    void Play(DestinationReached onDestinationReached);
    /// Stops and destroys the icon; a failure while destroying is ignored.
    void DestroySelf();
    /// One frame of the flight.
    void MoveToDestination();

    bool IsPlaying() const { return _isPlaying; }
    /// Where the icon is: layer units in x and y, depth in z.
    platform::Vec3 Position() const { return _position; }
    /// Where the destination anchor is now, in the same units (depth 0).
    platform::Vec3 DestinationPosition() const;
    float MaxDistance() const { return _maxDistance; }
    float Speed() const { return _speed; }
    float DistanceToReachDestination() const { return _distanceToReachDestination; }
    const platform::ValueCurve& SpeedCurve() const { return _speedCurve; }

    void Update() override;

private:
    /// Window pixels per layer unit (the canvas's scale; 1 without a canvas).
    float LayerScale() const;
    void SetPosition(platform::Vec3 position);

    float _speed = 10.0f;
    platform::ValueCurve _speedCurve;
    float _distanceToReachDestination = 0.5f;
    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::UIElement> _destination;
    platform::Ref<Core::Points::PointObject> _pointObject;
    bool _isPlaying = false;
    DestinationReached _onDestinationReached;
    float _maxDistance = 0.0f;
    platform::Vec3 _position;
};

}  // namespace Core::UI::Screens::Game::PointCollecting
