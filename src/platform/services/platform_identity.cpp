/*
 * Maps the stored platform kind to a fixed lower-case name, with "desktop" for a value outside the
 * enumerators.
 */
#include "platform/services/platform_identity.h"

namespace platform {

std::string_view PlatformIdentity::Name() const {
    switch (kind_) {
        case PlatformKind::Desktop:
            return "desktop";
        case PlatformKind::IOS:
            return "ios";
        case PlatformKind::Android:
            return "android";
    }
    return "desktop";
}

}  // namespace platform
