/*
 * Derives an effect's playing state from the scaled clock and the moment of the last Play, so
 * nothing needs updating per frame.
 */
#include "engine/render_data/ParticleEffect.h"

#include "engine/core/Time.h"

namespace engine {

void ParticleEffect::Play() {
    startTime = Time::time();
    playing = true;
    ++plays;
}

void ParticleEffect::Stop() {
    playing = false;
}

bool ParticleEffect::IsPlaying() const {
    if (!playing) {
        return false;
    }
    // With duration 1 and lifetime 1, a particle emitted at second 1 lives until second 2.
    return loop || TimeSincePlay() < duration + lifetime;
}

float ParticleEffect::TimeSincePlay() const {
    return plays == 0 ? 0.0f : static_cast<float>(Time::time() - startTime);
}

void ParticleEffect::Awake() {
    if (playOnAwake) {
        Play();
    }
}

// A deactivated effect does not resume mid-burst.
void ParticleEffect::OnDisable() {
    playing = false;
}

} // namespace engine
