#pragma once
// Turns a cue's synthesis layers into mono samples. The same cue always gives
// the same samples (its noise is seeded by its name).
#include "engine/audio/SoundCue.h"

#include <vector>

namespace engine {

// Peak level is the cue's volume. A loop's end is blended into its start, so
// the samples repeat without a click.
std::vector<float> Synthesize(const SoundCue& cue, int sampleRate);

} // namespace engine
