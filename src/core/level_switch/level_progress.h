#pragma once

#include "core/saving/level_saver.h"

namespace Core::LevelSwitch {

/// What the game does with the saved level index: where to start, and forgetting it when the
/// player resets the progress. A saved file must never keep the game from starting, so an
/// index that names no level (the list may have shrunk since it was saved) starts level 0.
class LevelProgress {
public:
    /// Both savers must outlive this object; `furthestSaver` (the furthest level reached) may
    /// be none.
    explicit LevelProgress(Saving::LevelSaver& levelSaver, Saving::LevelSaver* furthestSaver = nullptr);

    /// The saved index when it lies in 0 .. levelsCount - 1; otherwise 0, with a warning.
    int StartLevelIndex(int levelsCount) const;
    /// Handler of the debug overlay's reset-progress button: clears the saved index and the
    /// furthest level reached. The next launch starts at the first level.
    void OnSavingResetPressed();

    /// The furthest level reached (zero-based): the one saved under its own key, and never less
    /// than the saved level (stores from before that key read the furthest as the saved level).
    int FurthestLevelIndex() const;
    /// The player has gone on to `levelIndex`: the furthest level rises to it, never falls.
    void OnLevelReached(int levelIndex);

private:
    Saving::LevelSaver* _levelSaver;
    Saving::LevelSaver* _furthestSaver;
};

}  // namespace Core::LevelSwitch
