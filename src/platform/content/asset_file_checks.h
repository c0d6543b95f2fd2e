#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Checks of what is inside content files that are not JSON (sound clips), one per file
/// extension, registered by the engine service that reads such files. Validation runs them on
/// every file a field names; loading for play does not.
class AssetFileChecks {
public:
    /// What is wrong with the file (`path` as authored, `file` on disk); "" when it is fine.
    using Check = std::string (*)(const std::filesystem::path& file, const std::string& path);

    /// Registers the check for files ending in `extension` (".wav"); returns true.
    static bool Register(std::string_view extension, Check check);
    /// The check for `path`'s extension; nullptr when there is none.
    static Check Find(const std::string& path);
};

}  // namespace platform
