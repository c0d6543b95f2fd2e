/*
 * Checks that volume settings, whole percents, arrive in the audio service as fractions, both when
 * the binding is constructed and on later changes.
 */
#include "app/settings_binding.h"

#include <gtest/gtest.h>

#include "core/settings/game_settings.h"
#include "platform/audio/audio_service.h"
#include "platform/scene/world.h"

namespace {

TEST(SettingsBinding, TheVolumesReachTheSoundAtOnce) {
    platform::World world;
    platform::AudioService& audio = world.Service<platform::AudioService>();
    Core::Settings::GameSettings settings(nullptr);
    settings.SetMusicVolume(70);
    // Music is set before this line, so 0.7 can only come from the constructor applying current
    // values.
    app::SettingsBinding binding(settings, nullptr, &audio);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.7f) << "applied when bound";
    settings.SetSoundVolume(40);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 0.4f);
    settings.SetMusicVolume(0);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(binding.Applied().sound, 0.4f);
}

}  // namespace
