/*
 * Drives the audio service through a real world and checks which sounds get a voice, which are
 * refused and what ends up in the mix. The fixture selects an SDL driver before the world exists,
 * so most tests run against SDL's disk driver and some read its recording back. Play returns a
 * voice id or kNoVoice, and most checks follow those ids through frames, mutes and stops. Recorded
 * sound advances with real time, while pausing and source activation advance with world frames, so
 * tests use Listen for the one and Frame for the other.
 */
#include "platform/audio/audio_service.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_test_support.h"
#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/temp_dir.h"

namespace platform {
namespace {

// Eight different clips, so that tests can start many sounds without running into the limit on one
// clip started in a bunch.
const std::vector<std::string> kClips = {
    "sounds/fx/arrow_hit.wav",      "sounds/fx/fire_explosion.wav", "sounds/fx/large_explosion.wav",
    "sounds/fx/points_refresh.wav", "sounds/slingshot_release.wav", "sounds/points/stickman.wav",
    "sounds/gate_copy.wav",         "sounds/bow_release.wav",
};
constexpr const char* kClip = "sounds/slingshot_release.wav";

// A world on the shipped content whose sound is recorded by SDL's disk driver (or, for a test
// that asks, sent to another driver).
class AudioServiceTest : public ::testing::Test {
protected:
    // The directory is declared before the driver, whose output path lies inside it. The world is
    // created last, in the body, so the driver is already chosen when the service first opens a
    // device.
    explicit AudioServiceTest(const std::string& driver = "disk") : driver_(driver, dir_ / "mix.raw") {
        world_.emplace();
        world_->Service<ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        Audio().SetOutputEnabled(true);
    }
    AudioService& Audio() { return world_->Service<AudioService>(); }
    World& GetWorld() { return *world_; }
    SoundRequest Request(const std::string& clip, float volume = 1.0f, bool loop = false,
                         SoundKind kind = SoundKind::Game) {
        SoundRequest r;
        r.clip = clip;
        r.volume = volume;
        r.loop = loop;
        r.kind = kind;
        return r;
    }
    /// Ends the world (closing the device) and reads what was recorded.
    testsupport::RecordedMix Recording() {
        // The world has to end first, since the recording is complete only once the device is
        // closed. After this call Audio() and GetWorld() have no world to return, and references
        // to its objects are dead, so take the recording last.
        world_.reset();
        return testsupport::RecordedMix(dir_ / "mix.raw");
    }
    // Sleeps in real time, because the device mixes on its own clock and stepping world frames
    // would not lengthen the recording.
    static void Listen(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    // Destruction runs in reverse order: the world goes first, then the driver choice, then the
    // directory that holds the recording.
    testsupport::TempDir dir_;
    testsupport::AudioDriver driver_;
    std::optional<World> world_;
};

TEST_F(AudioServiceTest, WithOutputOffNothingIsLoadedAndNoDeviceIsOpened) {
    Audio().SetOutputEnabled(false);
    EXPECT_EQ(Audio().Play(Request(kClip)), AudioService::kNoVoice);
    EXPECT_FALSE(Audio().Preload(kClip));
    Audio().PlayMusic("sounds/music/calm_loop.wav");
    // One frame is run so that a start put off until the frame would show up too.
    GetWorld().Frame(1.0f / 60.0f);
    EXPECT_FALSE(Audio().DeviceOpen());
    EXPECT_FALSE(Audio().ClipTried(kClip));
    // Asks SDL itself, so the check does not rest on the service's own account of its device.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioServiceTest, AtMostSixteenVoicesAndANewSoundStealsTheQuietestThenTheOldest) {
    std::vector<std::uint64_t> voices;
    for (int i = 0; i < AudioDevice::kVoices; ++i) {
        // Voice 5 is the quietest; the rest are equal, voice 0 the oldest of them.
        const float volume = i == 5 ? 0.2f : 0.6f;
        // The voices loop, so none ends by itself and frees a place. The clip index wraps around:
        // voices 0 and 8 share the first clip, and with sixteen voices each clip is started just
        // twice.
        voices.push_back(
            Audio().Play(Request(kClips[static_cast<std::size_t>(i) % kClips.size()], volume, true)));
        ASSERT_NE(voices.back(), AudioService::kNoVoice) << i;
        // Spaces out the starts, so that voices of equal volume differ clearly in age.
        Listen(0.002);
    }
    EXPECT_EQ(Audio().PlayingCount(), AudioDevice::kVoices);

    // All voices are taken, so this sound needs a victim. Voice 5 at 0.2 is the quietest and goes,
    // although voice 0 is older.
    const std::uint64_t loud = Audio().Play(Request(kClips[0], 0.9f, true));
    EXPECT_NE(loud, AudioService::kNoVoice);
    EXPECT_FALSE(Audio().IsPlaying(voices[5]));
    EXPECT_TRUE(Audio().IsPlaying(voices[0]));

    // Now fifteen voices at 0.6 and one at 0.9 remain. The quietest are tied, so age decides and
    // voice 0 gives way, while the total stays the same.
    const std::uint64_t next = Audio().Play(Request(kClips[1], 0.9f, true));
    EXPECT_NE(next, AudioService::kNoVoice);
    EXPECT_FALSE(Audio().IsPlaying(voices[0]));
    EXPECT_TRUE(Audio().IsPlaying(voices[1]));
    EXPECT_TRUE(Audio().IsPlaying(loud));
    EXPECT_EQ(Audio().PlayingCount(), AudioDevice::kVoices);
}

TEST_F(AudioServiceTest, ABunchOfOneClipStartedTogetherIsAFewSounds) {
    int started = 0;
    // Ten starts of one clip with no pause between them: the first few get a voice up to the
    // limit, and the rest return kNoVoice.
    for (int i = 0; i < 10; ++i) started += Audio().Play(Request(kClip)) != AudioService::kNoVoice ? 1 : 0;
    EXPECT_EQ(started, AudioService::kBunchLimit);
    // Another clip is not held back by that bunch.
    EXPECT_NE(Audio().Play(Request(kClips[0])), AudioService::kNoVoice);
}

TEST_F(AudioServiceTest, StoppedGameTimeHoldsGameSoundsWhileUiSoundsPlayOn) {
    // Time stands still for a window out of focus (the time scale) and for the pause menu.
    const std::pair<const char*, void (*)(platform::GameTime&, bool)> stops[] = {
        {"time scale", [](platform::GameTime& time, bool stop) { time.timeScale = stop ? 0.0f : 1.0f; }},
        {"pause menu", [](platform::GameTime& time, bool stop) { time.paused = stop; }},
    };
    // Both ways of stopping time must act alike, so the same steps run for each.
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        // Both sounds loop, so they are still there to be examined after the frames below.
        const std::uint64_t game = Audio().Play(Request(kClips[1], 1.0f, true));
        const std::uint64_t ui = Audio().Play(Request(kClips[2], 1.0f, true, SoundKind::Ui));
        stop(GetWorld().Time(), true);
        // The voices are examined after a frame has run with time stopped.
        GetWorld().Frame(1.0f / 60.0f);
        EXPECT_TRUE(Audio().IsPaused(game));
        EXPECT_FALSE(Audio().IsPaused(ui));
        // A game sound asked for while time stands still is refused, not queued for later, while a
        // UI sound still starts.
        EXPECT_EQ(Audio().Play(Request(kClips[3])), AudioService::kNoVoice);
        EXPECT_NE(Audio().Play(Request(kClips[4], 1.0f, false, SoundKind::Ui)), AudioService::kNoVoice);

        stop(GetWorld().Time(), false);
        GetWorld().Frame(1.0f / 60.0f);
        EXPECT_FALSE(Audio().IsPaused(game));
        EXPECT_TRUE(Audio().IsPlaying(game));
        // Loops do not end by themselves and would otherwise carry over into the second pass.
        Audio().Stop(game);
        Audio().Stop(ui);
    }
}

TEST_F(AudioServiceTest, AClipThatCannotBeLoadedIsSilentWithOneWarning) {
    LogCapture log;
    for (const char* clip :
         {"sounds/no_such.wav", "sounds/no_such.wav", "../outside.wav", "sounds/no_such.wav"})
        EXPECT_EQ(Audio().Play(Request(clip)), AudioService::kNoVoice) << clip;
    // The missing clip is asked for three times but warned about once, so a failed load is
    // remembered per clip. The path that leads out of the content root gets its own single
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "sounds/no_such.wav"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "../outside.wav"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_NE(Audio().Play(Request(kClip)), AudioService::kNoVoice);
}

TEST_F(AudioServiceTest, PanFollowsWhereTheSourceIsOnScreen) {
    SceneObject& eye = GetWorld().CreateObject("Camera");
    eye.SetPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<Camera>();
    // Negative is left and positive is right, as seen by a camera at z = -10 looking towards
    // larger z.
    EXPECT_LT(Audio().PanAt({-2.0f, 0.0f, 0.0f}), -0.3f);
    EXPECT_GT(Audio().PanAt({2.0f, 0.0f, 0.0f}), 0.3f);
    // Height plays no part: a point straight above the centre stays in the middle.
    EXPECT_NEAR(Audio().PanAt({0.0f, 3.0f, 0.0f}), 0.0f, 1e-4f);
    EXPECT_EQ(Audio().PanAt({-2.0f, 0.0f, -20.0f}), 0.0f);  // behind the camera

    // Heard: a sound far on the left is louder in the left ear.
    SoundRequest left = Request(kClip);
    left.position = Vec3{-50.0f, 0.0f, 0.0f};
    ASSERT_NE(Audio().Play(left), AudioService::kNoVoice);
    Listen(0.3);
    const auto peaks = Recording().ChannelPeaks();
    // The minimum level keeps a nearly silent recording from passing on the ratio below alone.
    EXPECT_GT(peaks[0], 0.05f);
    EXPECT_GT(peaks[0], peaks[1] * 2.0f);
}

// What is recorded follows the sound volume and the mute a settings screen sets.
TEST_F(AudioServiceTest, TheRecordedMixFollowsTheSoundVolume) {
    // Volumes are clamped to the range 0 to 1: 2 becomes 1, and -1 becomes 0.
    Audio().SetSoundVolume(2.0f);
    EXPECT_EQ(Audio().SoundVolume(), 1.0f);
    Audio().SetMusicVolume(-1.0f);
    EXPECT_EQ(Audio().MusicVolume(), 0.0f);
    const std::uint64_t full = Audio().Play(Request(kClips[1]));
    Listen(0.4);
    // The same clip is played again at a quarter of the volume, so the two stretches of the
    // recording can be compared directly.
    Audio().SetSoundVolume(0.25f);
    Audio().Play(Request(kClips[1]));
    Listen(0.4);
    Audio().SetMuted(true);
    EXPECT_FALSE(Audio().IsPlaying(full));
    EXPECT_EQ(Audio().Play(Request(kClips[1])), AudioService::kNoVoice);
    Listen(0.4);
    const testsupport::RecordedMix mix = Recording();
    // Three stretches of 0.4 seconds should give about 1.2 seconds; a much shorter recording would
    // leave the windows below without sound to measure.
    ASSERT_GT(mix.Seconds(), 1.0);
    const float loud = mix.Peak(0.0, 0.4);
    const float quiet = mix.Peak(0.4, 0.8);
    EXPECT_GT(loud, 0.2f);
    // Accepts a ratio from 0.19 to 0.31, which leaves room for stretches that do not line up
    // exactly with the sleeps.
    EXPECT_NEAR(quiet / loud, 0.25f, 0.06f);
    // Muting comes at about 0.8 seconds; measuring from 0.85 skips sound that was still on its way
    // out.
    EXPECT_LT(mix.Peak(0.85, mix.Seconds()), 0.001f);
}

TEST_F(AudioServiceTest, MutedFromTheStartNeverOpensTheDevice) {
    Audio().SetMuted(true);
    EXPECT_EQ(Audio().Play(Request(kClip)), AudioService::kNoVoice);
    // Music asked for while muted is remembered but not started, and unmuting below opens the
    // device for it without another call or a frame.
    Audio().PlayMusic("sounds/music/calm_loop.wav");
    EXPECT_FALSE(Audio().DeviceOpen());
    Audio().SetMuted(false);
    EXPECT_TRUE(Audio().DeviceOpen());  // the music wanted comes back
}

// An effect-like object: activated, then placed, its sound starts in the same frame's render step.
TEST_F(AudioServiceTest, AnAudioSourceSoundsWhenItsObjectIsActivatedAndALoopEndsWithIt) {
    struct Case {
        bool playOnActivate;
        bool loop;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SceneObject& effect = GetWorld().CreateObject("Effect");
        // The source is set up while its object is inactive, so that activation already finds the
        // clip and both flags in place.
        effect.SetActive(false);
        AudioSource& source = effect.AddComponent<AudioSource>();
        source.SetClip({kClip});
        source.SetLoop(c.loop);
        source.SetPlayOnActivate(c.playOnActivate);
        effect.SetActive(true);
        effect.SetPosition({1.0f, 2.0f, 3.0f});
        // No voice exists yet, although the object is active: the start waits for the frame, by
        // which time the object has been placed.
        EXPECT_EQ(source.Voice(), 0u);
        GetWorld().Frame(1.0f / 60.0f);
        EXPECT_EQ(source.Voice() != 0, c.playOnActivate) << c.loop;
        const std::uint64_t voice = source.Voice();
        effect.SetActive(false);
        if (c.playOnActivate) {
            // Switching the object off ends a looping sound, which nothing else would stop, but
            // lets a single sound play to its end.
            EXPECT_EQ(Audio().IsPlaying(voice), !c.loop) << c.loop;
        }
        GetWorld().Destroy(effect);
        GetWorld().Frame(1.0f / 60.0f);
    }
}

// Runs the same fixture on SDL's dummy driver, which the service treats as having no sound device.
class NoSoundDeviceTest : public AudioServiceTest {
protected:
    NoSoundDeviceTest() : AudioServiceTest("dummy") {}
};

TEST_F(NoSoundDeviceTest, IsSilenceWithOneInfoLineAndNoError) {
    LogCapture log;
    // Three different clips, so the refusals cannot come from the limit on one clip started in a
    // bunch.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Audio().Play(Request(kClips[static_cast<std::size_t>(i)])), AudioService::kNoVoice);
    Audio().PlayMusic("sounds/music/calm_loop.wav");
    GetWorld().Frame(1.0f / 60.0f);
    EXPECT_FALSE(Audio().DeviceOpen());
    // Three sounds, a music request and a frame together leave one line, so the absence of a
    // device is reported once and not per request.
    EXPECT_EQ(log.Count(LogLevel::Log, "no sound device"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace platform
