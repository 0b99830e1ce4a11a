/*
 * Adds three navigation components to the global type registry, each under a string equal to its
 * class name, so content can refer to them.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterComponent<NavMeshSurface>("NavMeshSurface");
    r.RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
    r.RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine
