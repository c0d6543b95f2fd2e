#pragma once

#include "core/sounds/sound_cue.h"
#include "platform/content/reflection.h"

namespace Core::Sounds {

/// The authored sounds of the game's moments that are no effect (data asset
/// "data/game_sounds.json"); the effects carry their own sounds on their templates.
struct GameSounds {
    SoundCue _slingshotStretch;
    SoundCue _slingshotRelease;
    SoundCue _stickmanPoint;
    SoundCue _bigStickmanPoint;
    SoundCue _explosiveBarrelPoint;
    /// How much higher each further point of one throw sounds, and the highest it goes.
    float _pointPitchStep = 0.05f;
    float _pointPitchMax = 1.6f;
    SoundCue _ballCopied;
    SoundCue _warriorArrived;
    /// One per volley: every archer lets go within the cue's interval.
    SoundCue _bowRelease;
    SoundCue _arrowHitBlock;
    SoundCue _blockLoose;
    SoundCue _blockBreak;
    /// Played instead of single knocks when many blocks go at once.
    SoundCue _collapse;
    /// Knocks within `_collapseWindow` seconds that make a collapse.
    int _collapseBlocks = 6;
    float _collapseWindow = 0.5f;
    SoundCue _win;
    SoundCue _fail;
    /// Loops from the first throw of the run, at the music volume.
    platform::AssetRef _music;

    static void Reflect(platform::TypeBuilder<GameSounds>& type);
};

}  // namespace Core::Sounds
