/*
 * Fills a slider at a constant rate while a flag is set, independent of any real loading progress.
 * Showing and resetting both empty the slider and differ only in the flag that Update reads.
 */
#include "core/ui/screens/loading/ui_loading_screen.h"

#include "platform/base/error.h"
#include "platform/time/game_time.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Loading::UILoadingScreen, "UILoadingScreen")

namespace Core::UI::Screens::Loading {

void UILoadingScreen::Reflect(platform::TypeBuilder<UILoadingScreen>& type) {
    type.Field("_progressSlider", &UILoadingScreen::_progressSlider);
    type.Field("_fillSpeed", &UILoadingScreen::_fillSpeed);
}

void UILoadingScreen::ShowProgressBar() {
    _isShown = true;
    ProgressSlider().SetValue(0.0f);
}

void UILoadingScreen::ResetProgressBar() {
    _isShown = false;
    ProgressSlider().SetValue(0.0f);
}

void UILoadingScreen::Update() {
    if (!_isShown) return;
    platform::Slider& slider = ProgressSlider();
    // Scaled by frame time: a speed of 1 and a frame of 0.02 seconds add 0.02.
    slider.SetValue(slider.Value() + _fillSpeed * Time().deltaTime);
}

platform::Slider& UILoadingScreen::ProgressSlider() const {
    platform::Slider* slider = _progressSlider.Get();
    if (slider == nullptr) throw platform::NullReferenceError();
    return *slider;
}

}  // namespace Core::UI::Screens::Loading
