#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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
};

}  // namespace platform
