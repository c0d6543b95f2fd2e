#include "app/sim/shard.h"

#include <cctype>

#include "platform/base/error.h"

namespace app::sim {

namespace {

/// A positive whole number of at most six digits, or 0 when `text` is none.
int Count(const std::string& text) {
    if (text.empty() || text.size() > 6) return 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return 0;
    }
    return std::stoi(text);
}

}  // namespace

Shard Shard::Parse(const std::string& text) {
    const std::size_t slash = text.find('/');
    const int part = slash == std::string::npos ? 0 : Count(text.substr(0, slash));
    const int parts = slash == std::string::npos ? 0 : Count(text.substr(slash + 1));
    if (part < 1 || parts < 1) throw platform::ArgumentError("--shard: expected K/N, got '" + text + "'");
    if (part > parts) {
        throw platform::ArgumentError("--shard: part " + std::to_string(part) + " of '" + text +
                                      "' is not one of 1.." + std::to_string(parts));
    }
    Shard shard;
    shard._part = part;
    shard._parts = parts;
    return shard;
}

bool Shard::Holds(int level, std::uint64_t seed) const {
    const auto parts = static_cast<std::uint64_t>(_parts);
    // Level and seed together: a level's consecutive seeds go to consecutive parts, and the
    // next level starts one part further on, so a run of few seeds still spreads.
    const std::uint64_t slot = (static_cast<std::uint64_t>(level) % parts + seed % parts) % parts;
    return slot == static_cast<std::uint64_t>(_part - 1);
}

}  // namespace app::sim
