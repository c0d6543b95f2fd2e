#pragma once

#include <string>

#include "core/ui/screens/ui_screen.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/slider.h"

namespace Core::UI::Screens::Loading {

/// Shown while a level scene loads: a progress bar that fills at a fixed speed.
class UILoadingScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UILoadingScreen>& type);
    std::string TypeName() const override { return "UILoadingScreen"; }

    /// Empties the bar and lets it fill from now on.
    void ShowProgressBar();
    /// Empties the bar and stops it filling.
    void ResetProgressBar();

    /// Fills the bar by `_fillSpeed` per second of game time while it is shown. Being a frame
    /// step, it does not run while the screen is hidden.
    void Update() override;

private:
    platform::Slider& ProgressSlider() const;

    platform::Ref<platform::Slider> _progressSlider;
    /// Slider units per second.
    float _fillSpeed = 1.0f;
    bool _isShown = false;
};

}  // namespace Core::UI::Screens::Loading
