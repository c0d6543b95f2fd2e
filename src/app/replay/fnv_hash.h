#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace app::replay {

/// The 64-bit FNV-1a hash: the battle's state hash, the content digest and a replay file's
/// checksum are all made with it, so that each is the same on every build and machine.
class FnvHash {
public:
    void AddBytes(const char* data, std::size_t size);
    /// The eight bytes of `value`, lowest first.
    void AddInteger(std::int64_t value);
    /// `value` rounded to a whole number of `step`s, so that noise below a step is not seen.
    void AddRounded(double value, double step);
    /// The text with its terminating zero, so that "ab" + "c" and "a" + "bc" differ.
    void AddText(const std::string& text);

    std::uint64_t Value() const { return hash_; }
    /// Sixteen lower-case hex digits.
    std::string Hex() const;

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace app::replay
