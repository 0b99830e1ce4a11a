#include "engine/audio/Synth.h"

#include "engine/audio/SoundMeasure.h"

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
// In a loop the targets repeat with the loop (a whole number of them per
// turn), so the wobble's statistics are the same on both sides of the wrap.
class Wobble {
public:
    Wobble(double rate, int controlRate, double period, Noise& noise) : step(rate / controlRate) {
        if (step <= 0) {
            return;
        }
        const size_t count = period > 0 ? std::max<size_t>(1, size_t(std::lround(rate * period))) : 0;
        if (count > 0) {
            step = double(count) / (period * controlRate);
            targets.resize(count);
        } else {
            targets.resize(2);
        }
        for (double& t : targets) {
            t = noise.Next();
        }
        periodic = count > 0;
        noiseSource = &noise;
    }
    double Next() {
        if (step <= 0) {
            return 0;
        }
        const size_t n = targets.size();
        const double s = 0.5 - 0.5 * std::cos(phase * std::numbers::pi);
        const double value = targets[at] + (targets[(at + 1) % n] - targets[at]) * s;
        phase += step;
        if (phase >= 1) {
            phase -= 1;
            if (periodic) {
                at = (at + 1) % n;
            } else {
                targets[0] = targets[1];
                targets[1] = noiseSource->Next();
            }
        }
        return value;
    }

private:
    double step, phase = 0;
    std::vector<double> targets;
    size_t at = 0;
    bool periodic = false;
    Noise* noiseSource = nullptr;
};

// sin(2 pi cycles) from a table: the tones' two sines a sample were a third
// of the start-up's synthesis, and the table's error lies some 130 dB down.
constexpr size_t SineSize = 4096;

const std::vector<double>& SineTable() {
    static const std::vector<double> table = [] {
        std::vector<double> t(SineSize + 1);
        for (size_t i = 0; i <= SineSize; ++i) {
            t[i] = std::sin(TwoPi * double(i) / SineSize);
        }
        return t;
    }();
    return table;
}

inline double SineOfCycles(const std::vector<double>& table, double cycles) {
    // The whole turns off without a call to floor (the phase may be negative under FM).
    const auto whole = static_cast<int64_t>(cycles);
    double fraction = cycles - static_cast<double>(whole);
    fraction += fraction < 0 ? 1 : 0;
    const double at = fraction * SineSize;
    const size_t i = std::min(static_cast<size_t>(at), SineSize - 1);
    return table[i] + (table[i + 1] - table[i]) * (at - double(i));
}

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

// Where a layer's samples go: a buffer, read round from its start when wrap
// is set (a loop's events, so none falls in its blend and none is cut).
struct Target {
    std::vector<float>& samples;
    size_t wrap = 0;
    void Add(size_t at, float x) const {
        if (wrap > 0) {
            samples[at % wrap] += x;
        } else if (at < samples.size()) {
            samples[at] += x;
        }
    }
};

// A layer's level at each of its samples: the attack, then the decay, and a
// smooth fall to silence over its release, whatever level it then holds.
class Envelope {
public:
    Envelope(const SoundLayer& l, size_t samples, int rate)
        : attack(l.attack), count(samples), sampleRate(rate),
          release(std::max<size_t>(1, std::min(samples / 2, static_cast<size_t>(l.release * rate)))),
          fall(l.decay > 0 ? std::exp(-1.0 / (l.decay * rate)) : 1) {}
    // Sample by sample, in order.
    double At(size_t i) {
        const double t = double(i) / sampleRate;
        double env = level;
        if (attack > 0 && t < attack) {
            env = t / attack;
        } else {
            level *= fall;
        }
        if (i + release >= count) {
            const double left = double(count - i) / double(release + 1);
            env *= 0.5 - 0.5 * std::cos(std::numbers::pi * left);
        }
        return env;
    }

private:
    double attack; // not a float: the samples written are floats, so a float here is read again each sample
    size_t count;
    int sampleRate;
    size_t release;
    double fall;
    double level = 1; // the decay, once the attack is over
};

