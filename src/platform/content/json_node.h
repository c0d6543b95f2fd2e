#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// The kinds of JSON value, with numbers kept apart the way the JSON library keeps them:
/// negative whole numbers, other whole numbers, and the rest.
enum class JsonType : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

/// One value of a `JsonTree`, as stored.
struct JsonNode {
    JsonType type = JsonType::Null;
    bool boolean = false;
    /// The key naming it in its object (offset and length in `JsonStorage::strings`).
    std::uint32_t keyOffset = 0;
    std::uint32_t keyLength = 0;
    /// Strings: offset and length in `JsonStorage::strings`. Arrays and objects: the first
    /// child's place in `JsonStorage::children` and the number of children.
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    union {
        long long integer = 0;
        unsigned long long unsignedInteger;
        double number;
    };
};

/// The values of a `JsonTree`: node 0 is the root; every container's children are listed
/// together, in document order, in `children`; all text sits in `strings`.
struct JsonStorage {
    std::vector<JsonNode> nodes;
    std::vector<std::uint32_t> children;
    std::string strings;
};

}  // namespace platform
