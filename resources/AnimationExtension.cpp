/*
 * Builds the tween sequences that move, turn and scale items, often under a new parent. Running
 * tweens on the item are stopped, steps are appended or joined, and the sequence is returned so
 * the caller can adjust it further. A joined step runs alongside the appended one before it, while
 * an appended step waits its turn. Completion callbacks are attached either to the end of the
 * sequence or as a step inside it, which matters when more steps follow. Collecting a piece also
 * credits the player before the motion begins.
 */
#include "resources/AnimationExtension.h"

#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/TweenService.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "resources/ResourceComponent.h"

#include <stdexcept>

namespace {

using engine::Transform;
using engine::TweenSequence;
using engine::Vec3;

// Stops whatever still moves the item, so that old and new tweens do not write to the same
// transform at once.
engine::TweenService& Begin(Transform& item) {
    engine::TweenService& tweens = engine::Tweens();
    tweens.Kill(item);
    return tweens;
}

TweenSequence Finish(TweenSequence sequence, AnimationExtension::Callback onComplete) {
    // Calling an empty std::function throws, so only a callback that is set gets attached.
    if (onComplete) {
        sequence.OnComplete(std::move(onComplete));
    }
    return sequence;
}

// Appended callbacks fire when the sequence reaches them, in the order placed.
void AppendIfAny(TweenSequence& sequence, AnimationExtension::Callback onComplete) {
    if (onComplete) {
        sequence.AppendCallback(std::move(onComplete));
    }
}

// All three tweens share one duration, so the item lands, reaches its scale and finishes turning
// together. Old tweens are not stopped here; the caller goes through Begin first.
TweenSequence JumpInto(engine::TweenService& tweens, Transform& item, Vec3 pos, float height,
                       float scaleValue, Vec3 rotation, float duration) {
    TweenSequence sequence = tweens.Sequence();
    sequence.Append(tweens.LocalJump(item, pos, height, 1, duration));
    sequence.Join(tweens.Scale(item, scaleValue, duration));
    sequence.Join(tweens.LocalRotate(item, rotation, duration));
    return sequence;
}

// Into `parent`: moves to the local position while scaling and turning.
TweenSequence MoveInto(Transform& item, Transform* parent, Vec3 localPosition, float scaleValue,
                       Vec3 rotation, float duration) {
    engine::TweenService& tweens = Begin(item);
    // Keeping the world position avoids a visible snap at the switch of parent; the local move
    // then starts from where the item is seen.
    item.SetParent(parent, true);
    TweenSequence sequence = tweens.Sequence();
    sequence.Append(tweens.LocalMove(item, localPosition, duration));
    sequence.Join(tweens.Scale(item, scaleValue, duration));
    sequence.Join(tweens.LocalRotate(item, rotation, duration));
    return sequence;
}

} // namespace

TweenSequence AnimationExtension::JumpAnim(Transform& item, Transform* parent, Vec3 pos, float scaleValue,
                                           Vec3 rotation, float duration, Callback onComplete) {
    engine::TweenService& tweens = Begin(item);
    item.SetParent(parent, true);
    return Finish(JumpInto(tweens, item, pos, JumpPower, scaleValue, rotation, duration),
                  std::move(onComplete));
}

TweenSequence AnimationExtension::JumpAnim(float delay, Transform& item, Transform* parent, Vec3 pos,
                                           float scaleValue, Vec3 rotation, float duration,
                                           Callback onComplete) {
    TweenSequence sequence =
        JumpAnim(item, parent, pos, scaleValue, rotation, duration, std::move(onComplete));
    // Only the motion waits. The inner call has already stopped the old tweens and moved the item
    // under its new parent.
    sequence.SetDelay(delay);
    return sequence;
}

TweenSequence AnimationExtension::MoveAnim(Transform& item, Transform* parent, Vec3 localPosition,
                                           Vec3 rotation, float duration, Callback onComplete) {
    TweenSequence sequence = MoveInto(item, parent, localPosition, 1.0f, rotation, duration);
    AppendIfAny(sequence, std::move(onComplete));
    return sequence;
}

TweenSequence AnimationExtension::MoveAnim(Transform& item, Transform* parent, Vec3 localPosition,
                                           float scaleValue, Vec3 rotation, float duration,
                                           Callback onComplete) {
    TweenSequence sequence = MoveInto(item, parent, localPosition, scaleValue, rotation, duration);
    // Placed ahead of the punch, so the callback fires on arrival and not at the end: with the
    // default duration it runs at 0.45 s, and the sequence ends at 0.55 s.
    AppendIfAny(sequence, std::move(onComplete));
    sequence.Append(engine::Tweens().PunchScale(item, Vec3{0.2f}, PunchDuration, 1, 1));
    return sequence;
}

