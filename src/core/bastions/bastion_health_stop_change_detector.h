#pragma once

#include <functional>

#include "platform/base/ref.h"

namespace Core::Bastions {

class IBastion;

/// Watches a bastion's health during an attack: once asked, it samples the health every
/// `_healthStopChangingTime` seconds and reports when two samples in a row are equal.
class BastionHealthStopChangeDetector {
public:
    /// `healthStopChangingTime` is where the timer starts (the sampling period stays 2 s), so
    /// a detector built with 2 samples at the first frame after the request.
    BastionHealthStopChangeDetector(IBastion& bastion, float healthStopChangingTime);

    void RequestStopDetection(std::function<void()> healthStopped);
    /// One frame of detection; `deltaTime` is the frame's game time. The callback is the last
    /// thing it does, so the callback may drop this detector.
    void Update(float deltaTime);

    bool IsHealthStopRequested() const { return _isHealthStopRequested; }

private:
    platform::Ref<IBastion> _bastion;
    float _healthStopChangingTime = 2.0f;
    bool _isHealthStopRequested = false;
    float _healthStopTimer = 0.0f;
    float _lastBastionHealth = 0.0f;
    std::function<void()> _healthStopped;
};

}  // namespace Core::Bastions
