#pragma once

#include <cstdint>
#include <string>

#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {

/// A sound on a template object: its clip sounds when the object is activated (with
/// `playOnActivate`), panned to where the object shows on screen, at `volume`, with a pitch
/// drawn within `pitchSpread` either side of 1 so that repeats do not sound alike. A looping
/// source plays until its object is deactivated or destroyed.
class AudioSource : public Component {
public:
    static void Reflect(TypeBuilder<AudioSource>& type);
    std::string TypeName() const override { return "AudioSource"; }

    // Settings (content names in brackets).
    /// A WAV or OGG clip under the content root.
    const AssetRef& Clip() const { return clip_; }  // clip
    void SetClip(AssetRef clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }  // volume (0..1)
    void SetVolume(float volume) { volume_ = volume; }
    float PitchSpread() const { return pitchSpread_; }  // pitchSpread (0..0.5)
    void SetPitchSpread(float spread) { pitchSpread_ = spread; }
    bool PlayOnActivate() const { return playOnActivate_; }  // playOnActivate
    void SetPlayOnActivate(bool play) { playOnActivate_ = play; }
    bool Loop() const { return loop_; }  // loop
    void SetLoop(bool loop) { loop_ = loop; }
    /// A UI sound plays on while game time stands still.
    bool Ui() const { return ui_; }  // ui
    void SetUi(bool ui) { ui_ = ui; }

    /// Plays the clip now (where the object stands now).
    void Play();
    /// Stops the sound this source started, if it still plays.
    void Stop();
    /// The voice of the sound this source started last (0: none).
    std::uint64_t Voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AssetRef clip_;
    float volume_ = 1.0f;
    float pitchSpread_ = 0.0f;
    bool playOnActivate_ = true;
    bool loop_ = false;
    bool ui_ = false;

    std::uint64_t voice_ = 0;
};

}  // namespace platform
