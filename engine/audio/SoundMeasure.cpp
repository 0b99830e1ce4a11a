#include "engine/audio/SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace engine {
namespace {

constexpr double BlockSeconds = 0.4;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of K-weighting (a high shelf for the head, a high pass under
// 40 Hz), from their analog prototypes so any sample rate gets the same curve.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad RumbleCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(double f0, int rate) {
    const double w = 2 * std::numbers::pi * f0 / rate, alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Running sums of K-weighted power summed over channels, one more entry than frames.
// `splitHz` > 0 keeps only what lies above it.
std::vector<double> PowerSums(const SoundView& s, double splitHz = 0) {
    const size_t frames = s.frames();
    std::vector<double> sums(frames + 1, 0.0);
    for (int c = 0; c < s.channels; ++c) {
        Biquad shelf = Shelf(s.rate), cut = RumbleCut(s.rate),
               split = HighPass(splitHz > 0 ? splitHz : 1, s.rate);
        double total = 0;
        for (size_t i = 0; i < frames; ++i) {
            double y = cut.Process(shelf.Process(s.samples[i * size_t(s.channels) + size_t(c)]));
            if (splitHz > 0) {
                y = split.Process(y);
            }
            total += y * y;
            sums[i + 1] += total;
        }
    }
    return sums;
}

double ToLufs(double meanPower) {
    return meanPower > 1e-12 ? -0.691 + 10 * std::log10(meanPower) : SilentLoudness;
}

// Mean power of blocks of `block` frames, one every `hop` frames.
std::vector<double> BlockPowers(const std::vector<double>& sums, size_t block, size_t hop) {
    std::vector<double> out;
    const size_t frames = sums.size() - 1;
    if (frames < block) {
        out.push_back(sums.back() / double(block)); // padded with silence
        return out;
    }
    for (size_t at = 0; at + block <= frames; at += std::max<size_t>(1, hop)) {
        out.push_back((sums[at + block] - sums[at]) / double(block));
    }
    return out;
}

std::vector<float> Padded(std::span<const float> mono, size_t before, size_t after) {
    std::vector<float> out(before + mono.size() + after, 0.0f);
    std::copy(mono.begin(), mono.end(), out.begin() + std::ptrdiff_t(before));
    return out;
}

} // namespace

std::vector<double> MomentaryLoudness(const SoundView& sound, double hop) {
    const auto powers =
        BlockPowers(PowerSums(sound), size_t(BlockSeconds * sound.rate), size_t(hop * sound.rate));
    std::vector<double> out;
    out.reserve(powers.size());
    for (double p : powers) {
        out.push_back(ToLufs(p));
    }
    return out;
}

double MaxMomentaryLoudness(const SoundView& sound) {
    const auto levels = MomentaryLoudness(sound, 0.01);
    return levels.empty() ? SilentLoudness : *std::max_element(levels.begin(), levels.end());
}

double IntegratedLoudness(const SoundView& sound) {
    const auto powers = BlockPowers(PowerSums(sound), size_t(BlockSeconds * sound.rate),
                                    size_t(BlockSeconds / 4 * sound.rate));
    auto gatedMean = [&powers](double gate) {
        double sum = 0;
        int count = 0;
        for (double p : powers) {
            if (ToLufs(p) > gate) {
                sum += p;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) {
        return SilentLoudness;
    }
    return ToLufs(gatedMean(ToLufs(absolute) - 10));
}

double CueLoudness(std::span<const float> mono, int rate, bool loop) {
    if (loop) {
        std::vector<float> twice(mono.begin(), mono.end());
        twice.insert(twice.end(), mono.begin(), mono.end());
        return IntegratedLoudness({twice, 1, rate});
    }
    // Silence on both sides, so the loudest block may hold the whole cue.
    const size_t pad = size_t(BlockSeconds * rate);
    const auto padded = Padded(mono, pad, pad);
    return MaxMomentaryLoudness({padded, 1, rate});
}

double EndingDrop(std::span<const float> mono, int rate, double seconds) {
    const size_t tail = std::min(mono.size(), size_t(seconds * rate));
    auto peakOf = [](std::span<const float> part) {
        float peak = 0;
        for (float s : part) {
            peak = std::max(peak, std::abs(s));
        }
        return double(peak);
    };
    const double whole = peakOf(mono), end = peakOf(mono.last(tail));
    if (whole <= 0) {
        return 0;
    }
    return end > 0 ? std::min(0.0, 20 * std::log10(end / whole)) : SilentLoudness;
}

SeamReport MeasureSeam(std::span<const float> loopOnce, int rate, double span) {
    // Three turns, so that every point of a turn has a whole window on each side.
    std::vector<float> turns;
    for (int k = 0; k < 3; ++k) {
        turns.insert(turns.end(), loopOnce.begin(), loopOnce.end());
    }
    const SoundView view{turns, 1, rate};
    const size_t block = size_t(span * rate), hop = size_t(0.05 * rate);
    const auto all = BlockPowers(PowerSums(view), block, hop);
    const auto high = BlockPowers(PowerSums(view, 1000), block, hop);
    const double period = double(loopOnce.size()) / rate;
    const size_t apart = size_t(std::lround(span / 0.05));
    auto share = [&](size_t k) { return ToLufs(high[k]) - ToLufs(all[k]); };
    struct Mean {
        double sum = 0;
        int count = 0;
        void Add(double v) { sum += v, ++count; }
        double Get() const { return count > 0 ? sum / count : 0; }
    } wrapLevel, insideLevel, wrapBright, insideBright;
    for (size_t i = 0; i + apart < all.size(); ++i) {
        // The window ending at `at` against the one starting there.
        const double at = double(i + apart) * 0.05;
        const double from = at - span, to = at + span;
        // A head that does not match its tail is heard from the wrap to about
        // a second after it; the rest of the turn is the measure of the loop's own changes.
        auto near = [&](double wrap) { return to > wrap - 0.25 && from < wrap + 1.0; };
        const bool wraps = at >= period - 0.25 && at <= period + 1.0;
        const bool inside = from >= 0 && to <= 3 * period && !near(period) && !near(2 * period);
        if (!wraps && !inside) {
            continue;
        }
        const double level = std::abs(ToLufs(all[i + apart]) - ToLufs(all[i]));
        const double bright = std::abs(share(i + apart) - share(i));
        (wraps ? wrapLevel : insideLevel).Add(level);
        (wraps ? wrapBright : insideBright).Add(bright);
    }
    return {wrapLevel.Get(), insideLevel.Get(), wrapBright.Get(), insideBright.Get()};
}

} // namespace engine