// What a layer sounds before its filter: noise, an FM tone or a plucked string.
class LayerSource {
public:
    LayerSource(const SoundLayer& layer, double pitch, int rate, Noise& source)
        : l(layer), sampleRate(rate), noise(source), sine(SineTable()), loss(1 - 0.01 * layer.damping) {
        if (l.source == SoundSource::Pluck) {
            // The string of a pluck: one period of noise, softened by damping.
            string.resize(std::max<size_t>(2, static_cast<size_t>(sampleRate / (l.freq * pitch))));
            double soft = 0;
            for (double& s : string) {
                soft += (noise.Next() - soft) * (1 - 0.8 * l.damping);
                s = soft;
            }
        }
    }
    // The next sample at freq; env deepens a tone's modulation with its level.
    double Next(double freq, double env) {
        switch (l.source) {
        case SoundSource::Noise:
            return noise.Next();
        case SoundSource::Tone:
            carrier += freq / sampleRate;
            modulator += freq * l.fmRatio / sampleRate;
            carrier -= carrier >= 1 ? std::floor(carrier) : 0;
            modulator -= modulator >= 1 ? std::floor(modulator) : 0;
            return SineOfCycles(sine, carrier + l.fmIndex * env * SineOfCycles(sine, modulator) / TwoPi);
        case SoundSource::Pluck: {
            const size_t next = (stringAt + 1) % string.size();
            const double x = string[stringAt];
            string[stringAt] = 0.5 * (string[stringAt] + string[next]) * loss;
            stringAt = next;
            return x;
        }
        }
        return 0;
    }

private:
    const SoundLayer& l;
    int sampleRate;
    Noise& noise;
    const std::vector<double>& sine;
    double carrier = 0, modulator = 0;
    std::vector<double> string;
    size_t stringAt = 0;
    double loss;
};

// period > 0: the layer spans a loop of that many seconds, and its wobble repeats with it.
void RenderLayer(const SoundLayer& l, double pitch, double period, const Target& out, size_t start,
                 int sampleRate, Noise& noise) {
    if (l.gain <= 0) {
        return; // a silent layer only sets the cue's length
    }
    const size_t count = static_cast<size_t>(l.length * sampleRate);
    Envelope envelope(l, count, sampleRate);
    StateVariable filter;
    Wobble wobble(l.wobbleRate, sampleRate / static_cast<int>(ControlRate), period, noise);
    LayerSource source(l, pitch, sampleRate, noise);
    double freq = l.freq * pitch, w = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i % ControlRate == 0) {
            const double progress = double(i) / count;
            freq = Sweep(l.freq, l.freqEnd, progress) * pitch;
            w = wobble.Next() * l.wobbleDepth;
            if (l.filter != SoundFilter::None) {
                filter.Tune(Sweep(l.cutoff, l.cutoffEnd, progress) * std::pow(2.0, 1.5 * w), l.resonance,
                            sampleRate);
            }
        }
        const double env = envelope.At(i);
        double x = source.Next(freq, env);
        if (l.filter != SoundFilter::None) {
            x = filter.Process(x, l.filter);
        }
        out.Add(start + i, static_cast<float>(x * env * l.gain * std::max(0.0, 1 + 0.8 * w)));
    }
}

// A layer that sounds through the whole loop (a bed), rather than events in it.
bool Spans(const SoundLayer& l, double length) {
    return l.delay == 0 && l.repeat == 1 && l.length >= length - 0.001;
}

// A steady tone repeats exactly when it makes whole cycles in a turn: its end
// then simply goes on into its start, with nothing to blend.
bool Periodic(const SoundLayer& l) {
    return l.source == SoundSource::Tone && l.freqEnd == 0 && l.decay == 0 && l.filter == SoundFilter::None;
}

SoundLayer Tuned(SoundLayer l, double period) {
    const double cycles = std::max(1.0, std::round(l.freq * period));
    const double modulator = std::round(l.freq * l.fmRatio * period);
    l.freq = static_cast<float>(cycles / period);
    l.fmRatio = static_cast<float>(modulator / cycles);
    return l;
}

