#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/content/content_read_ahead.h"

namespace platform {
class ContentLibrary;
class World;
}  // namespace platform

namespace app {

/// What the game reads while its window opens: the game scene and the level it starts at,
/// with every template and data asset they name, but not the other levels, on a second
/// thread into one content library that the world's loader then uses.
class StartUpReadAhead {
public:
    /// Starts the reading; `startLevel` is zero-based. Reads nothing when `contentRoot` is no
    /// folder: the game's own loading reports that as it does without reading ahead.
    StartUpReadAhead(const std::filesystem::path& contentRoot, int startLevel);

    /// Waits for the reading to end and makes its library `world`'s; rethrows what the
    /// reading threw. Content faults are not thrown: the loads that use the files report them.
    void HandTo(platform::World& world);

    /// The reading itself. A start level out of range reads the game scene only; a broken game
    /// scene is left to its load to report.
    static platform::ContentReadAhead::Job Job(int startLevel);

private:
    std::shared_ptr<platform::ContentLibrary> library_;
    std::optional<platform::ContentReadAhead> reading_;
};

}  // namespace app
