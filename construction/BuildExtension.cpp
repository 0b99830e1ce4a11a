/*
 * Plays the raising of a building or of one upgrade level as a coroutine: it lifts the parts,
 * drops them one by one, then plays the closing effects, completes the building and announces it.
 * The building and its parts are held as Refs and checked again after each wait, since they may be
 * destroyed in between.
 */
#include "construction/BuildExtension.h"

#include "construction/BuildPartComponent.h"
#include "construction/BuildingComponent.h"
#include "construction/MillComponent.h"
#include "engine/audio/Sound.h"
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

// An effect is optional, and an inactive one is switched on before it plays.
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
    // Shown only after all its parts are lifted, so none appears at its final place first.
    building->gameObject().SetActive(true);

    for (const auto& ref : parts) {
        if (BuildPartComponent* part = ref.Get()) {
            engine::Transform& t = part->transform();
            // The target is the height before lifting: a part at 1.5 was raised to 21.5 and falls
            // back to 1.5.
            engine::Tweens().LocalMoveY(t, t.localPosition().y - DropHeight, 0.2f);
            // The cue's thud comes as the part lands, 0.2 s on.
            engine::PlaySoundAt("build.part", t.position() - engine::Vec3{0, DropHeight, 0});
        }
        // Drops overlap, as each takes 0.2 s. With five parts the last starts at 0.4 s and the
        // loop ends at 0.5 s, 0.1 s before it lands.
        co_await engine::WaitForSeconds{0.1f};
    }
    if (!building) {
        co_return;
    }

    const engine::Vec3 site = building->transform().position();
    if (level == 0) {
        engine::PlaySoundAt(
            dynamic_cast<MillComponent*>(building.Get()) != nullptr ? "mill.start" : "build.done", site);
        PlayEffect(building->BuildCompleteEffect.Get());
        MissionsExtension::Build(type);
    } else {
        PlayEffect(building->UpgradeEffect.Get());
        MissionsExtension::Upgrade(type);
    }
    // Comes before the signal, so listeners find the building already completed.
    building->Build();
    engine::SignalHub::Get<BuildSignal>().Dispatch(type);
}
