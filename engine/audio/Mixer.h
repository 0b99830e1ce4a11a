#pragma once
// Sums the playing voices into stereo frames, each voice through its bus and
// every bus under the master. The game side only queues commands (Send);
// Render, called by whoever pulls sound (a device thread, or the page's main
// thread), never allocates, locks or waits. A limiter holds every burst under
// full scale.
#include "engine/audio/VoiceCommand.h"

#include <cstddef>
#include <vector>

namespace engine {

class Mixer {
public:
    // samples[i] is cue i at sampleRate; slots is the number of voices.
    Mixer(std::vector<std::vector<float>> samples, int slots, int sampleRate);


    // Main thread. False when the queue is full (the command is dropped).
    bool Send(const VoiceCommand& command) { return queue.Push(command); }

    // Mixing thread: fills frames interleaved stereo samples.
    void Render(float* stereo, size_t frames);

    static constexpr int Buses = 4;

    // Ceiling of the limiter, below full scale.
    static constexpr float Ceiling = 0.89f;

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        double position = 0;
        double step = 1;
        float left = 0, right = 0;       // target gains
        float nowLeft = 0, nowRight = 0; // smoothed gains (no clicks)
        int bus = 0;
        bool loop = false;
        bool stopping = false;
        bool active = false;
    };
    // A gain that glides to its target at its own pace.
    struct Fader {
        float target = 1, now = 1, rate = 1;
        void Set(float gain, float glide, int sampleRate, float quick);
        float Next() { return now += (target - now) * rate; }
    };
    void Apply(const VoiceCommand& command);
    void RenderBlock(float* stereo, size_t frames);
    static void PanGains(float gain, float pan, float& left, float& right);

    std::vector<std::vector<float>> cueSamples;
    std::vector<Voice> voices;
    int rate;
    Fader master;
    Fader busGain[Buses];
    float limiterGain = 1;
    float smoothing, release;
    // One block of each bus, made before they are summed.
    static constexpr size_t BlockFrames = 256;
    std::vector<float> busMix;
    CommandQueue<1024> queue;
};

} // namespace engine
