#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Paths of content files: relative to the content root, '/'-separated, never leaving it.
class ContentPath {
public:
    /// What is wrong with `path` as written ("" when nothing): it must be relative, with no
    /// empty, "." or ".." segment and no backslash.
    static std::string CheckSyntax(std::string_view path);
    /// The file `path` names under `root` (which must be canonical), with symbolic links
    /// followed. Sets `problem` and returns an empty path when it is badly written or ends up
    /// outside the root.
    static std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view path,
                                         std::string& problem);
};

}  // namespace platform
