/*
 * Sends each log line to as many as three places: the active capture, the open log file and
 * standard error. The level helpers all funnel into Write, which checks each destination on its
 * own. The state is global to the process, and a capture swaps itself in on construction and puts
 * the former state back on destruction.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {
// Lets the unique_ptr close the file on reset or at exit; it is not called for a null pointer.
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
LogCapture* activeCapture = nullptr;
bool quiet = false;
std::unique_ptr<std::FILE, CloseFile> logFile;
std::string logPath;
std::string fileError;

void WriteToFile(LogLevel level, std::string_view text) {
    if (!fileError.empty()) {
        return; // said once; the lines still reach standard error
    }
    // Cleared first so that an old error code is not reported as the reason for this failure.
    errno = 0;
    // The explicit length is needed because a string_view need not end in a null. Flushing each
    // line makes a write error show up here rather than at some later line.
    const bool written = std::fprintf(logFile.get(), "%s: %.*s\n", Log::LevelName(level),
                                      static_cast<int>(text.size()), text.data()) >= 0 &&
                         std::fflush(logFile.get()) == 0;
    if (!written) {
        // A non-empty error also stops further file writes until OpenFile clears it.
        fileError = logPath + ": cannot write the log file (" +
                    (errno != 0 ? std::strerror(errno) : "write failed") + ")";
        std::fprintf(stderr, "millstead: %s\n", fileError.c_str());
    }
}
} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Dev:
        return "dev";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (activeCapture != nullptr) {
        // Only the innermost capture gets the line; an outer one resumes when the inner one ends.
        activeCapture->lines.push_back({level, std::string(text)});
    }
    if (logFile) {
        WriteToFile(level, text);
    }
    if (!quiet) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

bool Log::OpenFile(const std::string& path) {
    // Closes the former file before opening the next, and forgets its error.
    logFile.reset();
    logPath = path;
    fileError.clear();
    if (path.empty()) {
        return true;
    }
    logFile.reset(std::fopen(path.c_str(), "a"));
    // On failure the file stays null, so Write skips it and the caller learns of it from the
    // result.
    return logFile != nullptr;
}

const std::string& Log::FileError() {
    return fileError;
}

void Log::SetQuiet(bool value) {
    quiet = value;
}

// Saves the state to restore, so nested captures must end in reverse order of creation.
LogCapture::LogCapture() : previous(activeCapture), previousQuiet(quiet) {
    activeCapture = this;
    quiet = true;
}

LogCapture::~LogCapture() {
    activeCapture = previous;
    quiet = previousQuiet;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (line.level == level) {
            out.push_back(line.text);
        }
    }
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

} // namespace engine
