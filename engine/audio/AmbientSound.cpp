/*
 * Runs one looping cue for as long as the component is enabled, keeping the loop's id between
 * OnEnable and OnDisable.
 */
#include "engine/audio/AmbientSound.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <optional>

namespace engine {

void AmbientSound::OnEnable() {
    if (World* world = World::TryCurrent()) {
        // Read once, at enable: the loop stays where the object stood then.
        const std::optional<Vec3> at = spatial ? std::optional<Vec3>(transform().position()) : std::nullopt;
        loop = world->GetService<AudioService>().StartLoop(cue, at, volume);
    }
}

void AmbientSound::OnDisable() {
    if (World* world = World::TryCurrent(); world != nullptr && loop) {
        world->GetService<AudioService>().StopLoop(loop);
    }
    loop = {};
}

} // namespace engine
