/*
 * Checks a path step by step and reads it whole only when each check passes, returning absence, a
 * fault worded to follow the file's name, or the text.
 */
#include "platform/storage/small_file.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace platform {

SmallFile::Contents SmallFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    Contents contents;
    const auto refused = [&contents](std::string fault) {
        contents.fault = std::move(fault);
        return contents;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before `ec`, which may be set for a missing path as well; the other order would
    // report absence as a fault.
    if (status.type() == std::filesystem::file_type::not_found) {
        contents.missing = true;
        return contents;
    }
    if (ec) return refused("cannot be examined: " + ec.message());
    if (status.type() != std::filesystem::file_type::regular) return refused("is not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return refused("cannot be examined: " + ec.message());
    // A file of exactly `maxBytes` is still read.
    if (size > maxBytes) return refused("is larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return refused("cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail state on `text`, not the bad state on `in`, so it yields empty
    // text without a fault.
    if (in.bad()) return refused("cannot be read");
    contents.text = text.str();
    return contents;
}

}  // namespace platform
