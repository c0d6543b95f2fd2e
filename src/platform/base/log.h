#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Log, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The one log of the game: three levels, written to standard error and a log file.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Adds a log file next to standard error; failures to open it are reported and ignored.
    static void OpenFile(const std::string& path);
    /// Lowest level written out ("log", "warning", "error", "off").
    static void SetLevel(std::string_view level);
    /// Quiet console for test runs; captures still see everything.
    static void InitForTests();
};

/// Records every log entry written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    /// Number of entries at `level` whose text contains `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
};

}  // namespace platform
