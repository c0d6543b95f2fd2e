#pragma once

#include <memory>
#include <vector>

#include "core/ui/screens/ui_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"

namespace Core::UI::Screens {

/// Authored part of the composition root that builds the screen registry.
struct UIScreensInstaller {
    static void Reflect(platform::TypeBuilder<UIScreensInstaller>& type);

    /// Builds the registry over `_uiScreens`, then initialises the game screen with `camera`.
    /// Throws `ArgumentError` when the list holds no game screen.
    std::unique_ptr<UIScreens> Create(platform::Ref<platform::Camera> camera) const;

    /// The scene's screens.
    std::vector<platform::Ref<UIScreen>> _uiScreens;
};

}  // namespace Core::UI::Screens
