#pragma once
// Sums the playing voices into stereo frames on the mixing thread. The game
// side only queues commands (Send); Render never allocates, locks or waits.
// A limiter holds every burst under full scale.
#include "engine/audio/VoiceCommand.h"

#include <cstddef>
#include <vector>

namespace engine {

class Mixer {
public:
    // samples[i] is cue i at sampleRate; slots is the number of voices.
    Mixer(std::vector<std::vector<float>> samples, int slots, int sampleRate);

    int sampleRate() const { return rate; }

    // Main thread. False when the queue is full (the command is dropped).
    bool Send(const VoiceCommand& command) { return queue.Push(command); }

    // Mixing thread: fills frames interleaved stereo samples.
    void Render(float* stereo, size_t frames);

    // Ceiling of the limiter, below full scale.
    static constexpr float Ceiling = 0.89f;

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        double position = 0;
        double step = 1;
        float left = 0, right = 0;       // target gains
        float nowLeft = 0, nowRight = 0; // smoothed gains (no clicks)
        bool loop = false;
        bool stopping = false;
        bool active = false;
    };
    void Apply(const VoiceCommand& command);
    static void PanGains(float gain, float pan, float& left, float& right);

    std::vector<std::vector<float>> cueSamples;
    std::vector<Voice> voices;
    int rate;
    float master = 1, nowMaster = 1;
    float limiterGain = 1;
    float smoothing, release;
    CommandQueue<1024> queue;
};

} // namespace engine
