#pragma once
#include "app/Options.h"

namespace app {

// Opens the game in a window; returns the process exit code (2 without a display).
int RunDesktopGame(const Options& options);

} // namespace app
