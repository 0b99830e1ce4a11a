/*
 * Keeps two optional effect objects dark from Start until the first Work call. The _work flag is
 * set once and not cleared, so repeated calls change nothing and a late Start cannot darken a lit
 * hub.
 */
#include "construction/GeneratorComponent.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

} // namespace

bool GeneratorComponent::Contains(EObjectType type) const {
    return std::find(types.begin(), types.end(), type) != types.end();
}

void GeneratorComponent::Start() {
    // A Work() before the first frame has already lit the hub.
    if (!_work) {
        SetActive(workEffect, false);
        SetActive(lightEffect, false);
    }
}

void GeneratorComponent::Work() {
    if (_work) {
        return;
    }
    _work = true;
    SetActive(workEffect, true);
    SetActive(lightEffect, true);
}
