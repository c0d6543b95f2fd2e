#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Builds JSON pointers (RFC 6901) for fault messages.
class JsonPointer {
public:
    /// `pointer` with one more reference token; '~' and '/' in the token are escaped.
    static std::string Append(const std::string& pointer, std::string_view token);
    static std::string Append(const std::string& pointer, std::size_t index);
    /// Adds '/' and the escaped `token` to `pointer`.
    static void AppendToken(std::string& pointer, std::string_view token);
};

}  // namespace platform
