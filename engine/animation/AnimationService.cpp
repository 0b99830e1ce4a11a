#include "engine/animation/AnimationService.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

void AnimationService::FrameStep() {
    // An event receiver may destroy or switch off other animators: the walk skips them.
    const float dt = Time::deltaTime();
    world.scene().ForEachRegistered<Animator>([dt](Animator& a) {
        if (a.isActiveAndEnabled()) {
            a.Advance(dt);
        }
    });
}

} // namespace engine
