#include "resources/AddResourceSystem.h"

#include "engine/audio/Sound.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"
#include "player/PlayerComponent.h"
#include "progression/MissionsExtension.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

engine::Tween ScreenMove(engine::Transform& t, const engine::Vec3& end, float duration) {
    engine::Ref<engine::Transform> ref(t);
    return engine::Tweens().To(
        [ref] { return ref.Get() != nullptr ? engine::PlacedPoint(*ref.Get()) : engine::Vec3{0}; },
        [ref](const engine::Vec3& p) {
            if (engine::Transform* live = ref.Get()) {
                engine::SetPlacedPoint(*live, p);
            }
        },
        end, duration, engine::TweenTarget(t));
}

} // namespace

void AddResourceSystem::OnInit() {
    cam.Reset(engine::Camera::main());
    engine::SignalHub::Get<AddResourceSignal>().AddListener(
        [this](const ResourceAddData& data, bool isEnergy) { AnimateMoney(data, isEnergy); }, LifeToken());
}

void AddResourceSystem::AnimateMoney(const ResourceAddData& data, bool isEnergy) {
    if (data.IsPlayer) {
        const float n = engine::Random::Range(minFlyValue, maxFlyValue);
        engine::Vec3 start = data.Position;
        if (data.IsWorldPos) {
            engine::Camera* camera = cam.Get();
            if (camera == nullptr) {
                throw std::runtime_error("AddResourceSystem: no main camera to place the icons");
            }
            start = camera->WorldToScreenPoint(data.Position);
        }
        engine::Transform* target = nullptr;
        if (isEnergy) {
            target = screen->EnergyPos();
        } else if (const ResourceHolder* holder = screen->FindHolder(data.Type)) {
            target = holder->flyPosition.Get();
        }
        engine::Required(target, "GameUIScreen fly position of " +
                                     (isEnergy ? std::string("energy") : EnumName(data.Type)) + " icons");
        const engine::SpriteId sprite = isEnergy ? energySprite : game->resourcesDict.at(data.Type)->Sprite;
        engine::Required(iconTemplate, "AddResourceSystem iconTemplate");
        auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
        engine::TweenService& tweens = engine::Tweens();
        for (int i = 0; static_cast<float>(i) < n; ++i) {
            engine::GameObject& icon =
                pool.Spawn(*iconTemplate, start, engine::math::Identity, data.Parent.Get());
            engine::SetPlacedPoint(icon.transform(), start);
            if (auto* image = icon.GetComponent<engine::Image>()) {
                image->sprite = sprite;
            }
            const float a = engine::Random::Range(-150.0f, 150.0f);
            const float b = engine::Random::Range(-150.0f, 150.0f);
            engine::Transform& t = icon.transform();
            engine::TweenSequence flight = tweens.Sequence();
            flight.Append(ScreenMove(t, engine::Vec3{start.x + a, start.y + b, 0}, 0.15f));
            flight.Join(tweens.Scale(t, 1.5f, 0.15f));
            flight.Append(ScreenMove(t, engine::PlacedPoint(*target), engine::Random::Range(0.3f, 0.5f)));
            flight.Join(tweens.Scale(t, 1.0f, 0.15f));
            engine::Ref<engine::GameObject> ref(icon);
            flight.OnComplete([ref, isEnergy] {
                if (engine::GameObject* live = ref.Get()) {
                    engine::World::Current().GetService<engine::ObjectPool>().Despawn(*live);
                }
                // Coins chime as they land, rising over a quick run; energy has its own sound.
                if (!isEnergy) {
                    engine::PlaySound("coin");
                }
            });
        }
    }
    if (!isEnergy) {
        // Saved from now on (a claim saves at once), counted when the icons land.
        player->resourcesData.PromiseCredit(data.Type, data.ToAdd);
        StartRoutine(AddWithDelay(data.Type, data.ToAdd));
    }
}

// Both parameters are taken by value, so the coroutine frame holds its own copies and does not
// depend on the signal's data reference outliving the wait.
engine::Routine AddResourceSystem::AddWithDelay(EResourceType type, int toAdd) {
    co_await engine::WaitForSeconds{CreditDelay};
    AddResource(type, toAdd);
    RequestGameSave();
}

void AddResourceSystem::AddResource(EResourceType type, int toAdd) {
    player->resourcesData.ArriveCredit(type, toAdd);
    if (const std::optional<EMissionType> kind = MissionsExtension::CollectKind(type)) {
        game->playerComponent->MissionProgression(*kind);
    }
}
