#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshService.h"

namespace engine {

void NavMeshSurface::OnEnable() {
    Scene* scene = gameObject().scene();
    if (scene != nullptr && scene->live() && scene->world() != nullptr) {
        scene->world()->GetService<NavMeshService>();
    }
}

} // namespace engine
