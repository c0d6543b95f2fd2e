/*
 * Reads the game scene and the starting level into a content library in the background, then gives
 * that library to a world's loader.
 */
#include "app/start_up_read_ahead.h"

#include <set>
#include <string>
#include <vector>

#include "app/level_list.h"
#include "platform/base/error.h"
#include "platform/content/content_library.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace app {

StartUpReadAhead::StartUpReadAhead(const std::filesystem::path& contentRoot, int startLevel) {
    try {
        library_ = std::make_shared<platform::ContentLibrary>(contentRoot);
    } catch (const platform::Error&) {
        // `reading_` stays empty, which makes `HandTo` leave the world's loader as it is.
        return;
    }
    reading_.emplace(library_, Job(startLevel));
}

void StartUpReadAhead::HandTo(platform::World& world) {
    if (!reading_) return;
    // The loader gets the library only after the reading has ended, so the two do not use it at
    // once.
    reading_->Wait();
    world.Service<platform::ContentLoader>().SetLibrary(library_);
}

platform::ContentReadAhead::Job StartUpReadAhead::Job(int startLevel) {
    // Captures the level by value, since the job runs after this function has returned.
    return [startLevel](platform::ContentLibrary& library, const std::atomic<bool>& stop) {
        const std::shared_ptr<const platform::ParsedFile> game = library.Parse(LevelList::kGameScene);
        if (!game->Ok()) return;
        const std::vector<std::string> levels = LevelList::Of(*game);
        const bool known = startLevel >= 0 && startLevel < static_cast<int>(levels.size());
        // The levels to leave out: of a, b and c with start level 1, a and c remain. With an
        // unknown start level all of them are left out.
        std::set<std::string> otherLevels(levels.begin(), levels.end());
        if (known) otherLevels.erase(levels[static_cast<std::size_t>(startLevel)]);
        library.ReadAhead(LevelList::kGameScene, otherLevels, stop);
        if (known) library.ReadAhead(levels[static_cast<std::size_t>(startLevel)], {}, stop);
    };
}

}  // namespace app
