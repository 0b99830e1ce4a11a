#include "construction/BuildExtension.h"

#include "construction/BuildPartComponent.h"
#include "construction/BuildingComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "model/GameSignals.h"
#include "progression/MissionsExtension.h"

#include <vector>

namespace {

// Parts start this far above their place and drop into it.
constexpr float DropHeight = 20.0f;

void PlayEffect(engine::ParticleEffect* effect) {
    if (effect == nullptr) {
        return;
    }
    if (!effect->gameObject().activeSelf()) {
        effect->gameObject().SetActive(true);
    }
    effect->Play();
}

} // namespace

engine::Routine BuildExtension::BuildRoutine(EObjectType type, engine::Ref<BuildingComponent> building,
                                             int level, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (!building) {
        co_return;
    }
    std::vector<engine::Ref<BuildPartComponent>> parts;
    for (BuildPartComponent* part : building->GetUpgradeParts(level)) {
        part->gameObject().SetActive(true);
        engine::Vec3 raised = part->transform().localPosition();
        raised.y += DropHeight;
        part->transform().SetLocalPosition(raised);
        parts.emplace_back(part);
    }
    building->gameObject().SetActive(true);

    for (const auto& ref : parts) {
        if (BuildPartComponent* part = ref.Get()) {
            engine::Transform& t = part->transform();
            engine::Tweens().LocalMoveY(t, t.localPosition().y - DropHeight, 0.2f);
        }
        co_await engine::WaitForSeconds{0.1f};
    }
    if (!building) {
        co_return;
    }

    if (level == 0) {
        PlayEffect(building->BuildCompleteEffect.Get());
        MissionsExtension::Build(type);
    } else {
        PlayEffect(building->UpgradeEffect.Get());
        MissionsExtension::Upgrade(type);
    }
    building->Build();
    engine::SignalHub::Get<BuildSignal>().Dispatch(type);
}
