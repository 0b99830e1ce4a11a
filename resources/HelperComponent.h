#pragma once
// A helper miner: walks the navigation mesh to places of one resource type
// and mines them for the player.
#include "engine/core/Math.h"
#include "model/GameEnums.h"
#include "player/CharacterComponent.h"

namespace engine {
class NavMeshAgent;
} // namespace engine

class HelperComponent : public CharacterComponent {
public:
    EResourceType ResourceType() const { return resourceType; }
    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    EHelperState CurrentState() const { return currentState; }

    // Home: where it stood when it was bought. Zero until then.
    bool HaveDestination = false;
    engine::Vec3 StartPosition{0};

    // Turning toward the place is allowed only while mining.
    void SetState(EHelperState state);

    void LateUpdate() override;

    template <class F> static void Fields(F& f) {
        CharacterComponent::Fields(f);
        f("resourceType", &HelperComponent::resourceType);
        f("agent", &HelperComponent::agent);
    }

private:
    EResourceType resourceType = EResourceType::Tree;
    engine::Ref<engine::NavMeshAgent> agent;
    EHelperState currentState = EHelperState::None;
};
