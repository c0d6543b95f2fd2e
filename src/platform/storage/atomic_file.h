#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

/// Replaces a file's contents so that a reader finds either the old or the new whole file,
/// also after a crash or a power cut in the middle of the write.
class AtomicFile {
public:
    /// Writes `contents` to a temporary file in the same folder, flushes it to the disk,
    /// renames it over `path` and flushes the folder. Missing parent folders are created.
    /// Returns false with a readable `error` when any step fails; the temporary file is
    /// removed in every case.
    static bool Write(const std::filesystem::path& path, std::string_view contents, std::string& error);

    /// Removes the temporary files of `path` (`.NAME.XXXXXX` beside it) that writes killed
    /// before their rename left behind: those untouched for `staleSeconds`, so that a write of
    /// another process still going keeps its own. Returns how many went.
    static int ClearStaleTemporaries(const std::filesystem::path& path, double staleSeconds = 60.0);

    /// Moves a damaged `path` aside to the first free `NAME.corrupt`, `NAME.1.corrupt`, ..., so
    /// that an earlier damaged file is never overwritten. Returns where it went; `error` says
    /// why it could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::error_code& error);
};

}  // namespace platform
