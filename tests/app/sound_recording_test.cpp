#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/battle_progress.h"
#include "app/game_session.h"
#include "app/realtime_pacer.h"
#include "app/sim/bot.h"
#include "core/ball_system/launch/slingshot_system/slingshot.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/points/point_object.h"
#include "core/sounds/game_sound_player.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_test_support.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;
using Core::BallSystem::Launch::SlingshotSystem::Slingshot;

/// Where in the recorded mix (seconds of output) each moment of the player's first move and
/// the end of the battle came, as the game shows them, not as the sound code tells them.
struct Moments {
    double firstDrag = -1;
    double throwLetGo = -1;
    double firstPoint = -1;
    double volley = -1;
    double end = -1;
    std::string result;
};

/// Level 1, seed `kSeed`, played headless as `siegeball play` does, with the aimer bot on the
/// player's side and the sound on (SDL's disk driver records it), watched frame by frame.
/// A seed whose first level the player wins within the frames the recording runs.
constexpr std::uint64_t kSeed = 1;

class RecordedBattle {
public:
    RecordedBattle(const fs::path& content, bool realtime, long maxFrames)
        : driver_("disk", dir_ / "mix.raw"),
          store_(dir_.Path()),
          analytics_(dir_ / "analytics.jsonl", false) {
        platform::HeadlessApp app(kSeed);
        platform::World& world = app.GetWorld();
        world.Service<platform::ContentLoader>().SetContentRoot(content);
        platform::AudioService& audio = world.Service<platform::AudioService>();
        audio.SetOutputEnabled(true);
        app::GameSession session(world, content, store_, analytics_, nullptr, 0);
        app::sim::Bot& bot = world.CreateObjectIn(world.GameScene(), "Bot").AddComponent<app::sim::Bot>();
        bot.Initialize(app::sim::Bot::Kind::Aimer, kSeed);
        std::ostringstream told;
        app::BattleProgress progress(world, told);
        app::RealtimePacer pacer(realtime);
        platform::SubscriptionToken launched = 0;
        Slingshot* slingshot = nullptr;
        for (long frame = 0; frame < maxFrames && !progress.Ended(); ++frame) {
            app.Step(1);
            pacer.FrameDone();
            progress.Update();
            failure_ = session.Failure();
            if (!failure_.empty()) break;
            Watch(world, bot, audio, slingshot, launched);
        }
        if (progress.Ended()) moments_.end = audio.OutputSeconds();
        moments_.result = progress.Result();
        told_ = told.str();
        deviceOpened_ = audio.DeviceOpen();
        // The last sounds ring out before the device closes with the world.
        if (realtime) std::this_thread::sleep_for(std::chrono::milliseconds(800));
        if (slingshot != nullptr && launched != 0) slingshot->Launched().Unsubscribe(launched);
    }

    const Moments& Seen() const { return moments_; }
    const std::string& Told() const { return told_; }
    const std::string& Failure() const { return failure_; }
    bool DeviceOpened() const { return deviceOpened_; }
    testsupport::RecordedMix Mix() const { return testsupport::RecordedMix(dir_ / "mix.raw"); }

private:
    void Watch(platform::World& world, const app::sim::Bot& bot, platform::AudioService& audio,
               Slingshot*& slingshot, platform::SubscriptionToken& launched) {
        const double now = audio.OutputSeconds();
        if (moments_.firstDrag < 0 && bot.Throws() > 0) moments_.firstDrag = now;
        if (slingshot == nullptr) {
            // The player's slingshot is made first, when the battle starts.
            slingshot = world.FindObjectOfType<Slingshot>();
            if (slingshot != nullptr)
                launched = slingshot->Launched().Subscribe([this, &audio](Core::BallSystem::IBall&) {
                    if (moments_.throwLetGo < 0) moments_.throwLetGo = audio.OutputSeconds();
                });
        }
        if (points_.empty()) {
            for (Core::Points::PointObject* point : world.FindObjectsOfType<Core::Points::PointObject>())
                points_.emplace_back(point);
        }
        if (moments_.throwLetGo >= 0 && moments_.firstPoint < 0) {
            for (const platform::Ref<Core::Points::PointObject>& point : points_) {
                if (point.Get() != nullptr && !point->IsActive()) moments_.firstPoint = now;
            }
        }
        if (moments_.volley < 0) {
            for (const auto* arrow : world.FindObjectsOfType<Core::Bastions::Warriors::Archer::Arrow>()) {
                if (arrow->IsLaunched()) moments_.volley = now;
            }
        }
    }

