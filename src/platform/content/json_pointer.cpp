#include "platform/content/json_pointer.h"

namespace platform {

std::string JsonPointer::Append(const std::string& pointer, std::string_view token) {
    std::string result = pointer;
    result.reserve(pointer.size() + token.size() + 1);
    result += '/';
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
    return pointer + '/' + std::to_string(index);
}

}  // namespace platform
