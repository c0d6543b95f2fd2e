#pragma once

#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace Core::Sounds {

/// One authored sound of a game moment: the clip and how it is played.
struct SoundCue {
    platform::AssetRef _clip;
    /// 0..1.
    float _volume = 1.0f;
    /// A pitch drawn within this much either side of 1 at each play.
    float _pitchSpread = 0.0f;
    /// Real seconds after one play in which the cue stays quiet (0: none).
    float _minInterval = 0.0f;

    static void Reflect(platform::TypeBuilder<SoundCue>& type);
};

}  // namespace Core::Sounds
