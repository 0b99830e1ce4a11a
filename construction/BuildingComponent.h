#pragma once
// Base of every building raised from a build zone: its parts, effects and
// energy flag.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleEffect;
} // namespace engine

class BuildPartComponent;

class BuildingComponent : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> BuildCompleteEffect;
    engine::Ref<engine::ParticleEffect> UpgradeEffect;
    engine::Ref<engine::ParticleEffect> SmokeEffect;
    // Optional; shown while the building lacks energy.
    engine::Ref<engine::GameObject> EnergyMark;

    bool IsBuild = false;
    bool HaveEnergy = false;
    std::vector<engine::Ref<BuildPartComponent>> parts;

    // Collects the parts active now and hides them.
    virtual void Init();
    virtual void Build();
    virtual void Connect(bool haveEnergy);

    // Ordered by sibling index, collection order for ties.
    std::vector<BuildPartComponent*> GetBaseParts() const { return GetUpgradeParts(0); }
    std::vector<BuildPartComponent*> GetUpgradeParts(int upgradeLevel) const;

protected:
    // Shows or hides every live object of the list (the objects of a working building).
    static void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);

public:
    template <class F> static void Fields(F& f) {
        f("BuildCompleteEffect", &BuildingComponent::BuildCompleteEffect);
        f("UpgradeEffect", &BuildingComponent::UpgradeEffect);
        f("SmokeEffect", &BuildingComponent::SmokeEffect);
        f("EnergyMark", &BuildingComponent::EnergyMark);
    }
};
