#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

/// A small file read whole, as the saved progress and the settings read theirs.
class SmallFile {
public:
    struct Contents {
        /// Nothing is there, which is no fault.
        bool missing = false;
        /// Why it cannot be read ("is not a regular file", ...); empty when it was.
        std::string fault;
        std::string text;
    };
    /// Reads `path` whole, refusing what is not a regular file or is larger than `maxBytes`.
    static Contents Read(const std::filesystem::path& path, std::uintmax_t maxBytes);
};

}  // namespace platform
