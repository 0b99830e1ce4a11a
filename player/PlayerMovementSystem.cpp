/*
 * Moves and turns the player from the joystick in the fixed step and feeds the animator in the
 * late update. The base speed is cached from the speed curve at init and read again when a
 * PlayerSpeed upgrade is signalled. While movement is blocked, the fixed step does nothing; with
 * the stick at rest, it only sets the rotate status to true. Otherwise it clears that status, and
 * Move pushes the controller and then sets the facing.
 */
#include "player/PlayerMovementSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Required.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Joystick.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "model/UpgradeConfig.h"
#include "player/PlayerComponent.h"

#include <cmath>
#include <stdexcept>

namespace {

// Compared with the squared stick length, which saves a square root; it corresponds to a
// deflection of about 0.00001.
constexpr float ZeroStickSquared = 9.9999994e-11f;

// Turns `from` toward `to` by at most maxRadians, keeping its length.
engine::Vec3 RotateVectorTowards(engine::Vec3 from, engine::Vec3 to, float maxRadians) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    // A vector this short has no usable direction, and dividing by its length could produce
    // infinities or NaN.
    if (fromLength < 1e-5f || toLength < 1e-5f) {
        return from;
    }
    const engine::Vec3 a = from / fromLength;
    const engine::Vec3 b = to / toLength;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // With 0.1 radians left and 0.25 allowed, the result lands on the target direction instead of
    // overshooting it.
    if (angle <= maxRadians) {
        return b * fromLength;
    }
    engine::Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        axis = engine::Vec3{0, 1, 0}; // opposite directions: turn about the vertical
    }
    const engine::Quat turn = glm::angleAxis(maxRadians, glm::normalize(axis));
    return turn * a * fromLength;
}

} // namespace

void PlayerMovementSystem::OnInit() {
    engine::SignalHub::Get<UpgradeSignal>().AddListener([this](EUpgradeType type) { UpdateValues(type); },
                                                        LifeToken());
    UpdateValues(EUpgradeType::PlayerSpeed);
}

void PlayerMovementSystem::UpdateValues(EUpgradeType type) {
    if (type != EUpgradeType::PlayerSpeed) {
        return;
    }
    // GetLevel creates a missing speed entry at 0 and requests a save, so this lookup can change
    // the record.
    baseMoveSpeed = engine::Required(speedConfig, "PlayerMovementSystem speedConfig")
                        .GetValue(player->upgradeData.GetLevel(EUpgradeType::PlayerSpeed));
}

void PlayerMovementSystem::OnFixedUpdate() {
    if (!game->CanMove()) {
        return;
    }
    PlayerComponent& playerComponent = *game->playerComponent;
    const engine::Vec2 direction = engine::Required(screen->Joystick(), "GameUIScreen joystick").Direction();
    if (glm::dot(direction, direction) < ZeroStickSquared) {
        playerComponent.RotateStatus(true);
        return;
    }
    playerComponent.RotateStatus(false);
    Move(direction, engine::Time::fixedDeltaTime());
}

void PlayerMovementSystem::Move(engine::Vec2 joystickDirection, float deltaTime) {
    PlayerComponent& playerComponent = *game->playerComponent;
    // The deflection enters twice: half a stick walks at a quarter of the speed.
    const float speed = glm::length(joystickDirection) * baseMoveSpeed;
    // The stick's y becomes world z, so the stick adds no vertical movement.
    const engine::Vec3 flat{joystickDirection.x, 0, joystickDirection.y};
    engine::Required(playerComponent.Controller(), "PlayerComponent controller")
        .Move(flat * speed * deltaTime);

    const float flatLength = glm::length(flat);
    const engine::Vec3 facing = flatLength > 1e-5f ? flat / flatLength : engine::Vec3{0};
    engine::Transform& body = playerComponent.transform();
    const engine::Vec3 forward =
        needRotateTowards ? RotateVectorTowards(body.forward(), facing, rotateSpeed * deltaTime) : facing;
    // A zero vector gives no direction to look along, so the body then keeps its current rotation.
    if (glm::dot(forward, forward) > 0) {
        body.SetRotation(engine::math::LookRotation(forward));
    }
}

void PlayerMovementSystem::OnLateUpdate() {
    UpdateAnimation(game->CanMove());
}

void PlayerMovementSystem::UpdateAnimation(bool canMove) {
    engine::Animator& animator =
        engine::Required(game->playerComponent->AnimationController(), "PlayerComponent animationController");
    const engine::Joystick& joystick = engine::Required(screen->Joystick(), "GameUIScreen joystick");
    // Blocked movement reports 0 even while the stick is held, so the animator does not show a
    // walk the fixed step refuses.
    animator.SetFloat("Speed", canMove ? glm::length(joystick.Direction()) : 0.0f);
}
