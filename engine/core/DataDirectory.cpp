#include "engine/core/DataDirectory.h"

#include <cstdlib>

namespace engine {
namespace {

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

} // namespace engine
