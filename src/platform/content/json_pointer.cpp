/*
 * Appends reference tokens to JSON pointers, escaping text tokens in one shared routine while
 * indexes go in as plain digits.
 */
#include "platform/content/json_pointer.h"

namespace platform {

void JsonPointer::AppendToken(std::string& pointer, std::string_view token) {
    pointer += '/';
    if (token.find_first_of("~/") == std::string_view::npos) {
        pointer += token;
        return;
    }
    // A single pass over the source characters keeps the '~' of an added escape from being escaped
    // again: "a/b~c" becomes "/a~1b~0c".
    for (char c : token) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

std::string JsonPointer::Append(const std::string& pointer, std::string_view token) {
    std::string result;
    // The extra 1 is for the '/'; escapes can still make the string outgrow this.
    result.reserve(pointer.size() + token.size() + 1);
    result += pointer;
    AppendToken(result, token);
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
