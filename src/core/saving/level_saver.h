#pragma once

#include <string>

#include "platform/storage/key_value_store.h"

namespace Core::Saving {

/// Keeps the index of the level to play across launches, under one key of the key-value
/// store (the game uses "levelindex").
class LevelSaver {
public:
    /// `store` must outlive the saver.
    LevelSaver(platform::KeyValueStore& store, std::string levelKey);

    /// Stores `levelIndex` under the key; the store writes it to disk at once.
    void Save(int levelIndex);
    /// The stored index as it was stored (also outside the level list), or 0 when none is.
    int GetLevelIndex() const;
    /// Whether an index is stored.
    bool HasSaved() const;
    /// Forgets the stored index, so that the next launch starts at the first level.
    void Reset();
    /// The store the index is kept in.
    platform::KeyValueStore& Store() const { return *_store; }

private:
    platform::KeyValueStore* _store;
    std::string _levelKey;
};

}  // namespace Core::Saving
