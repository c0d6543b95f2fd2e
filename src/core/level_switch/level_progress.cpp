/*
 * Turns the saved level index into one the current level list can serve, without writing a
 * corrected value back.
 */
#include "core/level_switch/level_progress.h"

#include <string>

#include "platform/base/log.h"

namespace Core::LevelSwitch {

LevelProgress::LevelProgress(Saving::LevelSaver& levelSaver) : _levelSaver(&levelSaver) {}

int LevelProgress::StartLevelIndex(int levelsCount) const {
    const int saved = _levelSaver->GetLevelIndex();
    // With 5 levels, 4 is returned as it is, while 5 and -1 give 0.
    if (saved >= 0 && saved < levelsCount) return saved;
    platform::Log::Warning("Saved level index " + std::to_string(saved) + " is outside the level list of " +
                           std::to_string(levelsCount) + " levels. Starting at level 0");
    return 0;
}

void LevelProgress::OnSavingResetPressed() {
    _levelSaver->Reset();
    platform::Log::Info("Saved progress reset");
}

}  // namespace Core::LevelSwitch
