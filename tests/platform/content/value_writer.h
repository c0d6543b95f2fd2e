#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_value.h"
#include "platform/content/reflection.h"

namespace platform {

/// Writes field values back as the JSON that `ValueReader` reads.
class ValueWriter {
public:
    static nlohmann::ordered_json Write(const ContentValue& value, const TypeDesc& type);
    /// An object of the authored fields, in their order.
    static nlohmann::ordered_json WriteFields(const std::vector<FieldValue>& fields);
};

}  // namespace platform
