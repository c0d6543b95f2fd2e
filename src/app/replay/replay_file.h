#pragma once

#include <filesystem>
#include <string>

#include "app/replay/replay.h"
#include "platform/base/error.h"

namespace app::replay {

/// A replay file that cannot be read: missing, empty, cut short, damaged, of another format
/// version or not a replay at all. The message names the file and what is wrong.
class ReplayFileError : public platform::Error {
public:
    using Error::Error;
};

/// Writes and reads replay files (the format is in docs/replays.md): plain text, one record a
/// line, ending with a checksum of everything before it.
class ReplayFile {
public:
    /// The file's text.
    static std::string Format(const Replay& replay);
    /// Reads `text` as the contents of `name`; throws `ReplayFileError`.
    static Replay Parse(const std::string& text, const std::string& name);
    /// Writes the file whole or not at all; throws `ReplayFileError` when it cannot.
    static void Write(const std::filesystem::path& path, const Replay& replay);
    /// Reads a file; throws `ReplayFileError`.
    static Replay Read(const std::filesystem::path& path);
    /// Throws `ReplayFileError` naming both digests when `replay` (read from `name`) was
    /// recorded with content other than that of digest `contentDigest`.
    static void CheckContent(const Replay& replay, const std::string& name, const std::string& contentDigest);
};

}  // namespace app::replay
