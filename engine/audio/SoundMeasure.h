#pragma once
// Measures of rendered sound, the way a listener's meter reads them:
// loudness after K-weighting (integrated and momentary, as broadcast meters
// give it, in LUFS), how a cue ends and how evenly a loop wraps. The synth
// sets each cue's level with them and the tests check the bank with them.
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// Below any sound: what silence measures.
constexpr double SilentLoudness = -120;

// Interleaved samples of one or more channels at a rate.
struct SoundView {
    std::span<const float> samples;
    int channels = 1;
    int rate = 48000;
    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Loudness of each 400 ms block, one every hop seconds (the first block
// starts at 0); a signal shorter than a block gives one block padded with silence.
std::vector<double> MomentaryLoudness(const SoundView& sound, double hop = 0.1);
// The loudest 400 ms, the one-shot's figure (the cue padded with silence).
double MaxMomentaryLoudness(const SoundView& sound);
// Gated integrated loudness (absolute gate -70 LUFS, relative gate -10 LU).
double IntegratedLoudness(const SoundView& sound);

// A cue's own figure: integrated over two turns of a loop, else its loudest 400 ms.
double CueLoudness(std::span<const float> mono, int rate, bool loop);

// dB of the peak of the last `seconds` against the peak of the whole (<= 0;
// SilentLoudness when the end is silent).
double EndingDrop(std::span<const float> mono, int rate, double seconds = 0.01);

// How a loop holds its level across the wrap: the loudness of `span` seconds
// before a point against the `span` after it, in dB. `wrap` is the mean
// change at points from just before the wrap to a second after it, `inside`
// the mean at points whose windows keep clear of that stretch (the loop's own
// movement). `brightWrap`/`brightInside` do the same for the share of the
// level above 1 kHz (a loop that turns dull).
struct SeamReport {
    double wrap = 0, inside = 0;
    double brightWrap = 0, brightInside = 0;
};
SeamReport MeasureSeam(std::span<const float> loopOnce, int rate, double span = 0.5);

} // namespace engine
