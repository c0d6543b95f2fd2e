/*
 * Decides in two stages whether an asset path stays within the content root. CheckSyntax judges
 * the text alone, without touching the disk; Resolve runs it first, then follows symbolic links
 * and compares the result with the root.
 */
#include "platform/content/content_path.h"

#include <algorithm>
#include <system_error>

namespace platform {

std::string ContentPath::CheckSyntax(std::string_view path) {
    if (path.empty()) return "empty asset path";
    if (path.front() == '/')
        return "asset path '" + std::string(path) + "' is absolute; paths are relative to the content root";
    if (path.find('\\') != std::string_view::npos)
        return "asset path '" + std::string(path) + "' contains a backslash; use '/'";
    if (path.find('\0') != std::string_view::npos) return "asset path contains a NUL character";
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash yields one last empty segment: "a/" gives
    // "a", then "" at start 2, and is refused, while "a/b" ends with start 4.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") return "asset path '" + std::string(path) + "' leaves the content root ('..')";
        if (segment.empty() || segment == ".")
            return "asset path '" + std::string(path) + "' has an empty or '.' segment";
        start = end + 1;
    }
    return "";
}

std::filesystem::path ContentPath::Resolve(const std::filesystem::path& root, std::string_view path,
                                           std::string& problem) {
    problem = CheckSyntax(path);
    if (!problem.empty()) return {};
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, so a missing file is not
    // reported here.
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(root / std::filesystem::path(path), error);
    if (error) {
        problem = "asset path '" + std::string(path) + "' cannot be resolved: " + error.message();
        return {};
    }
    // Compares whole path components: from root /content, /content2/x becomes ../content2/x and is
    // refused, though its text begins with the root's.
    const std::filesystem::path relative = resolved.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        problem = "asset path '" + std::string(path) + "' leads outside the content root";
        return {};
    }
    return resolved;
}

}  // namespace platform
