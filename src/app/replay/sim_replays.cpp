/*
 * Builds the recorder that saves a simulation's battles as replay files, or none when no folder is
 * given, so callers must expect a null pointer.
 */
#include "app/replay/sim_replays.h"

#include <iostream>

#include "app/replay/content_digest.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_folder.h"

namespace app::replay {

std::unique_ptr<ReplayRecorder> SimReplays::Recorder(platform::World& world, const std::string& contentRoot,
                                                     const std::string& folder) {
    if (folder.empty()) return nullptr;
    ReplayRecorder::Setup setup;
    setup.contentDigest = ContentDigest::Of(contentRoot);
    setup.gameVersion = ReplayFolder::GameVersion();
    setup.origin = "sim";
    setup.window = "headless";
    // The folder is captured by value because the recorder calls this long after Recorder has
    // returned. A ReplayFileError stops here, so one unwritable file does not end the simulation.
    setup.finished = [folder](const Replay& replay) {
        try {
            ReplayFile::Write(ReplayFolder::SimFile(folder, replay), replay);
        } catch (const ReplayFileError& e) {
            std::cerr << "siegeball sim: " << e.what() << "\n";
        }
    };
    return std::make_unique<ReplayRecorder>(world, std::move(setup));
}

}  // namespace app::replay
