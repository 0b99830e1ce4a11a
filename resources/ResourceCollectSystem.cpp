#include "resources/ResourceCollectSystem.h"

#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenService.h"
#include "framework/CollisionListener.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "progression/MissionsExtension.h"
#include "resources/AnimationExtension.h"
#include "resources/ResourceComponent.h"

#include <stdexcept>

// The player and its listener must already exist when this runs.
void ResourceCollectSystem::OnInit() {
    Corvel::CollisionListener& listener =
        engine::Required(engine::Required(game->playerComponent.Get(), "the player").ResourceListener(),
                         "the player's resource listener");
    listener.SubscribeTriggerEnter(*this, &ResourceCollectSystem::Collect);
}

void ResourceCollectSystem::Collect(engine::Transform& other) {
    auto* piece = other.gameObject().GetComponent<ResourceComponent>();
    if (piece == nullptr) {
        return;
    }
    PlayerComponent& playerComponent = *game->playerComponent;
    const bool free = playerComponent.IsFree();
    piece->SetColliderEnabled(false);
    engine::Ref<ResourceComponent> ref(*piece);
    engine::Transform& item = piece->transform();

    if (free) {
        if (engine::ParticleEffect* effect = piece->TakeEffect()) {
            effect->Play();
        }
        const EResourceType type = piece->Type();
        // The flight owns the piece now: its return from the ground must not cut it short.
        auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
        pool.CancelReturn(piece->gameObject());
        playerComponent.IncomingPieces += 1;
        engine::Ref<PlayerComponent> taker(playerComponent);
        AnimationExtension::JumpAnim(
            item, &playerComponent.transform(), engine::Vec3{0}, 0.6f, engine::Vec3{0}, FlyInDuration,
            [this, ref, type, taker] {
                if (ResourceComponent* live = ref.Get()) {
                    engine::World::Current().GetService<engine::ObjectPool>().Despawn(live->gameObject());
                }
                if (PlayerComponent* landed = taker.Get()) {
                    landed->IncomingPieces -= 1;
                }
                AddResource(type);
                engine::Haptics::MediumImpact();
                engine::PlaySound("piece.land");
            });
        return;
    }

    engine::TweenService& tweens = engine::Tweens();
    tweens.Rewind(item);
    const float y = item.position().y;
    engine::TweenSequence hop = tweens.Sequence();
    hop.Append(tweens.MoveY(item, y + 0.5f, 0.2f));
    hop.Append(tweens.MoveY(item, y, 0.2f));
    hop.OnComplete([ref] {
        if (ResourceComponent* live = ref.Get()) {
            live->SetColliderEnabled(true);
        }
    });
}

void ResourceCollectSystem::AddResource(EResourceType type) {
    player->resourcesData.Credit(type, countForCollect);
    MissionsExtension::ResourceCollect(type);
}
