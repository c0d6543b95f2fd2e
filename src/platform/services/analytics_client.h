#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/tracking_authorization_listener.h"

namespace platform {

/// A custom-field value: an integer, a real number or a string.
using AnalyticsValue = std::variant<long long, double, std::string>;
/// Custom fields in the order they are written; a name given twice keeps its last value.
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class ProgressionStatus { Start, Complete, Fail };

/// The analytics service as the desktop build has it: every event is appended as one JSON
/// line to a file, by default `$XDG_STATE_HOME/siegeball/analytics.jsonl`. A line has the
/// time (UTC, ISO 8601), the session id (new for every client), the kind ("initialize",
/// "tracking_authorization", "progression", "design") and what the kind carries: a
/// progression's "status" and "name", a design event's "id" and "fields". Events are written
/// whether or not the service has been initialised. A disabled client writes nothing and
/// creates no folder; a file that cannot be written is reported by one warning and the game
/// goes on.
class AnalyticsClient {
public:
    /// The file this client appends to; its folder is created when the first line is written.
    explicit AnalyticsClient(std::filesystem::path file, bool enabled = true);

    /// `XdgDirectories::StateDir() / "analytics.jsonl"`.
    static std::filesystem::path DefaultFile();

    /// Starts the service (records the session's start); later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    /// Asks for permission to track. No operating system asks on the desktop, so the request
    /// is recorded and answered at once, inside this call, with `TrackingAnswer()`; a
    /// disabled client answers too, so that whatever waits for the answer goes on.
    void RequestTrackingAuthorization(ITrackingAuthorizationListener& listener);
    /// The answer given to tracking requests; `NotDetermined` unless set.
    TrackingAuthorization TrackingAnswer() const { return trackingAnswer_; }
    void SetTrackingAnswer(TrackingAuthorization answer) { trackingAnswer_ = answer; }

    void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    /// A design event; with `mergeFields` its fields are added to the global fields (its own
    /// win on a clash), otherwise only its own fields are sent.
    void DesignEvent(std::string_view eventId, const AnalyticsFields& fields, bool mergeFields);
    /// Fields the service holds and merges into design events that ask for it.
    void SetGlobalFields(AnalyticsFields fields) { globalFields_ = std::move(fields); }

    bool IsEnabled() const { return enabled_; }
    const std::string& SessionId() const { return sessionId_; }
    const std::filesystem::path& File() const { return file_; }

private:
    void Append(nlohmann::ordered_json body);

    std::filesystem::path file_;
    bool enabled_;
    bool initialized_ = false;
    bool warned_ = false;
    std::string sessionId_;
    TrackingAuthorization trackingAnswer_ = TrackingAuthorization::NotDetermined;
    AnalyticsFields globalFields_;
};

}  // namespace platform
