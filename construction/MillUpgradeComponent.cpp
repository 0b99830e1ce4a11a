#include "construction/MillUpgradeComponent.h"

#include "construction/MillComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Linked on wake rather than on the first frame: the systems start on the
// bootstrap's first frame and must already find the link. The pad is the
// mill's own object or a child of it.
void MillUpgradeComponent::Awake() {
    Mill.Reset(gameObject().GetComponentInParent<MillComponent>());
    if (MillComponent* mill = Mill.Get()) {
        mill->MillUpgrade.Reset(this);
    }
}

void MillUpgradeComponent::UpdateFiller(bool haveResource, int price, const engine::SpriteId& sprite) {
    PriceZoneFillerComponent& filler = engine::Required(ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller");
    const float x = haveResource ? 1.0f : 0.5f;
    engine::Tweens().Color(engine::Required(filler.Back.Get(), "MillUpgradeComponent pad Back"),
                           engine::Color{x, x, x, 1}, 0.1f);
    engine::Required(filler.PriceText.Get(), "MillUpgradeComponent pad PriceText")
        .SetText(std::to_string(price));
    engine::Required(filler.ResourceIcon.Get(), "MillUpgradeComponent pad ResourceIcon").sprite = sprite;
}
