/*
 * Exposes the cue's four fields to authored content under their own names and attaches the rules:
 * a clip must be set, volume and pitch spread are fractions, the interval is not negative.
 */
#include "core/sounds/sound_cue.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::Sounds::SoundCue, "SoundCue")

namespace Core::Sounds {

void SoundCue::Reflect(platform::TypeBuilder<SoundCue>& type) {
    type.Field("_clip", &SoundCue::_clip)
        .Rule(platform::FieldRules::NotEmpty)
        .Field("_volume", &SoundCue::_volume)
        .Rule(platform::FieldRules::Fraction)
        .Field("_pitchSpread", &SoundCue::_pitchSpread)
        .Rule(platform::FieldRules::Fraction)
        .Field("_minInterval", &SoundCue::_minInterval)
        .Rule(platform::FieldRules::NotNegative);
}

}  // namespace Core::Sounds
