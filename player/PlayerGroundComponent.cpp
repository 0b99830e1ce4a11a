/*
 * Turns an accumulated downward speed into one controller move per frame, using the controller
 * that Start requires on the same object.
 */
#include "player/PlayerGroundComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

#include <stdexcept>

void PlayerGroundComponent::Start() {
    _controller.Reset(gameObject().GetComponent<engine::CharacterController>());
    if (!_controller) {
        throw std::logic_error("\"" + gameObject().name + "\" has a ground pull but no character controller");
    }
}

void PlayerGroundComponent::Update() {
    engine::CharacterController* controller = _controller.Get();
    if (!_needGrounded || controller == nullptr) {
        return;
    }
    // Read before this frame's Move, so the pull reacts to the state the step starts from.
    _isGrounded = controller->isGrounded;
    if (!_isGrounded) {
        _verticalVel -= 1;
    }
    // Ten airborne frames from zero bring the velocity to -10, which the factor turns into a fall
    // of 2 units per second.
    _moveVector = engine::Vec3{0, _verticalVel * 0.2f * engine::Time::deltaTime(), 0};
    controller->Move(_moveVector);
}
