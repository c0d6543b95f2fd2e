/*
 * Polls a bastion's health after a request and runs a one-shot callback once two successive
 * samples match. `RequestStopDetection` arms it, and `Update` does the waiting, sampling and
 * reporting.
 */
#include "core/bastions/bastion_health_stop_change_detector.h"

#include <utility>

#include "core/bastions/i_bastion.h"

namespace Core::Bastions {

BastionHealthStopChangeDetector::BastionHealthStopChangeDetector(IBastion& bastion,
                                                                 float healthStopChangingTime)
    : _bastion(&bastion), _healthStopTimer(healthStopChangingTime) {}

void BastionHealthStopChangeDetector::RequestStopDetection(std::function<void()> healthStopped) {
    _healthStopped = std::move(healthStopped);
    _isHealthStopRequested = true;
}

void BastionHealthStopChangeDetector::Update(float deltaTime) {
    if (!_isHealthStopRequested) return;
    if (_healthStopTimer < _healthStopChangingTime) {
        _healthStopTimer += deltaTime;
        return;
    }
    // A watched bastion that is gone (its level unloaded) has nothing left to settle.
    IBastion* bastion = _bastion.Get();
    if (bastion == nullptr) return;
    const float health = bastion->Health();
    // A differing sample restarts the wait: 0.8, then 0.6, then 0.6 reports on the third sample,
    // about 4 s after the first.
    if (health != _lastBastionHealth) {
        _lastBastionHealth = health;
        _healthStopTimer = 0.0f;
        return;
    }
    _isHealthStopRequested = false;
    _lastBastionHealth = health;
    // Moved to a local after the request is cleared, so the callback can make a new request
    // without it being wiped here.
    std::function<void()> healthStopped = std::move(_healthStopped);
    _healthStopped = nullptr;
    if (healthStopped) healthStopped();
}

}  // namespace Core::Bastions
