#include "engine/core/DataDirectory.h"

#include <atomic>
#include <cstdlib>

namespace engine {
namespace {

std::atomic<uint64_t> dataWrites{0};

std::filesystem::path& OverridePath() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path FromEnvironment() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore an empty or relative value.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "millstead";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "millstead";
    }
    // No home at all (a bare container): fall back to the working directory.
    return std::filesystem::current_path() / ".millstead";
}

} // namespace

void SetDataDirectory(const std::filesystem::path& path) {
    OverridePath() = path;
}

std::filesystem::path DataDirectoryPath() {
    const auto& overridden = OverridePath();
    return overridden.empty() ? FromEnvironment() : overridden;
}

std::filesystem::path DataDirectory() {
    std::filesystem::path path = DataDirectoryPath();
    std::filesystem::create_directories(path);
    return path;
}

void CountDataWrite() {
    dataWrites.fetch_add(1, std::memory_order_relaxed);
}

uint64_t DataWriteCount() {
    return dataWrites.load(std::memory_order_relaxed);
}

} // namespace engine
