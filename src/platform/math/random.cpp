#include "platform/math/random.h"

#include <algorithm>

namespace platform {

// The distributions of the standard library differ between implementations, so the
// mapping from raw bits is done here to keep seeded runs identical everywhere.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::RangeFromBits(std::uint64_t bits, float minInclusive, float maxInclusive) {
    // 24 random bits over 2^24 - 1 reach both ends of [0, 1] exactly.
    const std::uint64_t top = bits >> 40;
    if (top == (1u << 24) - 1u) return maxInclusive;
    const float unit = static_cast<float>(top) / static_cast<float>((1u << 24) - 1u);
    // min + (max - min) * unit can round past either bound; the clamp keeps the range closed.
    const float value = minInclusive + (maxInclusive - minInclusive) * unit;
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace platform
