#include "engine/animation/AnimationService.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

void AnimationService::FrameStep() {
    // Handles first: an event receiver may destroy or switch off other animators.
    std::vector<Ref<Animator>> animators;
    for (Animator* a : world.scene().FindObjectsOfType<Animator>()) {
        animators.emplace_back(a);
    }
    const float dt = Time::deltaTime();
    for (const Ref<Animator>& ref : animators) {
        Animator* a = ref.Get();
        if (a != nullptr && a->isActiveAndEnabled()) {
            a->Advance(dt);
        }
    }
}

} // namespace engine
