#include "app/screenshot_target.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/render/pixel_buffer.h"
#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

/// A process that has ended: its id names no running process (until the system reuses it).
long DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

// Whatever is at the path that is not a regular file stays as it was, and no partial picture
// is left beside it; the message says what is there.
TEST(ScreenshotTarget, RefusesAnythingButARegularFileAndLeavesItAlone) {
    TempDir root;
    fs::create_directory(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (root / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_directory_symlink(root / "folder", root / "link-to-folder");
    fs::create_symlink(root / "fifo", root / "link-to-fifo");
    struct Case {
        fs::path path;
        std::string said;
        fs::file_type kept;
    };
    const std::vector<Case> cases = {
        {root / "folder", "is a folder; name the PNG file to write", fs::file_type::directory},
        {root / "fifo", "exists and is not a regular file", fs::file_type::fifo},
        {root / "socket", "exists and is not a regular file", fs::file_type::socket},
        {root / "link-to-folder", "is a folder", fs::file_type::symlink},
        {root / "link-to-fifo", "exists and is not a regular file", fs::file_type::symlink},
        {"/dev/null", "exists and is not a regular file", fs::file_type::character},
        {root / "missing" / "shot.png", "the folder " + (root / "missing").string() + " does not exist",
         fs::file_type::not_found},
    };
    const platform::PixelBuffer picture(2, 2);
    for (const Case& c : cases) {
        const app::ScreenshotTarget target(c.path);
        EXPECT_NE(target.Refusal().find(c.said), std::string::npos) << c.path << ": " << target.Refusal();
        EXPECT_THROW(target.Save(picture), platform::ArgumentError) << c.path;
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.kept) << c.path;
        std::error_code none;
        EXPECT_FALSE(fs::exists(target.PartialOf(static_cast<long>(::getpid())), none)) << c.path;
    }
    EXPECT_TRUE(fs::is_empty(root / "folder"));
    ::close(listening);
}

// A picture written over an older one; partial pictures of runs that died are cleared, those of
// a run still going (and other files) are not.
TEST(ScreenshotTarget, ReplacesARegularFileAndClearsOnlyDeadRunsPartials) {
    TempDir root;
    const fs::path shot = root / "shot.png";
    testsupport::WriteFile(shot, "an older picture");
    const app::ScreenshotTarget target(shot);
    const fs::path dead = target.PartialOf(DeadPid());
    const fs::path alive = target.PartialOf(static_cast<long>(::getppid()));
    testsupport::WriteFile(dead, "killed before its rename");
    testsupport::WriteFile(alive, "another run, still writing");
    testsupport::WriteFile(root / "other.png.partial-1", "not this picture's");
    EXPECT_EQ(target.Refusal(), "");
    target.Save(platform::PixelBuffer(2, 2));
    EXPECT_EQ(testsupport::ReadFile(shot).substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(root / "other.png.partial-1"));
}

}  // namespace
