#pragma once
// Turns a cue's synthesis layers into mono samples. The same cue always gives
// the same samples (its noise is seeded by its name).
#include "engine/audio/SoundCue.h"

#include <cstddef>
#include <vector>

namespace engine {

// No cue peaks above this, whatever its loudness asks.
constexpr double PeakCeiling = 0.9;

// Samples at the cue's loudness (SoundMeasure's CueLoudness). A loop is one
// turn that repeats without a seam.
std::vector<float> Synthesize(const SoundCue& cue, int sampleRate);

// How much of a loop's length goes into blending its end into its start.
size_t LoopBlendSamples(const SoundCue& cue, int sampleRate);

} // namespace engine
