/*
 * Checks that a replay survives being written and read, and that unusable ones are refused with a
 * precise message. The tests share one sample replay: it is written and compared field by field,
 * its formatted text is cut or edited to make damaged files, and its content digest is set against
 * a matching and a differing one. Refusals arrive as ReplayFileError, whose text is checked too.
 */
#include "app/replay/replay_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/temp_dir.h"

namespace {

using app::replay::Replay;
using app::replay::ReplayFile;
using app::replay::ReplayFileError;
using Core::Replays::PlayerInput;
using testsupport::TempDir;
using testsupport::WriteFile;

Replay Sample() {
    Replay replay;
    replay.gameVersion = "0.1.0";
    replay.contentDigest = "0123456789abcdef";
    replay.level = 3;
    // The largest unsigned 64-bit value, 2^64 - 1: a signed integer or a double could not carry
    // it.
    replay.seed = 18446744073709551615ull;
    replay.physicsStep = 0.02f;
    replay.maxPhysicsSteps = 8;
    replay.origin = "play";
    replay.window = "540x960";
    // Ticks may repeat (12 twice) but not go back. Entries with `true` carry a time scale and no
    // input; the others carry an input and scale 1. The points mix long fractions, negatives and
    // very small and large values to strain the number format.
    replay.steps = {
        {12, false, {PlayerInput::Kind::DragBegin, {}}, 1.0f},
        {12, false, {PlayerInput::Kind::Drag, {0.1f, -7.123456789f}}, 1.0f},
        {13, false, {PlayerInput::Kind::DragEnd, {}}, 1.0f},
        {90, true, {}, 0.0f},
        {95, true, {}, 1.0f},
        {400, false, {PlayerInput::Kind::AimDown, {-30.5f, 12.25f}}, 1.0f},
        {401, false, {PlayerInput::Kind::AimMove, {1e-7f, 3.0e4f}}, 1.0f},
        {402, false, {PlayerInput::Kind::AimUp, {}}, 1.0f},
    };
    replay.trail = {{59, 1.0, "00000000000000aa"}, {119, 2.0, "ffffffffffffffff"}};
    replay.end = {130, 2.183, "1234567890abcdef"};
    replay.outcome = "won";
    return replay;
}

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    TempDir dir;
    const Replay written = Sample();
    ReplayFile::Write(dir / "a.replay", written);
    const Replay read = ReplayFile::Read(dir / "a.replay");
    // Covers fields not compared below, such as the trail. It can't stand alone: a digit that
    // Format dropped would be missing from both texts, so the steps are also compared as values.
    EXPECT_EQ(ReplayFile::Format(read), ReplayFile::Format(written));
    ASSERT_EQ(read.steps.size(), written.steps.size());
    for (std::size_t i = 0; i < read.steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.steps[i].tick, written.steps[i].tick);
        EXPECT_EQ(read.steps[i].timeScale, written.steps[i].timeScale);
        EXPECT_EQ(read.steps[i].input.kind, written.steps[i].input.kind);
        // Points come back to the bit: the replay aims exactly where the player did.
        EXPECT_EQ(read.steps[i].input.point.x, written.steps[i].input.point.x);
        EXPECT_EQ(read.steps[i].input.point.y, written.steps[i].input.point.y);
        EXPECT_EQ(read.steps[i].scale, written.steps[i].scale);
    }
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.end.hash, written.end.hash);
    EXPECT_EQ(read.outcome, "won");
}

TEST(ReplayFile, ADamagedOrForeignFileIsRefusedWithWhatIsWrong) {
    TempDir dir;
    const std::string good = ReplayFile::Format(Sample());
    // Edits the first occurrence in a copy. `from` must be in the text: otherwise find gives npos
    // and replace throws std::out_of_range.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string contents;
        const char* message;
    };
    // An edited line also upsets the checksum, yet a bad tick or input must be reported as itself.
    // 12.25 turned into 12.35 still reads as a number, so only the checksum can tell. With "13
    // drag-end" gone, the trail line is read as a step and its first word fails as a tick. Tick 9
    // is refused because it follows 90.
    const std::vector<Case> cases = {
        {"empty", "", "the file is empty"},
        {"cut at a line's end", good.substr(0, good.find("trail")),
         "cut short: it ends where \"trail\" should follow"},
        {"cut in a line", good.substr(0, good.size() - 5), "cut short: its last line is not whole"},
        {"other version", replaced("siegeball-replay 1", "siegeball-replay 7"),
         "a replay of format version 7; this game reads version 1"},
        {"garbage", "\x89PNG\r\n\x1a\ngarbage", "not a siegeball replay"},
        {"a number flipped", replaced("-30.5 12.25", "-30.5 12.35"), "damaged: its checksum is"},
        {"a line lost", replaced("13 drag-end\n", ""), "line 19: not a valid tick: \"trail\""},
        {"an unknown input", replaced("aim-up", "aim-sideways"), "not a kind of input: \"aim-sideways\""},
        {"ticks out of order", replaced("95 time-scale", "9 time-scale"), "tick 9 comes before the tick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / (std::string(c.name) + ".replay");
        WriteFile(file, c.contents);
        try {
            ReplayFile::Read(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const ReplayFileError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so the message has
            // to begin with the file's path.
            EXPECT_EQ(what.rfind(file.string() + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    EXPECT_THROW(ReplayFile::Read(dir / "missing.replay"), ReplayFileError);
    EXPECT_THROW(ReplayFile::Read(dir.Path()), ReplayFileError) << "a folder";
}

TEST(ReplayFile, AReplayOfOtherContentIsRefusedNamingBothDigests) {
    Replay replay = Sample();
    // No file of this name is written: only the digests are compared, and the name appears in the
    // message.
    EXPECT_NO_THROW(ReplayFile::CheckContent(replay, "a.replay", "0123456789abcdef"));
    try {
        ReplayFile::CheckContent(replay, "a.replay", "fedcba9876543210");
        ADD_FAILURE() << "other content accepted";
    } catch (const ReplayFileError& e) {
        EXPECT_STREQ(e.what(),
                     "a.replay: recorded with other content (digest 0123456789abcdef; this game's content is "
                     "fedcba9876543210)");
    }
}

}  // namespace
