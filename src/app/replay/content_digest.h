#pragma once

#include <filesystem>
#include <string>

namespace app::replay {

/// A digest of a content root: every file under it, by its path relative to the root and its
/// bytes, in path order; FNV-1a, 16 hex digits. Two roots with the same files give the same
/// digest wherever they lie.
class ContentDigest {
public:
    /// The digest of `root`, worked out once per root in a process.
    static std::string Of(const std::filesystem::path& root);
};

}  // namespace app::replay
