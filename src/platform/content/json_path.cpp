/*
 * Spells out a chain of path parts as JSON pointer text, appending to one string.
 */
#include "platform/content/json_path.h"

#include "platform/content/json_pointer.h"

namespace platform {

std::string JsonPath::ToString() const {
    std::string pointer;
    AppendTo(pointer);
    return pointer;
}

void JsonPath::AppendTo(std::string& pointer) const {
    if (parent_ == nullptr) {
        if (prefix_ != nullptr) pointer += *prefix_;
        return;
    }
    // Parents write first, so root, "objects", 2 gives "/objects/2".
    parent_->AppendTo(pointer);
    if (isIndex_) {
        pointer += '/';
        pointer += std::to_string(index_);
    } else {
        JsonPointer::AppendToken(pointer, key_);
    }
}

}  // namespace platform
