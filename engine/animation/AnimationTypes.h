#pragma once

namespace engine {

// Registers AnimationClip, AnimatorController and Animator as content types.
void RegisterAnimationTypes();

} // namespace engine
