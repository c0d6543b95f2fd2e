/*
 * Lays a tree out in flat arrays: nodes in document order, child indexes in one shared list and
 * all text in one string. Children of containers still open wait on a stack, because a container's
 * child indexes must end up side by side while its nested containers finish first.
 */
#include "platform/content/json_tree_builder.h"

#include <algorithm>

#include "platform/content/json_tree.h"

namespace platform {

JsonTreeBuilder::JsonTreeBuilder() {
    storage_.nodes.reserve(64);
    storage_.children.reserve(64);
    pending_.reserve(64);
}

// The returned reference holds only until the next node is added, as the vector may move. Inside
// an object the node takes the key last set by `KeyFrom`.
JsonNode& JsonTreeBuilder::Add(JsonType type) {
    const auto index = static_cast<std::uint32_t>(storage_.nodes.size());
    JsonNode& node = storage_.nodes.emplace_back();
    node.type = type;
    if (!open_.empty()) {
        pending_.push_back(index);
        if (storage_.nodes[open_.back().node].type == JsonType::Object) {
            node.keyOffset = keyOffset_;
            node.keyLength = keyLength_;
        }
    }
    return node;
}

void JsonTreeBuilder::Open(JsonType type) {
    const auto index = static_cast<std::uint32_t>(storage_.nodes.size());
    // `Add` must run before the push, so that the container is listed under its parent and not
    // under itself, and `firstPending` then points past it.
    Add(type);
    open_.push_back({index, pending_.size()});
}

// Needs an open container. For `[1,[2,3],4]` the inner array ends first and stores children 3, 4
// at offset 0; the outer one then stores 1, 2, 5 at offset 2.
void JsonTreeBuilder::End() {
    const OpenContainer open = open_.back();
    open_.pop_back();
    JsonNode& node = storage_.nodes[open.node];
    node.offset = static_cast<std::uint32_t>(storage_.children.size());
    node.size = static_cast<std::uint32_t>(pending_.size() - open.firstPending);
    storage_.children.insert(storage_.children.end(),
                             pending_.begin() + static_cast<std::ptrdiff_t>(open.firstPending),
                             pending_.end());
    pending_.resize(open.firstPending);
}

std::size_t JsonTreeBuilder::AppendText(std::string_view text) {
    const std::size_t offset = storage_.strings.size();
    storage_.strings.append(text);
    return offset;
}

void JsonTreeBuilder::StringFrom(std::size_t offset) {
    JsonNode& node = Add(JsonType::String);
    node.offset = static_cast<std::uint32_t>(offset);
    node.size = static_cast<std::uint32_t>(storage_.strings.size() - offset);
}

bool JsonTreeBuilder::KeyFrom(std::size_t offset) {
    const std::string& strings = storage_.strings;
    const std::string_view key(strings.data() + offset, strings.size() - offset);
    // Only members of the innermost open object are compared, one by one, so the cost of a key
    // grows with the members before it.
    const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(open_.back().firstPending);
    const bool repeated = std::any_of(first, pending_.end(), [&](std::uint32_t member) {
        const JsonNode& node = storage_.nodes[member];
        return std::string_view(strings.data() + node.keyOffset, node.keyLength) == key;
    });
    keyOffset_ = static_cast<std::uint32_t>(offset);
    keyLength_ = static_cast<std::uint32_t>(key.size());
    return !repeated;
}

JsonTree JsonTreeBuilder::Finish() {
    // Moves the storage out, so the builder is spent afterwards.
    return JsonTree(std::move(storage_));
}

}  // namespace platform
