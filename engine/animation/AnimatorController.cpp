#include "engine/animation/AnimatorController.h"

namespace engine {

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimatorState& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
    // A defaultState that names no state falls through to the first one, just as an empty name
    // does.
    if (!defaultState.empty()) {
        if (const AnimatorState* s = FindState(defaultState)) {
            return s;
        }
    }
    return states.empty() ? nullptr : &states.front();
}

} // namespace engine
