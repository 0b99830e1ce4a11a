/*
 * Sets whether a helper may turn along with its state, and passes its agent's current speed to the
 * animator.
 */
#include "resources/HelperComponent.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"

void HelperComponent::SetState(EHelperState state) {
    switch (state) {
    case EHelperState::Mining:
        currentState = state;
        RotateStatus(true);
        break;
    case EHelperState::Walking:
    case EHelperState::None:
        currentState = state;
        RotateStatus(false);
        break;
    }
}

void HelperComponent::LateUpdate() {
    // Either part may be missing; the "Speed" parameter is then left as it was.
    engine::Animator* animator = AnimationController();
    engine::NavMeshAgent* navigation = agent.Get();
    if (animator != nullptr && navigation != nullptr) {
        animator->SetFloat("Speed", glm::length(navigation->velocity()));
    }
}
