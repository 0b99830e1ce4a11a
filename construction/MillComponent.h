#pragma once
// A water or wind mill: produces energy once it stands; needs none itself.
#include "construction/BuildingComponent.h"
#include "model/GameEnums.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

class MillUpgradeComponent;

class MillComponent : public BuildingComponent {
public:
    EObjectType ObjectType = EObjectType::None;
    engine::Ref<engine::Animator> AnimationController;
    // Optional; shown once the mill stands.
    engine::Ref<engine::GameObject> WorkEffect;
    engine::Ref<MillUpgradeComponent> MillUpgrade;
    engine::Ref<engine::Text> EnergyCountText;

    void Init() override;
    void Build() override;

    template <class F> static void Fields(F& f) {
        BuildingComponent::Fields(f);
        f("ObjectType", &MillComponent::ObjectType);
        f("AnimationController", &MillComponent::AnimationController);
        f("WorkEffect", &MillComponent::WorkEffect);
        f("MillUpgrade", &MillComponent::MillUpgrade);
        f("EnergyCountText", &MillComponent::EnergyCountText);
    }
};
