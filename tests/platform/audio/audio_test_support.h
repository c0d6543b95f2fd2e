#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

/// Points SDL's audio at a driver for as long as it lives: "disk" records the mix into `file`
/// (raw 16-bit stereo at 44.1 kHz), "dummy" plays into nothing.
class AudioDriver {
public:
    explicit AudioDriver(const std::string& driver, const std::filesystem::path& file = {}) {
        ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        if (!file.empty()) ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~AudioDriver() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

/// A recorded mix: 16-bit stereo frames at 44.1 kHz.
class RecordedMix {
public:
    static constexpr double kRate = 44100.0;

    explicit RecordedMix(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            samples_.push_back(frame[0] / 32768.0f);
            samples_.push_back(frame[1] / 32768.0f);
        }
    }
    double Seconds() const { return static_cast<double>(samples_.size()) / 2.0 / kRate; }
    /// The loudest sample between two times (either channel).
    float Peak(double from, double to) const {
        float peak = 0.0f;
        for (std::size_t i = Index(from); i < Index(to); ++i) peak = std::max(peak, std::abs(samples_[i]));
        return peak;
    }
    /// Root mean square of both channels between two times.
    float Rms(double from, double to) const {
        double sum = 0.0;
        const std::size_t a = Index(from), b = Index(to);
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
        return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
    }
    /// Peak of the left and of the right channel over the whole mix.
    std::array<float, 2> ChannelPeaks() const {
        std::array<float, 2> peaks{};
        for (std::size_t i = 0; i < samples_.size(); ++i)
            peaks[i % 2] = std::max(peaks[i % 2], std::abs(samples_[i]));
        return peaks;
    }

private:
    std::size_t Index(double seconds) const {
        const auto frame = static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
        return std::min(frame * 2, samples_.size());
    }
    std::vector<float> samples_;
};

}  // namespace testsupport
