/*
 * Hands out the version strings that the build defines as macros.
 */
#include "app/version.h"

namespace app {

const char* Version::Text() {
    return SIEGEBALL_VERSION_TEXT;
}

const char* Version::Number() {
    return SIEGEBALL_VERSION;
}

}  // namespace app
