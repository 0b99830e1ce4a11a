#pragma once
// A build zone: the trigger patch where the player pays for a building.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render_data/Sprite.h"
#include "model/GameEnums.h"

class BuildingComponent;
class BuildZoneFillerComponent;

class BuildComponent : public engine::Component {
public:
    engine::Ref<BuildingComponent> BuildingObject;
    engine::Ref<BuildZoneFillerComponent> ZoneFiller;
    // Granted at start-up without payment.
    bool BuildImmediately = false;
    // Raised since the scene loaded; not saved.
    bool IsBuild = false;

    // Prepares the building before the game systems start.
    void Start() override;

    // Shows or hides the zone and its ring.
    void Status(bool status);
    void Build(bool needAnimate);
    void UpdateFiller(int current, int price, const engine::SpriteId& sprite);

    ::EObjectType Type() const { return EObjectType; }

    template <class F> static void Fields(F& f) {
        f("EObjectType", &BuildComponent::EObjectType);
        f("BuildingObject", &BuildComponent::BuildingObject);
        f("ZoneFiller", &BuildComponent::ZoneFiller);
        f("BuildImmediately", &BuildComponent::BuildImmediately);
    }

    BuildingComponent& Building() const;
    BuildZoneFillerComponent& Filler() const;

    // Named after its type, as the content names it.
    ::EObjectType EObjectType = ::EObjectType::None;
};
