#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterAssets<AnimationClip, AnimatorController>();
    r.RegisterComponents<Animator>();
}

} // namespace engine
