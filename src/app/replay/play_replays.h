#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/replay/replay_recorder.h"

namespace platform {
class World;
}

namespace app::replay {

/// The replays `siegeball play` keeps: every battle's, written to the replay folder as it ends
/// (the newest `ReplayFolder::kKept` are kept), and said where on the end screen.
class PlayReplays {
public:
    struct Setup {
        std::filesystem::path folder;
        /// "play" or "play-headless".
        std::string origin;
        std::string window;
        /// Whether the end screens tell where the replay went.
        bool note = true;
        /// Told of every replay written.
        std::function<void(const std::filesystem::path&)> written;
    };
    static std::unique_ptr<ReplayRecorder> Recorder(platform::World& world,
                                                    const std::filesystem::path& contentRoot, Setup setup);
};

}  // namespace app::replay
