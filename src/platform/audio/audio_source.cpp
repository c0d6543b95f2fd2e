/*
 * Builds a sound request from the component's settings and keeps the returned voice id, so that
 * the sound can be stopped later. Activation only queues the source with the audio service, which
 * calls Play from its render step. Each new play stops the one before it, so a source follows at
 * most one voice.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_service.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

SIEGEBALL_COMPONENT(platform::AudioSource, "AudioSource")

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Rule(FieldRules::Fraction)
        .Field("pitchSpread", &AudioSource::pitchSpread_)
        .Rule(FieldRules::Fraction)
        .Field("playOnActivate", &AudioSource::playOnActivate_)
        .Field("loop", &AudioSource::loop_)
        .Field("ui", &AudioSource::ui_);
}

void AudioSource::Play() {
    AudioService& audio = GetWorld().Service<AudioService>();
    if (!audio.OutputEnabled() || clip_.Empty()) return;
    Stop();
    SoundRequest request;
    request.clip = clip_.path;
    request.volume = volume_;
    // Drawn anew for each play; a spread of 0 gives exactly 1.
    request.pitch = audio.DrawPitch(pitchSpread_);
    request.position = GetObject().Position();
    request.kind = ui_ ? SoundKind::Ui : SoundKind::Game;
    request.loop = loop_;
    voice_ = audio.Play(request);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (AudioService* audio = GetWorld().FindService<AudioService>()) audio->Stop(voice_);
    voice_ = 0;
}

void AudioSource::OnEnable() {
    if (!playOnActivate_) return;
    AudioService& audio = GetWorld().Service<AudioService>();
    // Effects are activated and then placed; the sound waits for the placing.
    if (audio.OutputEnabled()) audio.Queue(*this);
}

void AudioSource::OnDisable() {
    // One-shots ring out; a loop belongs to its object.
    if (loop_) Stop();
}

void AudioSource::OnDestroy() {
    // If disabling has already stopped the loop, the voice id is 0 and this does nothing.
    if (loop_) Stop();
}

}  // namespace platform
