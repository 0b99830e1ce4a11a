#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace app {

// Runs the game without a window; returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
