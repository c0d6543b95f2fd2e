#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// The JSON pointer of the value being read, kept as a chain of parts on the stack: each part
/// refers to its parent, and the text is only spelled out (`ToString`) when a fault needs it.
/// A part must not outlive its parent, nor the key text it names.
class JsonPath {
public:
    /// The whole document ("").
    JsonPath() = default;
    /// A pointer already spelled out.
    explicit JsonPath(const std::string& pointer) : prefix_(&pointer) {}
    explicit JsonPath(std::string&&) = delete;
    /// A member of the value at `parent`.
    JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
    /// An element of the array at `parent`.
    JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}

    /// The pointer as RFC 6901 writes it.
    std::string ToString() const;

private:
    void AppendTo(std::string& pointer) const;

    const JsonPath* parent_ = nullptr;
    const std::string* prefix_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

}  // namespace platform
