/*
 * Records analytics events as JSON lines, one object per event, added to the end of a local file.
 * Each event method builds a body that begins with its kind and passes it to Append, which puts
 * the time and session id in front, serialises the result and hands the text to AppendLine. The
 * file is opened and closed again for every line, so no descriptor is held between events and
 * nothing is left to flush at exit. Write errors stop in Append and never reach the caller of an
 * event method.
 */
#include "platform/services/analytics_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "platform/base/log.h"
#include "platform/storage/xdg_directories.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Four 32-bit words of eight hex digits each give an id of 32 characters. The lowest nibble is
// taken first, so the word 0x1234ABCD is written as "dcba4321".
std::string NewSessionId() {
    std::random_device device;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        for (int nibble = 0; nibble < 8; ++nibble, word >>= 4) id.push_back(kHex[word & 0xF]);
    }
    return id;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds both come from this one reading, so they can't disagree around a
    // second boundary.
    auto now = time_point_cast<milliseconds>(system_clock::now());
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // A count of 1700000000123 ms leaves 123, which is appended as ".123Z" after the 19 characters
    // of date and time.
    int millis = static_cast<int>(now.time_since_epoch().count() % 1000);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", millis);
    return text;
}

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, as each of those returns above.
    return "start";
}

const char* AnswerName(TrackingAuthorization answer) {
    switch (answer) {
        case TrackingAuthorization::NotDetermined:
            return "not_determined";
        case TrackingAuthorization::Restricted:
            return "restricted";
        case TrackingAuthorization::Denied:
            return "denied";
        case TrackingAuthorization::Authorized:
            return "authorized";
    }
    return "not_determined";
}

void AddFields(Json& object, const AnalyticsFields& fields) {
    for (const auto& field : fields) {
        // The visit keeps the held type, so a long long becomes a JSON integer and a string stays
        // a string. Assigning through the key lets a later duplicate replace the value while the
        // name keeps its first position.
        std::visit([&](const auto& v) { object[field.first] = v; }, field.second);
    }
}

bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // One write per line, so that lines from two game processes never interleave.
    ssize_t written = ::write(fd, line.data(), line.size());
    // Saved before close, which may change errno; it has meaning only when written is negative.
    int cause = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size())) {
        error = "cannot write " + file.string() + ": " + (written < 0 ? std::strerror(cause) : "short write");
        return false;
    }
    return true;
}

}  // namespace

AnalyticsClient::AnalyticsClient(std::filesystem::path file, bool enabled)
    : file_(std::move(file)), enabled_(enabled), sessionId_(NewSessionId()) {}

std::filesystem::path AnalyticsClient::DefaultFile() {
    return XdgDirectories::StateDir() / "analytics.jsonl";
}

void AnalyticsClient::Initialize() {
    if (initialized_) return;
    // Set before the write and whatever its outcome, so a disabled client also counts as
    // initialised and a failed line is not tried again.
    initialized_ = true;
    Append({{"kind", "initialize"}});
}

void AnalyticsClient::RequestTrackingAuthorization(ITrackingAuthorizationListener& listener) {
    // Recorded before the listener runs, so events sent from its callback follow this line in the
    // file.
    Append({{"kind", "tracking_authorization"}, {"answer", AnswerName(trackingAnswer_)}});
    switch (trackingAnswer_) {
        case TrackingAuthorization::NotDetermined:
            listener.OnTrackingNotDetermined();
            break;
        case TrackingAuthorization::Restricted:
            listener.OnTrackingRestricted();
            break;
        case TrackingAuthorization::Denied:
            listener.OnTrackingDenied();
            break;
        case TrackingAuthorization::Authorized:
            listener.OnTrackingAuthorized();
            break;
    }
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Append({{"kind", "progression"}, {"status", StatusName(status)}, {"name", progression}});
}

void AnalyticsClient::DesignEvent(std::string_view eventId, const AnalyticsFields& fields, bool mergeFields) {
    Json custom = Json::object();
    // Global fields go in first so that the event's own overwrite them: global level=1, mode="a"
    // with own level=2 gives level=2, mode="a".
    if (mergeFields) AddFields(custom, globalFields_);
    AddFields(custom, fields);
    Append({{"kind", "design"}, {"id", eventId}, {"fields", std::move(custom)}});
}

void AnalyticsClient::Append(Json body) {
    if (!enabled_) return;
    Json line = {{"time", UtcTimestamp()}, {"session", sessionId_}};
    // The ordered JSON type keeps insertion order, so the body's members follow time and session.
    // The body is this call's own copy, so its values can be moved out.
    for (auto it = body.begin(); it != body.end(); ++it) line[it.key()] = std::move(it.value());
    // Text that is not UTF-8 is replaced rather than allowed to lose the whole event.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    // The append must stand left of the || so that it is tried for every event; with warned_
    // first, one failure would end all later writes.
    if (AppendLine(file_, text, error) || warned_) return;
    warned_ = true;
    Log::Warning("Analytics events are not recorded (" + error + ")");
}

}  // namespace platform
