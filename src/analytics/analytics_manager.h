#pragma once

#include <optional>
#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/services/analytics_client.h"
#include "platform/services/clock.h"
#include "platform/services/platform_identity.h"
#include "platform/services/steady_clock.h"
#include "platform/services/stopwatch.h"
#include "platform/services/tracking_authorization_listener.h"

namespace Analytics {

/// Reports the four moments of a level (started, restarted, failed, finished) to the analytics
/// service, names the level and measures how long it has been played. It lives on the game
/// scene; the composition root initialises it once and the game controller reaches it
/// through `Instance`. It is also the listener of the tracking-authorisation request.
class AnalyticsManager : public platform::Component, public platform::ITrackingAuthorizationListener {
public:
    /// The reporter in use: empty until the first `Initialize`, and again once it is destroyed.
    static platform::Ref<AnalyticsManager> Instance;

    static void Reflect(platform::TypeBuilder<AnalyticsManager>& type);
    std::string TypeName() const override { return "AnalyticsManager"; }

    /// Makes this reporter the `Instance` with a stopped level stopwatch and starts the
    /// service: at once, or on iOS when the answer to the tracking-authorisation request
    /// arrives. When another reporter that still exists is the `Instance`, nothing more
    /// happens (this one keeps only the service it was handed). `service` and `clock` must
    /// outlive the reporter.
    void Initialize(platform::AnalyticsClient& service,
                    platform::PlatformIdentity platform = platform::PlatformIdentity::Current(),
                    const platform::IClock& clock = platform::SteadyClock::Shared());

    /// Restarts the level stopwatch; progression start and "level_start".
    void OnLevelStarted(int levelIndex);
    /// "restart"; the stopwatch is left alone (the reload reports a new start).
    void OnLevelRestarted(int levelIndex);
    /// Progression fail and "fail" with the time spent so far; the stopwatch keeps running.
    /// `coinsCollected` is not reported.
    void OnLevelFailed(int levelIndex, const std::string& reason, int coinsCollected);
    /// Stops the stopwatch; progression complete and "level_complete" with the time spent.
    /// `coinsCollected` is not reported.
    void OnLevelFinished(int levelIndex, int coinsCollected);

    /// "level_" and the one-based level number with at least three digits: 0 gives level_001,
    /// 999 gives level_1000 (a negative number keeps its sign before the digits: level_-001).
    static std::string GetLevelNameFromIndex(int levelIndex);

    // Every answer to the tracking-authorisation request starts the service.
    void OnTrackingNotDetermined() override;
    void OnTrackingRestricted() override;
    void OnTrackingDenied() override;
    void OnTrackingAuthorized() override;

private:
    platform::AnalyticsClient& Service() const;
    platform::Stopwatch& LevelStopWatch();
    void StartService();

    std::optional<platform::Stopwatch> _levelStopWatch;
    platform::AnalyticsClient* _service = nullptr;
};

}  // namespace Analytics
