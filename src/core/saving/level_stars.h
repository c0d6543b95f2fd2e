#pragma once

#include <string>

#include "platform/storage/key_value_store.h"

namespace Core::Saving {

/// The best stars (1 to 3) the player has won on each level, kept in the key-value store under
/// "levelstars<N>" with N the zero-based level index. A level never won has none (0).
class LevelStars {
public:
    static constexpr int kMaxStars = 3;

    /// `store` must outlive this.
    explicit LevelStars(platform::KeyValueStore& store) : _store(&store) {}

    /// The key of a level's stars.
    static std::string Key(int levelIndex);
    /// The best stars kept for the level; 0 when none are (or the value is out of 1..3).
    int Best(int levelIndex) const;
    /// Keeps `stars` (clamped to 1..3) when they beat the best so far; returns the best.
    int Record(int levelIndex, int stars);

private:
    platform::KeyValueStore* _store;
};

}  // namespace Core::Saving
