#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/temp_dir.h"

extern char** environ;

namespace testsupport {

/// The built `siegeball` executable, started as a player would start it, with this process's
/// environment changed by `env` (an empty value removes the variable).
class SiegeballProcess {
public:
    /// An environment with no display (so `play` runs headless) and the game's data, state and
    /// settings in folders below `root`.
    static std::map<std::string, std::string> Headless(const std::filesystem::path& root) {
        return {{"XDG_DATA_HOME", (root / "data").string()},
                {"XDG_STATE_HOME", (root / "state").string()},
                {"XDG_CONFIG_HOME", (root / "config").string()},
                {"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""},
                {"SDL_VIDEODRIVER", ""}};
    }

    /// Standard output goes to `output`, standard error to `errors` (none: thrown away).
    SiegeballProcess(std::vector<std::string> args, const std::map<std::string, std::string>& env,
                     const std::filesystem::path& output, const std::filesystem::path& errors = {})
        : output_(output), errors_(errors) {
        std::map<std::string, std::string> merged;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const auto eq = entry.find('=');
            if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [name, value] : env) {
            if (value.empty()) {
                merged.erase(name);
            } else {
                merged[name] = value;
            }
        }
        for (const auto& [name, value] : merged) envStrings_.push_back(name + "=" + value);
        args.insert(args.begin(), SIEGEBALL_EXECUTABLE);
        args_ = std::move(args);
        std::vector<char*> argv;
        for (std::string& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : envStrings_) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errors_.empty() ? "/dev/null" : errors_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, SIEGEBALL_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SiegeballProcess() {
        if (pid_ > 0 && !waited_) Wait();
    }
    SiegeballProcess(const SiegeballProcess&) = delete;
    SiegeballProcess& operator=(const SiegeballProcess&) = delete;

    /// The exit status (-1 when it could not be started or did not exit normally).
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t Pid() const { return pid_; }
    std::string Output() const { return ReadFile(output_); }
    std::string Errors() const { return errors_.empty() ? std::string() : ReadFile(errors_); }

private:
    std::vector<std::string> args_;
    std::vector<std::string> envStrings_;
    std::filesystem::path output_;
    std::filesystem::path errors_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

}  // namespace testsupport
