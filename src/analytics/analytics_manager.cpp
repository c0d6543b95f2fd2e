/*
 * Turns level events into analytics calls, adding one-based level numbers and the time played.
 * `Initialize` must come before any report: it stores the service and, if `Instance` is still
 * empty, claims it and creates the stopwatch. The level handlers then go through two accessors
 * that throw when the service or stopwatch is absent. On iOS the service starts only once a
 * tracking answer arrives, and each answer leads to the same call.
 */
#include "analytics/analytics_manager.h"

#include <cstdlib>

#include "platform/base/error.h"

SIEGEBALL_COMPONENT(Analytics::AnalyticsManager, "AnalyticsManager")

namespace Analytics {

using platform::AnalyticsFields;
using platform::ProgressionStatus;

platform::Ref<AnalyticsManager> AnalyticsManager::Instance;

void AnalyticsManager::Reflect(platform::TypeBuilder<AnalyticsManager>&) {}

void AnalyticsManager::Initialize(platform::AnalyticsClient& service, platform::PlatformIdentity platform,
                                  const platform::IClock& clock) {
    if (Instance) {
        // The reporter in use keeps its service. Another one reaches the service it was handed,
        // as every report goes to the one analytics service, but gets no stopwatch.
        if (_service == nullptr) _service = &service;
        return;
    }
    // The service is stored before the authorisation request because each answer calls
    // `StartService`, which throws without it.
    _service = &service;
    Instance.Reset(this);
    _levelStopWatch.emplace(clock);
    if (platform.IsIOS()) {
        service.RequestTrackingAuthorization(*this);
        return;
    }
    StartService();
}

void AnalyticsManager::OnLevelStarted(int levelIndex) {
    LevelStopWatch().Restart();
    Service().ProgressionEvent(ProgressionStatus::Start, GetLevelNameFromIndex(levelIndex));
    // `1LL` widens the sum, so even the highest int index does not overflow.
    Service().DesignEvent("level_start", AnalyticsFields{{"level_start", levelIndex + 1LL}}, false);
}

void AnalyticsManager::OnLevelRestarted(int levelIndex) {
    Service().DesignEvent("restart", AnalyticsFields{{"level", levelIndex + 1LL}}, false);
}

void AnalyticsManager::OnLevelFailed(int levelIndex, const std::string& reason, int) {
    Service().ProgressionEvent(ProgressionStatus::Fail, GetLevelNameFromIndex(levelIndex));
    Service().DesignEvent("fail",
                          AnalyticsFields{{"level", levelIndex + 1LL},
                                          {"reason", reason},
                                          {"time_spent", LevelStopWatch().ElapsedSeconds()}},
                          false);
}

void AnalyticsManager::OnLevelFinished(int levelIndex, int) {
    // Stopping first keeps the sending of the progression event out of `time_spent`.
    LevelStopWatch().Stop();
    Service().ProgressionEvent(ProgressionStatus::Complete, GetLevelNameFromIndex(levelIndex));
    Service().DesignEvent(
        "level_complete",
        AnalyticsFields{{"level", levelIndex + 1LL}, {"time_spent", LevelStopWatch().ElapsedSeconds()}},
        false);
}

// The sign is split off so that padding counts digits only: index 41 gives 42, then "042", then
// level_042.
std::string AnalyticsManager::GetLevelNameFromIndex(int levelIndex) {
    long long number = levelIndex + 1LL;
    std::string digits = std::to_string(std::llabs(number));
    // The size check also keeps the unsigned subtraction from wrapping at four or more digits.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string("level_") + (number < 0 ? "-" : "") + digits;
}

void AnalyticsManager::OnTrackingNotDetermined() {
    StartService();
}
void AnalyticsManager::OnTrackingRestricted() {
    StartService();
}
void AnalyticsManager::OnTrackingDenied() {
    StartService();
}
void AnalyticsManager::OnTrackingAuthorized() {
    StartService();
}

platform::AnalyticsClient& AnalyticsManager::Service() const {
    if (_service == nullptr) throw platform::NullReferenceError();
    return *_service;
}

// A reporter initialised while another one held `Instance` has a service but no stopwatch, so it
// ends in this throw.
platform::Stopwatch& AnalyticsManager::LevelStopWatch() {
    if (!_levelStopWatch) throw platform::NullReferenceError();
    return *_levelStopWatch;
}

void AnalyticsManager::StartService() {
    Service().Initialize();
}

}  // namespace Analytics
