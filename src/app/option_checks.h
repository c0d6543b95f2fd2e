#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

namespace app {

/// Checks of the numbers the command line takes, refusing in words ("must be at least 1")
/// what would otherwise be wrapped, overflowed or told as a range of the largest double.
class OptionChecks {
public:
    /// The largest seed any command takes: a run's seeds count up from it without wrapping.
    static constexpr std::uint64_t kMaxSeed =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    /// The largest side of a window or a picture, in pixels.
    static constexpr int kMaxSide = 8192;

    /// A whole number from `min` to `max`.
    static CLI::Validator WholeNumber(long long min, long long max = std::numeric_limits<int>::max());
    /// A seed: a whole number from 0 to `kMaxSeed`.
    static CLI::Validator Seed();
    /// A finite number of seconds above 0.
    static CLI::Validator Seconds();
    /// WIDTHxHEIGHT, each side from 1 to `kMaxSide`.
    static CLI::Validator Size();

    /// Why `text` is not a whole number from `min` to `max`; empty when it is.
    static std::string WholeNumberFault(const std::string& text, long long min, long long max);
    /// Reads WIDTHxHEIGHT into `width` and `height`; false (leaving them) when it is not one.
    static bool ParseSize(const std::string& text, int& width, int& height);
};

}  // namespace app
