/*
 * Replaces a file by writing the new contents beside it and renaming them over the old name, so
 * the rename is the single moment at which readers pass from old to new. A write runs in a fixed
 * order: create the folder, create the temporary file, write, flush, close, rename, flush the
 * folder. Writing and clearing leftovers build temporary names from the same prefix helper, which
 * must stay in step with the pattern check. Nothing is remembered between calls, and errors go
 * back through out parameters.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        // One call may take fewer bytes than offered: if 4 of 10 are written, the view shrinks to
        // the last 6 and the loop goes round again. EINTR means that a signal came before anything
        // was written, so the same bytes are offered again.
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be opened or flushed is no reason
// to report the write as failed, since the new contents are already in place.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// The name of `path`'s temporary files, but for the six characters `mkostemp` puts last.
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".";
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    // For `store.json` the prefix `.store.json.` has 12 characters, so only names of 18 whose last
    // six are letters or digits match.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
    }
    return true;
}

}  // namespace

int AtomicFile::ClearStaleTemporaries(const std::filesystem::path& path, double staleSeconds) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = TemporaryPrefix(path);
    const auto now = std::filesystem::file_time_type::clock::now();
    int cleared = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!IsTemporaryName(entry.path().filename().string(), prefix)) continue;
        std::error_code fileError;
        if (!entry.is_regular_file(fileError)) continue;
        const auto written = entry.last_write_time(fileError);
        // The age must reach the limit: with 60 seconds, a file written 20 seconds ago stays, as
        // does one dated in the future, whose age is negative.
        if (fileError || std::chrono::duration<double>(now - written).count() < staleSeconds) continue;
        if (std::filesystem::remove(entry.path(), fileError)) ++cleared;
    }
    return cleared;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "Cannot create the folder " + folder.string() + ": " + ec.message();
        return false;
    }

    // Hidden and unique, so that two writers never share a temporary file.
    const std::string name = TemporaryPrefix(path) + "XXXXXX";
    std::string temporary = (folder / name).string();
    // The six X are replaced in place, so from here `temporary` holds the real name that the
    // rename and the clean-up need.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe("Cannot create a temporary file in", folder, errno);
        return false;
    }
    auto fail = [&](const std::string& what, const std::filesystem::path& subject) {
        // Taken first, because building the message and unlinking may change errno.
        int cause = errno;
        error = Describe(what, subject, cause);
        ::unlink(temporary.c_str());
        return false;
    };
    // The data must be on the disk before the rename, or a power cut could leave the final name on
    // a file with incomplete contents.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        int cause = errno;
        ::close(fd);
        // Closing may have changed errno, and `fail` reads the cause from there.
        errno = cause;
        return fail("Cannot write", temporary);
    }
    if (::close(fd) != 0) return fail("Cannot write", temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("Cannot replace", path);
    SyncFolder(folder);
    return true;
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path, std::error_code& error) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    // The link itself is examined, not its target, so a dangling link also counts as a taken name.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside)); ++n) {
        aside = path;
        aside += ".";
        aside += std::to_string(n);
        aside += ".corrupt";
    }
    std::filesystem::rename(path, aside, error);
    return aside;
}

}  // namespace platform
