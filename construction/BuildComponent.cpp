/*
 * Runs one build zone: it keeps the building hidden until the zone is raised, shows the payment
 * progress, and raises the building either at once or through a timed routine. The building and
 * the ring are references resolved at each use, with a text that names the zone.
 */
#include "construction/BuildComponent.h"

#include "construction/BuildExtension.h"
#include "construction/BuildPartComponent.h"
#include "construction/BuildingComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BuildComponent::Start() {
    BuildingComponent& building = Building();
    building.Init();
    building.gameObject().SetActive(false);
}

void BuildComponent::Status(bool status) {
    gameObject().SetActive(status);
    Filler().gameObject().SetActive(status);
}

void BuildComponent::Build(bool needAnimate) {
    // Set before any waiting, so a check made during the animation already sees the zone as
    // raised.
    IsBuild = true;
    if (engine::Collider* zoneCollider = gameObject().GetComponent<engine::Collider>()) {
        zoneCollider->SetEnabled(false);
    }
    engine::TweenService& tweens = engine::Tweens();
    engine::Transform& filler = Filler().transform();
    if (needAnimate) {
        // The ring starts shrinking after the same 0.5 s that the routine waits before it drops
        // the first part.
        tweens.Scale(filler, 0.0f, 0.1f).SetDelay(0.5f);
        StartRoutine(BuildExtension::BuildRoutine(EObjectType, BuildingObject, 0, 0.5f));
        return;
    }
    // Without animation there is no sound, effect or BuildSignal; those come from the routine.
    BuildingComponent& building = Building();
    building.Build();
    for (BuildPartComponent* part : building.GetBaseParts()) {
        part->gameObject().SetActive(true);
    }
    building.gameObject().SetActive(true);
    // A tween still running on the ring would overwrite the scale set next.
    tweens.Kill(filler);
    filler.SetLocalScale(engine::Vec3{0});
}

void BuildComponent::UpdateFiller(int current, int price, const engine::SpriteId& sprite) {
    BuildZoneFillerComponent& filler = Filler();
    if (engine::Text* label = filler.PriceText.Get()) {
        label->SetText(std::to_string(current) + "/" + std::to_string(price));
    }
    if (engine::Image* icon = filler.ResourceIcon.Get()) {
        icon->sprite = sprite;
    }
}

BuildingComponent& BuildComponent::Building() const {
    return engine::Required(BuildingObject, "BuildComponent '" + gameObject().name + "' BuildingObject");
}

BuildZoneFillerComponent& BuildComponent::Filler() const {
    return engine::Required(ZoneFiller, "BuildComponent '" + gameObject().name + "' ZoneFiller");
}
