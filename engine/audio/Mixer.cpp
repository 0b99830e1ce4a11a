#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Mixer::Mixer(std::vector<std::vector<float>> samples, int slots, int sampleRate)
    : cueSamples(std::move(samples)), voices(static_cast<size_t>(std::max(slots, 0))), rate(sampleRate),
      // Gains glide over ~5 ms; the limiter lets go over ~120 ms.
      smoothing(1 - std::exp(-1.0f / (0.005f * sampleRate))),
      release(1 - std::exp(-1.0f / (0.12f * sampleRate))), busMix(2 * BlockFrames * Buses, 0.0f) {
    master.rate = smoothing;
    for (Fader& bus : busGain) {
        bus.rate = smoothing;
    }
}

void Mixer::Fader::Set(float gain, float glide, int sampleRate, float quick) {
    target = std::max(0.0f, gain);
    // A glide is a time constant of a third of it: nearly there when it is over.
    rate = glide > 0 ? 1 - std::exp(-3.0f / (glide * float(sampleRate))) : quick;
}

void Mixer::PanGains(float gain, float pan, float& left, float& right) {
    // Equal power: a voice sounds as loud wherever it is panned.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * std::numbers::pi_v<float>;
    left = gain * std::cos(angle);
    right = gain * std::sin(angle);
}

void Mixer::Apply(const VoiceCommand& c) {
    if (c.kind == VoiceCommand::Kind::Master) {
        master.Set(c.gain, c.glide, rate, smoothing);
        return;
    }
    if (c.kind == VoiceCommand::Kind::Bus) {
        if (c.slot >= 0 && c.slot < Buses) {
            busGain[c.slot].Set(c.gain, c.glide, rate, smoothing);
        }
        return;
    }
    if (c.kind == VoiceCommand::Kind::StopAll) {
        for (Voice& v : voices) {
            v.stopping = true;
        }
        return;
    }
    if (c.slot < 0 || static_cast<size_t>(c.slot) >= voices.size()) {
        return;
    }
    Voice& v = voices[static_cast<size_t>(c.slot)];
    switch (c.kind) {
    case VoiceCommand::Kind::Start:
        if (c.cue < 0 || static_cast<size_t>(c.cue) >= cueSamples.size() ||
            cueSamples[static_cast<size_t>(c.cue)].empty()) {
            v.active = false;
            return;
        }
        v.samples = &cueSamples[static_cast<size_t>(c.cue)];
        v.position = 0;
        v.step = std::max(0.01f, c.pitch);
        v.loop = c.loop;
        v.bus = std::clamp(c.bus, 0, Buses - 1);
        v.stopping = false;
        v.active = true;
        PanGains(c.gain, c.pan, v.left, v.right);
        v.nowLeft = v.left;
        v.nowRight = v.right;
        break;
    case VoiceCommand::Kind::Update:
        PanGains(c.gain, c.pan, v.left, v.right);
        break;
    case VoiceCommand::Kind::Stop:
        v.stopping = true;
        break;
    default:
        break;
    }
}

void Mixer::Render(float* out, size_t frames) {
    VoiceCommand command;
    while (queue.Pop(command)) {
        Apply(command);
    }
    for (size_t done = 0; done < frames; done += BlockFrames) {
        RenderBlock(out + 2 * done, std::min(BlockFrames, frames - done));
    }
}

void Mixer::RenderBlock(float* out, size_t frames) {
    std::fill(busMix.begin(), busMix.end(), 0.0f);
    for (Voice& v : voices) {
        if (!v.active) {
            continue;
        }
        float* mix = busMix.data() + 2 * BlockFrames * size_t(v.bus);
        const std::vector<float>& s = *v.samples;
        const double length = static_cast<double>(s.size());
        for (size_t i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            const size_t at = static_cast<size_t>(v.position);
            const size_t next = at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            const float x = s[at] + (s[next] - s[at]) * frac;
            const float targetLeft = v.stopping ? 0 : v.left;
            const float targetRight = v.stopping ? 0 : v.right;
            v.nowLeft += (targetLeft - v.nowLeft) * smoothing;
            v.nowRight += (targetRight - v.nowRight) * smoothing;
            mix[2 * i] += x * v.nowLeft;
            mix[2 * i + 1] += x * v.nowRight;
            v.position += v.step;
            if (v.stopping && v.nowLeft < 1e-4f && v.nowRight < 1e-4f) {
                v.active = false;
                break;
            }
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        float l = 0, r = 0;
        for (int b = 0; b < Buses; ++b) {
            const float gain = busGain[b].Next();
            const float* mix = busMix.data() + 2 * BlockFrames * size_t(b);
            l += mix[2 * i] * gain;
            r += mix[2 * i + 1] * gain;
        }
        const float gain = master.Next();
        l *= gain;
        r *= gain;
        // Peak limiter without look-ahead: the gain drops at once to keep the
        // frame under the ceiling and recovers slowly.
        const float peak = std::max(std::abs(l), std::abs(r));
        limiterGain += (1 - limiterGain) * release;
        if (peak * limiterGain > Ceiling) {
            limiterGain = Ceiling / peak;
        }
        out[2 * i] = l * limiterGain;
        out[2 * i + 1] = r * limiterGain;
    }
}

} // namespace engine
