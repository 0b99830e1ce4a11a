#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    owner->scene()->SetComponentEnabled(*this, value);
}

bool Component::isActiveAndEnabled() const {
    // All three must hold: an enabled component on an inactive object still counts as inactive.
    return isEnabled && !destroyed && owner->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled() || !owner->scene()->live()) {
        return {}; // an inactive host runs nothing
    }
    return owner->scene()->routines().Start(*this, std::move(routine));
}

} // namespace engine
