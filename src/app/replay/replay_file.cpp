/*
 * Turns a battle's record into text and back, and moves that text to and from disk. Format lays
 * the records down in a fixed order and closes with a checksum of the bytes before it; Write hands
 * the result to AtomicFile. Read loads the bytes and passes them to Parse, which walks them front
 * to back through one Lines cursor, so the order of its calls is the order of the records. A
 * change to a record in Format needs the same change in Parse.
 */
#include "app/replay/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/replay/fnv_hash.h"
#include "platform/storage/atomic_file.h"

namespace app::replay {

namespace {

// Parse compares the first word with this before it looks at any record, so a foreign file is
// turned away as no replay.
constexpr const char* kMagic = "siegeball-replay";
/// Larger than any battle's replay by far: a file over it is not one.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Format passes the whole text so far, Parse the part before the checksum line; both must cover
// the same bytes.
std::string Checksum(const std::string& text, std::size_t length) {
    FnvHash hash;
    hash.AddBytes(text.data(), length);
    return hash.Hex();
}

/// Nine significant digits bring every float back exactly.
std::string Float(float value) {
    // A long result such as "-1.17549435e-38" takes 15 characters, so 32 leave room.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The time is rounded to three decimals: 1.0004 is read back as 1.000.
std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

/// Reads the lines of one file, telling what is wrong with the name and the line number.
class Lines {
public:
    // Cuts the text at each newline. "a\nb\n" gives two lines and no empty third; "a\nb" gives the
    // same two but clears complete_.
    Lines(const std::string& text, std::string name) : name_(std::move(name)) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                lines_.push_back(text.substr(start));
                complete_ = false;
                break;
            }
            lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    [[noreturn]] void Fail(const std::string& what) const { throw ReplayFileError(name_ + ": " + what); }
    // Next has already moved next_ past the line, so it is the one-based number of the line just
    // read: 1 after the first.
    [[noreturn]] void FailHere(const std::string& what) const {
        Fail("line " + std::to_string(next_) + ": " + what);
    }

    bool AtEnd() const { return next_ >= lines_.size(); }
    /// The next line split at spaces; the file is cut short when there is none.
    std::vector<std::string> Next(const char* expected) {
        if (AtEnd()) Fail(std::string("cut short: it ends where ") + expected + " should follow");
        // Moves on before the line is checked, so that FailHere names this line.
        const std::string& line = lines_[next_++];
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
        // A returned list has at least one word, so callers may read words[0] unchecked.
        if (words.empty()) FailHere(std::string("an empty line where ") + expected + " should be");
        return words;
    }
    /// The next line, which must be `key` and `count` more words.
    std::vector<std::string> Record(const std::string& key, std::size_t count) {
        std::vector<std::string> words = Next(("\"" + key + "\"").c_str());
        if (words[0] != key) FailHere("expected \"" + key + "\", found \"" + words[0] + "\"");
        // The key is a word too: a count of 1 needs two words. A value with a space in it would
        // therefore be refused.
        if (words.size() != count + 1)
            FailHere("\"" + key + "\" takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s") +
                     ", found " + std::to_string(words.size() - 1));
        return words;
    }
    /// Where the line after the current one starts in the text (for the checksum).
    std::size_t ConsumedBytes() const {
        // Adds one for the newline of each line read, so "level 3" counts as 8 bytes. This holds
        // only when the last line ended with a newline too, which Parse makes sure of first.
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < next_; ++i) bytes += lines_[i].size() + 1;
        return bytes;
    }
    bool Complete() const { return complete_; }

    long Integer(const std::string& word, long low, long high, const char* what) const {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        // "abc" fails because `end` has not moved, "12x" because it stops at the x, and an
        // overflow shows in errno, which is why that is cleared before the call.
        if (end == word.c_str() || *end != '\0' || errno != 0 || value < low || value > high)
            FailHere(std::string("not a valid ") + what + ": \"" + word + "\"");
        return static_cast<long>(value);
    }
    std::uint64_t Unsigned(const std::string& word, const char* what) const {
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the value, "-1" becoming the largest number, so
        // the sign is refused by hand.
        if (end == word.c_str() || *end != '\0' || errno != 0 || word[0] == '-')
            FailHere(std::string("not a valid ") + what + ": \"" + word + "\"");
        return value;
    }
    double Real(const std::string& word, const char* what) const {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(word.c_str(), &end);
        // NaN is the one value unequal to itself. It is refused here because it would slip through
        // a test such as `scale < 0 || scale > 100`, where both comparisons are false.
        if (end == word.c_str() || *end != '\0' || errno != 0 || !(value == value))
            FailHere(std::string("not a valid ") + what + ": \"" + word + "\"");
        return value;
    }
    std::string HashWord(const std::string& word) const {
        // Upper-case digits are refused too, since hashes are compared as text.
        if (word.size() != 16 || word.find_first_not_of("0123456789abcdef") != std::string::npos)
            FailHere("not a state hash (16 hex digits): \"" + word + "\"");
        return word;
    }

private:
    std::string name_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool complete_ = true;
};

