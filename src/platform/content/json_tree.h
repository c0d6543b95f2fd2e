#pragma once

#include <nlohmann/json.hpp>

#include "platform/content/json_node.h"
#include "platform/content/json_value.h"

namespace platform {

/// A parsed JSON value that owns its text, compact and read-only; `JsonValue` views read it.
class JsonTree {
public:
    /// A tree holding null.
    JsonTree();
    explicit JsonTree(JsonStorage storage) : storage_(std::move(storage)) {}

    JsonValue Root() const { return {storage_, 0}; }

    /// A copy of `value` and everything under it as a tree of its own.
    static JsonTree Copy(JsonValue value);
    /// The value of the JSON library's document `json`.
    static JsonTree FromJson(const nlohmann::ordered_json& json);
    /// The value as the JSON library's document.
    nlohmann::ordered_json ToJson() const;

    bool operator==(const JsonTree& other) const { return Root() == other.Root(); }

private:
    JsonStorage storage_;
};

}  // namespace platform
