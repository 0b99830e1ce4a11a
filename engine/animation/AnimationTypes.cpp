/*
 * Puts the animation types into the global registry under fixed string names; content refers to
 * them by these, so renaming one breaks existing content.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterAsset<AnimationClip>("AnimationClip");
    r.RegisterAsset<AnimatorController>("AnimatorController");
    r.RegisterComponent<Animator>("Animator");
}

} // namespace engine