TweenSequence AnimationExtension::MoveAnim(Transform& item, Vec3 position, Vec3 localRotation, float duration,
                                           Callback onComplete) {
    engine::TweenService& tweens = Begin(item);
    TweenSequence sequence = tweens.Sequence();
    // The destination is in world space, while the rotation joined to it is relative to the item's
    // current parent.
    sequence.Append(tweens.Move(item, position, duration));
    sequence.Join(tweens.LocalRotate(item, localRotation, duration));
    AppendIfAny(sequence, std::move(onComplete));
    return sequence;
}

TweenSequence AnimationExtension::JumpSpendAnim(Transform& item, Transform* parent, Vec3 pos,
                                                float scaleValue, Vec3 rotation, float duration,
                                                Callback onComplete) {
    item.SetParent(parent, true);
    engine::TweenService& tweens = Begin(item);
    const float a = engine::Random::Range(-2.0f, 2.0f);
    const float b = engine::Random::Range(2.0f, 4.0f);
    const float c = engine::Random::Range(-2.0f, 2.0f);
    const float height = engine::Random::Range(2.5f, 3.5f);
    TweenSequence sequence = tweens.Sequence();
    // The lift is a world-space offset from the position at the time of the call. It adds half the
    // duration on top of the jump: for 0.45 s the sequence lasts 0.225 + 0.45 = 0.675 s.
    sequence.Append(tweens.Move(item, item.position() + Vec3{a, b, c}, duration * 0.5f));
    sequence.Join(tweens.Rotate(item, rotation, duration * 0.5f));
    sequence.Append(tweens.LocalJump(item, pos, height, 1, duration));
    sequence.Join(tweens.Scale(item, scaleValue, duration));
    // The same angles served as a world rotation during the lift and are now local ones, so under
    // a turned parent the item goes on turning through the jump.
    sequence.Join(tweens.LocalRotate(item, rotation, duration));
    return Finish(sequence, std::move(onComplete));
}

TweenSequence AnimationExtension::ScaleToAnim(Transform& item, float startScale, float endScale,
                                              float duration, Callback onComplete) {
    engine::TweenService& tweens = Begin(item);
    TweenSequence sequence = tweens.Sequence();
    // A zero-length step applies the starting scale inside the sequence, so the growth or shrink
    // begins at startScale whatever scale the item had before.
    sequence.Append(tweens.Scale(item, startScale, 0));
    sequence.Append(tweens.Scale(item, endScale, duration));
    return Finish(sequence, std::move(onComplete));
}

TweenSequence AnimationExtension::SpawnAndCollect(ResourceComponent& resource, float delay) {
    const float dx = engine::Random::Range(-2.0f, 2.0f);
    const float dy = engine::Random::Range(3.0f, 5.0f);
    const float dz = engine::Random::Range(-2.0f, 2.0f);
    const float rx = engine::Random::Range(0.0f, 360.0f);
    const float ry = engine::Random::Range(0.0f, 360.0f);
    const float rz = engine::Random::Range(0.0f, 360.0f);
    const float d = engine::Random::Range(0.2f, 0.4f);

    PlayerData* player = SessionPlayerData();
    GameData* game = SessionGameData();
    // Checked before anything changes, so a throw leaves the piece uncredited and under its old
    // parent.
    if (player == nullptr || game == nullptr) {
        throw std::logic_error("a piece is credited before the progress record is loaded");
    }
    // Credit and save request come ahead of the animation, so the count does not hang on the tween
    // finishing; the delay holds back only the visuals.
    player->resourcesData.Credit(resource.Type(), 1);
    RequestGameSave();

    Transform& item = resource.transform();
    item.SetParent(game->resourceContainer.Get(), true);
    engine::TweenService& tweens = Begin(item);
    TweenSequence sequence = tweens.Sequence();
    sequence.Append(tweens.Move(item, item.position() + Vec3{dx, dy, dz}, d));
    sequence.Join(tweens.Rotate(item, Vec3{rx, ry, rz}, d));
    // The piece swells to 1.2 and then shrinks to nothing, 0.1 s each. With d between 0.2 and 0.4,
    // the motion takes 0.4 to 0.6 s once the delay is over.
    sequence.Append(tweens.Scale(item, 1.2f, 0.1f));
    sequence.Append(tweens.Scale(item, 0.0f, 0.1f));
    sequence.SetDelay(delay);
    // Held as a Ref because the piece may be gone when the sequence ends; the despawn is then
    // skipped, but the landing sound still plays.
    engine::Ref<engine::GameObject> piece(resource.gameObject());
    sequence.OnComplete([piece] {
        if (engine::GameObject* live = piece.Get()) {
            engine::World::Current().GetService<engine::ObjectPool>().Despawn(*live);
        }
        engine::PlaySound("piece.land");
    });
    return sequence;
}
