/*
 * Listens for spawn signals and turns each into Count pooled pieces. OnInit must run first: it
 * stores the tagged container in the shared game data, and both spawning paths read it from there.
 * SpawnResource then decides piece by piece between collecting at once and JustSpawn, which drops
 * the piece on the ground and returns it to the pool after a wait.
 */
#include "resources/ResourceSpawnSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/signals/SignalHub.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/ResourceConfig.h"
#include "player/PlayerComponent.h"
#include "progression/MissionsExtension.h"
#include "resources/AnimationExtension.h"
#include "resources/ResourceComponent.h"

#include <stdexcept>

void ResourceSpawnSystem::OnInit() {
    engine::GameObject* container = gameObject().scene()->FindWithTag(containerTag);
    if (container == nullptr) {
        throw std::runtime_error("ResourceSpawnSystem: no scene object tagged \"" + containerTag + "\"");
    }
    game->resourceContainer.Reset(&container->transform());
    // Subscribed only after the container is stored, because SpawnResource parents its pieces to
    // it. The listener captures this, so the life token is handed over with it.
    engine::SignalHub::Get<SpawnResourceSignal>().AddListener(
        [this](const ResourceSpawnData& data) { SpawnResource(data); }, LifeToken());
}

void ResourceSpawnSystem::SpawnResource(const ResourceSpawnData& spawnData) {
    const auto found = game->resourcesDict.find(spawnData.Type);
    if (found == game->resourcesDict.end()) {
        throw std::out_of_range("ResourceSpawnSystem: no resource configuration for " +
                                EnumName(spawnData.Type));
    }
    // An unknown type throws even for a count of zero, while a missing template is reported only
    // when there is something to spawn.
    if (spawnData.Count <= 0) {
        return;
    }
    const engine::GameObject* original = found->second->PieceTemplate.Get();
    if (original == nullptr) {
        throw std::runtime_error("ResourceSpawnSystem: the " + EnumName(spawnData.Type) +
                                 " configuration has no piece template");
    }
    auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
    for (int i = 0; i < spawnData.Count; ++i) {
        engine::GameObject& made = pool.Spawn(*original, spawnData.Position + offset, engine::math::Identity,
                                              game->resourceContainer.Get());
        auto* piece = made.GetComponent<ResourceComponent>();
        if (piece == nullptr) {
            throw std::runtime_error("ResourceSpawnSystem: piece template \"" + made.name +
                                     "\" has no ResourceComponent");
        }
        // A pooled piece may come back in the state its last use left it, such as the zero scale
        // of StackComponent::PushTemplate, so collider, scale and animation are all set again.
        piece->SetColliderEnabled(false);
        made.transform().SetLocalScale(engine::Vec3{1});
        piece->SetAnimationEnabled(false);
        // Asked again for each piece, so one signal can end partly collected and partly on the
        // ground.
        if (game->playerComponent->IsFree()) {
            AnimationExtension::SpawnAndCollect(*piece);
            MissionsExtension::ResourceCollect(piece->Type());
        } else {
            JustSpawn(*piece);
        }
    }
}

void ResourceSpawnSystem::JustSpawn(ResourceComponent& resource) {
    const float dx = engine::Random::Range(-3.0f, 3.0f);
    const float dz = engine::Random::Range(-3.0f, 3.0f);
    const int yaw = engine::Random::Range(0, 360);
    engine::Transform& item = resource.transform();
    engine::Transform* container = game->resourceContainer.Get();
    // The jump is local to the container; land at the strike's own height.
    item.SetParent(container, true);
    // Read after SetParent, since the landing point is in the container's space. With the default
    // offset, a piece at (2, 1, 5) and a scatter of dx 1, dz -2 lands at (3, 0, 3).
    const engine::Vec3 at = item.localPosition();
    const engine::Vec3 landing{at.x + dx, at.y - offset.y, at.z + dz};
    // The callback runs after the jump, when the piece may be gone; a Ref lets it notice that, a
    // raw pointer would not.
    engine::Ref<ResourceComponent> piece(resource);
    AnimationExtension::JumpAnim(
        item, container, landing, 1.0f, engine::Vec3{0, static_cast<float>(yaw), 0}, 0.25f, [piece] {
            ResourceComponent* live = piece.Get();
            if (live == nullptr) {
                return;
            }
            live->SetAnimationEnabled(true);
            live->SetColliderEnabled(true);
            // The wait is requested at landing, so the 0.25 jump does not shorten it.
            engine::World::Current().GetService<engine::ObjectPool>().Despawn(*live, GroundLifetime);
        });
}
