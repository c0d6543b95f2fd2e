/*
 * Feeds every kind of value into one running hash byte by byte, so the order of calls matters.
 */
#include "app/replay/fnv_hash.h"

#include <cmath>
#include <cstdio>

namespace app::replay {

namespace {

constexpr std::uint64_t kPrime = 0x100000001B3ull;

}  // namespace

void FnvHash::AddBytes(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // Without the cast, a negative char would sign-extend and flip the upper bits too.
        hash_ ^= static_cast<unsigned char>(data[i]);
        hash_ *= kPrime;
    }
}

void FnvHash::AddInteger(std::int64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Shifting makes the byte order independent of the machine's endianness.
        hash_ ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFFu;
        hash_ *= kPrime;
    }
}

void FnvHash::AddRounded(double value, double step) {
    // With step 0.001, 1.2346 becomes 1235.
    AddInteger(static_cast<std::int64_t>(std::llround(value / step)));
}

void FnvHash::AddText(const std::string& text) {
    AddBytes(text.data(), text.size() + 1);
}

std::string FnvHash::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

}  // namespace app::replay
