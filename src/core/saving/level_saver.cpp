/*
 * Reads and writes one integer in the store, with no cached copy; a stored 0 and a missing index
 * read alike, and only `HasSaved` tells them apart.
 */
#include "core/saving/level_saver.h"

#include <utility>

namespace Core::Saving {

LevelSaver::LevelSaver(platform::KeyValueStore& store, std::string levelKey)
    : _store(&store), _levelKey(std::move(levelKey)) {}

void LevelSaver::Save(int levelIndex) {
    _store->SetInt(_levelKey, levelIndex);
}

int LevelSaver::GetLevelIndex() const {
    return _store->HasKey(_levelKey) ? _store->GetInt(_levelKey) : 0;
}

bool LevelSaver::HasSaved() const {
    return _store->HasKey(_levelKey);
}

void LevelSaver::Reset() {
    _store->DeleteKey(_levelKey);
}

}  // namespace Core::Saving
