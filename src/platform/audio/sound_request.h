#pragma once

#include <optional>
#include <string>

#include "platform/audio/voice_pool.h"
#include "platform/math/vec3.h"

namespace platform {

/// One sound to play: a clip under the content root and how to play it.
struct SoundRequest {
    /// Content path of the clip, e.g. "sounds/arrow_hit.wav".
    std::string clip;
    /// 0..1, before the sound volume.
    float volume = 1.0f;
    /// Playback speed and pitch; 1 as recorded.
    float pitch = 1.0f;
    /// -1 (left) .. 1 (right); ignored when `position` is set.
    float pan = 0.0f;
    /// A world position: the sound is panned to where it shows on screen.
    std::optional<Vec3> position;
    SoundKind kind = SoundKind::Game;
    /// Plays until stopped.
    bool loop = false;
};

}  // namespace platform
