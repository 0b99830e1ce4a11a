#pragma once
// The pad next to an income building where its helper miner is bought.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEffect;
} // namespace engine

class IncomeComponent;
class PriceZoneFillerComponent;

class BuyHelperComponent : public engine::Component {
public:
    engine::Ref<PriceZoneFillerComponent> ZoneFiller;
    engine::Ref<engine::ParticleEffect> BuyEffect;

    // Links the income building above to this pad.
    void Awake() override;

    // The nearest income building at or above the pad, or nullptr.
    IncomeComponent* Income() const;

    template <class F> static void Fields(F& f) {
        f("ZoneFiller", &BuyHelperComponent::ZoneFiller);
        f("BuyEffect", &BuyHelperComponent::BuyEffect);
    }
};