// Reads the tick, time and hash that trail and end lines share. `at` is the index of the tick: 0
// on a trail line, 1 on the end line, after its key. A tick equal to `lastTick` passes.
Replay::Mark ReadMark(Lines& lines, const std::vector<std::string>& words, std::size_t at, long lastTick) {
    Replay::Mark mark;
    mark.tick = lines.Integer(words[at], 0, 1L << 40, "tick");
    if (mark.tick < lastTick)
        lines.FailHere("tick " + words[at] + " comes before the tick of the line above");
    mark.seconds = lines.Real(words[at + 1], "game time");
    mark.hash = lines.HashWord(words[at + 2]);
    return mark;
}

}  // namespace

std::string ReplayFile::Format(const Replay& replay) {
    std::ostringstream out;
    out << kMagic << ' ' << Replay::kFormatVersion << '\n';
    out << "game " << replay.gameVersion << '\n';
    out << "content " << replay.contentDigest << '\n';
    out << "level " << replay.level << '\n';
    out << "seed " << replay.seed << '\n';
    out << "ticks-per-second " << Replay::kTicksPerSecond << '\n';
    out << "physics-step " << Float(replay.physicsStep) << '\n';
    out << "max-physics-steps " << replay.maxPhysicsSteps << '\n';
    // Record wants exactly one value after the key, so an empty one would make a file that Parse
    // refuses; "unknown" holds its place.
    out << "origin " << (replay.origin.empty() ? "unknown" : replay.origin) << '\n';
    out << "window " << (replay.window.empty() ? "unknown" : replay.window) << '\n';
    // Input lines have no key of their own, so Parse needs the count to know where they stop.
    out << "input " << replay.steps.size() << '\n';
    for (const Replay::Step& step : replay.steps) {
        out << step.tick << ' ';
        if (step.timeScale) {
            out << "time-scale " << Float(step.scale);
        } else {
            // A kind without a point writes its name alone; Parse asks the same HasPoint how many
            // words to expect.
            out << Core::Replays::PlayerInput::Name(step.input.kind);
            if (Core::Replays::PlayerInput::HasPoint(step.input.kind))
                out << ' ' << Float(step.input.point.x) << ' ' << Float(step.input.point.y);
        }
        out << '\n';
    }
    out << "trail " << replay.trail.size() << '\n';
    for (const Replay::Mark& mark : replay.trail)
        out << mark.tick << ' ' << Seconds(mark.seconds) << ' ' << mark.hash << '\n';
    out << "end " << replay.end.tick << ' ' << Seconds(replay.end.seconds) << ' ' << replay.end.hash << ' '
        << replay.outcome << '\n';
    std::string text = out.str();
    // The right side is worked out before the append, so the sum covers everything up to and
    // including the newline of the end line.
    text += "checksum " + Checksum(text, text.size()) + '\n';
    return text;
}

