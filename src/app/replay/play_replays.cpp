/*
 * Builds a recorder whose finished callback stores the recording as a file. The content digest
 * starts on another thread at once and is collected when a recording finishes. The callback then
 * writes the file, prunes the folder and reports the path; if writing fails, it logs a warning and
 * does none of the later steps.
 */
#include "app/replay/play_replays.h"

#include <future>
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
    // Reading every content file for the digest takes a few milliseconds the window's start-up
    // need not wait for: a replay is written at a battle's end at the earliest.
    std::shared_future<std::string> digest =
        std::async(std::launch::async, [contentRoot] { return ContentDigest::Of(contentRoot); }).share();
    recording.gameVersion = ReplayFolder::GameVersion();
    recording.origin = setup.origin;
    recording.window = setup.window;
    // The setup is moved away here, so origin and window must be copied before. The world is
    // captured by reference and has to outlive the callback.
    recording.finished = [&world, setup = std::move(setup), digest](const Replay& played) {
        Replay replay = played;
        // Blocks until the digest is ready; being a shared future, it can be read again for every
        // later battle.
        replay.contentDigest = digest.get();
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
