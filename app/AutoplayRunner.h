#pragma once
#include "app/Options.h"

#include <iosfwd>

namespace app {

// Plays the mission chain headless with the bot; 0 when it got to the end
// (or to --until-mission), 1 with one line on `err` when it could not.
int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
