#pragma once

#include <string>
#include <vector>

namespace platform {

/// One fault found in a content file: where it is and what is wrong.
struct ContentFault {
    /// Path of the file relative to the content root.
    std::string file;
    /// JSON pointer of the faulty value inside the file; empty for the whole document.
    std::string pointer;
    std::string message;

    /// "file:pointer: message".
    std::string ToString() const { return file + ":" + pointer + ": " + message; }
    bool operator==(const ContentFault&) const = default;
};

using ContentFaults = std::vector<ContentFault>;

}  // namespace platform
