#pragma once

#include <cstdint>
#include <string>

namespace app::sim {

/// The K-th of N parts of a sim run's battles: a fixed partition of the (level, seed) pairs
/// in which a pair's part depends on nothing but the pair and N, and the seeds of every level
/// are dealt round the parts in turn, so each part plays about as many battles of every level.
class Shard {
public:
    /// The whole run.
    Shard() = default;
    /// `K/N` with 1 <= K <= N; throws `ArgumentError` for anything else.
    static Shard Parse(const std::string& text);

    /// Whether this part plays the battle of `level` (one-based) and `seed`.
    bool Holds(int level, std::uint64_t seed) const;

    int Part() const { return _part; }
    int Parts() const { return _parts; }

private:
    int _part = 1;
    int _parts = 1;
};

}  // namespace app::sim
