/*
 * Cycles an image through a list of sprites in a coroutine. Play, which Awake calls when
 * _playOnAwake is set, starts FrameLoop, and the loop goes on while _isPlaying holds. Stop merely
 * clears that flag, so the loop notices it after its current wait.
 */
#include "core/ui/screens/game/point_collecting/point_collecting_effect_item_animation.h"

#include "platform/content/field_rules.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::PointCollecting::PointCollectingEffectItemAnimation,
                    "PointCollectingEffectItemAnimation")

namespace Core::UI::Screens::Game::PointCollecting {

void PointCollectingEffectItemAnimation::Reflect(
    platform::TypeBuilder<PointCollectingEffectItemAnimation>& type) {
    type.Field("_imageToAnimate", &PointCollectingEffectItemAnimation::_imageToAnimate)
        .Required()
        .Field("_animationSprites", &PointCollectingEffectItemAnimation::_animationSprites)
        .Required()
        .Rule(platform::FieldRules::NotEmpty)
        .Field("_frameTime", &PointCollectingEffectItemAnimation::_frameTime)
        .Rule(platform::FieldRules::Positive)
        .Field("_playOnAwake", &PointCollectingEffectItemAnimation::_playOnAwake);
}

void PointCollectingEffectItemAnimation::Awake() {
    if (_playOnAwake) Play();
}

void PointCollectingEffectItemAnimation::Play() {
    StartSequence(FrameLoop());
}

void PointCollectingEffectItemAnimation::Stop() {
    _isPlaying = false;
}

platform::Sequence PointCollectingEffectItemAnimation::FrameLoop() {
    _isPlaying = true;
    while (_isPlaying) {
        const int count = static_cast<int>(_animationSprites.size());
        // Wraps after the last sprite, so every authored frame is shown in turn.
        ++_currentAnimationIndex;
        // The index is raised before it is used: with three sprites and a starting index of 0, the
        // order is 1, 2, 0. An empty list keeps it at 0, and the count test below then skips the
        // image.
        if (_currentAnimationIndex >= count) _currentAnimationIndex = 0;
        if (platform::Image* image = _imageToAnimate.Get(); image != nullptr && count > 0) {
            image->SetSprite(_animationSprites[static_cast<std::size_t>(_currentAnimationIndex)]);
        }
        // Hands control back between sprites; without this wait the loop would never leave the
        // frame.
        co_await platform::WaitSeconds(_frameTime);
    }
    co_await platform::EndOfFrame();
}

}  // namespace Core::UI::Screens::Game::PointCollecting
