#include "resources/ResourcesTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render_data/ParticleEffect.h"
#include "model/UpgradeConfig.h"
#include "resources/HelperComponent.h"
#include "resources/ResourceComponent.h"
#include "resources/StackComponent.h"

void RegisterResourcesTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<ResourceComponent>("ResourceComponent");
    registry.RegisterComponent<StackComponent>("StackComponent");
    registry.RegisterComponent<HelperComponent>("HelperComponent");
}
