/*
 * Checks which voice a pool picks for the next sound and what its lookups report once a voice has
 * been taken over. Start times are written out by hand, so the order of age is fixed and does not
 * depend on a clock.
 */
#include "platform/audio/voice_pool.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Playing {
    float volume;
    double startedAt;
};

// A new sound takes a free voice; with none free it steals the quietest, the oldest of equals.
TEST(VoicePool, ChoosesAFreeVoiceElseTheQuietestElseTheOldest) {
    const struct {
        const char* name;
        std::vector<Playing> playing;
        std::vector<int> freed;
        int expected;
    } cases[] = {
        {"empty pool", {}, {}, 0},
        {"one voice freed", {{1, 0}, {1, 1}, {1, 2}, {1, 3}}, {2}, 2},
        {"quietest stolen", {{0.8f, 0}, {0.3f, 1}, {0.9f, 2}, {0.5f, 3}}, {}, 1},
        {"oldest of equals stolen", {{0.5f, 3}, {0.5f, 1}, {0.5f, 2}, {0.5f, 4}}, {}, 1},
        {"quieter beats older", {{0.5f, 0}, {0.4f, 9}, {0.5f, 1}, {0.5f, 2}}, {}, 1},
    };
    for (const auto& c : cases) {
        VoicePool pool(4);
        // Entry i plays on voice i, so `expected` is also an index into `playing`; the empty case
        // leaves all four voices free and expects the lowest.
        for (std::size_t i = 0; i < c.playing.size(); ++i)
            pool.Start(static_cast<int>(i), "clip", c.playing[i].volume, SoundKind::Game,
                       c.playing[i].startedAt);
        for (int voice : c.freed) pool.Free(voice);
        EXPECT_EQ(pool.Choose(), c.expected) << c.name;
    }
}

TEST(VoicePool, AStolenVoiceNoLongerFindsItsOldSound) {
    VoicePool pool(2);
    const std::uint64_t first = pool.Start(0, "a", 0.2f, SoundKind::Game, 0.0);
    const std::uint64_t second = pool.Start(1, "b", 0.9f, SoundKind::Ui, 0.1);
    // Both voices are busy, so voice 0 is taken: 0.2 is quieter than 0.9.
    const std::uint64_t third = pool.Start(pool.Choose(), "c", 1.0f, SoundKind::Game, 0.2);
    EXPECT_EQ(pool.Find(first), -1);
    EXPECT_EQ(pool.Find(second), 1);
    EXPECT_EQ(pool.Find(third), 0);
    EXPECT_EQ(pool.StartedSince("c", 0.15), 1);
    // "b" still holds voice 1, but it started at 0.1, before 0.15.
    EXPECT_EQ(pool.StartedSince("b", 0.15), 0);
}

}  // namespace
}  // namespace platform
