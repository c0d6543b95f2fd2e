/*
 * Readies the debug overlay set in the scene: Reflect exposes its reference under a field name,
 * and Create checks that reference, initialises the overlay and returns it.
 */
#include "core/debugging/debug_screen_installer.h"

#include "platform/base/error.h"

SIEGEBALL_RECORD(Core::Debugging::DebugScreenInstaller, "DebugScreenInstaller")

namespace Core::Debugging {

void DebugScreenInstaller::Reflect(platform::TypeBuilder<DebugScreenInstaller>& type) {
    type.Field("_debugScreen", &DebugScreenInstaller::_debugScreen);
}

DebugScreen& DebugScreenInstaller::Create() const {
    DebugScreen* screen = _debugScreen.Get();
    if (screen == nullptr) throw platform::NullReferenceError();
    screen->Initialize();
    return *screen;
}

}  // namespace Core::Debugging
