#pragma once
#include "app/Options.h"

#include <iosfwd>

namespace app {

// Runs the game without a window; returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
