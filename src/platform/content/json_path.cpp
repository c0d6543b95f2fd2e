#include "platform/content/json_path.h"

#include "platform/content/json_pointer.h"

namespace platform {

std::string JsonPath::ToString() const {
    if (parent_ == nullptr) return prefix_ != nullptr ? *prefix_ : std::string();
    const std::string parent = parent_->ToString();
    return isIndex_ ? JsonPointer::Append(parent, index_) : JsonPointer::Append(parent, key_);
}

}  // namespace platform
