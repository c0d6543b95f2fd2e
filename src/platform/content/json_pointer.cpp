#include "platform/content/json_pointer.h"

namespace platform {

std::string JsonPointer::Append(const std::string& pointer, std::string_view token) {
    std::string result;
    result.reserve(pointer.size() + token.size() + 1);
    result += pointer;
    result += '/';
    if (token.find_first_of("~/") == std::string_view::npos) return result += token;
    for (char c : token) {
        if (c == '~') {
            result += "~0";
        } else if (c == '/') {
            result += "~1";
        } else {
            result += c;
        }
    }
    return result;
}

std::string JsonPointer::Append(const std::string& pointer, std::size_t index) {
    std::string result;
    const std::string digits = std::to_string(index);
    result.reserve(pointer.size() + digits.size() + 1);
    result += pointer;
    result += '/';
    return result += digits;
}

}  // namespace platform
