#include "core/saving/level_stars.h"

#include <algorithm>

namespace Core::Saving {

std::string LevelStars::Key(int levelIndex) {
    return "levelstars" + std::to_string(levelIndex);
}

int LevelStars::Best(int levelIndex) const {
    const std::string key = Key(levelIndex);
    if (!_store->HasKey(key)) return 0;
    const int stars = _store->GetInt(key);
    // A hand-edited or damaged value counts as no stars rather than as a fourth one.
    return stars >= 1 && stars <= kMaxStars ? stars : 0;
}

int LevelStars::Record(int levelIndex, int stars) {
    const int won = std::clamp(stars, 1, kMaxStars);
    const int best = Best(levelIndex);
    if (won <= best) return best;
    _store->SetInt(Key(levelIndex), won);
    return won;
}

}  // namespace Core::Saving
