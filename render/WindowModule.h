#pragma once
// The window layer (SDL, GL, the sound device and every library they pull in)
// is a module the game loads only when it opens a window: a headless run,
// a test or the bot never loads them. The game executable exports its own
// symbols, which the module's engine calls bind to.
#include "render/Desktop.h"

namespace render {

struct WindowModuleApi {
    int version;
    bool (*displayAvailable)();
    int (*runDesktop)(engine::World& world, const DesktopOptions& options);
};

// Raised whenever WindowModuleApi or DesktopOptions change shape, so a stale
// module is refused instead of called.
inline constexpr int WindowModuleVersion = 1;
inline constexpr const char* WindowModuleEntry = "millstead_window_module";
inline constexpr const char* WindowModuleFile = "millstead-window.so";

} // namespace render

extern "C" const render::WindowModuleApi* millstead_window_module();
