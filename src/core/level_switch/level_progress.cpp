/*
 * Picks the starting level from the saved index and tracks the furthest level reached in an
 * optional second saver. Unusable saved values are replaced as they are read, without being
 * written back, and the furthest level is worked out from both savers.
 */
#include "core/level_switch/level_progress.h"

#include <algorithm>

#include <string>

#include "platform/base/log.h"

namespace Core::LevelSwitch {

LevelProgress::LevelProgress(Saving::LevelSaver& levelSaver, Saving::LevelSaver* furthestSaver)
    : _levelSaver(&levelSaver), _furthestSaver(furthestSaver) {}

int LevelProgress::StartLevelIndex(int levelsCount) const {
    const int saved = _levelSaver->GetLevelIndex();
    if (saved >= 0 && saved < levelsCount) return saved;
    platform::Log::Warning("Saved level index " + std::to_string(saved) + " is outside the level list of " +
                           std::to_string(levelsCount) + " levels. Starting at level 0");
    return 0;
}

void LevelProgress::OnSavingResetPressed() {
    _levelSaver->Reset();
    if (_furthestSaver != nullptr) _furthestSaver->Reset();
    platform::Log::Info("Saved progress reset");
}

int LevelProgress::FurthestLevelIndex() const {
    // A negative saved index counts as level 0 here.
    const int saved = std::max(_levelSaver->GetLevelIndex(), 0);
    if (_furthestSaver == nullptr || !_furthestSaver->HasSaved()) return saved;
    return std::max(_furthestSaver->GetLevelIndex(), saved);
}

void LevelProgress::OnLevelReached(int levelIndex) {
    if (_furthestSaver == nullptr) return;
    const int furthest = FurthestLevelIndex();
    // With no furthest level stored yet, the save goes ahead even if nothing rises: with level 3
    // saved, reaching 2 stores 3.
    if (_furthestSaver->HasSaved() && levelIndex <= furthest) return;
    _furthestSaver->Save(std::max(levelIndex, furthest));
}

}  // namespace Core::LevelSwitch