double Pitch(const SoundLayer& l, int repeat, Noise& noise) {
    double semitones = l.pitchJitter * noise.Next();
    if (!l.notes.empty()) {
        semitones += l.notes[size_t(repeat) % l.notes.size()];
    }
    return std::pow(2.0, semitones / 12);
}

std::vector<float> RenderOneShot(const SoundCue& cue, int sampleRate, Noise& noise) {
    std::vector<float> out(static_cast<size_t>(std::ceil(CueLength(cue) * sampleRate)), 0.0f);
    for (const SoundLayer& l : cue.layers) {
        for (int k = 0; k < l.repeat; ++k) {
            const double jitter = l.intervalJitter * (0.5 + 0.5 * noise.Next());
            const double at = l.delay + k * double(l.interval) + jitter;
            RenderLayer(l, Pitch(l, k, noise), 0, {out}, static_cast<size_t>(at * sampleRate), sampleRate,
                        noise);
        }
    }
    return out;
}

// A loop is one turn of `period` samples. Beds are made a blend longer and
// their overhang crossfaded into their head at equal power (noise that does
// not repeat keeps its level through the blend); steady tones just go on;
// events are laid round the turn, so the blend never touches them.
std::vector<float> RenderLoop(const SoundCue& cue, int sampleRate, Noise& noise) {
    const double length = CueLength(cue);
    const size_t total = static_cast<size_t>(std::ceil(length * sampleRate));
    const size_t blend = LoopBlendSamples(cue, sampleRate);
    const size_t period = total - blend;
    const double seconds = double(period) / sampleRate;
    std::vector<float> steady(total, 0.0f), bed(total, 0.0f), events(period, 0.0f);
    for (const SoundLayer& l : cue.layers) {
        if (Spans(l, length)) {
            const bool periodic = Periodic(l);
            RenderLayer(periodic ? Tuned(l, seconds) : l, 1, seconds, {periodic ? steady : bed}, 0,
                        sampleRate, noise);
            continue;
        }
        for (int k = 0; k < l.repeat; ++k) {
            const double jitter = l.intervalJitter * (0.5 + 0.5 * noise.Next());
            const double at = l.delay + k * double(l.interval) + jitter;
            RenderLayer(l, Pitch(l, k, noise), 0, {events, period}, static_cast<size_t>(at * sampleRate),
                        sampleRate, noise);
        }
    }
    std::vector<float> out(period);
    for (size_t i = 0; i < period; ++i) {
        float x = events[i];
        if (i < blend) {
            const double angle = 0.5 * std::numbers::pi * (double(i) + 0.5) / double(blend);
            x += steady[period + i];
            x += static_cast<float>(bed[i] * std::sin(angle) + bed[period + i] * std::cos(angle));
        } else {
            x += steady[i] + bed[i];
        }
        out[i] = x;
    }
    return out;
}

} // namespace

size_t LoopBlendSamples(const SoundCue& cue, int sampleRate) {
    const size_t total = static_cast<size_t>(std::ceil(CueLength(cue) * sampleRate));
    return std::min(total / 4, static_cast<size_t>(cue.blend * sampleRate));
}

std::vector<float> Synthesize(const SoundCue& cue, int sampleRate) {
    Noise noise(Seed(cue.name));
    std::vector<float> out =
        cue.loop ? RenderLoop(cue, sampleRate, noise) : RenderOneShot(cue, sampleRate, noise);
    // Level by loudness, as it is heard, not by peak; a cue that cannot reach
    // its loudness under the ceiling stops there (and measures short of it).
    const double measured = CueLoudness(out, sampleRate, cue.loop);
    float peak = 0;
    for (float s : out) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak <= 0 || measured <= SilentLoudness) {
        return out;
    }
    const double scale = std::min(std::pow(10.0, (cue.loudness - measured) / 20), PeakCeiling / double(peak));
    for (float& s : out) {
        s = static_cast<float>(s * scale);
    }
    return out;
}

} // namespace engine
