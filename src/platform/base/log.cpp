/*
 * Passes each message to the live captures and then to one shared spdlog logger. Info, Warning and
 * Error all go through Write. The level threshold belongs to the logger, so SetLevel quiets the
 * console and the log file but leaves captures untouched.
 */
#include "platform/base/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    // Not owned: a capture adds its own address when constructed and removes it when destroyed.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so code that runs before main can log too.
    static LogState state = [] {
        LogState s;
        s.logger = std::make_shared<spdlog::logger>("siegeball",
                                                    std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s.logger->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once; info lines may wait in the file's buffer.
        s.logger->flush_on(spdlog::level::warn);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Log, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // The text is copied because the view may not outlive this call.
    for (LogCapture* capture : state.captures) capture->entries_.push_back({level, std::string(message)});
    // Passed as an argument rather than as the format string, so braces in a message print as they
    // are.
    state.logger->log(ToSpd(level), "{}", message);
}

void Log::OpenFile(const std::string& path) {
    try {
        // The `true` truncates, so opening an existing file discards its old content.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().logger->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes to the sinks already in place, as the new one was not added.
        Warning(std::string("Cannot open the log file ") + path + ": " + e.what());
    }
}

void Log::SetLevel(std::string_view level) {
    auto& logger = *State().logger;
    // A name not tested here, "log" included, ends up at info.
    if (level == "warning")
        logger.set_level(spdlog::level::warn);
    else if (level == "error")
        logger.set_level(spdlog::level::err);
    else if (level == "off")
        logger.set_level(spdlog::level::off);
    else
        logger.set_level(spdlog::level::info);
}

void Log::InitForTests() {
    SetLevel("error");
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(State().captures, this);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

}  // namespace platform