Replay ReplayFile::Parse(const std::string& text, const std::string& name) {
    if (text.empty()) throw ReplayFileError(name + ": the file is empty");
    Lines lines(text, name);
    const std::vector<std::string> first = lines.Next("the header");
    if (first[0] != kMagic || first.size() != 2)
        throw ReplayFileError(name + ": not a siegeball replay (it does not begin with \"" + kMagic +
                              " <version>\")");
    const long version = lines.Integer(first[1], 0, 1L << 30, "format version");
    if (version != Replay::kFormatVersion)
        throw ReplayFileError(name + ": a replay of format version " + first[1] +
                              "; this game reads version " + std::to_string(Replay::kFormatVersion));
    // Tested only after the header, so that a foreign file or another version gets its own
    // message. From here on each line is known to end in a newline.
    if (!lines.Complete()) lines.Fail("cut short: its last line is not whole");
    Replay replay;
    replay.gameVersion = lines.Record("game", 1)[1];
    replay.contentDigest = lines.Record("content", 1)[1];
    replay.level = static_cast<int>(lines.Integer(lines.Record("level", 1)[1], 1, 100000, "level"));
    replay.seed = lines.Unsigned(lines.Record("seed", 1)[1], "seed");
    // The rate is checked but not kept in the Replay: ticks recorded at another rate would stand
    // for other moments.
    if (lines.Integer(lines.Record("ticks-per-second", 1)[1], 1, 100000, "tick rate") !=
        Replay::kTicksPerSecond)
        lines.FailHere("this game plays " + std::to_string(Replay::kTicksPerSecond) + " ticks a second");
    replay.physicsStep = static_cast<float>(lines.Real(lines.Record("physics-step", 1)[1], "physics step"));
    // Tested after the narrowing to float: 1e-60 is a valid double but becomes 0 here and is
    // refused.
    if (!(replay.physicsStep > 0.0f) || replay.physicsStep > 1.0f) lines.FailHere("not a valid physics step");
    replay.maxPhysicsSteps =
        static_cast<int>(lines.Integer(lines.Record("max-physics-steps", 1)[1], 1, 1000, "step limit"));
    replay.origin = lines.Record("origin", 1)[1];
    replay.window = lines.Record("window", 1)[1];
    // No memory is reserved from this count. One that is too high makes the "trail" line be read
    // as input, where its first word fails as a tick.
    const long inputs = lines.Integer(lines.Record("input", 1)[1], 0, 10000000, "count of input lines");
    long lastTick = 0;
    for (long i = 0; i < inputs; ++i) {
        const std::vector<std::string> words = lines.Next("an input line");
        if (words.size() < 2) lines.FailHere("an input line is a tick and a kind");
        Replay::Step step;
        step.tick = lines.Integer(words[0], 0, 1L << 40, "tick");
        // Equal ticks are allowed, as several inputs can fall in one tick. ReplayPlayer walks the
        // steps with an index that only moves forward, so a falling tick would be delivered late.
        if (step.tick < lastTick)
            lines.FailHere("tick " + words[0] + " comes before the tick of the line above");
        lastTick = step.tick;
        std::size_t points = 0;
        if (words[1] == "time-scale") {
            step.timeScale = true;
            if (words.size() != 3) lines.FailHere("\"time-scale\" takes one value");
            step.scale = static_cast<float>(lines.Real(words[2], "time scale"));
            // 0 is allowed, being a pause.
            if (step.scale < 0.0f || step.scale > 100.0f) lines.FailHere("not a valid time scale");
        } else {
            if (!Core::Replays::PlayerInput::Parse(words[1], step.input.kind))
                lines.FailHere("not a kind of input: \"" + words[1] + "\"");
            points = Core::Replays::PlayerInput::HasPoint(step.input.kind) ? 2 : 0;
            // Four words for a kind with a point (tick, kind, x, y), two for one without.
            if (words.size() != 2 + points)
                lines.FailHere("\"" + words[1] + "\" takes " + std::to_string(points) + " values");
            if (points == 2) {
                step.input.point = {static_cast<float>(lines.Real(words[2], "x")),
                                    static_cast<float>(lines.Real(words[3], "y"))};
            }
        }
        replay.steps.push_back(step);
    }
    const long marks = lines.Integer(lines.Record("trail", 1)[1], 0, 10000000, "count of trail lines");
    // The trail covers the same battle from its start again, so its ticks are ordered on their own
    // and not after the last input.
    lastTick = 0;
    for (long i = 0; i < marks; ++i) {
        const std::vector<std::string> words = lines.Next("a trail line");
        if (words.size() != 3) lines.FailHere("a trail line is a tick, a game time and a hash");
        replay.trail.push_back(ReadMark(lines, words, 0, lastTick));
        lastTick = replay.trail.back().tick;
    }
    const std::vector<std::string> end = lines.Record("end", 4);
    // With the last mark's tick as the lower limit, the end cannot come before the trail does.
    replay.end = ReadMark(lines, end, 1, lastTick);
    replay.outcome = end[4];
    if (replay.outcome != "won" && replay.outcome != "lost" && replay.outcome != "stuck" &&
        replay.outcome != "abandoned")
        lines.FailHere("not an outcome: \"" + replay.outcome + "\"");
    // Taken before the checksum line is read, since reading it would move the cursor and add that
    // line to the sum.
    const std::size_t summed = lines.ConsumedBytes();
    const std::string expected = Checksum(text, summed);
    const std::string found = lines.Record("checksum", 1)[1];
    // Compared last, so a line that breaks the format is reported by its number first. This
    // catches damage that still reads well, such as a changed digit in a coordinate.
    if (found != expected)
        lines.Fail("damaged: its checksum is " + found + " but its contents sum to " + expected);
    if (!lines.AtEnd()) lines.Fail("more lines follow the checksum");
    return replay;
}

void ReplayFile::Write(const std::filesystem::path& path, const Replay& replay) {
    std::string error;
    if (!platform::AtomicFile::Write(path, Format(replay), error))
        throw ReplayFileError(path.string() + ": cannot write the replay: " + error);
}

Replay ReplayFile::Read(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) throw ReplayFileError(name + ": cannot read it: " + code.message());
    // Tested before a buffer of that size is allocated; a file of exactly the limit passes.
    if (size > kMaxFileBytes) throw ReplayFileError(name + ": too large to be a replay");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayFileError(name + ": cannot open it: " + std::strerror(errno));
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Fewer bytes than the size taken above mean that the file shrank meanwhile or the read
    // failed.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw ReplayFileError(name + ": cannot read it whole");
    return Parse(text, name);
}

void ReplayFile::CheckContent(const Replay& replay, const std::string& name,
                              const std::string& contentDigest) {
    if (replay.contentDigest == contentDigest) return;
    throw ReplayFileError(name + ": recorded with other content (digest " + replay.contentDigest +
                          "; this game's content is " + contentDigest + ")");
}

}  // namespace app::replay
