#pragma once
// A tree or stone on the map: how many hits it takes, what each hit
// releases, and whether it is standing or growing back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

class MiningViewComponent;

class MiningPlaceComponent : public engine::Component {
public:
    EResourceType ResourceType() const { return resourceType; }
    EMiningState CurrentState() const { return currentState; }

    // Run-time, shared with the mining and recovery systems.
    float CurrentRecoveryTime = 0;
    int Hits = 0;

    // Recovery leaves the view alone: the last hit already hid it.
    void SetState(EMiningState state, bool needAnim);
    void UpdateView();
    // Uniform over the per-hit range, both ends included.
    int GetSpawnCount() const;
    void Init() { SetState(EMiningState::CanMining, false); }

    void Start() override { Init(); }

    EResourceType resourceType = EResourceType::Tree;
    int hitsCount = 3;
    int resourceCountPerHitMin = 1;
    int resourceCountPerHitMax = 1;
    int recoveryTime = 10;

    template <class F> static void Fields(F& f) {
        f("resourceType", &MiningPlaceComponent::resourceType);
        f("hitsCount", &MiningPlaceComponent::hitsCount);
        f("resourceCountPerHitMin", &MiningPlaceComponent::resourceCountPerHitMin);
        f("resourceCountPerHitMax", &MiningPlaceComponent::resourceCountPerHitMax);
        f("recoveryTime", &MiningPlaceComponent::recoveryTime);
    }

private:
    MiningViewComponent& View();

    EMiningState currentState = EMiningState::CanMining;
    engine::Ref<MiningViewComponent> _viewComponent;
};
