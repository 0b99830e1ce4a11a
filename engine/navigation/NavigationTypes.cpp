#include "engine/navigation/NavigationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterComponents<NavMeshSurface, NavMeshObstacle, NavMeshAgent>();
}

} // namespace engine
