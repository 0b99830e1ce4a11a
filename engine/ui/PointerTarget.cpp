/*
 * Enabling a control asks the current world for its EventSystem; without a world nothing happens.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void PointerTarget::OnEnable() {
    if (World* w = World::TryCurrent()) {
        w->GetService<EventSystem>();
    }
}

} // namespace engine
