/*
 * Runs the shipped effect templates through the real installer and player in a test world, and
 * checks that they are listed, free of content faults, visible, coloured by team and audible. The
 * fixture loads everything anew for each test, and the tests then create effects by id from a
 * player made by that installer. The table of needed effects drives both the particle test and the
 * sound test, so an entry added there must satisfy both.
 */
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fx/fx_installer.h"
#include "fx_test_world.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_test_support.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/render/particle_emitter.h"
#include "platform/storage/temp_dir.h"

namespace Core::FX {
namespace {

namespace fs = std::filesystem;
using platform::ParticleEmitter;

const platform::AssetRef kInstaller{"data/fx_installer.json"};

/// Every effect the game asks for, with the lifetime its caller gives it.
struct NeededEffect {
    const char* id;
    // Empty when the effect is never told to stop; the tests then destroy it themselves and expect
    // its sound to loop.
    std::optional<float> lifetime;
};
const NeededEffect kNeeded[] = {
    {"ArrowHit", 2.0f},
    {"FireExplosion", 2.0f},
    {"LargeExplosion", 3.0f},
    {"PointsRefresh", 3.0f},
    {"PointBombFireUp", {}},
    {"BallCollision/Player", 1.0f},
    {"BallCollision/Enemy", 1.0f},
    {"WarriorSpawn/Player", 2.0f},
    {"WarriorSpawn/Enemy", 2.0f},
};

/// Frames at the start of each effect in which every one of its emitters must have shown.
constexpr int kWatchedFrames = 48;

class ShippedEffects : public testing::Test {
protected:
    ShippedEffects() {
        // The root has to be set first, since the installer data and the templates it lists are
        // both loaded from under it.
        w.World().Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        installer = *w.World().Service<platform::ContentLoader>().LoadData<FXInstaller>(kInstaller);
        installer.LoadAllFXEffects(w.World());
    }

    // The pointers are valid only while the effect exists, so collect them again rather than keep
    // them past its end.
    static std::vector<ParticleEmitter*> Emitters(const FXEffect& fx) {
        std::vector<ParticleEmitter*> found;
        fx.GetObject().GetComponentsInChildren(found);
        return found;
    }
    static int LiveParticles(const FXEffect& fx) {
        int count = 0;
        for (ParticleEmitter* e : Emitters(fx)) count += e->ParticleCount();
        return count;
    }

