/*
 * Puts a finished picture at a chosen path so that a failed write leaves nothing half-done under
 * that name. Save asks Refusal first, then clears leftovers of dead processes, writes the PNG to a
 * partial file and renames it over the target. The process id in the partial name lets later runs
 * tell a live writer's file from an abandoned one.
 */
#include "app/screenshot_target.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/base/error.h"
#include "platform/render/pixel_buffer.h"

namespace app {
namespace {

/// True while a process of that id runs (or cannot be told apart from one that does).
bool Running(long pid) {
    // Signal 0 delivers nothing and just checks the process. A failure such as EPERM still means
    // it exists, so its partial file is kept.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

/// The process id at the end of a partial file's name, or -1 when the name is not one.
long PidOfPartial(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
    long pid = 0;
    for (char c : name.substr(prefix.size())) {
        // Checked before the digit is appended, so the result is at most 1000000009 and fits a
        // 32-bit `pid_t`; "12x" gives -1.
        if (c < '0' || c > '9' || pid > 100000000) return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace

std::string ScreenshotTarget::Refusal() const {
    const std::string shown = path_.string();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path_, error);
    if (std::filesystem::is_directory(status))
        return shown + " is a folder; name the PNG file to write, e.g. " +
               (path_ / "screenshot.png").string();
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return shown + " exists and is not a regular file (a device, FIFO or socket); it is left as it is";
    // A bare "shot.png" has no parent path, and an empty path would not pass as a folder.
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error))
        return "cannot write " + shown + ": the folder " + folder.string() + " does not exist";
    return {};
}

std::filesystem::path ScreenshotTarget::PartialOf(long pid) const {
    // `+=` extends the file name where `/=` would add a folder: "a.png" and 42 give
    // "a.png.partial-42". ClearStalePartials builds the same suffix, so change both together.
    std::filesystem::path partial = path_;
    partial += ".partial-" + std::to_string(pid);
    return partial;
}

void ScreenshotTarget::ClearStalePartials() const {
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    const std::string prefix = path_.filename().string() + ".partial-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const long pid = PidOfPartial(entry.path().filename().string(), prefix);
        // To `kill`, zero and negative ids mean process groups, so they must be dropped before
        // Running is asked.
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || Running(pid)) continue;
        if (!entry.is_regular_file(error)) continue;
        std::filesystem::remove(entry.path(), error);
    }
}

void ScreenshotTarget::Save(const platform::PixelBuffer& picture) const {
    if (const std::string refusal = Refusal(); !refusal.empty()) throw platform::ArgumentError(refusal);
    ClearStalePartials();
    const std::filesystem::path partial = PartialOf(static_cast<long>(::getpid()));
    try {
        picture.SavePng(partial.string());
        std::filesystem::rename(partial, path_);
    } catch (...) {
        std::error_code ignored;
        // The error code overload does not throw over a failed removal, so the caller gets the
        // original exception.
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace app
