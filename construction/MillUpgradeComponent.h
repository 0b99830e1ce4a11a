#pragma once
// The upgrade pad of a standing mill: the mill's own trigger with a price tag.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render_data/Sprite.h"

class MillComponent;
class PriceZoneFillerComponent;

class MillUpgradeComponent : public engine::Component {
public:
    engine::Ref<PriceZoneFillerComponent> ZoneFiller;
    // The mill of this object or the nearest above it; not authored.
    engine::Ref<MillComponent> Mill;

    void Awake() override;

    // White when the player can pay, gray when not.
    void UpdateFiller(bool haveResource, int price, const engine::SpriteId& sprite);

    template <class F> static void Fields(F& f) { f("ZoneFiller", &MillUpgradeComponent::ZoneFiller); }
};
