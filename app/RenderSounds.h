#pragma once
// millstead render-sounds DIR: every cue of the sound bank as a WAV file
// named after it (a loop twice end to end) and a short mix of the game's
// sounds through the mixer, with a table of what each one measures.
#include "app/Options.h"

#include <ostream>

namespace app {

// 0 when every file was written, 1 (one line on `err`) when one could not be.
int RunRenderSounds(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
