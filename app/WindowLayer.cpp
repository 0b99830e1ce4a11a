#include "app/WindowLayer.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Candidates() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {render::WindowModuleFile};
    }
    const fs::path dir = self.parent_path();
    return {dir / render::WindowModuleFile,
            (dir / MILLSTEAD_WINDOW_MODULE_INSTALLED / render::WindowModuleFile).lexically_normal()};
}

const render::WindowModuleApi& Load() {
    const std::vector<fs::path> places = Candidates();
    std::error_code ec;
    for (const fs::path& place : places) {
        if (!fs::exists(place, ec)) {
            continue;
        }
        // Every symbol bound now: a module that does not fit this executable
        // fails here, with the symbol named, not in the middle of a frame.
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            throw std::runtime_error("cannot load the window layer " + place.string() + ": " + dlerror());
        }
        using Entry = const render::WindowModuleApi* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, render::WindowModuleEntry));
        const render::WindowModuleApi* api = entry != nullptr ? entry() : nullptr;
        if (api == nullptr || api->version != render::WindowModuleVersion) {
            throw std::runtime_error("the window layer " + place.string() +
                                     " belongs to another build of the game (reinstall or rebuild it)");
        }
        // Kept loaded until the process ends: the window's threads and
        // callbacks live in it.
        return *api;
    }
    std::string looked;
    for (const fs::path& place : places) {
        looked += (looked.empty() ? "" : ", ") + place.string();
    }
    throw std::runtime_error("the window layer is missing (looked for " + looked + ")");
}

} // namespace

const render::WindowModuleApi& WindowLayer() {
    static const render::WindowModuleApi& api = Load();
    return api;
}

} // namespace app
