/*
 * Moves the guide arrow between two states, following the player and pointing at the target,
 * according to the distance between them. SetTarget picks the first state and Update changes it as
 * the player walks. The flight to the target is a tween, and switchnig holds Update back until its
 * completion callback starts the bobbing. The player is looked up anew before each use of its
 * transform.
 */
#include "progression/TutorialArrowComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "player/PlayerComponent.h"

#include <glm/geometric.hpp>

namespace {

constexpr float HoverHeight = 5;
constexpr float BobHeight = 0.5f;
constexpr float BobDuration = 0.5f;

} // namespace

// Clears the reference when there is no player, so callers must check the result before they use
// playerTransform.
bool TutorialArrowComponent::RefreshPlayer() {
    const GameData* game = SessionGameData();
    PlayerComponent* player = game != nullptr ? game->playerComponent.Get() : nullptr;
    playerTransform.Reset(player != nullptr ? &player->transform() : nullptr);
    return player != nullptr;
}

void TutorialArrowComponent::SetTarget(engine::Transform* targetTransform, bool isStatic,
                                       float arrowYPosTarget, float distForTarget) {
    distanceForTarget = distForTarget;
    isStaticTarget = isStatic;
    if (targetTransform == nullptr) {
        return;
    }
    target.Reset(targetTransform);
    arrowTargetYPos = arrowYPosTarget;
    if (!RefreshPlayer()) {
        engine::Log::Error("TutorialArrowComponent: no player in the scene registry to follow");
        return;
    }
    gameObject().SetActive(true);
    // The flag nearThePlayer may still describe the previous target, so both calls pass true to
    // force the change of state.
    const float d = glm::distance(targetTransform->position(), playerTransform->position());
    if (d > distanceForTarget) {
        MoveToPlayer(true);
    } else {
        MoveToTarget(true);
    }
}

void TutorialArrowComponent::SetTarget(const std::string& targetTag, bool isStatic) {
    engine::GameObject* tagged = gameObject().scene()->FindWithTag(targetTag);
    SetTarget(tagged != nullptr ? &tagged->transform() : nullptr, isStatic, 2, 2.5f);
}

void TutorialArrowComponent::Update() {
    engine::Transform* goal = target.Get();
    if (goal == nullptr || !goal->gameObject().activeInHierarchy() || !RefreshPlayer()) {
        return;
    }
    const float d = glm::distance(goal->position(), playerTransform->position());
    if (d > distanceForTarget) {
        // A started flight runs to its end even if the player walks off; following resumes in a
        // later frame.
        if (switchnig) {
            return;
        }
        MoveToPlayer(false);
        if (!engine::Tweens().IsTweening(transform())) {
            transform().SetRotation(GetRotation());
        }
    } else if (!switchnig) {
        MoveToTarget(false);
    }
}

// The change of state happens once, but the step towards the hover point is taken on each call. At
// speed 250 and a frame of 0.016 seconds the arrow covers up to 4 units.
void TutorialArrowComponent::MoveToPlayer(bool anyway) {
    if (anyway || !nearThePlayer) {
        nearThePlayer = true;
        YoYo(false);
        transform().SetParent(nullptr, true);
    }
    const engine::Vec3 hover = playerTransform->position() + engine::Vec3{0, HoverHeight, 0};
    transform().SetPosition(
        engine::math::MoveTowards(transform().position(), hover, speed * engine::Time::deltaTime()));
}

engine::Quat TutorialArrowComponent::GetRotation() const {
    const engine::Vec3 toTarget = target->position() - transform().position();
    // With the target at the arrow's own position there is no direction to look in, so the
    // rotation stays.
    if (glm::length(toTarget) <= 1e-5f) {
        return transform().rotation();
    }
    // Only the yaw: the arrow stays level while it follows the player.
    const float yaw = engine::math::EulerAngles(engine::math::LookRotation(toTarget, engine::math::Up)).y;
    return engine::math::Euler({0, yaw, 0});
}

void TutorialArrowComponent::MoveToTarget(bool anyway) {
    // Update calls this in each frame near the target; this test keeps the flight from starting
    // again.
    if (!anyway && !nearThePlayer) {
        return;
    }
    nearThePlayer = false;
    switchnig = true;
    engine::Transform& goal = *target;
    transform().SetParent(isStaticTarget ? nullptr : &goal, true);
    engine::TweenService& tweens = engine::Tweens();
    // Pitch 90 points the arrow straight down at the target.
    auto sequence = tweens.Sequence();
    sequence.Append(tweens.Rotate(transform(), engine::Vec3{90, 0, 0}, moveDuration));
    // The height means different things here. For a static target it is a world height: 2 over a
    // target at (3, 1, 4) ends at (3, 2, 4). For a moving one it is an offset in the target's own
    // space, so the arrow travels with it.
    if (isStaticTarget) {
        const engine::Vec3 at = goal.position();
        sequence.Join(tweens.Move(transform(), {at.x, arrowTargetYPos, at.z}, moveDuration));
    } else {
        sequence.Join(tweens.LocalMove(transform(), {0, arrowTargetYPos, 0}, moveDuration));
    }
    // The bobbing starts only after landing, since MoveY takes its range from the height at that
    // moment. The Ref covers an arrow destroyed during the flight.
    sequence.OnComplete([self = engine::Ref<TutorialArrowComponent>(this)] {
        if (TutorialArrowComponent* arrow = self.Get()) {
            arrow->YoYo(true);
            arrow->switchnig = false;
        }
    });
}

void TutorialArrowComponent::YoYo(bool status) {
    engine::TweenService& tweens = engine::Tweens();
    // Old tweens go first in both cases, so a bob never runs on top of another movement of this
    // transform.
    tweens.Kill(transform());
    if (status) {
        tweens.MoveY(transform(), transform().position().y + BobHeight, BobDuration)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void TutorialArrowComponent::Deactivate() {
    transform().SetParent(nullptr, true);
    target.Reset();
    // A flight cut short must not leave the per-frame step frozen.
    switchnig = false;
    gameObject().SetActive(false);
    YoYo(false);
}
