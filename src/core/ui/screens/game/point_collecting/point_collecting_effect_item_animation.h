#pragma once

#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/time/sequence.h"
#include "platform/ui/image.h"

namespace Core::UI::Screens::Game::PointCollecting {

/// Flips the sprites of one image of a collecting icon in a loop, one every `_frameTime`
/// seconds of game time, through every authored frame and back to the first.
class PointCollectingEffectItemAnimation : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<PointCollectingEffectItemAnimation>& type);
    std::string TypeName() const override { return "PointCollectingEffectItemAnimation"; }

    /// Starts a new frame loop, even if one is running.
    void Play();
    /// The running loop ends after its current frame.
    void Stop();

    bool IsPlaying() const { return _isPlaying; }
    int CurrentAnimationIndex() const { return _currentAnimationIndex; }
    const std::vector<platform::AssetRef>& AnimationSprites() const { return _animationSprites; }

    void Awake() override;

private:
    platform::Sequence FrameLoop();

    platform::Ref<platform::Image> _imageToAnimate;
    std::vector<platform::AssetRef> _animationSprites;
    float _frameTime = 0.1f;
    bool _playOnAwake = true;
    int _currentAnimationIndex = 0;
    bool _isPlaying = false;
};

}  // namespace Core::UI::Screens::Game::PointCollecting
