// The one entry point of the window module (render/WindowModule.h).
#include "render/WindowModule.h"

extern "C" __attribute__((visibility("default"))) const render::WindowModuleApi* millstead_window_module() {
    static const render::WindowModuleApi api{render::WindowModuleVersion, &render::DisplayAvailable,
                                             &render::RunDesktop};
    return &api;
}
