#pragma once

namespace platform {

/// The answers to a tracking-authorisation request; the analytics client calls exactly one
/// of them, on the main thread.
class ITrackingAuthorizationListener {
public:
    virtual ~ITrackingAuthorizationListener() = default;
    virtual void OnTrackingNotDetermined() = 0;
    virtual void OnTrackingRestricted() = 0;
    virtual void OnTrackingDenied() = 0;
    virtual void OnTrackingAuthorized() = 0;
};

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

}  // namespace platform
