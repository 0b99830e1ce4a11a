#pragma once
// A burst or stream of particles. Only the state lives here; the renderer
// draws the particles from the time since Play, so a headless run and a
// windowed run agree on what is playing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleEffect : public Component {
public:
    using RegistryTag = ParticleEffect; // the renderer draws the playing ones every frame
    float duration = 1;                 // seconds of one burst
    int emissionCount = 20;             // particles per burst
    Color color{1, 1, 1, 1};
    float size = 0.2f;  // metres
    float speed = 2;    // metres per second at emission
    float lifetime = 1; // seconds each particle lives
    bool loop = false;
    bool playOnAwake = false;
    // Particles rise (negative) or fall (positive) with this many g.
    float gravity = 0.5f;

    void Play();
    void Stop();
    // Until Stop, or until the last particle of a one-shot burst has died.
    bool IsPlaying() const;
    // Seconds of scaled time since the last Play (0 when never played).
    float TimeSincePlay() const;
    // How many times Play was called; lets a renderer reseed per burst.
    int playCount() const { return plays; }

    void Awake() override;
    void OnDisable() override;

    template <class F> static void Fields(F& f) {
        f("duration", &ParticleEffect::duration);
        f("emissionCount", &ParticleEffect::emissionCount);
        f("color", &ParticleEffect::color);
        f("size", &ParticleEffect::size);
        f("speed", &ParticleEffect::speed);
        f("lifetime", &ParticleEffect::lifetime);
        f("loop", &ParticleEffect::loop);
        f("playOnAwake", &ParticleEffect::playOnAwake);
        f("gravity", &ParticleEffect::gravity);
    }

private:
    double startTime = 0;
    bool playing = false;
    int plays = 0;
};

} // namespace engine
