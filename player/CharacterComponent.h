#pragma once
// What every miner carries: its animation, mining point, swing countdown,
// current place and carrying capacity. The player and the helpers derive it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
class ParticleEffect;
class Transform;
} // namespace engine

class UpgradeConfig;
class MiningPlaceComponent;

class CharacterComponent : public engine::Component {
public:
    // Run-time state shared with the mining code.
    int Capacity = 0;
    float CurrentTimeToMining = 0;
    engine::Ref<MiningPlaceComponent> CurrentMiningPlace;

    engine::Animator* AnimationController() const { return animationController.Get(); }
    engine::GameObject* Trail() const { return trail.Get(); }
    engine::ParticleEffect* UpgradeEffect() const { return upgradeEffect.Get(); }
    engine::Transform* Model() const { return model.Get(); }
    engine::Transform* MiningPoint() const { return miningPoint.Get(); }
    bool CanRotate() const { return canRotate; }

    // May the character take more.
    virtual bool IsFree() const { return static_cast<int>(resourceList.size()) < Capacity; }
    // Capacity from the capacity curve at `level`, truncated toward zero.
    void SetCapacity(int level);
    void AddResource(EResourceType type) { resourceList.push_back(type); }
    void RotateStatus(bool status) { canRotate = status; }
    // A short scale punch on the model and the upgrade particles.
    void PlayerUpgradeEffect();

    template <class F> static void Fields(F& f) {
        // The starting load limit, until the capacity curve is applied at start.
        f("capacity", &CharacterComponent::Capacity);
        f("animationController", &CharacterComponent::animationController);
        f("trail", &CharacterComponent::trail);
        f("capacityConfig", &CharacterComponent::capacityConfig);
        f("upgradeEffect", &CharacterComponent::upgradeEffect);
        f("model", &CharacterComponent::model);
        f("miningPoint", &CharacterComponent::miningPoint);
    }

protected:
    engine::Ref<engine::Animator> animationController;
    engine::Ref<engine::GameObject> trail;
    const UpgradeConfig* capacityConfig = nullptr;
    engine::Ref<engine::ParticleEffect> upgradeEffect;
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::Transform> miningPoint;

private:
    bool canRotate = false;
    std::vector<EResourceType> resourceList;
};
