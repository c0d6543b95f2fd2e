#pragma once

#include <filesystem>
#include <string>

namespace platform {
struct PixelBuffer;
}

namespace app {

/// The file `screenshot --out` names. The picture is written beside it under a name of this
/// process's (`PATH.partial-PID`) and renamed over it, so only a regular file (or nothing) is
/// ever replaced: a device, a folder, a FIFO or a socket there, or a link to one, is left alone.
class ScreenshotTarget {
public:
    explicit ScreenshotTarget(std::filesystem::path path) : path_(std::move(path)) {}

    /// Why the picture cannot go to the path, in words for the player; empty when it can.
    std::string Refusal() const;
    /// Removes partial pictures of this path that runs no longer alive left behind.
    void ClearStalePartials() const;
    /// Writes `picture` to the path; throws `platform::ArgumentError` with `Refusal()` when
    /// the path may not be replaced, and leaves no partial file when the write fails.
    void Save(const platform::PixelBuffer& picture) const;

    /// The partial file of process `pid`.
    std::filesystem::path PartialOf(long pid) const;

private:
    std::filesystem::path path_;
};

}  // namespace app
