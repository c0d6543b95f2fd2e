#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// Seeded random generator; the same seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed), seed_(seed) {}

    void Seed(std::uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    /// The seed last given.
    std::uint64_t SeedValue() const { return seed_; }
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive] (either order of the bounds).
    float Range(float minInclusive, float maxInclusive) {
        return RangeFromBits(Next(), minInclusive, maxInclusive);
    }
    /// Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    /// The float drawn for 64 raw random bits: all zeros give `minInclusive`, all ones give
    /// `maxInclusive` exactly, and the value never decreases as the bits grow.
    static float RangeFromBits(std::uint64_t bits, float minInclusive, float maxInclusive);

private:
    std::uint64_t Next() { return engine_(); }
    std::mt19937_64 engine_;
    std::uint64_t seed_;
};

}  // namespace platform
