/*
 * Registers the agent with the navigation service while it is enabled in a live scene and forwards
 * path calls to it; with no service, destinations are refused and the remaining distance is 0.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshService.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    if (service != nullptr) {
        service->Remove(*this);
    }
}

void NavMeshAgent::OnEnable() {
    Scene* scene = gameObject().scene();
    if (service == nullptr && scene != nullptr && scene->live() && scene->world() != nullptr) {
        scene->world()->GetService<NavMeshService>().Add(*this);
    }
}

void NavMeshAgent::OnDisable() {
    if (service != nullptr) {
        service->Remove(*this);
    }
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    return service != nullptr && service->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (service != nullptr) {
        service->ResetPath(*this);
    } else {
        // Remove keeps the path and goal, so clearing this stops a later OnEnable from resuming
        // the walk.
        pathSet = false;
    }
}

float NavMeshAgent::remainingDistance() const {
    return service != nullptr ? service->RemainingDistance(*this) : 0.0f;
}

} // namespace engine
