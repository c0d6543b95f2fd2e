#pragma once

#include <string_view>

namespace platform {

enum class PlatformKind { Desktop, IOS, Android };

/// Which platform the game runs on, for the few places where game code behaves differently
/// (the tracking-authorisation request asked only on iOS). This build always runs on the
/// desktop; the other kinds exist so game code can ask and tests can pretend.
class PlatformIdentity {
public:
    constexpr explicit PlatformIdentity(PlatformKind kind) : kind_(kind) {}
    /// The platform of this build: the desktop.
    static constexpr PlatformIdentity Current() { return PlatformIdentity(PlatformKind::Desktop); }

    constexpr PlatformKind Kind() const { return kind_; }
    constexpr bool IsDesktop() const { return kind_ == PlatformKind::Desktop; }
    constexpr bool IsIOS() const { return kind_ == PlatformKind::IOS; }
    constexpr bool IsAndroid() const { return kind_ == PlatformKind::Android; }
    /// "desktop", "ios" or "android".
    std::string_view Name() const;

private:
    PlatformKind kind_;
};

}  // namespace platform
