#pragma once
// The tween routines that move pieces into piles, into the player and into
// build zones. Each first stops the item's own running tweens (without
// completing them), then plays one sequence. Rotations are Euler degrees.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class Transform;
} // namespace engine

class ResourceComponent;

struct AnimationExtension {
    using Callback = std::function<void()>;

    static constexpr float JumpPower = 3.3f;
    static constexpr float PunchDuration = 0.1f;
    static constexpr float DefaultDuration = 0.45f;

    // Parents under `parent` (world position kept), then jumps to local `pos`,
    // scaling to `scaleValue` and turning to the local `rotation`.
    static engine::TweenSequence JumpAnim(engine::Transform& item, engine::Transform* parent,
                                          engine::Vec3 pos, float scaleValue, engine::Vec3 rotation,
                                          float duration = DefaultDuration, Callback onComplete = {});
    static engine::TweenSequence JumpAnim(float delay, engine::Transform& item, engine::Transform* parent,
                                          engine::Vec3 pos, float scaleValue, engine::Vec3 rotation,
                                          float duration = DefaultDuration, Callback onComplete = {});
    // Straight local move, scale to 1.
    static engine::TweenSequence MoveAnim(engine::Transform& item, engine::Transform* parent,
                                          engine::Vec3 localPosition, engine::Vec3 rotation,
                                          float duration = DefaultDuration, Callback onComplete = {});
    // Straight local move to `scaleValue`, closing with a small scale punch.
    static engine::TweenSequence MoveAnim(engine::Transform& item, engine::Transform* parent,
                                          engine::Vec3 localPosition, float scaleValue, engine::Vec3 rotation,
                                          float duration = DefaultDuration, Callback onComplete = {});
    // No re-parenting: a world move joined with a local rotation.
    static engine::TweenSequence MoveAnim(engine::Transform& item, engine::Vec3 position,
                                          engine::Vec3 localRotation, float duration = DefaultDuration,
                                          Callback onComplete = {});
    // Flies up first, then jumps into place; used for paying into zones.
    static engine::TweenSequence JumpSpendAnim(engine::Transform& item, engine::Transform* parent,
                                               engine::Vec3 pos, float scaleValue, engine::Vec3 rotation,
                                               float duration = DefaultDuration, Callback onComplete = {});
    static engine::TweenSequence ScaleToAnim(engine::Transform& item, float startScale, float endScale,
                                             float duration = DefaultDuration, Callback onComplete = {});
    // Credits the piece to the player now and plays its burst-and-vanish,
    // returning it to the pool at the end.
    static engine::TweenSequence SpawnAndCollect(ResourceComponent& resource, float delay = 0);
};
