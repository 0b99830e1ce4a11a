/*
 * Renders a cue to mono samples by adding each repeat of each layer into one buffer, then blending
 * the ends of a loop and scaling the result to the cue's volume. One noise source, seeded from the
 * cue's name, supplies the timing, pitch, wobble, plucked strings and hiss in turn. The order of
 * the draws is thus part of the sound: adding, removing or moving one changes everything drawn
 * after it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// A small, fast noise source; sound never draws from the game's random source.
class Noise {
public:
    // Setting the lowest bit keeps the state from being zero, where the shifts and xors of Next
    // would stay forever.
    explicit Noise(uint64_t seed) : state(seed | 1) {}
    double Next() { // -1..1
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and scales them to -1 up to
        // just under 1.
        return double(state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    uint64_t state;
};

// Mixes in one byte at a time, so the order of the letters matters and renaming a cue changes its
// noise.
uint64_t Seed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// From a to b over the layer, on a log scale (how pitch and cutoff are heard).
double Sweep(double a, double b, double progress) {
    // Halfway from 200 to 800 Hz gives 400, the same ratio on either side. An end of 0 holds the
    // start value and also avoids a zero ratio.
    return b > 0 ? a * std::pow(b / a, progress) : a;
}

// A random value in -1..1 that glides to a new target rate times a second.
class Wobble {
public:
    // Draws two noise values even at rate 0, so turning a wobble off leaves the later draws where
    // they were.
    Wobble(double rate, int sampleRate, Noise& noise)
        : step(rate / sampleRate), noise(noise), from(noise.Next()), to(noise.Next()) {}
    double Next() {
        if (step <= 0) {
            return 0;
        }
        phase += step;
        if (phase >= 1) {
            phase -= 1;
            from = to;
            to = noise.Next();
        }
        // The half cosine is flat at both ends, so the value passes from one target to the next
        // without a kink.
        const double s = 0.5 - 0.5 * std::cos(phase * std::numbers::pi);
        return from + (to - from) * s;
    }

private:
    double step, phase = 0;
    Noise& noise;
    double from, to;
};

// Chamberlin state-variable filter: low, band and high pass from one state.
class StateVariable {
public:
    void Tune(double cutoff, double resonance, int sampleRate) {
        // At 48000 samples a second, cutoffs above 8000 Hz act as 8000. The cap holds f to at most
        // 1, since the sine is then taken of pi / 6.
        const double fc = std::min(cutoff, sampleRate / 6.0);
        f = 2 * std::sin(std::numbers::pi * fc / sampleRate);
        // Resonance 0 gives a damping of 2 and 0.95 gives 0.1, which is also the floor.
        damp = std::max(0.1, 2 * (1 - resonance));
    }
    double Process(double x, SoundFilter mode) {
        low += f * band;
        const double high = x - low - damp * band;
        band += f * high;
        switch (mode) {
        case SoundFilter::LowPass:
            return low;
        case SoundFilter::BandPass:
            return band;
        case SoundFilter::HighPass:
            return high;
        case SoundFilter::None:
            break;
        }
        return x;
    }

private:
    double f = 0, damp = 2;
    double low = 0, band = 0;
};

// Pitch, cutoff and wobble change this often (samples), which the ear cannot tell from every sample.
constexpr size_t ControlRate = 16;

void RenderLayer(const SoundLayer& l, double pitch, std::vector<float>& out, size_t start, int sampleRate,
                 Noise& noise) {
    if (l.gain <= 0) {
        return; // a silent layer only sets the cue's length
    }
    const size_t count = static_cast<size_t>(l.length * sampleRate);
    // A closing ramp of 5 ms, or half the layer if that is shorter, so the layer does not break
    // off with a click.
    const size_t fade = std::min<size_t>(count / 2, static_cast<size_t>(0.005 * sampleRate));
    StateVariable filter;
    // The wobble advances once per control step, so it is given the control rate: 3000 a second at
    // 48000 samples.
    Wobble wobble(l.wobbleRate, sampleRate / static_cast<int>(ControlRate), noise);
    double carrier = 0, modulator = 0;
    // The string of a pluck: one period of noise, softened by damping.
    std::vector<double> string;
    size_t stringAt = 0;
    if (l.source == SoundSource::Pluck) {
        // The length of the ring sets the pitch: 440 Hz at 48000 samples a second takes 109
        // samples. Two is the least that leaves a neighbour to average with.
        string.resize(std::max<size_t>(2, static_cast<size_t>(sampleRate / (l.freq * pitch))));
        double soft = 0;
        for (double& s : string) {
            soft += (noise.Next() - soft) * (1 - 0.8 * l.damping);
            s = soft;
        }
    }
    const double loss = 1 - 0.01 * l.damping;
    // The factor per sample that brings the level down to 1/e, about 0.37, after decay seconds.
    const double fall = l.decay > 0 ? std::exp(-1.0 / (l.decay * sampleRate)) : 1;
    double level = 1; // the decay, once the attack is over
    double freq = l.freq * pitch, w = 0;
    // The second bound cuts off a layer that would run past the end of the buffer.
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
        if (i % ControlRate == 0) {
            const double progress = double(i) / count;
            freq = Sweep(l.freq, l.freqEnd, progress) * pitch;
            w = wobble.Next() * l.wobbleDepth;
            if (l.filter != SoundFilter::None) {
                filter.Tune(Sweep(l.cutoff, l.cutoffEnd, progress) * std::pow(2.0, 1.5 * w), l.resonance,
                            sampleRate);
            }
        }
        const double t = double(i) / sampleRate;
        double env = level;
        if (l.attack > 0 && t < l.attack) {
            env = t / l.attack;
        } else {
            // The level starts to fall only after the attack, so the envelope meets it at 1
            // without a jump.
            level *= fall;
        }
        if (i + fade >= count) {
            env *= double(count - i) / double(fade + 1);
        }
        double x = 0;
        switch (l.source) {
        case SoundSource::Noise:
            x = noise.Next();
            break;
        case SoundSource::Tone:
            // Phases are counted in cycles and wrapped to 0..1. Adding up steps keeps the wave
            // continuous while the pitch sweeps.
            carrier += freq / sampleRate;
            modulator += freq * l.fmRatio / sampleRate;
            carrier -= std::floor(carrier);
            modulator -= std::floor(modulator);
            x = std::sin(TwoPi * carrier + l.fmIndex * env * std::sin(TwoPi * modulator));
            break;
        case SoundSource::Pluck: {
            const size_t next = (stringAt + 1) % string.size();
            x = string[stringAt];
            // Averaging neighbours on each pass round the ring wears away the high partials first,
            // so the pluck grows duller as it rings.
            string[stringAt] = 0.5 * (string[stringAt] + string[next]) * loss;
            stringAt = next;
            break;
        }
        }
        if (l.filter != SoundFilter::None) {
            x = filter.Process(x, l.filter);
        }
        out[start + i] += static_cast<float>(x * env * l.gain * std::max(0.0, 1 + 0.8 * w));
    }
}

} // namespace

std::vector<float> Synthesize(const SoundCue& cue, int sampleRate) {
    const size_t total = static_cast<size_t>(std::ceil(CueLength(cue) * sampleRate));
    std::vector<float> out(total, 0.0f);
    Noise noise(Seed(cue.name));
    for (const SoundLayer& l : cue.layers) {
        for (int k = 0; k < l.repeat; ++k) {
            // Between 0 and intervalJitter, so a repeat can come late but never early.
            const double jitter = l.intervalJitter * (0.5 + 0.5 * noise.Next());
            const double at = l.delay + k * double(l.interval) + jitter;
            const double pitch = std::pow(2.0, l.pitchJitter * noise.Next() / 12);
            RenderLayer(l, pitch, out, static_cast<size_t>(at * sampleRate), sampleRate, noise);
        }
    }
    if (cue.loop) {
        // Blend the tail into the head and drop the tail.
        const size_t blend = std::min(out.size() / 4, static_cast<size_t>(0.25 * sampleRate));
        const size_t kept = out.size() - blend;
        for (size_t i = 0; i < blend; ++i) {
            const float g = float(i) / float(blend);
            // The first sample comes wholly from the tail, which is what followed the last kept
            // sample, so the wrap is continuous.
            out[i] = out[i] * g + out[kept + i] * (1 - g);
        }
        out.resize(kept);
    }
    float peak = 0;
    for (float s : out) {
        peak = std::max(peak, std::abs(s));
    }
    // Scaling comes after the blend, which can change the peak. Layer gains thus only set the
    // balance within a cue, and a silent cue stays at zero instead of dividing by it.
    if (peak > 0) {
        const float scale = cue.volume / peak;
        for (float& s : out) {
            s *= scale;
        }
    }
    return out;
}

} // namespace engine
