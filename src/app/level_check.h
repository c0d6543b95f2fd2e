#pragma once

#include <filesystem>
#include <string>

#include "platform/content/content_fault.h"

namespace app {

/// Checks each level of the game's list as a whole, once its scene is built: exactly one
/// level installer, its two bastions (set and distinct), a respawn zone under the field that
/// catches every ball, and enough stickman slots in each bastion for the warriors it starts
/// with. Faults name the level's file and the JSON pointer of what is wrong.
class LevelCheck {
public:
    /// Faults of every level of the game scene's list (none when all is well).
    static platform::ContentFaults CheckAll(const std::filesystem::path& contentRoot);
    /// Faults of one level scene.
    static platform::ContentFaults Check(const std::filesystem::path& contentRoot,
                                         const std::string& levelPath);
};

}  // namespace app
