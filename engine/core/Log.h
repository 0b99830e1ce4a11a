#pragma once
// The engine log: info, warning and error lines, with a capture hook for
// tests and an optional file. The development log disappears from release builds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Dev };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Development lines exist only where MILLSTEAD_DEVLOG is defined.
    static void Dev(std::string_view text) {
#ifdef MILLSTEAD_DEVLOG
        Write(LogLevel::Dev, text);
#else
        (void)text;
#endif
    }

    static void Write(LogLevel level, std::string_view text);
    // Lines also go to this file (appended); empty path closes it.
    static bool OpenFile(const std::string& path);
    // Empty while every line reached the file; else the file and the reason of
    // the first failed write (also said once on standard error when it happens).
    static const std::string& FileError();
    // Lines are echoed to standard error unless quiet.
    static void SetQuiet(bool quiet);
    static const char* LevelName(LogLevel level);
};

// Collects every line written while it lives (nestable); used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;

private:
    friend class Log;
    std::vector<LogLine> lines;
    LogCapture* previous = nullptr;
    bool previousQuiet = false;
};

} // namespace engine
