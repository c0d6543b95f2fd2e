#include "app/replay/play_replays.h"

#include <utility>

#include "app/replay/content_digest.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_note.h"
#include "platform/base/log.h"

namespace app::replay {

std::unique_ptr<ReplayRecorder> PlayReplays::Recorder(platform::World& world,
                                                      const std::filesystem::path& contentRoot, Setup setup) {
    ReplayRecorder::Setup recording;
    recording.contentDigest = ContentDigest::Of(contentRoot);
    recording.gameVersion = ReplayFolder::GameVersion();
    recording.origin = setup.origin;
    recording.window = setup.window;
    recording.finished = [&world, setup = std::move(setup)](const Replay& replay) {
        const std::filesystem::path file = ReplayFolder::NewFile(setup.folder, replay);
        try {
            ReplayFile::Write(file, replay);
        } catch (const ReplayFileError& e) {
            platform::Log::Warning(std::string("The battle's replay was not kept: ") + e.what());
            return;
        }
        ReplayFolder::Prune(setup.folder);
        platform::Log::Info("Replay written to " + file.string());
        if (setup.note) ReplayNote::Show(world, ReplayNote::TextFor(file));
        if (setup.written) setup.written(file);
    };
    return std::make_unique<ReplayRecorder>(world, std::move(recording));
}

}  // namespace app::replay
