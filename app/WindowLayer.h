#pragma once
// Finds and loads the window module (render/WindowModule.h) the first time a
// window is wanted.
#include "render/WindowModule.h"

namespace app {

// The module beside the executable (a build tree) or in the installed
// library folder. Throws std::runtime_error naming the file and the reason
// when it is missing, cannot be loaded or is of another build.
const render::WindowModuleApi& WindowLayer();

} // namespace app
