#pragma once

#include "core/debugging/debug_screen.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"

namespace Core::Debugging {

/// Authored part of the composition root that readies the scene's debug overlay.
struct DebugScreenInstaller {
    static void Reflect(platform::TypeBuilder<DebugScreenInstaller>& type);

    /// Initialises `_debugScreen` and returns it; `NullReferenceError` when it is not set.
    DebugScreen& Create() const;

    platform::Ref<DebugScreen> _debugScreen;
};

}  // namespace Core::Debugging
