#pragma once

#include "core/saving/level_saver.h"

namespace Core::LevelSwitch {

/// What the game does with the saved level index: where to start, and forgetting it when the
/// player resets the progress. A saved file must never keep the game from starting, so an
/// index that names no level (the list may have shrunk since it was saved) starts level 0.
class LevelProgress {
public:
    /// `levelSaver` must outlive this object.
    explicit LevelProgress(Saving::LevelSaver& levelSaver);

    /// The saved index when it lies in 0 .. levelsCount - 1; otherwise 0, with a warning.
    int StartLevelIndex(int levelsCount) const;
    /// Handler of the debug overlay's reset-progress button: clears the saved index. The level
    /// being played goes on; the next launch starts at the first level.
    void OnSavingResetPressed();

private:
    Saving::LevelSaver* _levelSaver;
};

}  // namespace Core::LevelSwitch
