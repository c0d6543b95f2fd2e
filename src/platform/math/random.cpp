#include "platform/math/random.h"

namespace platform {

// The distributions of the standard library differ between implementations, so the
// mapping from raw bits is done here to keep seeded runs identical everywhere.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 random bits over 2^24 - 1 reach both ends of the range exactly.
    const float unit = static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1u);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

}  // namespace platform
