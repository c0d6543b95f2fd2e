#pragma once

#include <memory>
#include <string>

#include "app/replay/replay_recorder.h"

namespace platform {
class World;
}

namespace app::replay {

/// The replays of `sim --save-replays DIR`: one file per battle, named by level and seed.
class SimReplays {
public:
    /// A recorder writing into `folder`; none when `folder` is empty. A file that cannot be
    /// written is reported on standard error.
    static std::unique_ptr<ReplayRecorder> Recorder(platform::World& world, const std::string& contentRoot,
                                                    const std::string& folder);
};

}  // namespace app::replay
