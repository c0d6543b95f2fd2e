/*
 * Drives GameSoundPlayer through game moments and judges it by the sounds that actually start. The
 * fixture subscribes to the audio service's Started event and stores each clip and pitch in
 * heard_, which the tests then count or compare. A request the player holds back therefore leaves
 * no entry. Time moves on only when a test calls Frame, so calls without one between them fall in
 * the same frame.
 */
#include "core/sounds/game_sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio_service.h"
#include "platform/audio/audio_test_support.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/storage/temp_dir.h"

namespace Core::Sounds {
namespace {

using Bastions::WarriorType;

struct Heard {
    std::string clip;
    float pitch;
};

// The game's moments on the shipped cues, with the sound recorded by SDL's disk driver and
// every sound that starts noted.
class GameSoundPlayerTest : public ::testing::Test {
protected:
    GameSoundPlayerTest() : driver_("disk", dir_ / "mix.raw") {
        world_.Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        platform::AudioService& audio = world_.Service<platform::AudioService>();
        audio.SetOutputEnabled(true);
        audio.Started.Subscribe([this](const platform::SoundRequest& r) {
            heard_.push_back({r.clip, r.pitch});
        });
    }
    GameSoundPlayer& Player() { return GameSoundPlayer::Of(world_); }
    void Frame() { world_.Frame(1.0f / 60.0f); }
    int Count(const std::string& clip) const {
        return static_cast<int>(
            std::count_if(heard_.begin(), heard_.end(), [&](const Heard& h) { return h.clip == clip; }));
    }

    // The order of these members matters: dir_ has to exist before driver_ takes a path inside it,
    // and world_, declared later, is destroyed before both, so the audio service is gone before
    // its driver and folder are.
    testsupport::TempDir dir_;
    testsupport::AudioDriver driver_;
    platform::World world_;
    std::vector<Heard> heard_;
};

TEST_F(GameSoundPlayerTest, PointsOfOneThrowRiseInPitchAndANewThrowStartsLowAgain) {
    Player().SlingshotReleased({});
    for (WarriorType type : {WarriorType::Stickman, WarriorType::BigStickman, WarriorType::Stickman,
                             WarriorType::ExplosiveBarrel}) {
        Player().PointCollected(type, {});
        // Three frames put 0.05 s between points, so this test is about pitch and not about sounds
        // requested in one frame.
        for (int i = 0; i < 3; ++i) Frame();
    }
    Player().SlingshotReleased({});
    Player().PointCollected(WarriorType::Stickman, {});
    std::vector<float> pitches;
    for (const Heard& h : heard_) {
        // heard_ also holds whatever else started, so only the point clips are picked out: indices
        // 0 to 3 are the first throw, index 4 the second.
        if (h.clip.starts_with("sounds/points/")) pitches.push_back(h.pitch);
    }
    ASSERT_EQ(pitches.size(), 5u);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << i;
    EXPECT_FLOAT_EQ(pitches[4], 1.0f);
    EXPECT_EQ(Count("sounds/points/big_stickman.wav"), 1);
    EXPECT_EQ(Count("sounds/points/explosive_barrel.wav"), 1);
    EXPECT_EQ(world_.Service<platform::AudioService>().Music(), "sounds/music/calm_loop.wav");
}

// Twenty archers letting go in the same frame are one volley; 150 blocks knocked loose in
// one second are one rumble and a few knocks, not 150 clicks.
TEST_F(GameSoundPlayerTest, AVolleyIsOneSoundAndACollapsingTowerIsARumble) {
    for (int archer = 0; archer < 20; ++archer) Player().BowReleased({});
    EXPECT_EQ(Count("sounds/bow_release.wav"), 1);

    // 60 frames of 3 blocks make 180 calls in one second of game time, of which at most 10 may be
    // heard as single knocks.
    for (int frame = 0; frame < 60; ++frame) {
        for (int block = 0; block < 3; ++block) Player().BlockKnockedLoose({});
        Frame();
    }
    EXPECT_EQ(Count("sounds/collapse.wav"), 1);
    EXPECT_GE(Count("sounds/block_loose.wav"), 1);
    EXPECT_LE(Count("sounds/block_loose.wav"), 10);
}

TEST_F(GameSoundPlayerTest, TheEndOfABattleSoundsItsStinger) {
    // No frame passes between the two calls, so neither stinger may silence the other.
    Player().BattleWon();
    Player().BattleLost();
    EXPECT_EQ(Count("sounds/win.wav"), 1);
    EXPECT_EQ(Count("sounds/fail.wav"), 1);
}

}  // namespace
}  // namespace Core::Sounds
