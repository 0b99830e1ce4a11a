#pragma once
// The ring under the player's feet in every stand-still zone, and the
// variants that also carry a price label and icon. The fill itself is run by
// FillZoneExtension.
#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class ZoneFillerComponent : public engine::Component {
public:
    // The ring lies on the map as authored, however its site is turned (a mill
    // turned to its stream), so its price reads upright to the camera.
    void Start() override;

    engine::Ref<engine::Image> FillImage;
    // Says briefly why the pad did not start (what is missing); optional.
    engine::Ref<engine::Text> HintText;
    // The ring's filling sound, stopped when the player leaves early.
    engine::VoiceId fillSound;

    template <class F> static void Fields(F& f) {
        f("FillImage", &ZoneFillerComponent::FillImage);
        f("HintText", &ZoneFillerComponent::HintText);
    }
};

// A build zone's ring: "paid/price" and the icon of the resource paid.
class BuildZoneFillerComponent : public ZoneFillerComponent {
public:
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Image> ResourceIcon;

    template <class F> static void Fields(F& f) {
        ZoneFillerComponent::Fields(f);
        f("PriceText", &BuildZoneFillerComponent::PriceText);
        f("ResourceIcon", &BuildZoneFillerComponent::ResourceIcon);
    }
};

// A pad that sells something: the caller tints Back white when the player
// can pay and gray when not.
class PriceZoneFillerComponent : public ZoneFillerComponent {
public:
    engine::Ref<engine::Image> Back;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Image> ResourceIcon;

    template <class F> static void Fields(F& f) {
        ZoneFillerComponent::Fields(f);
        f("Back", &PriceZoneFillerComponent::Back);
        f("PriceText", &PriceZoneFillerComponent::PriceText);
        f("ResourceIcon", &PriceZoneFillerComponent::ResourceIcon);
    }
};

// The exchanger's pad; its background and text are decoration only.
class ExchangerZoneFillerComponent : public ZoneFillerComponent {
public:
    engine::Ref<engine::Image> Back;
    engine::Ref<engine::Text> ExchangeText;

    template <class F> static void Fields(F& f) {
        ZoneFillerComponent::Fields(f);
        f("Back", &ExchangerZoneFillerComponent::Back);
        f("ExchangeText", &ExchangerZoneFillerComponent::ExchangeText);
    }
};