    Testing::FXTestWorld w;
    FXInstaller installer;
};

TEST_F(ShippedEffects, TheInstallerListsEveryShippedEffectFile) {
    std::vector<std::string> listed;
    for (const auto& ref : installer.FXEffects()) listed.push_back(ref.path);
    for (const auto& entry : fs::directory_iterator(fs::path(SIEGEBALL_SOURCE_ASSETS) / "templates/fx")) {
        if (entry.path().extension() != ".json") continue;
        // Joined with forward slashes by hand, because it is compared as plain text with the paths
        // in the installer data.
        const std::string path = "templates/fx/" + entry.path().filename().string();
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path << " is never loaded";
    }
    // The loop above finds files missing from the list; this finds the opposite, a listed entry
    // that did not end up loaded.
    EXPECT_EQ(installer.LoadedFXEffects().size(), listed.size());
}

TEST_F(ShippedEffects, ContentChecksFindNoFault) {
    platform::ContentLibrary& library = w.World().Service<platform::ContentLoader>().Library();
    platform::ContentFaults faults;
    library.Check(kInstaller.path, faults);
    // Faults of the installer data and of all templates gather in one list, so a single run
    // reports each of them as its own failure.
    for (const auto& ref : installer.FXEffects()) library.Check(ref.path, faults);
    for (const auto& fault : faults) ADD_FAILURE() << fault.ToString();
}

TEST_F(ShippedEffects, EveryNeededEffectIsFoundOnceAndShowsWithinItsLifetime) {
    FXPlayer player = installer.CreateFXPlayer();
    platform::LogCapture log;
    for (const NeededEffect& needed : kNeeded) {
        SCOPED_TRACE(needed.id);
        FXEffect& created = player.Create(needed.id);
        EXPECT_EQ(created.ID(), needed.id);
        // Fatal, because emitters[0] is read further down.
        ASSERT_FALSE(Emitters(created).empty()) << "nothing to see";
        if (needed.lifetime) created.StopAfter(*needed.lifetime);
        // The Ref turns false once the effect is destroyed, which is how the end of the lifetime
        // is observed below.
        platform::Ref<FXEffect> fx = &created.AtPosition({3, 1, 0}).Play();

        // Every part of the effect shows something early on, not only the effect as a whole.
        const std::vector<ParticleEmitter*> emitters = Emitters(*fx);
        // Holds the peak count per emitter, since a short burst may have faded, or a delayed
        // emitter not yet begun, on any single frame.
        std::vector<int> most(emitters.size(), 0);
        for (int frame = 1; frame <= kWatchedFrames; ++frame) {
            w.app.Step();
            for (std::size_t i = 0; i < emitters.size(); ++i) {
                most[i] = std::max(most[i], emitters[i]->ParticleCount());
            }
            if (frame == 6) {
                EXPECT_GT(LiveParticles(*fx), 0) << "visible as soon as it plays";
            }
        }
        for (std::size_t i = 0; i < emitters.size(); ++i) {
            EXPECT_GT(most[i], 0) << emitters[i]->GetObject().Name() << " never emits";
        }
        // Samples the particles still alive after the watched frames, 0.8 s at 60 Hz, so the limit
        // of 8 units leaves room for them to have travelled.
        for (const auto& p : emitters[0]->Particles()) {
            EXPECT_LT((p.position - platform::Vec3{3, 1, 0}).Magnitude(), 8.0f)
                << "particles start at the effect";
        }
        if (!needed.lifetime) {
            w.app.RunFor(10.0);
            ASSERT_TRUE(fx);
            EXPECT_GT(LiveParticles(*fx), 0) << "an effect without a lifetime keeps showing";
            w.World().Destroy(fx->GetObject());
            w.app.Step();
            // Skips the lifetime checks, which would read an empty optional.
            continue;
        }
        // Everything has faded just before the lifetime ends, so nothing is cut off.
        w.app.RunFor(*needed.lifetime - (kWatchedFrames + 2) * platform::HeadlessApp::kFrameTime);
        // The wait stops two frames early: for 2 s, 48 watched frames (0.8 s) and about 1.17 s
        // more make 1.97 s. The effect must still exist here with its emitters finished. A needed
        // lifetime has to be longer than 50 frames, about 0.83 s, for this sum to stay positive.
        ASSERT_TRUE(fx);
        for (ParticleEmitter* e : Emitters(*fx)) EXPECT_FALSE(e->IsAlive()) << e->GetObject().Name();
        // Six frames at 60 Hz, enough to cross the two that were left.
        w.app.RunFor(0.1);
        EXPECT_FALSE(fx);
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0) << "no id is shared by two templates";
}

TEST_F(ShippedEffects, TeamVariantsWearTheirTeamsColours) {
    FXPlayer player = installer.CreateFXPlayer();
    for (const char* id :
         {"BallCollision/Player", "WarriorSpawn/Player", "BallCollision/Enemy", "WarriorSpawn/Enemy"}) {
        SCOPED_TRACE(id);
        const bool player_side = std::string(id).ends_with("/Player");
        // The colour is read from the created effect without playing it, so no frames are stepped.
        for (ParticleEmitter* e : Emitters(player.Create(id))) {
            const platform::Color c = e->StartColor();
            // Equality passes so that white, with blue and red both 1, is accepted for the player.
            if (player_side) {
                EXPECT_GE(c.b, c.r) << e->GetObject().Name() << ": bluish or white";
            } else {
                // The margin of 0.1 keeps white or grey from passing as the enemy's colour.
                EXPECT_GT(c.r, c.b + 0.1f) << e->GetObject().Name() << ": reddish";
            }
        }
    }
}

// Each effect sounds its own clip from the frame it starts in; the bomb's fire burns on as a
// loop until the bomb point takes the effect away.
TEST_F(ShippedEffects, EveryNeededEffectSoundsItsOwnClipAsItStarts) {
    testsupport::TempDir dir;
    // Declared after the directory, so it is destroyed first, while the folder of its output file
    // still exists.
    testsupport::AudioDriver driver("disk", dir / "mix.raw");
    platform::AudioService& audio = w.World().Service<platform::AudioService>();
    audio.SetOutputEnabled(true);
    FXPlayer player = installer.CreateFXPlayer();
    std::vector<std::string> clips;
    for (const NeededEffect& needed : kNeeded) {
        SCOPED_TRACE(needed.id);
        FXEffect& created = player.Create(needed.id);
        const auto* source = created.GetObject().GetComponent<platform::AudioSource>();
        ASSERT_NE(source, nullptr) << "no sound";
        clips.push_back(source->Clip().path);
        // The clip was just added, so a count of 1 means no earlier effect in the table uses the
        // same one.
        EXPECT_EQ(std::count(clips.begin(), clips.end(), source->Clip().path), 1) << "a clip of its own";
        if (needed.lifetime) created.StopAfter(*needed.lifetime);
        platform::Ref<FXEffect> fx = &created.AtPosition({3, 1, 0}).Play();
        w.app.Step();
        // Copied out because the source goes away with its effect, while the voice is still
        // queried after that.
        const std::uint64_t voice = source->Voice();
        EXPECT_TRUE(audio.IsPlaying(voice));
        // Ties looping to the table: only an effect without a lifetime may loop.
        EXPECT_EQ(source->Loop(), !needed.lifetime);
        if (!needed.lifetime) {
            w.app.RunFor(3.0);
            EXPECT_TRUE(audio.IsPlaying(voice)) << "burns on";
            w.World().Destroy(fx->GetObject());
            w.app.Step();
            EXPECT_FALSE(audio.IsPlaying(voice)) << "ends with the effect";
        }
    }
}

}  // namespace
}  // namespace Core::FX