    testsupport::TempDir dir_;
    testsupport::AudioDriver driver_;
    platform::KeyValueStore store_;
    platform::AnalyticsClient analytics_;
    std::vector<platform::Ref<Core::Points::PointObject>> points_;
    Moments moments_;
    std::string told_;
    std::string failure_;
    bool deviceOpened_ = false;
};

/// Louder than the music ever is on its own: a moment's sound is heard over it.
constexpr float kHeard = 0.06f;

// What a player hears of level 1, seed `kSeed`, paced to real time as `play --realtime` does: silence
// until the first drag, then a sound within 100 ms of the throw, the first point, the volley
// and the end of the battle.
TEST(SoundRecording, TheMixIsSilentBeforeTheFirstThrowAndSoundsRightAfterEachMoment) {
    RecordedBattle battle(SIEGEBALL_SOURCE_ASSETS, true, 3900);
    ASSERT_TRUE(battle.Failure().empty()) << battle.Failure();
    ASSERT_TRUE(battle.DeviceOpened());
    const Moments& m = battle.Seen();
    ASSERT_EQ(m.result, "Player wins") << battle.Told();
    for (double at : {m.firstDrag, m.throwLetGo, m.firstPoint, m.volley, m.end}) ASSERT_GE(at, 0.0);
    ASSERT_LE(m.firstDrag, m.throwLetGo);

    const testsupport::RecordedMix mix = battle.Mix();
    ASSERT_GT(mix.Seconds(), m.end + 0.5);
    EXPECT_LT(mix.Peak(0.0, m.firstDrag), 0.002f) << "before the first drag at " << m.firstDrag << " s";
    const struct {
        const char* moment;
        double at;
    } moments[] = {{"the throw", m.throwLetGo},
                   {"the first point", m.firstPoint},
                   {"the volley", m.volley},
                   {"the win", m.end}};
    for (const auto& moment : moments) {
        EXPECT_GT(mix.Rms(moment.at, moment.at + 0.1), kHeard)
            << moment.moment << " at " << moment.at << " s of the mix";
    }
    // The music alone, between two moments, stays under what counts as heard.
    EXPECT_LT(mix.Rms(m.volley - 0.6, m.volley - 0.5), kHeard);
}

// A clip deleted from the content: its sound is silence, said once, and the battle goes on.
TEST(SoundRecording, AMissingClipIsSilentWithOneWarningAndTheBattleGoesOn) {
    testsupport::TempDir copy;
    const fs::path content = copy / "assets";
    fs::copy(SIEGEBALL_SOURCE_ASSETS, content, fs::copy_options::recursive);
    fs::remove(content / "sounds/points/stickman.wav");
    platform::LogCapture log;
    RecordedBattle battle(content, false, 900);
    ASSERT_TRUE(battle.Failure().empty()) << battle.Failure();
    EXPECT_TRUE(battle.DeviceOpened());
    // The first throw collects stickmen, whose clip is gone; the battle gets on to the volley.
    EXPECT_NE(battle.Told().find(" stickm"), std::string::npos) << battle.Told();
    EXPECT_NE(battle.Told().find("Player shoots"), std::string::npos) << battle.Told();
    EXPECT_GE(battle.Seen().volley, 0.0);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "sounds/points/stickman.wav"), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

// Headless battles as `sim` plays them: sound is never turned on, so no clip or sound asset
// is read and SDL's audio is never started, however many moments would sound.
TEST(SoundRecording, ABattleWithSoundOffStartsNoAudioAtAll) {
    testsupport::TempDir dir;
    platform::KeyValueStore store(dir.Path());
    platform::AnalyticsClient analytics(dir / "analytics.jsonl", false);
    platform::HeadlessApp app(kSeed);
    platform::World& world = app.GetWorld();
    world.Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
    app::GameSession session(world, SIEGEBALL_SOURCE_ASSETS, store, analytics, nullptr, 0);
    world.CreateObjectIn(world.GameScene(), "Bot")
        .AddComponent<app::sim::Bot>()
        .Initialize(app::sim::Bot::Kind::Aimer, 7);
    app.Step(900);
    ASSERT_TRUE(session.Failure().empty()) << session.Failure();
    EXPECT_GE(world.FindObjectOfType<app::sim::Bot>()->Shots(), 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(world.Service<platform::AudioService>().DeviceOpen());
    EXPECT_EQ(Core::Sounds::GameSoundPlayer::Of(world).Sounds(), nullptr);
}

}  // namespace
