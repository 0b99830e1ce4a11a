#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;
bool quiet = false;
std::unique_ptr<std::ofstream> logFile;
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
        activeCapture->lines.push_back({level, std::string(text)});
    }
    if (logFile) {
        *logFile << LevelName(level) << ": " << text << '\n';
        logFile->flush();
    }
    if (!quiet) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

bool Log::OpenFile(const std::string& path) {
    logFile.reset();
    if (path.empty()) {
        return true;
    }
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        return false;
    }
    logFile = std::move(file);
    return true;
}

void Log::SetQuiet(bool value) {
    quiet = value;
}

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
