#pragma once
// Turns every landed strike into pieces: credited on the spot while the
// player has room, dropped to the ground near the place otherwise.
#include "engine/core/Math.h"
#include "framework/GameSystem.h"

#include <string>

class ResourceComponent;
struct ResourceSpawnData;

class ResourceSpawnSystem : public Corvel::GameSystem {
public:
    // How long a dropped piece waits on the ground for the player.
    static constexpr float GroundLifetime = 45.0f;

    std::string containerTag = "ResourceContainer";
    engine::Vec3 offset{0, 1, 0};

    void OnInit() override;

    template <class F> static void Fields(F& f) {
        f("containerTag", &ResourceSpawnSystem::containerTag);
        f("offset", &ResourceSpawnSystem::offset);
    }

private:
    void SpawnResource(const ResourceSpawnData& spawnData);
    void JustSpawn(ResourceComponent& resource);
};
