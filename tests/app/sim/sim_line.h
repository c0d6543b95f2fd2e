#pragma once

#include <string>

namespace testsupport {

/// A line of `sim` without its `wall_seconds` (the one field that differs between two runs of
/// the same battle), as the golden record keeps them.
inline std::string WithoutWallTime(std::string line) {
    const std::string key = "\"wall_seconds\": ";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return line;
    return line.erase(at, line.find(", ", at) + 2 - at);
}

}  // namespace testsupport
