/*
 * Turns the text of a level option into ascending level numbers. The text is split at its first
 * dash, each side is read as plain digits and held to 1..levelsCount, and the whole text is quoted
 * in every error.
 */
#include "app/sim/level_range.h"

#include <cctype>

#include "platform/base/error.h"

namespace app::sim {

namespace {

int Number(const std::string& text, const std::string& whole) {
    // Six digits at most keep `std::stoi` within int; the empty check catches "3-" and "-3".
    if (text.empty() || text.size() > 6) throw platform::ArgumentError("--levels: bad level '" + whole + "'");
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            throw platform::ArgumentError("--levels: expected all, N or A-B, got '" + whole + "'");
    }
    return std::stoi(text);
}

void CheckLevel(int level, int levelsCount, const std::string& whole) {
    if (level < 1 || level > levelsCount) {
        throw platform::ArgumentError("--levels: level " + std::to_string(level) + " in '" + whole +
                                      "': the pack has " + std::to_string(levelsCount) + " levels, 1.." +
                                      std::to_string(levelsCount));
    }
}

}  // namespace

std::vector<int> LevelRange::Parse(const std::string& text, int levelsCount) {
    int first = 1;
    int last = levelsCount;
    if (text != "all") {
        const std::size_t dash = text.find('-');
        // Without a dash `substr` takes the whole text. "2-5-7" leaves "5-7" for the second
        // number, whose dash is then refused as a non-digit.
        first = Number(text.substr(0, dash), text);
        last = dash == std::string::npos ? first : Number(text.substr(dash + 1), text);
        CheckLevel(first, levelsCount, text);
        CheckLevel(last, levelsCount, text);
        if (last < first) throw platform::ArgumentError("--levels: the range '" + text + "' runs backwards");
    }
    std::vector<int> levels;
    for (int level = first; level <= last; ++level) levels.push_back(level);
    return levels;
}

}  // namespace app::sim
